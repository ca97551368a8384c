#pragma once
// The fixed-width text rows of the listings. Each field is followed (or, right-aligned, preceded)
// by blanks up to its width; a longer field is never cut and pushes the rest of its row right.

#include <QString>
#include <QStringList>

namespace listings {

// `text` and blanks up to `width`; `text` right-aligned in `width`. Widths count characters,
// not UTF-16 units.
QString PadRight(const QString& text, int width);
QString PadLeft(const QString& text, int width);

// The type flags of one asset, each "Y" or "N".
struct TypeFlags {
  QString isNew, used, gift, loan;
};

// "New", "Used", "Gift" or "Loan" for the last flag that is "Y"; a row with none repeats the
// word of the row before it in the same listing, which `held` carries (start it empty).
QString TypeWord(const TypeFlags& flags, QString& held);

// One row of the selection list.
QString SelectionRow(const QString& assetNo, const QString& name, const QString& category,
                     const QString& typeWord, const QString& deleted);

// The columns of an asset that the two-line listings show.
struct ListingColumns {
  QString assetNo, name, dateIn, category, sourced, location, picture, deleted;
};
// The two lines of one asset in the asset and location listings.
QStringList ListingRowPair(const ListingColumns& columns, const QString& typeWord);

// One row of the find results.
QString FindResultRow(const QString& assetNo, const QString& name, const QString& location,
                      const QString& deleted);

// One row of the values listing; the money texts are shown as stored.
QString ValuesRow(const QString& assetNo, const QString& name, const QString& initialCost,
                  const QString& replacementCost, const QString& insuredValue,
                  const QString& typeWord);
// The totals line under the values rows.
QString ValuesTotalsLine(double initialCost, double replacementCost, double insuredValue);
// The numeric value of a money text: its leading decimal number, 0 when it has none.
double LeadingNumber(const QString& text);

}  // namespace listings
