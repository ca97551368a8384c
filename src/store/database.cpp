#include "store/database.h"

#include <sqlite3.h>

#include <QFile>

#include "store/text.h"

namespace store {
namespace {

int busyTimeoutMs = kBusyTimeoutMs;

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
  db.handle = handle;
  return OpenResult::Opened;
}

void SetBusyTimeout(int milliseconds) {
  busyTimeoutMs = milliseconds;
}

void CloseConnection(Database& db) {
  if (!db.handle) return;
  sqlite3_close_v2(db.handle);
  db.handle = nullptr;
}

Query::Query(Database& db, const QString& sql, const QStringList& params) {
  if (!db.handle) return;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db.handle, utf8.constData(), int(utf8.size()), &statement_, nullptr) !=
          SQLITE_OK ||
      !statement_ || !BindAll(statement_, params)) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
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
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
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
    if (rc != SQLITE_DONE) {
      result.extendedCode = sqlite3_extended_errcode(db.handle);
      sqlite3_finalize(statement);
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

}  // namespace store
