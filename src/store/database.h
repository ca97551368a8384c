#pragma once
// The database front end. One connection for the whole run; reads go row by row, NULL reads as
// "", and every value a person typed travels as a bound parameter.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

struct QuickCheck;

inline constexpr const char kDatabaseFileName[] = "Zovizavuro.db";
inline constexpr int kBusyTimeoutMs = 20000;
// How long a statement waits for another program's lock; the tests shorten it.
void SetBusyTimeout(int milliseconds);

// The connection; `handle` stays null when opening failed, and then every statement fails.
struct Database {
  sqlite3* handle = nullptr;
  // The file was found damaged: from then on the connection still reads but changes nothing.
  bool damaged = false;
  // Written by a later version of the program: read, and never written (SetReadOnly).
  bool readOnly = false;
  // Another program held the register past the busy time-out at the last statement; until a
  // statement gets through again, each waits only briefly (kLockedWaitMs).
  bool locked = false;
  // The quick check of the file while it runs (StartQuickCheck).
  std::shared_ptr<QuickCheck> check;
  bool IsOpen() const { return handle != nullptr; }
};

enum class OpenResult {
  Opened,
  FileFailed,     // the file cannot be opened (or made) for reading and writing
  ConnectFailed,  // SQLite cannot open it
  NotARegister,   // it holds something else than an SQLite database: left alone, unopened
};

// Opens `path` for reading and writing, creating the file when it is missing, and sets the busy
// time-out and synchronous=EXTRA (each commit survives a power cut once it is reported). A file
// that is neither empty nor begins as an SQLite database does is not opened. Shows nothing; the
// caller reports a failure.
OpenResult OpenConnection(Database& db, const QString& path);
// Waits for a quick check still running, then closes.
void CloseConnection(Database& db);

// Damage. A statement that fails because the file is damaged (SQLITE_CORRUPT, SQLITE_NOTADB)
// marks the connection damaged; so does a failed quick check. A damaged connection refuses
// every change but ROLLBACK for the rest of its life, and rolls back a transaction it is in, so
// that writing makes a damaged file no worse.
void MarkDamaged(Database& db);
// From now on the connection reads and refuses every change but ROLLBACK, as a damaged one does;
// for a register that this version must not write.
void SetReadOnly(Database& db);
// How long a statement waits while the register is known to be held by another program.
inline constexpr int kLockedWaitMs = 200;
// Called once each time a connection finds the register held by another program (a statement
// failed with SQLITE_BUSY after its wait), on the thread that found it; the shell tells the
// person. Not called again until a statement has got through.
void SetLockHandler(std::function<void(Database&)> handler);
// Called once for each connection marked damaged, on the thread that marked it; the shell
// tells the person.
void SetDamageHandler(std::function<void(Database&)> handler);

// A first look that costs the same at any size: the schema reads and the file is as long as
// its header says. Marks a damaged register; true when it looked sound.
bool LooksSound(Database& db);

// Runs PRAGMA quick_check of the file `db` has open on a connection and a thread of their own,
// so that a large register opens as fast as a small one. `finished` is called on that thread
// when it is done. The verdict is taken by TakeQuickCheck, or by the first change asked of `db`
// before then, which waits for it: nothing is written into a register that has not passed.
void StartQuickCheck(Database& db, std::function<void()> finished);
// Takes the verdict of a finished check (with `wait`, of a running one once it ends): a
// damaged register is marked. Does nothing when no check was started.
void TakeQuickCheck(Database& db, bool wait = false);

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
  // The column's bytes as stored, valid until the next step; empty for NULL. For writers that
  // pass plain ASCII on without turning it into text and back.
  QByteArrayView Bytes(int position) const;
  int ColumnCount() const;
  QString ColumnName(int position) const;
  // The position of the result column called `name`; -1 when there is none (Text then reads "").
  int ColumnIndex(QLatin1String name) const;

 private:
  Database* db_ = nullptr;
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
