#include "store/register_rebuild.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "store/columns.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/side_tables.h"

namespace store {
namespace {

constexpr char kSource[] = "archived";

// A name of the program's own in a statement.
QString Quoted(const QString& name) {
  return QLatin1Char('"') + name + QLatin1Char('"');
}

QString Source() {
  return QLatin1String(kSource);
}

// `path` as a URI that opens it for reading only, whatever characters its name holds.
QString ReadOnlyUri(const QString& path) {
  return QStringLiteral("file:") +
         QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
         QStringLiteral("?mode=ro");
}

// What the other register's schema says of `name`: a plain table, something else, or nothing.
enum class Kind { Table, Other, Missing };
Kind KindOf(Database& db, const QString& name) {
  Query query(db,
              QStringLiteral("SELECT type, sql FROM ") + Source() +
                  QStringLiteral(".sqlite_master WHERE name=?1 COLLATE NOCASE"),
              {name});
  int rows = 0;
  bool table = false;
  while (query.Next()) {
    ++rows;
    table =
        query.Text(0) == QLatin1String("table") &&
        !query.Text(1).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
  }
  if (rows == 0) return Kind::Missing;
  return rows == 1 && table ? Kind::Table : Kind::Other;
}

struct ColumnInfo {
  QString name;
  QString type;
  int pk = 0;
};
QList<ColumnInfo> ColumnsOf(Database& db, const QString& schema, const QString& table) {
  QList<ColumnInfo> columns;
  Query query(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1, ?2)"),
              {table, schema});
  while (query.Next()) columns.append({query.Text(0), query.Text(1), int(query.Integer(2))});
  return columns;
}

// `record` is the table's one key and an alias of its row number.
bool KeyedByRecord(const QList<ColumnInfo>& columns) {
  bool record = false;
  for (const ColumnInfo& column : columns) {
    if (column.pk == 0) continue;
    if (column.name != col::Record || column.pk != 1 ||
        column.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0) {
      return false;
    }
    record = true;
  }
  return record;
}

bool CopyRows(Database& db, const QString& table, const QStringList& columns) {
  const QString list = columns.join(QLatin1Char(','));
  return Update(db, QStringLiteral("INSERT INTO main.") + Quoted(table) + QLatin1Char('(') + list +
                        QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + Source() +
                        QLatin1Char('.') + Quoted(table))
      .ok;
}

// The AUTOINCREMENT counter of `table` as the other register had it, so that no number used
// there is given again.
bool CopyCounter(Database& db, const QString& table) {
  {
    Query autoincrement(db,
                        QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name=?1 AND sql "
                                       "LIKE '%AUTOINCREMENT%'"),
                        {table});
    if (!autoincrement.Next()) return true;
    Query counters(db, QStringLiteral("SELECT 1 FROM ") + Source() +
                           QStringLiteral(".sqlite_master WHERE name='sqlite_sequence'"));
    if (!counters.Next()) return true;
  }
  const QString theirs = QStringLiteral("(SELECT max(CAST(seq AS INTEGER)) FROM ") + Source() +
                         QStringLiteral(".sqlite_sequence WHERE name=?1)");
  return Update(db,
                QStringLiteral("UPDATE main.sqlite_sequence SET seq=max(seq, coalesce(") + theirs +
                    QStringLiteral(", 0)) WHERE name=?1"),
                {table})
             .ok &&
         Update(db,
                QStringLiteral("INSERT INTO main.sqlite_sequence(name, seq) SELECT ?1, ") + theirs +
                    QStringLiteral(" WHERE ") + theirs +
                    QStringLiteral(
                        " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM main.sqlite_sequence WHERE "
                        "name=?1)"),
                {table})
             .ok;
}

// One of the four: a plain table keyed by record with the catalogue's columns.
RebuildResult::Problem CheckSpecified(Database& db, const Table& table) {
  const QString name = table.Name();
  if (KindOf(db, name) != Kind::Table) return RebuildResult::Problem::NotATable;
  const QList<ColumnInfo> columns = ColumnsOf(db, Source(), name);
  QStringList names;
  for (const ColumnInfo& column : columns) names << column.name;
  if (names != table.ColumnNames()) return RebuildResult::Problem::Columns;
  if (!KeyedByRecord(columns)) return RebuildResult::Problem::NoKey;
  return RebuildResult::Problem::None;
}

RebuildResult::Problem CopySpecified(Database& db, const Table& table) {
  QStringList quoted;
  for (const QString& column : table.ColumnNames()) quoted << Quoted(column);
  if (!CopyRows(db, table.Name(), quoted) || !CopyCounter(db, table.Name())) {
    return RebuildResult::Problem::Rows;
  }
  return RebuildResult::Problem::None;
}

// A side table the back-up carries: absent (it starts empty) or a plain table with its key.
RebuildResult::Problem CheckSide(Database& db, const SideTable& table) {
  const Kind kind = KindOf(db, table.name);
  if (kind == Kind::Missing) return RebuildResult::Problem::None;
  if (kind == Kind::Other) return RebuildResult::Problem::NotATable;
  if (table.key.isEmpty()) return RebuildResult::Problem::None;
  for (const ColumnInfo& column : ColumnsOf(db, Source(), table.name)) {
    if (column.name == table.key) return RebuildResult::Problem::None;
  }
  return RebuildResult::Problem::NoKey;
}

// Copies the columns both registers' side table has.
RebuildResult::Problem CopySide(Database& db, const SideTable& table) {
  if (KindOf(db, table.name) == Kind::Missing) return RebuildResult::Problem::None;
  QStringList theirs;
  for (const ColumnInfo& column : ColumnsOf(db, Source(), table.name)) theirs << column.name;
  QStringList shared;
  for (const ColumnInfo& column : ColumnsOf(db, QStringLiteral("main"), table.name)) {
    if (theirs.contains(column.name)) shared << Quoted(column.name);
  }
  if (shared.isEmpty()) return RebuildResult::Problem::None;
  if (!CopyRows(db, table.name, shared) || !CopyCounter(db, table.name)) {
    return RebuildResult::Problem::Rows;
  }
  return RebuildResult::Problem::None;
}

bool CarriedSideTable(const SideTable& table) {
  return table.carried && !table.create.isEmpty();
}

// Attaches `source` for reading as `archived`.
bool AttachSource(Database& db, const QString& source) {
  return Update(db, QStringLiteral("ATTACH DATABASE ?1 AS ") + Source(), {ReadOnlyUri(source)}).ok;
}

// Every check of the attached register that needs no copy.
RebuildResult CheckAttached(Database& db) {
  RebuildResult result;
  {
    Query version(db, QStringLiteral("PRAGMA ") + Source() + QStringLiteral(".user_version"));
    if (!version.Next()) {
      result.problem = RebuildResult::Problem::CannotOpen;
      return result;
    }
    if (version.Integer(0) > RegisterVersion()) {
      result.problem = RebuildResult::Problem::Newer;
      return result;
    }
  }
  for (const Table* table : RegisterTables()) {
    result.problem = CheckSpecified(db, *table);
    if (!result.Ok()) {
      result.table = table->Name();
      return result;
    }
  }
  for (const SideTable& table : SideTables()) {
    if (!CarriedSideTable(table)) continue;
    result.problem = CheckSide(db, table);
    if (!result.Ok()) {
      result.table = table.name;
      return result;
    }
  }
  return result;
}

// A connection of its own that URIs may name files for.
bool OpenOwn(Database& db, const QString& path) {
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db.handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db.handle);
    db.handle = nullptr;
    return false;
  }
  sqlite3_extended_result_codes(db.handle, 1);
  // The other file's schema runs no function of its own.
  Update(db, QStringLiteral("PRAGMA trusted_schema=OFF"));
  return true;
}

RebuildResult CopyAll(Database& db, const QString& source) {
  RebuildResult result;
  const auto fail = [&result](RebuildResult::Problem problem, const QString& table = QString()) {
    result.problem = problem;
    result.table = table;
    return result;
  };
  // The schema first, on the new file alone.
  CreateSpecifiedTables(db);
  if (UpgradeRegister(db) != UpgradeResult::Current) {
    return fail(RebuildResult::Problem::CannotWrite);
  }
  if (!AttachSource(db, source)) return fail(RebuildResult::Problem::CannotOpen);
  result = CheckAttached(db);
  if (!result.Ok()) return result;
  if (!Update(db, QStringLiteral("BEGIN")).ok) return fail(RebuildResult::Problem::CannotWrite);
  for (const Table* table : RegisterTables()) {
    const RebuildResult::Problem problem = CopySpecified(db, *table);
    if (problem != RebuildResult::Problem::None) return fail(problem, table->Name());
  }
  for (const SideTable& table : SideTables()) {
    if (!CarriedSideTable(table)) continue;
    const RebuildResult::Problem problem = CopySide(db, table);
    if (problem != RebuildResult::Problem::None) return fail(problem, table.name);
  }
  if (!Update(db, QStringLiteral("COMMIT")).ok) return fail(RebuildResult::Problem::CannotWrite);
  Update(db, QStringLiteral("DETACH DATABASE ") + Source());
  // What is built from the four tables (the full-text index) is built from the copied rows.
  BuildSideTables(db);
  return result;
}

}  // namespace

RebuildResult CheckRegisterShape(const QString& source) {
  RebuildResult result;
  Database db;
  if (!QFileInfo(source).isFile() || !OpenOwn(db, QStringLiteral(":memory:")) ||
      !AttachSource(db, source)) {
    result.problem = RebuildResult::Problem::CannotOpen;
  } else {
    result = CheckAttached(db);
  }
  if (result.Ok() && db.damaged) result.problem = RebuildResult::Problem::CannotOpen;
  CloseConnection(db);
  return result;
}

RebuildResult RebuildRegister(const QString& source, const QString& target) {
  RebuildResult result;
  if (!QFileInfo(source).isFile()) {
    result.problem = RebuildResult::Problem::CannotOpen;
    return result;
  }
  Database db;
  if (QFileInfo::exists(target) || !OpenOwn(db, target)) {
    result.problem = RebuildResult::Problem::CannotWrite;
    return result;
  }
  // A new file nobody uses until it is complete and renamed: its journal stays in memory and
  // whoever renames it syncs it once first.
  Update(db, QStringLiteral("PRAGMA journal_mode=MEMORY"));
  Update(db, QStringLiteral("PRAGMA synchronous=OFF"));
  result = CopyAll(db, source);
  if (!result.Ok() && InTransaction(db)) Update(db, QStringLiteral("ROLLBACK"));
  if (result.Ok() && db.damaged) result.problem = RebuildResult::Problem::CannotOpen;
  CloseConnection(db);
  if (!result.Ok()) QFile::remove(target);
  return result;
}

}  // namespace store
