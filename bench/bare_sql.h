#pragma once
// The baselines' own SQL, run straight on SQLite as a C program would: a failure is said on
// stderr, so a baseline that stopped doing its work is seen at once.

#include <sqlite3.h>

#include <QByteArray>
#include <cstdio>

inline void BareExec(sqlite3* db, const QByteArray& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.constData(), error ? error : "?");
  }
  sqlite3_free(error);
}
