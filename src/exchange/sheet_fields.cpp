/*
 * Derives the two lists of asset columns that a sheet is read into and written from, and pairs a
 * sheet's header with the first of them. Both lists come from the assets table through FieldOf,
 * which adds captions, limits and the alternative headings of kWords. MatchColumns reduces
 * headings to bare keys with MatchKey and pairs each field with at most one sheet column. Its
 * result is indexed like ImportFields, so the two have to be read together.
 */
#include "exchange/sheet_fields.h"

#include "assets/asset_fields.h"

namespace exchange {
namespace {

// MatchColumns compares these words as they stand with keys made by MatchKey, so they have to be
// in lower case with letters and digits only. "post code" here would match nothing, since the
// heading "Post Code" becomes "postcode".
struct Words {
  const char* column;
  const char* words;  // comma-separated headings, in order of preference
};

// clang-format off
const Words kWords[] = {
    {"DATEIN", "date,dateacquired,acquired,acquisitiondate,dateofacquisition,datereceived,received,accessiondate"},
    {"NEW", "new"},
    {"USED", "used,secondhand"},
    {"GIFT", "gift,donated,donation"},
    {"LOAN", "loan,onloan,loaned"},
    {"ACQUIREDAS", "acquiredas,howacquired,acquisition,acquisitiontype,acquisitionmethod,methodofacquisition,means"},
    {"ASSETNAME", "name,objectname,title,description,item,itemname,object,asset,assetname"},
    {"SOURCED", "source,sourcedfrom,donor,vendor,supplier,from,seller,lender,acquiredfrom"},
    {"ADDRESS", "address,donoraddress,street"},
    {"TOWNCITY", "town,city,towncity"},
    {"PCODE", "postcode,zip,zipcode,postalcode,postzipcode"},
    {"CONTACT", "contact,email,contactemail,emailaddress"},
    {"PHONE", "phone,telephone,tel,phonenumber"},
    {"MOBILE", "mobile,cell,cellphone,mobilephone,mobilenumber"},
    {"CATEGORY", "category,type,objecttype,classification,class,group"},
    {"MODELNO", "model,modelno,modelnumber,make"},
    {"SERIALNO", "serial,serialno,serialnumber"},
    {"LOCATION", "location,where,room,locationbin,bin,shelf,storage,store,place,position"},
    {"INITCOST", "cost,originalcost,initialcost,price,purchaseprice,paid"},
    {"REPCOST", "replacement,replacementcost,replacementvalue"},
    {"INSVALUE", "value,insurancevalue,insuredvalue,valuation,insured"},
    {"INSURER", "insurer,insuredwith,insurancecompany,insurance"},
    {"POLICYNO", "policy,policyno,policynumber"},
    {"DISPOSAL", "disposal,disposaldetails,deaccession,deaccessioned,disposedof"},
    {"PICTURE", "picture,image,photo,photograph,imagefile,picturefile,file"},
    {"DELETED", "disposed"},
};
// clang-format on

QStringList WordsOf(const QString& column) {
  for (const Words& words : kWords) {
    if (column == QLatin1String(words.column)) {
      return QString::fromLatin1(words.words).split(QLatin1Char(','));
    }
  }
  // A column without an entry can still be matched by its caption or its column name.
  return {};
}

// A catalogue column as a sheet sees it: the field map's caption and box options where the
// asset window shows it, the memo window's limit for the memo lines.
SheetField FieldOf(const store::Column& column) {
  const QString name = column.Name();
  SheetField field{name, QString(), column.kind, 0, false, WordsOf(name)};
  if (column.kind == store::ColumnKind::Memo) {
    field.caption = QStringLiteral("Memo Line ") + name.mid(4);
    field.limit = assets::kMemoLineOptions.maxLength;
  } else if (column.Name() == store::col::Deleted) {
    field.caption = QStringLiteral("Disposed");
  }
  // This runs last, so a caption and limit found in AssetFields replace those set above. A column
  // found in neither place keeps an empty caption, which MatchColumns passes over, and a limit of
  // 0.
  for (const assets::AssetField& asset : assets::AssetFields()) {
    if (column.Name() != QLatin1String(asset.column)) continue;
    field.caption = QLatin1String(asset.caption);
    field.limit = asset.options.maxLength;
    field.upper = asset.options.upper;
  }
  return field;
}

}  // namespace

// Drops case, blanks and punctuation: "Post/Zip Code" becomes "postzipcode". A heading of
// punctuation alone gives an empty key, which matches no field.
QString MatchKey(const QString& heading) {
  QString key;
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber()) key += c;
  }
  return key;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// matters: it is the index of MatchColumns' result, and the earlier field wins when two want the
// same heading in one pass.
const QList<SheetField>& ImportFields() {
  static const QList<SheetField> fields = [] {
    QList<SheetField> list;
    for (const store::Column& column : store::AssetsTable().columns) {
      // DELETED is held back here to be appended last.
      if (column.Name() == store::col::Deleted || column.Name() == store::col::AssetNo ||
          column.kind == store::ColumnKind::Key) {
        continue;
      }
      list << FieldOf(column);
      if (column.Name() == store::col::Loan) {
        list << SheetField{kAcquiredAs, QStringLiteral("Acquired As"), store::ColumnKind::Text, 0,
                           false,       WordsOf(kAcquiredAs)};
      }
    }
    // Relies on DELETED being the table's first column; another column put before it would be
    // listed here in its place.
    list << FieldOf(store::AssetsTable().columns.front());  // DELETED
    return list;
  }();
  return fields;
}

// Unlike ImportFields, this keeps the asset number, leaves DELETED at its place in the table and
// has no "Acquired As" added.
const QList<SheetField>& ExportFields() {
  static const QList<SheetField> fields = [] {
    QList<SheetField> list;
    for (const store::Column& column : store::AssetsTable().columns) {
      if (column.kind != store::ColumnKind::Key) list << FieldOf(column);
    }
    return list;
  }();
  return fields;
}

// Gives, for each field of ImportFields, the index of its sheet column, or -1 when no heading
// fits.
QList<int> MatchColumns(const QStringList& header) {
  const QList<SheetField>& fields = ImportFields();
  QList<int> match(fields.size(), -1);
  QStringList keys;
  for (const QString& heading : header) keys << MatchKey(heading);
  QList<bool> taken(header.size(), false);
  const auto take = [&](qsizetype field, const QString& key) {
    // The first match stands: later passes cannot move a field that already has a column.
    if (match[field] >= 0 || key.isEmpty()) return;
    for (qsizetype i = 0; i < keys.size(); ++i) {
      // Of two equal headings the leftmost free one is taken.
      if (!taken[i] && keys[i] == key) {
        match[field] = int(i);
        taken[i] = true;
        return;
      }
    }
  };
  // The register's own headings first, so that an exported sheet comes back column for column.
  for (qsizetype f = 0; f < fields.size(); ++f) take(f, MatchKey(fields[f].caption));
  for (qsizetype f = 0; f < fields.size(); ++f) take(f, MatchKey(fields[f].column));
  // The loosest names come last, so a word cannot claim a heading that is another field's caption
  // or column name. The order of words decides within a field: if neither heading was claimed
  // earlier, a sheet with "Title" and "Name" gives ASSETNAME the "Name" column, because "name"
  // stands before "title".
  for (qsizetype f = 0; f < fields.size(); ++f) {
    for (const QString& word : fields[f].words) take(f, word);
  }
  return match;
}

}  // namespace exchange
