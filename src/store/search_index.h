#pragma once
// The full-text index beside the assets table: an FTS5 table over every column a person reads
// (the asset number, the text columns and the twelve memo lines), reading its text from assets
// itself (external content, so nothing is stored twice) and kept in step by three triggers. It
// folds case and accents and keeps a prefix index for two-letter beginnings of words.
//
// The four tables are never touched: the index, its shadow tables and the triggers sit beside
// them and can be dropped and built again at any time from what assets holds.

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "store/columns.h"
#include "store/database.h"

namespace store {

inline constexpr const char kSearchIndexTable[] = "assets_search";

// The columns of assets the index holds, in table order; position i of the index is entry i.
std::span<const Column* const> SearchIndexColumns();

// The creation statement of the index ("CREATE VIRTUAL TABLE IF NOT EXISTS ...") and of its
// three triggers, as they are run.
QString SearchIndexStatement();
QStringList SearchTriggerStatements();

enum class SearchIndexState {
  InStep,     // index and triggers as this build makes them, one entry per asset
  Missing,    // no index: a register written before it existed
  OutOfStep,  // an index or triggers of another shape, a trigger missing, or a count that differs
};
// How far a check looks: the schema alone (keyed reads, for a register already checked at
// start-up, whose triggers have kept the index in step since), or the entries counted as well.
enum class IndexCheck { Schema, Entries };
// Keyed reads of the schema and, for Entries, two counts; reads no asset text.
SearchIndexState CheckSearchIndex(Database& db, IndexCheck check = IndexCheck::Entries);
// The two counts of an Entries check alone, in one read on a read-only connection of its own to
// the register file at `path`, so that it may run on another thread while the interface starts:
// InStep when they agree, OutOfStep when they differ or cannot be read.
SearchIndexState CountSearchIndexEntries(const QString& path);

// Told how far a build has got: (0, total) first, then after every batch, (total, total) last.
// Returning false cancels the build.
using BuildProgress = std::function<bool(qint64 done, qint64 total)>;

enum class BuildResult { Built, Cancelled, Failed };
// Drops whatever index and triggers there are and builds both again from assets, in batches of
// keyed reads, all inside one savepoint: a cancel or a failure leaves the register as it was
// (inside a transaction the caller opened, it becomes part of that one).
BuildResult BuildSearchIndex(Database& db, const BuildProgress& progress = {});
// Drops the index and its triggers, as a register written before them was; for a writer of
// many rows at once that builds the index afterwards, which is far quicker than keeping it in
// step row by row.
void DropSearchIndex(Database& db);
// For a writer of many rows inside its own transaction: the insert trigger dropped, so that no
// insert writes an entry of its own, and afterwards the entries of the records written added in
// one statement per run of records (first, last) and the trigger made again; a rollback undoes
// all three. Suspending is false, and changes nothing, when the index is not as this build makes
// it (its triggers, if any, then go on as they were).
bool SuspendSearchInserts(Database& db);
bool IndexNewAssets(Database& db, const QList<std::pair<qint64, qint64>>& runs);
// Builds only when CheckSearchIndex finds the index missing or out of step.
BuildResult EnsureSearchIndex(Database& db, const BuildProgress& progress = {},
                              IndexCheck check = IndexCheck::Entries);

// What a person typed, as an FTS5 query: every word must match as the beginning of a word in
// any column, a part in double quotes as a phrase; case and accents do not count. Nothing typed
// is query syntax: each word and phrase becomes a quoted string. "" when nothing searchable was
// typed (blanks, quotes or only punctuation).
QString SearchExpression(const QString& typed);

// The records matching `expression`, best first (bm25); nullopt when the query fails.
std::optional<QList<qint64>> SearchAssets(Database& db, const QString& expression);

// One match as a results list shows it.
struct SearchHit {
  QString deleted, assetNo, name, location;
  QList<int> columns;  // the index positions holding the words, most matched words first
  QString snippet;     // a few words around the first match in columns.first(), matches marked
};
inline constexpr QChar kMatchOpen = QChar(0xAB);   // «
inline constexpr QChar kMatchClose = QChar(0xBB);  // »
// The asset `record` as a match of `expression`, the words looked for in its text with the
// index's own tokenizer; nullopt when there is no such asset, no columns when none of the words
// is in it.
std::optional<SearchHit> ReadSearchHit(Database& db, const QString& expression, qint64 record);

}  // namespace store
