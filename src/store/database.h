#pragma once
// The database front end. One connection for the whole run; reads go row by row, NULL reads as
// "", and every value a person typed travels as a bound parameter.

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

inline constexpr const char kDatabaseFileName[] = "Zovizavuro.db";
inline constexpr int kBusyTimeoutMs = 20000;
// How long a statement waits for another program's lock; the tests shorten it.
void SetBusyTimeout(int milliseconds);

// The connection; `handle` stays null when opening failed, and then every statement fails.
struct Database {
  sqlite3* handle = nullptr;
  bool IsOpen() const { return handle != nullptr; }
};

enum class OpenResult { Opened, FileFailed, ConnectFailed };

// Opens `path` for reading and writing, creating the file when it is missing, and sets the busy
// time-out. Shows nothing; the caller reports a failure.
OpenResult OpenConnection(Database& db, const QString& path);
void CloseConnection(Database& db);

// One SELECT: prepared on construction, stepped with Next(), released on destruction.
class Query {
 public:
  Query(Database& db, const QString& sql, const QStringList& params = {});
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  // The next row; false at the end and on a failure, which Failed() then tells.
  bool Next();
  // The statement could not be prepared, or a step failed (a lock held past the busy time-out).
  bool Failed() const { return failed_; }
  // Text of the column at 0-based `position` of the current row; "" for NULL.
  QString Text(int position) const;
  // The column at `position` as an integer, as SQLite converts it; 0 for NULL.
  qint64 Integer(int position) const;
  int ColumnCount() const;
  QString ColumnName(int position) const;
  // The position of the result column called `name`; -1 when there is none (Text then reads "").
  int ColumnIndex(QLatin1String name) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool failed_ = true;
};

// What a change did.
struct ChangeResult {
  bool ok = false;
  int changes = 0;       // rows the last statement changed
  int extendedCode = 0;  // SQLite's extended result code of the failure, 0 on success
};

// The failure was a UNIQUE constraint refusing a duplicate.
bool IsUniqueViolation(const ChangeResult& result);

// Runs a statement that returns no rows. Without parameters the text may hold several statements,
// run in turn until the first failure.
ChangeResult Update(Database& db, const QString& sql, const QStringList& params = {});

// Whether a transaction is open on the connection.
bool InTransaction(const Database& db);

// Whether another program holds the file locked so that not even a read gets through within
// the busy time-out.
bool HeldByAnother(Database& db);

// A COUNT query read as an integer; 0 when the query fails.
int CountRows(Database& db, const QString& sql);

// Doubles every apostrophe, for literals built from fixed vocabulary.
QString SqlQuote(const QString& text);

}  // namespace store
