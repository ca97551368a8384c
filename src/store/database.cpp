#include "store/database.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "store/statement.h"
#include "store/text.h"

namespace store {

struct QuickCheck {
  std::thread thread;
  std::atomic<bool> finished{false};
  bool damaged = false;  // written by the thread before `finished`, read after the join
  std::mutex mutex;
  sqlite3* handle = nullptr;  // the check's own connection while it is open, under `mutex`
  bool cancelled = false;     // under `mutex`
  // Stops a check nobody waits for any more, so that closing is not held up by it.
  void Interrupt() {
    const std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
    if (handle) sqlite3_interrupt(handle);
  }
  ~QuickCheck() {
    if (thread.joinable()) thread.join();
  }
};

namespace {

int busyTimeoutMs = kBusyTimeoutMs;
std::function<void(Database&)> damageHandler;
std::function<void(Database&)> lockHandler;

// Every SQLite database file begins with these 16 bytes.
constexpr char kFileHeader[] = "SQLite format 3";
constexpr qint64 kFileHeaderSize = 100;

// The failure says the file is damaged, not merely busy or missing.
bool IsDamage(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

bool IsLock(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// What a statement's outcome says of another program's lock: held (waits are short from now
// on, and the person is told once) or let go (the usual wait again).
void NoteLock(Database& db, int rc) {
  if (!db.handle) return;
  if (IsLock(rc)) {
    if (db.locked) return;
    db.locked = true;
    sqlite3_busy_timeout(db.handle, std::min(kLockedWaitMs, busyTimeoutMs));
    if (lockHandler) lockHandler(db);
  } else if (db.locked && (rc == SQLITE_ROW || rc == SQLITE_DONE || rc == SQLITE_OK)) {
    db.locked = false;
    sqlite3_busy_timeout(db.handle, busyTimeoutMs);
  }
}

bool BindAll(sqlite3_stmt* statement, const QStringList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QByteArray utf8 = params[i].toUtf8();
    if (sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      return false;
    }
  }
  return true;
}

}  // namespace

OpenResult OpenConnection(Database& db, const QString& path) {
  CloseConnection(db);
  {
    // First make sure the file can be opened for writing at all; this creates an empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return OpenResult::FileFailed;
    // An empty file is a new register; anything else must begin as a database does, or SQLite
    // would take it for one it may write into.
    if (file.size() > 0) {
      const QByteArray header = file.read(kFileHeaderSize);
      if (header.size() < kFileHeaderSize ||
          !header.startsWith(QByteArray(kFileHeader, sizeof kFileHeader))) {
        return OpenResult::NotARegister;
      }
    }
  }
  sqlite3* handle = nullptr;
  const int rc =
      sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(handle);
    return OpenResult::ConnectFailed;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, busyTimeoutMs);
  // The rollback journal stays (the register is one file a person can copy), but its deletion
  // at each commit is synced to the folder too: otherwise after a power cut the old journal can
  // come back and roll a save the person was told about out of the register.
  sqlite3_exec(handle, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
  db.handle = handle;
  db.damaged = false;
  db.readOnly = false;
  db.locked = false;
  return OpenResult::Opened;
}

void SetBusyTimeout(int milliseconds) {
  busyTimeoutMs = milliseconds;
}

void CloseConnection(Database& db) {
  if (db.check) db.check->Interrupt();
  db.check.reset();  // waits for it
  db.damaged = false;
  db.readOnly = false;
  db.locked = false;
  if (!db.handle) return;
  sqlite3_close_v2(db.handle);
  db.handle = nullptr;
}

void MarkDamaged(Database& db) {
  if (!db.handle || db.damaged) return;
  db.damaged = true;
  // What a transaction changed so far is not to reach the file.
  if (!sqlite3_get_autocommit(db.handle))
    sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_exec(db.handle, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
  if (damageHandler) damageHandler(db);
}

void SetReadOnly(Database& db) {
  if (!db.handle) return;
  db.readOnly = true;
  if (!sqlite3_get_autocommit(db.handle))
    sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_exec(db.handle, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
}

void SetLockHandler(std::function<void(Database&)> handler) {
  lockHandler = std::move(handler);
}

void SetDamageHandler(std::function<void(Database&)> handler) {
  damageHandler = std::move(handler);
}

bool LooksSound(Database& db) {
  if (!db.handle) return false;
  // Reading the schema reads page 1, and SQLite refuses a file shorter than its header says.
  Query schema(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
  while (schema.Next()) {
  }
  return !db.damaged;
}

void StartQuickCheck(Database& db, std::function<void()> finished) {
  if (!db.handle || db.damaged || db.check) return;
  const char* file = sqlite3_db_filename(db.handle, "main");
  if (!file || !*file) return;
  db.check = std::make_shared<QuickCheck>();
  QuickCheck* check = db.check.get();  // lives until the thread is joined
  check->thread = std::thread([check, path = std::string(file), finished = std::move(finished)] {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      bool cancelled = false;
      {
        const std::lock_guard<std::mutex> lock(check->mutex);
        check->handle = handle;
        cancelled = check->cancelled;
      }
      sqlite3_busy_timeout(handle, busyTimeoutMs);
      sqlite3_stmt* statement = nullptr;
      int rc = cancelled
                   ? SQLITE_INTERRUPT
                   : sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &statement, nullptr);
      if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
          if (!text || std::strcmp(text, "ok") != 0) check->damaged = true;
        }
      }
      // A check that could not run for another reason (a lock held past the time-out) finds
      // nothing; the queries will still notice damage themselves.
      if (IsDamage(rc)) check->damaged = true;
      sqlite3_finalize(statement);
    }
    {
      const std::lock_guard<std::mutex> lock(check->mutex);
      check->handle = nullptr;
    }
    sqlite3_close(handle);
    check->finished = true;
    if (finished) finished();
  });
}

void TakeQuickCheck(Database& db, bool wait) {
  if (!db.check || (!wait && !db.check->finished)) return;
  db.check->thread.join();
  const bool damaged = db.check->damaged;
  db.check.reset();
  if (damaged) MarkDamaged(db);
}

Query::Query(Database& db, const QString& sql, const QStringList& params) : db_(&db) {
  if (!db.handle) return;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db.handle, utf8.constData(), int(utf8.size()), &statement_, nullptr) !=
          SQLITE_OK ||
      !statement_ || !BindAll(statement_, params)) {
    const int rc = sqlite3_extended_errcode(db.handle);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (IsDamage(rc)) MarkDamaged(db);
    NoteLock(db, rc);
    return;
  }
  failed_ = false;
}

Query::~Query() {
  sqlite3_finalize(statement_);
}

bool Query::Next() {
  if (!statement_ || failed_) return false;
  const int rc = sqlite3_step(statement_);
  NoteLock(*db_, rc);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    failed_ = true;
    if (IsDamage(rc)) MarkDamaged(*db_);
  }
  return false;
}

QString Query::Text(int position) const {
  if (!statement_ || position < 0) return QString();
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, position));
  if (!text) return QString();
  return store::DecodeText(QByteArray(text, sqlite3_column_bytes(statement_, position)));
}

qint64 Query::Integer(int position) const {
  return statement_ ? sqlite3_column_int64(statement_, position) : 0;
}

QByteArrayView Query::Bytes(int position) const {
  if (!statement_) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, position));
  if (!text) return {};
  return QByteArrayView(text, sqlite3_column_bytes(statement_, position));
}

int Query::ColumnCount() const {
  return statement_ ? sqlite3_column_count(statement_) : 0;
}

QString Query::ColumnName(int position) const {
  const char* name = statement_ ? sqlite3_column_name(statement_, position) : nullptr;
  return name ? QString::fromUtf8(name) : QString();
}

int Query::ColumnIndex(QLatin1String name) const {
  for (int i = 0; i < ColumnCount(); ++i) {
    if (ColumnName(i) == name) return i;
  }
  return -1;
}

ChangeResult Update(Database& db, const QString& sql, const QStringList& params) {
  ChangeResult result;
  if (!db.handle) {
    result.extendedCode = SQLITE_CANTOPEN;
    return result;
  }
  // Nothing is written before the quick check has passed, and nothing at all once the file is
  // known to be damaged; leaving a transaction stays possible.
  TakeQuickCheck(db, true);
  if ((db.damaged || db.readOnly) &&
      !sql.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)) {
    result.extendedCode = SQLITE_READONLY;
    return result;
  }
  const QByteArray utf8 = sql.toUtf8();
  const char* next = utf8.constData();
  const char* end = next + utf8.size();
  bool ranOne = false;
  while (next < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db.handle, next, int(end - next), &statement, &tail);
    if (rc != SQLITE_OK) {
      result.extendedCode = sqlite3_extended_errcode(db.handle);
      if (IsDamage(result.extendedCode)) MarkDamaged(db);
      NoteLock(db, result.extendedCode);
      return result;
    }
    next = tail;
    if (!statement) continue;  // only blanks or a comment were left
    if (!ranOne && !BindAll(statement, params)) {
      result.extendedCode = sqlite3_extended_errcode(db.handle);
      sqlite3_finalize(statement);
      return result;
    }
    do {
      rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    NoteLock(db, rc);
    if (rc != SQLITE_DONE) {
      result.extendedCode = sqlite3_extended_errcode(db.handle);
      sqlite3_finalize(statement);
      if (IsDamage(result.extendedCode)) MarkDamaged(db);
      return result;
    }
    sqlite3_finalize(statement);
    result.changes = sqlite3_changes(db.handle);
    ranOne = true;
  }
  result.ok = ranOne;
  return result;
}

bool InTransaction(const Database& db) {
  return db.handle && !sqlite3_get_autocommit(db.handle);
}

bool HeldByAnother(Database& db) {
  if (!db.handle) return false;
  sqlite3_stmt* statement = nullptr;
  int rc =
      sqlite3_prepare_v2(db.handle, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

bool IsUniqueViolation(const ChangeResult& result) {
  return !result.ok && result.extendedCode == SQLITE_CONSTRAINT_UNIQUE;
}

int CountRows(Database& db, const QString& sql) {
  Query query(db, sql);
  int count = 0;
  while (query.Next()) count = int(store::TextToInteger(query.Text(0)));
  return count;
}

QString SqlQuote(const QString& text) {
  QString quoted;
  quoted.reserve(text.size());
  for (const QChar c : text) {
    quoted += c;
    if (c == QLatin1Char('\'')) quoted += c;
  }
  return quoted;
}

Statement::Statement(Database& db, const QString& sql) : db_(&db) {
  if (!db.handle) return;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db.handle, utf8.constData(), int(utf8.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    const int rc = sqlite3_extended_errcode(db.handle);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (IsDamage(rc)) MarkDamaged(db);
  }
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

ChangeResult Statement::Run(const QStringList& params) {
  ChangeResult result;
  if (!statement_) {
    result.extendedCode = SQLITE_MISUSE;
    return result;
  }
  TakeQuickCheck(*db_, true);
  if (db_->damaged) {
    result.extendedCode = SQLITE_READONLY;
    return result;
  }
  int rc = BindAll(statement_, params) ? SQLITE_ROW : SQLITE_RANGE;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement_);
  if (rc == SQLITE_DONE) {
    result.ok = true;
    result.changes = sqlite3_changes(db_->handle);
  } else {
    result.extendedCode = sqlite3_extended_errcode(db_->handle);
    if (IsDamage(result.extendedCode)) MarkDamaged(*db_);
  }
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  return result;
}

std::optional<QString> Statement::FirstText(const QStringList& params) {
  if (!statement_ || !BindAll(statement_, params)) return std::nullopt;
  std::optional<QString> text;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
    text = bytes ? DecodeText(QByteArray(bytes, sqlite3_column_bytes(statement_, 0))) : QString();
  } else if (IsDamage(rc)) {
    MarkDamaged(*db_);
  }
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  return text;
}

qint64 Statement::LastInsertedKey() const {
  return db_ && db_->handle ? sqlite3_last_insert_rowid(db_->handle) : 0;
}

}  // namespace store
