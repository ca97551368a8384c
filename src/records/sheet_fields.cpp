/*
 * Builds the import and export field lists from the assets table's columns and matches a sheet's
 * header to the import fields. Each list is built on first use and then kept, so references to it
 * stay valid. MatchColumns reduces headings with MatchKey and gives its answer by position in
 * ImportFields, so the two must be read together.
 */
#include "records/sheet_fields.h"

#include "records/object_record.h"

namespace records {
namespace {

SheetField ObjectNumberField() {
  // These are compared as they stand with reduced headings, so a word with a capital, a blank or a
  // dot would never match.
  static const QStringList kWords =
      QStringLiteral(
          "objectno,objno,accessionno,accessionnumber,accno,accnumber,accession,accessionnum,"
          "catalogueno,cataloguenumber,catno,inventoryno,inventorynumber,registrationno,"
          "registrationnumber,regno,museumnumber,museumno")
          .split(QLatin1Char(','));
  return SheetField{kObjectNumber,
                    QStringLiteral("Object Number"),
                    store::ColumnKind::Text,
                    kObjectNumberLength,
                    false,
                    kWords};
}

SheetField FieldOf(const store::Column& column) {
  return SheetField{column.Name(), column.Caption(), column.kind,
                    column.limit,  column.upper,     column.SheetWords()};
}

}  // namespace

QString MatchKey(const QString& heading) {
  QString key;
  // "Accession No." becomes "accessionno"; a heading of signs alone becomes "".
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber()) key += c;
  }
  return key;
}

const QList<SheetField>& ImportFields() {
  static const QList<SheetField> fields = [] {
    QList<SheetField> list;
    for (const store::Column& column : store::AssetsTable().columns) {
      // DELETED is held back for the end of the list, and the key is not offered for import.
      if (column.Name() == store::col::Deleted || column.kind == store::ColumnKind::Key) {
        continue;
      }
      list << FieldOf(column);
      if (column.Name() == store::col::AssetNo) list << ObjectNumberField();
      if (column.Name() == store::col::Loan) {
        // Not a column: the four flags in one word.
        static const QStringList kAcquiredWords =
            QStringLiteral(
                "acquiredas,howacquired,acquisition,acquisitiontype,acquisitionmethod,"
                "methodofacquisition,means")
                .split(QLatin1Char(','));
        list << SheetField{
            kAcquiredAs,   QStringLiteral("Acquired As"), store::ColumnKind::Text, 0, false,
            kAcquiredWords};
      }
    }
    // Counts on DELETED being the table's first column.
    list << FieldOf(store::AssetsTable().columns.front());  // DELETED
    return list;
  }();
  return fields;
}

const QList<SheetField>& ExportFields() {
  static const QList<SheetField> fields = [] {
    QList<SheetField> list;
    for (const store::Column& column : store::AssetsTable().columns) {
      // Unlike the import list, DELETED stays at its place in the table.
      if (column.kind != store::ColumnKind::Key) list << FieldOf(column);
      if (column.Name() == store::col::AssetNo) list << ObjectNumberField();
    }
    return list;
  }();
  return fields;
}

QList<int> MatchColumns(const QStringList& header) {
  const QList<SheetField>& fields = ImportFields();
  QList<int> match(fields.size(), -1);
  QStringList keys;
  for (const QString& heading : header) keys << MatchKey(heading);
  // Marks sheet columns already given to a field, so that two fields never share one.
  QList<bool> taken(header.size(), false);
  const auto take = [&](qsizetype field, const QString& key) {
    // A match from an earlier pass stands, and an empty key must not pair with a heading that
    // reduces to nothing.
    if (match[field] >= 0 || key.isEmpty()) return;
    for (qsizetype i = 0; i < keys.size(); ++i) {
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
  // Fields take turns in list order, so the earlier field gets a heading that two of them know.
  // With "Accession No" and "Object Number" in the header, the caption pass has already given the
  // second to the object number, and "accessionno" no longer moves it.
  for (qsizetype f = 0; f < fields.size(); ++f) {
    for (const QString& word : fields[f].words) take(f, word);
  }
  return match;
}

}  // namespace records
