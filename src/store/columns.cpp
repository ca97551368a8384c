/*
 * Holds the register's columns as compile-time arrays and answers lookups by name, position and
 * memo line number from them. Each Table pairs a name with a span over one of the arrays; both
 * have static storage, so the references and pointers handed out stay good for the whole run.
 * Array order is what ties the methods together: ColumnNames and ColumnList follow it, and IndexOf
 * returns a position in it, so a row selected with ColumnList can be read by that index.
 */
#include "store/columns.h"

namespace store {
namespace {

using K = ColumnKind;

// The captions are the asset window's; DELETED and the memo lines, which it does not show,
// have the captions a sheet gives them.
// clang-format off
constexpr Column kAssetColumns[] = {
    {"DELETED", K::Flag, "Disposed", 0, false, "disposed"},
    {"ASSETNO", K::Number, "Number"},
    {"DATEIN", K::Date, "Date Acquired", 0, false, "date,dateacquired,acquired,acquisitiondate,dateofacquisition,datereceived,received,accessiondate,dateofaccession,accessioned,dategiven,datedonated,dateentered"},
    {"NEW", K::Flag, "New", 0, true, "new"},
    {"USED", K::Flag, "Used", 0, true, "used,secondhand"},
    {"GIFT", K::Flag, "Gift", 0, true, "gift,donated,donation"},
    {"LOAN", K::Flag, "Loan", 0, true, "loan,onloan,loaned"},
    {"ASSETNAME", K::Text, "Asset Name", 40, true, "name,objectname,title,description,item,itemname,object,asset,assetname"},
    {"SOURCED", K::Text, "Sourced From", 35, true, "source,sourcedfrom,donor,vendor,supplier,from,seller,lender,acquiredfrom,donatedby,givenby,lentby,boughtfrom,purchasedfrom,provenance"},
    {"ADDRESS", K::Text, "Address", 35, true, "address,donoraddress,street"},
    {"TOWNCITY", K::Text, "Towm/City", 35, true, "town,city,towncity"},
    {"PCODE", K::Text, "Post/Zip Code", 5, false, "postcode,zip,zipcode,postalcode,postzipcode"},
    {"CONTACT", K::Text, "Contact/Email", 40, false, "contact,email,contactemail,emailaddress"},
    {"PHONE", K::Text, "Phone", 15, false, "phone,telephone,tel,phonenumber"},
    {"MOBILE", K::Text, "Mobile", 15, false, "mobile,cell,cellphone,mobilephone,mobilenumber"},
    {"CATEGORY", K::Text, "Category", 20, true, "category,type,objecttype,classification,class,group,kind,objectcategory,collection"},
    {"MODELNO", K::Text, "Model", 30, false, "model,modelno,modelnumber,make"},
    {"SERIALNO", K::Text, "Serial Number", 30, false, "serial,serialno,serialnumber"},
    {"LOCATION", K::Text, "Location/Bin#", 40, false, "location,where,wherekept,kept,keptin,keptat,wherestored,storedin,storedat,storagelocation,currentlocation,room,locationbin,bin,shelf,storage,store,place,position,whereheld,box"},
    {"INITCOST", K::Amount, "Original Cost", 12, false, "cost,originalcost,initialcost,price,purchaseprice,paid"},
    {"REPCOST", K::Amount, "Replacement", 12, false, "replacement,replacementcost,replacementvalue"},
    {"INSVALUE", K::Amount, "Insured Value", 12, false, "value,insurancevalue,insuredvalue,valuation,insured,estimatedvalue,currentvalue"},
    {"INSURER", K::Text, "Insured With", 35, false, "insurer,insuredwith,insurancecompany,insurance"},
    {"POLICYNO", K::Text, "Policy Number", 30, false, "policy,policyno,policynumber"},
    {"DISPOSAL", K::Text, "Disposal Details", 35, false, "disposal,disposaldetails,deaccession,deaccessioned,disposedof"},
    {"PICTURE", K::Path, "Asset/Item File", 0, false, "picture,image,photo,photograph,imagefile,picturefile,file"},
    {"LINE1", K::Memo, "Memo Line 1", kMemoLineLimit}, {"LINE2", K::Memo, "Memo Line 2", kMemoLineLimit},
    {"LINE3", K::Memo, "Memo Line 3", kMemoLineLimit}, {"LINE4", K::Memo, "Memo Line 4", kMemoLineLimit},
    {"LINE5", K::Memo, "Memo Line 5", kMemoLineLimit}, {"LINE6", K::Memo, "Memo Line 6", kMemoLineLimit},
    {"LINE7", K::Memo, "Memo Line 7", kMemoLineLimit}, {"LINE8", K::Memo, "Memo Line 8", kMemoLineLimit},
    {"LINE9", K::Memo, "Memo Line 9", kMemoLineLimit}, {"LINE10", K::Memo, "Memo Line 10", kMemoLineLimit},
    {"LINE11", K::Memo, "Memo Line 11", kMemoLineLimit}, {"LINE12", K::Memo, "Memo Line 12", kMemoLineLimit},
    {"record", K::Key},
};
// The smaller tables give names and kinds only; caption, limit, capitals and sheet words keep the
// defaults of Column.
constexpr Column kSundriesColumns[] = {
    {"WINCOLOR", K::Colour}, {"SGCOLOR", K::Colour}, {"TGCOLOR", K::Colour},
    {"LVCOLOR", K::Colour}, {"ROCOLOR", K::Colour}, {"FONT1", K::Text}, {"SOCIETY", K::Text},
    {"record", K::Key},
};
// clang-format on
constexpr Column kCategoriesColumns[] = {{"CATEGORYNAME", K::Text}, {"record", K::Key}};
constexpr Column kLocationsColumns[] = {{"LOCATIONNAME", K::Text}, {"record", K::Key}};

// The memo lines sit together in table order, LINE1 first.
constexpr int kFirstMemoIndex = 26;
// These checks stop the build when a column is added or removed ahead of the memo lines without
// kFirstMemoIndex following. Index 26 is LINE1, 26 + 12 - 1 = 37 is LINE12 and 38 is the key. Only
// kinds are compared, so two memo lines swapped with each other would still pass.
static_assert(kAssetColumns[kFirstMemoIndex].kind == K::Memo);
static_assert(kAssetColumns[kFirstMemoIndex + kMemoLines - 1].kind == K::Memo);
static_assert(kAssetColumns[kFirstMemoIndex + kMemoLines].kind == K::Key);

const Table kAssets{"assets", kAssetColumns};
const Table kSundries{"sundries", kSundriesColumns};
const Table kCategories{"categories", kCategoriesColumns};
const Table kLocations{"locations", kLocationsColumns};
const Table* const kTables[] = {&kAssets, &kSundries, &kCategories, &kLocations};

}  // namespace

QLatin1String Column::DeclaredType() const {
  // Amounts, dates and numbers are TEXT as well, so SQL compares them as text unless it converts
  // them: "10" sorts before "9". The key's PRIMARY KEY clause is not part of the answer.
  return kind == ColumnKind::Key ? QLatin1String("INTEGER") : QLatin1String("TEXT");
}

QStringList Table::ColumnNames() const {
  QStringList names;
  names.reserve(qsizetype(columns.size()));
  for (const Column& column : columns) names << column.Name();
  return names;
}

QString Table::ColumnList() const {
  // For the locations table this gives "LOCATIONNAME,record". Names go in unquoted, so a catalogue
  // name has to be a plain SQL identifier.
  return ColumnNames().join(QLatin1Char(','));
}

QStringList Column::SheetWords() const {
  // Splitting an empty string would give a list with one empty word in it, so a column without
  // sheet words returns an empty list here.
  if (!*sheetWords) return {};
  return QString::fromLatin1(sheetWords).split(QLatin1Char(','));
}

const Column* Table::Find(QLatin1String column) const {
  const int index = IndexOf(column);
  // Points into the static array, so the caller must not free it.
  return index < 0 ? nullptr : &columns[std::size_t(index)];
}

int Table::IndexOf(QLatin1String column) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The comparison is case-sensitive, though SQLite's own column names are not: "record" is
    // found, "RECORD" is not.
    if (columns[i].Name() == column) return int(i);
  }
  return -1;
}

QString CountAllStatement(const Table& table) {
  // The key is never NULL, so counting it counts every row.
  return QStringLiteral("SELECT COUNT(") + col::Record + QStringLiteral(") AS totalrecs FROM ") +
         table.Name();
}

const Table& AssetsTable() {
  return kAssets;
}
const Table& SundriesTable() {
  return kSundries;
}
const Table& CategoriesTable() {
  return kCategories;
}
const Table& LocationsTable() {
  return kLocations;
}
std::span<const Table* const> RegisterTables() {
  return kTables;
}

QLatin1String MemoLineColumn(int line) {
  // Line numbers start at 1; 0 or 13 gives an empty name instead of reading a neighbouring column,
  // so callers with an unchecked number must test for that.
  if (line < 1 || line > kMemoLines) return QLatin1String();
  return kAssetColumns[kFirstMemoIndex + line - 1].Name();
}

}  // namespace store
