#pragma once
// The column catalogue: the columns of the register's four tables in table order, each with its
// name and kind and, for the assets table, what a person sees of it wherever it is shown: its
// caption, its typing limit, whether typing makes capitals, and the words a spreadsheet heads it
// with. Whatever reads or writes whole rows (row reading, listings, find, the settings row,
// import, export, the search index, back-up checks) takes its columns from here; the CREATE TABLE
// texts in schema.cpp stay as they are and a test ties the two together.

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <span>

namespace store {

// What a column holds. Every column but the key is declared TEXT.
enum class ColumnKind {
  Key,     // record: INTEGER PRIMARY KEY AUTOINCREMENT
  Flag,    // "Y" or "N"
  Number,  // the asset number shown to the person
  Date,    // dd/mm/yyyy
  Amount,  // money with two decimals
  Text,    // a name, an address, a code
  Path,    // a picture file
  Memo,    // one of the twelve memo lines
  Colour,  // a colour name of the settings row
};

struct Column {
  const char* name;
  ColumnKind kind;
  const char* caption = "";  // beside its box, atop its column in a sheet; "" for none
  int limit = 0;             // the most characters typed into it; 0 for no limit
  bool upper = false;        // typed letters become capitals
  // Other headings a spreadsheet gives the column, comma-separated, lower-case letters and
  // digits only, in order of preference.
  const char* sheetWords = "";

  QLatin1String Name() const { return QLatin1String(name); }
  QLatin1String Caption() const { return QLatin1String(caption); }
  QStringList SheetWords() const;
  // The type its CREATE TABLE declares.
  QLatin1String DeclaredType() const;
};

struct Table {
  const char* name;
  std::span<const Column> columns;

  QLatin1String Name() const { return QLatin1String(name); }
  QStringList ColumnNames() const;
  // "A,B,C": the column list of a statement.
  QString ColumnList() const;
  // The column's position in table order; -1 when the table has no such column.
  int IndexOf(QLatin1String column) const;
  // The column of that name; nullptr when the table has no such column.
  const Column* Find(QLatin1String column) const;
};

// "SELECT COUNT(record) AS totalrecs FROM <table>": how every count of a whole table reads.
QString CountAllStatement(const Table& table);

const Table& AssetsTable();
const Table& SundriesTable();
const Table& CategoriesTable();
const Table& LocationsTable();
// The four, in the order they are created.
std::span<const Table* const> RegisterTables();

// Column names the program's own code refers to. Each is checked against the catalogue by a test.
namespace col {
inline constexpr QLatin1String Deleted("DELETED");
inline constexpr QLatin1String AssetNo("ASSETNO");
inline constexpr QLatin1String DateIn("DATEIN");
inline constexpr QLatin1String New("NEW");
inline constexpr QLatin1String Used("USED");
inline constexpr QLatin1String Gift("GIFT");
inline constexpr QLatin1String Loan("LOAN");
inline constexpr QLatin1String AssetName("ASSETNAME");
inline constexpr QLatin1String Sourced("SOURCED");
inline constexpr QLatin1String Address("ADDRESS");
inline constexpr QLatin1String TownCity("TOWNCITY");
inline constexpr QLatin1String PostCode("PCODE");
inline constexpr QLatin1String Contact("CONTACT");
inline constexpr QLatin1String Phone("PHONE");
inline constexpr QLatin1String Mobile("MOBILE");
inline constexpr QLatin1String Category("CATEGORY");
inline constexpr QLatin1String ModelNo("MODELNO");
inline constexpr QLatin1String SerialNo("SERIALNO");
inline constexpr QLatin1String Location("LOCATION");
inline constexpr QLatin1String InitCost("INITCOST");
inline constexpr QLatin1String RepCost("REPCOST");
inline constexpr QLatin1String InsValue("INSVALUE");
inline constexpr QLatin1String Insurer("INSURER");
inline constexpr QLatin1String PolicyNo("POLICYNO");
inline constexpr QLatin1String Disposal("DISPOSAL");
inline constexpr QLatin1String Picture("PICTURE");
inline constexpr QLatin1String Record("record");
inline constexpr QLatin1String CategoryName("CATEGORYNAME");
inline constexpr QLatin1String LocationName("LOCATIONNAME");
inline constexpr QLatin1String WinColor("WINCOLOR");
inline constexpr QLatin1String SgColor("SGCOLOR");
inline constexpr QLatin1String TgColor("TGCOLOR");
inline constexpr QLatin1String LvColor("LVCOLOR");
inline constexpr QLatin1String RoColor("ROCOLOR");
inline constexpr QLatin1String Font1("FONT1");
inline constexpr QLatin1String Society("SOCIETY");
}  // namespace col

// The memo lines LINE1 to LINE12, each at most kMemoLineLimit characters.
inline constexpr int kMemoLines = 12;
inline constexpr int kMemoLineLimit = 75;
// The column of memo line `line` (1 to kMemoLines).
QLatin1String MemoLineColumn(int line);

}  // namespace store
