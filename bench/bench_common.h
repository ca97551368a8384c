#pragma once
// Timing for the benchmarks: the median of several runs of a piece of work, in milliseconds.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// One row of the table bench/run.sh prints: name|program ms|baseline ms.
inline void PrintRow(const char* name, double program, double baseline) {
  std::printf("%s|%.3f|%.3f\n", name, program, baseline);
  std::fflush(stdout);
}
