#include "store/import_log.h"

#include <sqlite3.h>

#include "store/asset_rows.h"
#include "store/columns.h"

namespace store {

void CreateImportLog(Database& db) {
  Update(db, QStringLiteral("CREATE TABLE IF NOT EXISTS imported_files(FILEHASH TEXT PRIMARY KEY, "
                            "FILENAME TEXT, IMPORTED TEXT, ASSETS INTEGER)"));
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
  // The texts stay alive until the step, so SQLite need not copy them again.
  utf8_.resize(count_ + 1);
  for (int i = 0; i < count_; ++i) {
    utf8_[i] = values[i].toUtf8();
    sqlite3_bind_text(statement_, i + 1, utf8_[i].constData(), int(utf8_[i].size()), SQLITE_STATIC);
  }
  utf8_[count_] = QByteArray::number(next_);
  sqlite3_bind_text(statement_, count_ + 1, utf8_[count_].constData(), int(utf8_[count_].size()),
                    SQLITE_STATIC);
  sqlite3_bind_int64(statement_, count_ + 2, next_);
  const int rc = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  if (rc != SQLITE_DONE) return std::nullopt;
  return next_++;
}

}  // namespace store
