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

// The program's work and its baseline's, run in turns so that both meet the machine as it is at
// the time (a loaded or throttled spell falls on both): the median of each, and the median of
// the ratios of the runs taken side by side.
struct PairedMs {
  double program = 0;
  double baseline = 0;
  double ratio = 0;
};
inline PairedMs MedianPairMs(int runs, const std::function<void()>& program,
                             const std::function<void()>& baseline) {
  std::vector<double> programs, baselines, ratios;
  for (int i = 0; i < runs; ++i) {
    programs.push_back(MedianMs(1, program));
    baselines.push_back(MedianMs(1, baseline));
    ratios.push_back(programs.back() / baselines.back());
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  return {median(programs), median(baselines), median(ratios)};
}

// One row of the table bench/run.sh prints: name|program ms|baseline ms.
inline void PrintRow(const char* name, double program, double baseline) {
  std::printf("%s|%.3f|%.3f\n", name, program, baseline);
  std::fflush(stdout);
}
