#include "store/import_log.h"

#include <sqlite3.h>

#include <cstdio>

#include "store/asset_rows.h"
#include "store/columns.h"

namespace store {

QString ImportLogStatement() {
  return QStringLiteral(
      "CREATE TABLE IF NOT EXISTS imported_files(FILEHASH TEXT PRIMARY KEY, FILENAME TEXT, "
      "IMPORTED TEXT, ASSETS INTEGER)");
}

std::optional<QString> ImportedOn(Database& db, const QString& hash) {
  Query query(db, QStringLiteral("SELECT IMPORTED FROM imported_files WHERE FILEHASH=?"), {hash});
  if (!query.Next()) return std::nullopt;
  return query.Text(0);
}

ChangeResult RecordImport(Database& db, const QString& hash, const QString& fileName,
                          const QString& date, int assets) {
  return Update(db,
                QStringLiteral("INSERT OR REPLACE INTO imported_files(FILEHASH, FILENAME, "
                               "IMPORTED, ASSETS) VALUES(?,?,?,?)"),
                {hash, fileName, date, QString::number(assets)});
}

AssetInserter::AssetInserter(Database& db, const QStringList& columns) {
  if (!db.handle || !InTransaction(db)) return;
  const std::optional<qint64> next = NextAssetNumber(db);
  if (!next) return;
  next_ = *next;
  count_ = int(columns.size());
  const QStringList marks(columns.size() + 2, QStringLiteral("?"));
  const QByteArray sql =
      (QStringLiteral("INSERT INTO assets (") + columns.join(QLatin1Char(',')) + QLatin1Char(',') +
       col::AssetNo + QLatin1Char(',') + col::Record + QStringLiteral(") VALUES(") +
       marks.join(QLatin1Char(',')) + QLatin1Char(')'))
          .toUtf8();
  if (sqlite3_prepare_v2(db.handle, sql.constData(), int(sql.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

AssetInserter::~AssetInserter() {
  sqlite3_finalize(statement_);
}

std::optional<qint64> AssetInserter::Insert(const QStringList& values) {
  if (!statement_ || values.size() != count_) return std::nullopt;
  // Held once for the row, the connection's mutex is only counted up by each call below.
  sqlite3_mutex* const mutex = sqlite3_db_mutex(sqlite3_db_handle(statement_));
  sqlite3_mutex_enter(mutex);
  // One buffer holds the row's texts as UTF-8 until the step, so SQLite need not copy them
  // and no text needs a buffer of its own.
  qsizetype space = 32;
  for (const QString& value : values) space += encoder_.requiredSpace(value.size());
  if (utf8_.size() < space) utf8_.resize(space);
  char* out = utf8_.data();
  for (int i = 0; i < count_; ++i) {
    char* const start = out;
    out = encoder_.appendToBuffer(out, values[i]);
    sqlite3_bind_text(statement_, i + 1, start, int(out - start), SQLITE_STATIC);
  }
  char* const number = out;
  out += std::snprintf(out, 24, "%lld", static_cast<long long>(next_));
  sqlite3_bind_text(statement_, count_ + 1, number, int(out - number), SQLITE_STATIC);
  sqlite3_bind_int64(statement_, count_ + 2, next_);
  const int rc = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  sqlite3_mutex_leave(mutex);
  if (rc != SQLITE_DONE) return std::nullopt;
  return next_++;
}

}  // namespace store
