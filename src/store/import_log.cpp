/*
 * Keeps the import's two text-keyed tables, in which saving under a key already there replaces the
 * row, and runs prepared statements against assets for a sheet's rows. ImportLookups prepares its
 * statements once and sends each question through StepOnce, which binds, steps and resets.
 * AssetInserter works inside a transaction that is already open: its constructor reads the next
 * number and prepares the insert, then each Insert binds one Utf8Texts and moves the number on.
 * Both classes own their statements and finalize them, so they have to go before the connection
 * closes.
 */
#include "store/import_log.h"

#include <sqlite3.h>

#include <QStringEncoder>
#include <algorithm>
#include <cstdio>

#include "store/asset_rows.h"
#include "store/columns.h"

namespace store {

QString ImportLogStatement() {
  return QStringLiteral(
      "CREATE TABLE IF NOT EXISTS imported_files(FILEHASH TEXT PRIMARY KEY, FILENAME TEXT, "
      "IMPORTED TEXT, ASSETS INTEGER)");
}

QString ImportMappingsStatement() {
  return QStringLiteral(
      "CREATE TABLE IF NOT EXISTS import_mappings(HEADINGS TEXT PRIMARY KEY, MAPPING TEXT, "
      "TYPEWORDS TEXT, SAVED TEXT)");
}

std::optional<SavedMapping> ReadImportMapping(Database& db, const QString& headings) {
  Query query(db,
              QStringLiteral("SELECT MAPPING, TYPEWORDS, SAVED FROM import_mappings WHERE "
                             "HEADINGS=?"),
              {headings});
  if (!query.Next()) return std::nullopt;
  return SavedMapping{query.Text(0), query.Text(1), query.Text(2)};
}

// The whole row is replaced, so an empty field in `mapping` overwrites what was saved before under
// these headings.
ChangeResult SaveImportMapping(Database& db, const QString& headings, const SavedMapping& mapping) {
  return Update(db,
                QStringLiteral("INSERT OR REPLACE INTO import_mappings(HEADINGS, MAPPING, "
                               "TYPEWORDS, SAVED) VALUES(?,?,?,?)"),
                {headings, mapping.mapping, mapping.typeWords, mapping.saved});
}

std::optional<QString> ImportedOn(Database& db, const QString& hash) {
  Query query(db, QStringLiteral("SELECT IMPORTED FROM imported_files WHERE FILEHASH=?"), {hash});
  if (!query.Next()) return std::nullopt;
  return query.Text(0);
}

// A file that comes in again keeps one row with the later name, date and count, so ImportedOn
// tells the last import. The count goes as text, and the column's INTEGER affinity makes it a
// number.
ChangeResult RecordImport(Database& db, const QString& hash, const QString& fileName,
                          const QString& date, int assets) {
  return Update(db,
                QStringLiteral("INSERT OR REPLACE INTO imported_files(FILEHASH, FILENAME, "
                               "IMPORTED, ASSETS) VALUES(?,?,?,?)"),
                {hash, fileName, date, QString::number(assets)});
}

namespace {

sqlite3_stmt* Prepare(Database& db, const QString& sql) {
  if (!db.handle) return nullptr;
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle, text.constData(), int(text.size()), &statement, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

// Binds the texts, steps once and resets: SQLITE_ROW, SQLITE_DONE or the error; the first
// column's integer of a row in `*value`.
int StepOnce(sqlite3_stmt* statement, const QStringList& params, qint64* value = nullptr) {
  // A statement that failed to prepare counts as an error here: NumberTaken then answers yes, the
  // other lookups no or nothing.
  if (!statement) return SQLITE_ERROR;
  QList<QByteArray> texts;
  texts.reserve(params.size());
  for (int i = 0; i < params.size(); ++i) {
    texts << params[i].toUtf8();
    // Bound in place without a copy, so the bytes in `texts` have to live until the step is done.
    sqlite3_bind_text(statement, i + 1, texts.back().constData(), int(texts.back().size()),
                      SQLITE_STATIC);
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && value) *value = sqlite3_column_int64(statement, 0);
  sqlite3_reset(statement);
  // The bindings point into `texts`, which goes when this returns.
  sqlite3_clear_bindings(statement);
  return rc;
}

}  // namespace

// Parameters arrive as text, so those compared with the record are cast: 42 is looked for as
// record 42 or as the asset number '42'.
ImportLookups::ImportLookups(Database& db)
    : number_(Prepare(db, QStringLiteral("SELECT 1 FROM assets WHERE ") + col::Record +
                              QStringLiteral(" = CAST(?1 AS INTEGER) OR ") + col::AssetNo +
                              QStringLiteral(" = ?1 LIMIT 1"))),
      object_(Prepare(db, QStringLiteral("SELECT record FROM object_records WHERE object_number "
                                         "= ?1"))),
      held_(Prepare(db, QStringLiteral("SELECT 1 FROM assets WHERE ") + col::Category +
                            QStringLiteral(" = ?1 AND ") + col::AssetName +
                            QStringLiteral(" = ?2 AND ") + col::DateIn +
                            QStringLiteral(" = ?3 AND ") + col::Record +
                            QStringLiteral(" < CAST(?4 AS INTEGER) LIMIT 1"))),
      category_(Prepare(db, QStringLiteral("SELECT 1 FROM assets WHERE ") + col::Category +
                                QStringLiteral(" = ?1 AND ") + col::Record +
                                QStringLiteral(" < CAST(?2 AS INTEGER) LIMIT 1"))) {}

ImportLookups::~ImportLookups() {
  sqlite3_finalize(number_);
  sqlite3_finalize(object_);
  sqlite3_finalize(held_);
  sqlite3_finalize(category_);
}

bool ImportLookups::NumberTaken(qint64 number) {
  // Only a search that ended without a row says the number is free.
  return StepOnce(number_, {QString::number(number)}) != SQLITE_DONE;
}

std::optional<qint64> ImportLookups::ObjectNumberOwner(const QString& objectNumber) {
  qint64 record = 0;
  if (StepOnce(object_, {objectNumber}, &record) != SQLITE_ROW) return std::nullopt;
  return record;
}

// `below` itself is left out: with 101, records up to 100 are searched and rows added from 101 on
// do not count. A failed read answers no.
bool ImportLookups::CategoryHeld(const QString& category, qint64 below) {
  return StepOnce(category_, {category, QString::number(below)}) == SQLITE_ROW;
}

bool ImportLookups::AssetHeld(const QString& category, const QString& name, const QString& date,
                              qint64 below) {
  return StepOnce(held_, {category, name, date, QString::number(below)}) == SQLITE_ROW;
}

AssetInserter::AssetInserter(Database& db, const QStringList& columns, QSet<qint64> claimed)
    : claimed_(std::move(claimed)) {
  // The caller's write transaction keeps another connection from taking numbers between this read
  // and the inserts. Leaving early keeps the statement null, so Ok() is false and Insert writes
  // nothing.
  if (!db.handle || !InTransaction(db)) return;
  const std::optional<qint64> next = NextAssetNumber(db);
  if (!next) return;
  next_ = *next;
  count_ = int(columns.size());
  // Two marks more than columns: with two columns, the row's texts are 1 and 2, the asset number 3
  // and the record 4.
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

void Utf8Texts::Assign(const QStringList& texts) {
  // Encoded where there is room for the longest UTF-8 the texts could take, then kept at the
  // size they took.
  thread_local QByteArray room;
  // A UTF-16 unit takes at most three bytes; a surrogate pair takes four for its two units.
  qsizetype space = 0;
  for (const QString& text : texts) space += text.size() * 3;
  if (room.size() < space) room.resize(space);
  ends.resize(texts.size());
  // Each text is whole by itself: nothing of one is held over into the next.
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  char* const begin = room.data();
  char* out = begin;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    out = encoder.appendToBuffer(out, texts[i]);
    // Ends count from the start of the whole: "ab", "é" and an empty text give 2, 4 and 4.
    ends[i] = out - begin;
  }
  bytes = QByteArray(begin, out - begin);
}

std::optional<qint64> AssetInserter::Insert(const Utf8Texts& values, qint64 number) {
  if (!statement_ || values.ends.size() != count_) return std::nullopt;
  // A number passed in is used as it stands. Otherwise claimed ones are passed over: from 101 with
  // 101 and 102 claimed, the row gets 103.
  if (number <= 0) {
    while (claimed_.contains(next_)) ++next_;
    number = next_;
  }
  // Held once for the row, the connection's mutex is only counted up by each call below.
  sqlite3_mutex* const mutex = sqlite3_db_mutex(sqlite3_db_handle(statement_));
  sqlite3_mutex_enter(mutex);
  // SQLite reads the texts where they are until the step, without copies of its own.
  const char* const begin = values.bytes.constData();
  qsizetype start = 0;
  for (int i = 0; i < count_; ++i) {
    const qsizetype end = values.ends[i];
    sqlite3_bind_text(statement_, i + 1, begin + start, int(end - start), SQLITE_STATIC);
    start = end;
  }
  char numberText[24];
  const int numberLength =
      std::snprintf(numberText, sizeof numberText, "%lld", static_cast<long long>(number));
  sqlite3_bind_text(statement_, count_ + 1, numberText, numberLength, SQLITE_STATIC);
  sqlite3_bind_int64(statement_, count_ + 2, number);
  const int rc = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  sqlite3_mutex_leave(mutex);
  if (rc != SQLITE_DONE) return std::nullopt;
  // A number of 500 given at 101 moves the next one to 501; one of 50 leaves it at 101. A failed
  // write does not get here, so its number can be tried again.
  next_ = std::max(next_, number + 1);
  return number;
}

}  // namespace store
