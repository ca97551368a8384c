#include "store/search_index.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace store {
namespace {

constexpr char kInsertTrigger[] = "assets_search_insert";
constexpr char kDeleteTrigger[] = "assets_search_delete";
constexpr char kUpdateTrigger[] = "assets_search_update";
constexpr char kIfNotExists[] = "IF NOT EXISTS ";
// The reading columns' function that tells where a match lies (see MatchedColumns).
constexpr char kFieldsFunction[] = "search_fields";
// Assets read and indexed per step of a build, between two reports of progress.
constexpr int kBuildBatch = 5000;

QLatin1String L(const char* text) {
  return QLatin1String(text);
}

// A person reads these: names, addresses, codes and the memo lines, and the asset number.
std::vector<const Column*> MakeIndexColumns() {
  std::vector<const Column*> columns;
  for (const Column& column : AssetsTable().columns) {
    if (column.kind == ColumnKind::Text || column.kind == ColumnKind::Memo ||
        column.kind == ColumnKind::Number) {
      columns.push_back(&column);
    }
  }
  return columns;
}

// "A,B,C", each name with `prefix` in front.
QString ColumnList(const QString& prefix = QString(),
                   const QString& separator = QStringLiteral(",")) {
  QStringList names;
  for (const Column* column : SearchIndexColumns()) names << prefix + column->Name();
  return names.join(separator);
}

QString Index() {
  return L(kSearchIndexTable);
}

// An entry added for the row `row` ("new" or "old") of the trigger, or taken out again.
QString AddEntry(const char* row) {
  const QString from = QLatin1String(row) + QLatin1Char('.');
  return QStringLiteral("INSERT INTO ") + Index() + QStringLiteral("(rowid,") + ColumnList() +
         QStringLiteral(") VALUES(") + from + col::Record + QLatin1Char(',') + ColumnList(from) +
         QStringLiteral(");");
}
QString RemoveEntry(const char* row) {
  const QString from = QLatin1String(row) + QLatin1Char('.');
  return QStringLiteral("INSERT INTO ") + Index() + QLatin1Char('(') + Index() +
         QStringLiteral(",rowid,") + ColumnList() + QStringLiteral(") VALUES('delete',") + from +
         col::Record + QLatin1Char(',') + ColumnList(from) + QStringLiteral(");");
}

struct Trigger {
  const char* name;
  QString statement;
};
std::array<Trigger, 3> Triggers() {
  const QString head = QStringLiteral("CREATE TRIGGER ") + L(kIfNotExists);
  // An update of columns the index does not hold (costs, dates, flags) leaves it alone.
  return {{
      {kInsertTrigger, head + L(kInsertTrigger) + QStringLiteral(" AFTER INSERT ON assets BEGIN ") +
                           AddEntry("new") + QStringLiteral(" END")},
      {kDeleteTrigger, head + L(kDeleteTrigger) + QStringLiteral(" AFTER DELETE ON assets BEGIN ") +
                           RemoveEntry("old") + QStringLiteral(" END")},
      {kUpdateTrigger, head + L(kUpdateTrigger) + QStringLiteral(" AFTER UPDATE OF ") +
                           col::Record + QLatin1Char(',') + ColumnList() +
                           QStringLiteral(" ON assets BEGIN ") + RemoveEntry("old") +
                           QLatin1Char(' ') + AddEntry("new") + QStringLiteral(" END")},
  }};
}

// What the schema table keeps of a statement: SQLite drops the IF NOT EXISTS.
QString AsStored(QString statement) {
  return statement.remove(L(kIfNotExists));
}

// The auxiliary function `search_fields(assets_search)`: the index positions holding a match of
// the current row, most matches first, as "3 9". FTS5 knows where each phrase matched; asking it
// saves tokenizing the row's text again.
void MatchedColumns(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_context* result, int,
                    sqlite3_value**) {
  int instances = 0;
  if (api->xInstCount(context, &instances) != SQLITE_OK) {
    sqlite3_result_error_code(result, SQLITE_ERROR);
    return;
  }
  QHash<int, int> hits;
  for (int i = 0; i < instances; ++i) {
    int phrase = 0, column = 0, offset = 0;
    if (api->xInst(context, i, &phrase, &column, &offset) == SQLITE_OK) ++hits[column];
  }
  QList<int> columns = hits.keys();
  std::sort(columns.begin(), columns.end(),
            [&hits](int a, int b) { return hits[a] != hits[b] ? hits[a] > hits[b] : a < b; });
  QByteArray text;
  for (int column : columns) text += (text.isEmpty() ? "" : " ") + QByteArray::number(column);
  sqlite3_result_text(result, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// FTS5 hands out its API through a pointer bound to "SELECT fts5(?)".
bool RegisterMatchedColumns(Database& db) {
  if (!db.handle) return false;
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  return api &&
         api->xCreateFunction(api, kFieldsFunction, nullptr, MatchedColumns, nullptr) == SQLITE_OK;
}

bool Run(Database& db, const QString& sql, const QStringList& params = {}) {
  return Update(db, sql, params).ok;
}

std::optional<qint64> CountOf(Database& db, const QString& sql) {
  Query query(db, sql);
  if (!query.Next()) return std::nullopt;
  return query.Integer(0);
}

// One batch of a build: the assets after `after` up to the next kBuildBatch of them. The last
// record taken, or nullopt when none was left.
std::optional<qint64> IndexBatch(Database& db, qint64 after, bool& ok) {
  std::optional<qint64> upTo;
  {
    Query boundary(db,
                   QStringLiteral("SELECT record FROM assets WHERE record > CAST(?1 AS INTEGER) "
                                  "ORDER BY record LIMIT 1 OFFSET ") +
                       QString::number(kBuildBatch - 1),
                   {QString::number(after)});
    if (boundary.Next()) upTo = boundary.Integer(0);
    if (boundary.Failed()) {
      ok = false;
      return std::nullopt;
    }
  }
  const QString insert = QStringLiteral("INSERT INTO ") + Index() + QStringLiteral("(rowid,") +
                         ColumnList() + QStringLiteral(") SELECT record,") + ColumnList() +
                         QStringLiteral(" FROM assets WHERE record > CAST(?1 AS INTEGER)");
  const ChangeResult result =
      upTo ? Update(db, insert + QStringLiteral(" AND record <= CAST(?2 AS INTEGER)"),
                    {QString::number(after), QString::number(*upTo)})
           : Update(db, insert, {QString::number(after)});
  ok = result.ok;
  if (!ok || result.changes == 0) return std::nullopt;
  if (upTo) return upTo;
  return CountOf(db, QStringLiteral("SELECT max(record) FROM assets"));
}

}  // namespace

std::span<const Column* const> SearchIndexColumns() {
  static const std::vector<const Column*> columns = MakeIndexColumns();
  return columns;
}

QString SearchIndexStatement() {
  return QStringLiteral("CREATE VIRTUAL TABLE ") + L(kIfNotExists) + Index() +
         QStringLiteral(" USING fts5(") + ColumnList(QString(), QStringLiteral(", ")) +
         QStringLiteral(
             ", content='assets', content_rowid='record', "
             "tokenize='unicode61 remove_diacritics 2', prefix='2 3')");
}

QStringList SearchTriggerStatements() {
  QStringList statements;
  for (const Trigger& trigger : Triggers()) statements << trigger.statement;
  return statements;
}

SearchIndexState CheckSearchIndex(Database& db) {
  QHash<QString, QString> stored;
  {
    QStringList names{Index()};
    for (const Trigger& trigger : Triggers()) names << L(trigger.name);
    Query schema(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name IN (?,?,?,?)"),
                 names);
    while (schema.Next()) stored.insert(schema.Text(0), schema.Text(1));
  }
  if (!stored.contains(Index())) return SearchIndexState::Missing;
  if (stored.value(Index()) != AsStored(SearchIndexStatement())) {
    return SearchIndexState::OutOfStep;
  }
  for (const Trigger& trigger : Triggers()) {
    if (stored.value(L(trigger.name)) != AsStored(trigger.statement)) {
      return SearchIndexState::OutOfStep;
    }
  }
  // FTS5 keeps one size row per entry: as many as there are assets, or a change went past it.
  const auto entries =
      CountOf(db, QStringLiteral("SELECT count(*) FROM ") + Index() + QStringLiteral("_docsize"));
  const auto assets = CountOf(db, QStringLiteral("SELECT count(*) FROM assets"));
  if (!entries || !assets || *entries != *assets) return SearchIndexState::OutOfStep;
  return SearchIndexState::InStep;
}

BuildResult BuildSearchIndex(Database& db, const BuildProgress& progress) {
  if (!Run(db, QStringLiteral("SAVEPOINT search_index"))) return BuildResult::Failed;
  const auto undo = [&db](BuildResult result) {
    Run(db, QStringLiteral("ROLLBACK TO search_index"));
    Run(db, QStringLiteral("RELEASE search_index"));
    return result;
  };
  bool ok = true;
  for (const Trigger& trigger : Triggers()) {
    ok = ok && Run(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + L(trigger.name));
  }
  ok = ok && Run(db, QStringLiteral("DROP TABLE IF EXISTS ") + Index());
  ok = ok && Run(db, SearchIndexStatement());
  const auto total = CountOf(db, QStringLiteral("SELECT count(*) FROM assets"));
  if (!ok || !total) return undo(BuildResult::Failed);
  qint64 done = 0;
  qint64 told = -1;  // the last count progress was given
  const auto tell = [&](qint64 count) {
    told = count;
    return !progress || progress(count, *total);
  };
  if (!tell(0)) return undo(BuildResult::Cancelled);
  qint64 after = 0;
  for (;;) {
    const std::optional<qint64> last = IndexBatch(db, after, ok);
    if (!ok) return undo(BuildResult::Failed);
    if (!last) break;
    after = *last;
    done = std::min(*total, done + kBuildBatch);
    if (!tell(done)) return undo(BuildResult::Cancelled);
  }
  for (const Trigger& trigger : Triggers()) ok = ok && Run(db, trigger.statement);
  if (!ok || !Run(db, QStringLiteral("RELEASE search_index"))) return undo(BuildResult::Failed);
  if (told != *total) tell(*total);
  return BuildResult::Built;
}

BuildResult EnsureSearchIndex(Database& db, const BuildProgress& progress) {
  if (!db.IsOpen()) return BuildResult::Failed;
  if (CheckSearchIndex(db) == SearchIndexState::InStep) return BuildResult::Built;
  return BuildSearchIndex(db, progress);
}

QString SearchExpression(const QString& typed) {
  const auto searchable = [](QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
  };
  const auto quoted = [](QStringView text) -> QString {
    return QLatin1Char('"') + text.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
  };
  const QChar quote = QLatin1Char('"');
  QStringList parts;
  qsizetype i = 0;
  const qsizetype n = typed.size();
  while (i < n) {
    if (typed[i].isSpace()) {
      ++i;
    } else if (typed[i] == quote) {
      // A phrase runs to the next quote, or to the end when it is never closed.
      qsizetype end = typed.indexOf(quote, i + 1);
      if (end < 0) end = n;
      const QStringView phrase = QStringView(typed).mid(i + 1, end - i - 1);
      if (searchable(phrase)) parts << quoted(phrase);
      i = end + 1;
    } else {
      qsizetype end = i;
      while (end < n && !typed[end].isSpace() && typed[end] != quote) ++end;
      const QStringView word = QStringView(typed).mid(i, end - i);
      if (searchable(word)) parts << quoted(word) + QLatin1Char('*');
      i = end;
    }
  }
  return parts.join(QLatin1Char(' '));
}

std::optional<QList<qint64>> SearchAssets(Database& db, const QString& expression) {
  QList<qint64> records;
  if (expression.isEmpty()) return records;
  Query query(db,
              QStringLiteral("SELECT rowid FROM ") + Index() + QStringLiteral(" WHERE ") + Index() +
                  QStringLiteral(" MATCH ?1 ORDER BY rank"),
              {expression});
  while (query.Next()) records << query.Integer(0);
  if (query.Failed()) return std::nullopt;
  return records;
}

std::optional<SearchHit> ReadSearchHit(Database& db, const QString& expression, qint64 record) {
  const QString recordText = QString::number(record);
  const QString match = QStringLiteral(" WHERE ") + Index() + QStringLiteral(" MATCH ?1 AND ") +
                        Index() + QStringLiteral(".rowid = CAST(?2 AS INTEGER)");
  SearchHit hit;
  {
    const QString sql = QStringLiteral("SELECT ") + L(kFieldsFunction) + QLatin1Char('(') +
                        Index() + QStringLiteral(") FROM ") + Index() + match;
    std::optional<Query> fields(std::in_place, db, sql, QStringList{expression, recordText});
    // The function lives on the connection: the first search after opening registers it.
    if (!fields->Ok() && RegisterMatchedColumns(db)) {
      fields.emplace(db, sql, QStringList{expression, recordText});
    }
    if (!fields->Next()) return std::nullopt;
    for (const QString& column : fields->Text(0).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      hit.columns << column.toInt();
    }
  }
  if (hit.columns.isEmpty()) return std::nullopt;
  Query row(db,
            QStringLiteral("SELECT a.") + col::Deleted + QStringLiteral(",a.") + col::AssetNo +
                QStringLiteral(",a.") + col::AssetName + QStringLiteral(",a.") + col::Location +
                QStringLiteral(",snippet(") + Index() +
                QStringLiteral(", CAST(?3 AS INTEGER), ?4, ?5, '...', 10) FROM ") + Index() +
                QStringLiteral(" JOIN assets AS a ON a.record = ") + Index() +
                QStringLiteral(".rowid") + match,
            {expression, recordText, QString::number(hit.columns.first()), QString(kMatchOpen),
             QString(kMatchClose)});
  if (!row.Next()) return std::nullopt;
  hit.deleted = row.Text(0);
  hit.assetNo = row.Text(1);
  hit.name = row.Text(2);
  hit.location = row.Text(3);
  hit.snippet = row.Text(4);
  return hit;
}

}  // namespace store
