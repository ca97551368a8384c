#include "store/search_index.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

#include "store/text.h"

namespace store {
namespace {

constexpr char kInsertTrigger[] = "assets_search_insert";
constexpr char kDeleteTrigger[] = "assets_search_delete";
constexpr char kUpdateTrigger[] = "assets_search_update";
constexpr char kIfNotExists[] = "IF NOT EXISTS ";
// The tokenizer of the index and its options: case folded, accents removed.
constexpr char kTokenizer[] = "unicode61";
constexpr const char* kTokenizerOptions[] = {"remove_diacritics", "2"};
// The beginnings of words of two letters get an index of their own: under two letters the most
// words gather, and scanning them all would be the slowest search. Longer beginnings gather few
// words, and each length indexed would add a fifth to the register's size.
constexpr char kPrefixLengths[] = "2";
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

// FTS5 hands out its API through a pointer bound to "SELECT fts5(?)".
fts5_api* Fts5Api(Database& db) {
  if (!db.handle) return nullptr;
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) {
    return nullptr;
  }
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  return api;
}

struct Token {
  QByteArray text;  // folded: small letters, no accents
  int start = 0;    // byte offsets in the UTF-8 text
  int end = 0;
};

// The index's own tokenizer, so that a match is told in the words the index found it by.
class IndexTokenizer {
 public:
  explicit IndexTokenizer(Database& db) {
    fts5_api* api = Fts5Api(db);
    void* context = nullptr;
    if (!api || api->xFindTokenizer(api, kTokenizer, &context, &methods_) != SQLITE_OK) return;
    const char* options[std::size(kTokenizerOptions)];
    std::copy(std::begin(kTokenizerOptions), std::end(kTokenizerOptions), options);
    if (methods_.xCreate(context, options, int(std::size(options)), &instance_) != SQLITE_OK) {
      instance_ = nullptr;
    }
  }
  ~IndexTokenizer() {
    if (instance_) methods_.xDelete(instance_);
  }
  IndexTokenizer(const IndexTokenizer&) = delete;
  IndexTokenizer& operator=(const IndexTokenizer&) = delete;

  QList<Token> Tokens(const QByteArray& utf8, int flags) const {
    QList<Token> tokens;
    if (!instance_ || utf8.isEmpty()) return tokens;
    methods_.xTokenize(
        instance_, &tokens, flags, utf8.constData(), int(utf8.size()),
        [](void* out, int, const char* token, int size, int start, int end) {
          static_cast<QList<Token>*>(out)->append({QByteArray(token, size), start, end});
          return SQLITE_OK;
        });
    return tokens;
  }

 private:
  fts5_tokenizer methods_{};
  Fts5Tokenizer* instance_ = nullptr;
};

// One part of a search: its words as the index has them, the last one a beginning for a word
// typed outside quotes.
struct Phrase {
  QList<QByteArray> tokens;
  bool prefix = false;
};

// The parts of an expression SearchExpression made: quoted strings, each perhaps followed by *.
QList<Phrase> Phrases(const QString& expression, const IndexTokenizer& tokenizer) {
  QList<Phrase> phrases;
  const QChar quote = QLatin1Char('"');
  qsizetype i = 0;
  while ((i = expression.indexOf(quote, i)) >= 0) {
    QString text;
    qsizetype j = i + 1;
    for (; j < expression.size(); ++j) {
      if (expression[j] != quote) {
        text += expression[j];
      } else if (j + 1 < expression.size() && expression[j + 1] == quote) {
        text += quote;
        ++j;
      } else {
        break;
      }
    }
    Phrase phrase;
    phrase.prefix = j + 1 < expression.size() && expression[j + 1] == QLatin1Char('*');
    for (const Token& token : tokenizer.Tokens(text.toUtf8(), FTS5_TOKENIZE_QUERY)) {
      phrase.tokens << token.text;
    }
    if (!phrase.tokens.isEmpty()) phrases << phrase;
    i = j + 1;
  }
  return phrases;
}

// The token positions of `tokens` that a phrase matches.
QList<int> MatchedPositions(const QList<Token>& tokens, const QList<Phrase>& phrases) {
  QList<int> positions;
  for (const Phrase& phrase : phrases) {
    const int k = int(phrase.tokens.size());
    for (int i = 0; i + k <= int(tokens.size()); ++i) {
      bool match = true;
      for (int t = 0; match && t < k; ++t) {
        const QByteArray& have = tokens[i + t].text;
        const QByteArray& want = phrase.tokens[t];
        match = (phrase.prefix && t == k - 1) ? have.startsWith(want) : have == want;
      }
      for (int t = 0; match && t < k; ++t) positions << i + t;
    }
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

// A few words of `utf8` around its first match, the matched words between the marks.
QString Snippet(const QByteArray& utf8, const QList<Token>& tokens, const QList<int>& matched) {
  constexpr int kWords = 10;
  constexpr int kBefore = 3;
  const int n = int(tokens.size());
  const int first = std::max(0, std::min(matched.first() - kBefore, n - kWords));
  const int last = std::min(n, first + kWords) - 1;
  QString snippet = first > 0 ? QStringLiteral("...") : QString();
  int at = tokens[first].start;
  for (int i = first; i <= last; ++i) {
    snippet += DecodeText(utf8.mid(at, tokens[i].start - at));
    const QString word = DecodeText(utf8.mid(tokens[i].start, tokens[i].end - tokens[i].start));
    snippet += matched.contains(i) ? kMatchOpen + word + kMatchClose : word;
    at = tokens[i].end;
  }
  if (last < n - 1) snippet += QStringLiteral("...");
  return snippet;
}

bool Run(Database& db, const QString& sql, const QStringList& params = {}) {
  return Update(db, sql, params).ok;
}

std::optional<qint64> CountOf(Database& db, const QString& sql) {
  Query query(db, sql);
  if (!query.Next()) return std::nullopt;
  return query.Integer(0);
}

// Many entries at once. The index keeps its new entries in memory until they reach the hash
// size, then writes them as a segment that later merges: a larger size for many rows writes
// fewer segments and merges them less (a quarter quicker for 100,000 assets at 8 MB), for
// memory in step with the rows. Nor are the new segments merged while they are written: merging
// them with one another as they come rewrites every entry several times (a third of the work for
// 100,000 assets), and the few left standing are searched as quickly. EndBulkEntries puts back
// FTS5's own settings, a megabyte and merging with the next writes; a rollback puts them back too.
constexpr qint64 kOwnHashBytes = qint64(1024) * 1024;
constexpr int kOwnAutoMerge = 4;

bool SetIndexOption(Database& db, const char* option, qint64 value) {
  return Run(db,
             QStringLiteral("INSERT INTO ") + Index() + QLatin1Char('(') + Index() +
                 QStringLiteral(", rank) VALUES(?1, CAST(?2 AS INTEGER))"),
             {QLatin1String(option), QString::number(value)});
}

bool BeginBulkEntries(Database& db, qint64 assets) {
  constexpr qint64 kMostHashBytes = 8 * kOwnHashBytes;
  constexpr qint64 kHashBytesPerAsset = 80;
  return SetIndexOption(db, "hashsize",
                        std::clamp(assets * kHashBytesPerAsset, kOwnHashBytes, kMostHashBytes)) &&
         SetIndexOption(db, "automerge", 0);
}

bool EndBulkEntries(Database& db) {
  return SetIndexOption(db, "hashsize", kOwnHashBytes) &&
         SetIndexOption(db, "automerge", kOwnAutoMerge);
}

// FTS5 keeps one size row per entry: as many as there are assets, or a change went past it.
QString EntryCountStatement() {
  return QStringLiteral("SELECT count(*) FROM ") + Index() + QStringLiteral("_docsize");
}
QString AssetCountStatement() {
  return QStringLiteral("SELECT count(*) FROM assets");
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
         QStringLiteral(", content='assets', content_rowid='record', tokenize='") + L(kTokenizer) +
         QLatin1Char(' ') + L(kTokenizerOptions[0]) + QLatin1Char(' ') + L(kTokenizerOptions[1]) +
         QStringLiteral("', prefix='") + L(kPrefixLengths) + QStringLiteral("')");
}

QStringList SearchTriggerStatements() {
  QStringList statements;
  for (const Trigger& trigger : Triggers()) statements << trigger.statement;
  return statements;
}

SearchIndexState CheckSearchIndex(Database& db, IndexCheck check) {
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
  if (check == IndexCheck::Schema) return SearchIndexState::InStep;
  const auto entries = CountOf(db, EntryCountStatement());
  const auto assets = CountOf(db, AssetCountStatement());
  if (!entries || !assets || *entries != *assets) return SearchIndexState::OutOfStep;
  return SearchIndexState::InStep;
}

SearchIndexState CountSearchIndexEntries(const QString& path) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(handle);
    return SearchIndexState::OutOfStep;
  }
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  const auto count = [handle](const QString& sql) -> std::optional<qint64> {
    sqlite3_stmt* statement = nullptr;
    std::optional<qint64> value;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  };
  // Both counts in one read, so that a save between them cannot make them differ.
  const bool reading = sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  const auto entries = reading ? count(EntryCountStatement()) : std::nullopt;
  const auto assets = reading ? count(AssetCountStatement()) : std::nullopt;
  sqlite3_close_v2(handle);  // ends the read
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
  if (!ok || !total || !BeginBulkEntries(db, *total)) return undo(BuildResult::Failed);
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
  ok = EndBulkEntries(db);
  for (const Trigger& trigger : Triggers()) ok = ok && Run(db, trigger.statement);
  if (!ok || !Run(db, QStringLiteral("RELEASE search_index"))) return undo(BuildResult::Failed);
  if (told != *total) tell(*total);
  return BuildResult::Built;
}

void DropSearchIndex(Database& db) {
  for (const Trigger& trigger : Triggers()) {
    Run(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + L(trigger.name));
  }
  Run(db, QStringLiteral("DROP TABLE IF EXISTS ") + Index());
}

bool SuspendSearchInserts(Database& db) {
  if (CheckSearchIndex(db, IndexCheck::Schema) != SearchIndexState::InStep) return false;
  return Run(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + L(kInsertTrigger));
}

bool IndexNewAssets(Database& db, const QList<std::pair<qint64, qint64>>& runs) {
  const QString insert = QStringLiteral("INSERT INTO ") + Index() + QStringLiteral("(rowid,") +
                         ColumnList() + QStringLiteral(") SELECT record,") + ColumnList() +
                         QStringLiteral(
                             " FROM assets WHERE record BETWEEN CAST(?1 AS INTEGER) "
                             "AND CAST(?2 AS INTEGER)");
  qint64 assets = 0;
  for (const auto& [first, last] : runs) assets += last - first + 1;
  if (!BeginBulkEntries(db, assets)) return false;
  for (const auto& [first, last] : runs) {
    if (!Run(db, insert, {QString::number(first), QString::number(last)})) return false;
  }
  return EndBulkEntries(db) && Run(db, Triggers()[0].statement);
}

BuildResult EnsureSearchIndex(Database& db, const BuildProgress& progress, IndexCheck check) {
  if (!db.IsOpen()) return BuildResult::Failed;
  if (CheckSearchIndex(db, check) == SearchIndexState::InStep) return BuildResult::Built;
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
  // The words are looked for again in this one row's text: one keyed read, no second search.
  Query row(db,
            QStringLiteral("SELECT ") + col::Deleted + QLatin1Char(',') + col::AssetNo +
                QLatin1Char(',') + col::AssetName + QLatin1Char(',') + col::Location +
                QLatin1Char(',') + ColumnList() +
                QStringLiteral(" FROM assets WHERE record = CAST(?1 AS INTEGER)"),
            {QString::number(record)});
  if (!row.Next()) return std::nullopt;
  SearchHit hit{row.Text(0), row.Text(1), row.Text(2), row.Text(3), {}, {}};
  const IndexTokenizer tokenizer(db);
  const QList<Phrase> phrases = Phrases(expression, tokenizer);
  struct Found {
    int column;
    QByteArray text;
    QList<Token> tokens;
    QList<int> matched;
  };
  QList<Found> found;
  constexpr int kFirstIndexed = 4;
  for (int column = 0; column < int(SearchIndexColumns().size()); ++column) {
    const QByteArray text = row.Text(kFirstIndexed + column).toUtf8();
    QList<Token> tokens = tokenizer.Tokens(text, FTS5_TOKENIZE_DOCUMENT);
    QList<int> matched = MatchedPositions(tokens, phrases);
    if (!matched.isEmpty()) found.append({column, text, std::move(tokens), std::move(matched)});
  }
  // The field with the most matched words first; among equals, the first in table order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.matched.size() > b.matched.size();
  });
  for (const Found& f : found) hit.columns << f.column;
  if (!found.isEmpty()) {
    hit.snippet = Snippet(found.first().text, found.first().tokens, found.first().matched);
  }
  return hit;
}

}  // namespace store
