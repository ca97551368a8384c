#pragma once
// The asset field map: for each column of the assets table that the asset window shows, in table
// order, where it is shown: the box (member, object name, rectangle, how it shows its text), the
// place of its caption and where the single-asset report prints it. What the column is (its
// caption, typing limit, capitals) is the catalogue's (store/columns.h); the window layout,
// loading, saving and the reports all read this table.

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <span>

#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/window.h"

namespace assets {

struct AssetWindow;
using AssetBox = QLineEdit* AssetWindow::*;

struct AssetField {
  QLatin1String column;
  AssetBox box;
  const char* boxName;
  QRect rect;
  ui::InputOptions options;  // read-only, digits, centred; limit and capitals are the column's
  QRect captionRect;         // the caption beside the box
  // On the single-asset report, in nominal centimetres: the row, the caption, the field.
  float reportY = 0;
  float captionX = 0;
  float fieldX = 0;
};

// ASSETNO to PICTURE: the columns with a box.
std::span<const AssetField> AssetFields();
// The catalogue's column of a field, its caption, and the options of its box: the field's own
// with the column's typing limit and capitals.
const store::Column& ColumnOf(const AssetField& field);
QLatin1String CaptionOf(const AssetField& field);
ui::InputOptions BoxOptions(const AssetField& field);

// The typing limit of each memo line (the memo lines are the catalogue's Memo columns).
inline constexpr ui::InputOptions kMemoLineOptions{.maxLength = store::kMemoLineLimit};

// The column values a save stores, from the window's boxes: every box's column, and DELETED
// worked out from the disposal details.
QList<store::ColumnValue> SavedValues(const AssetWindow& w);
// Of `values`, those that differ from what the window holds as stored; DELETED goes with the
// disposal details.
QList<store::ColumnValue> ChangedValues(const AssetWindow& w,
                                        const QList<store::ColumnValue>& values);

// Puts a stored value into its box. A value longer than the box's typing limit (written by
// another tool) is shown whole: the limit grows to it, so nothing is cut on loading.
void ShowStoredValue(QLineEdit* box, const ui::InputOptions& options, const QString& value);
// The typing limit `options` give a box (Qt's own when they set none).
int TypingLimit(const ui::InputOptions& options);
// The typing limits of the field map again, after entries are cleared.
void RestoreTypingLimits(AssetWindow& w);

}  // namespace assets
