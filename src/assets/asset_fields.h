#pragma once
// The asset field map: one row per column of the assets table, in table order, with the asset
// window's box that shows it (member, object name, rectangle, options) and the caption beside
// it. The window layout, loading, saving and the reports all read this one table.

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <span>

#include "store/asset_rows.h"
#include "ui/window.h"

namespace assets {

struct AssetWindow;
using AssetBox = QLineEdit* AssetWindow::*;

struct AssetField {
  const char* column;
  AssetBox box = nullptr;  // none for DELETED, the memo lines and record
  const char* boxName = "";
  QRect rect;
  ui::InputOptions options;
  const char* caption = "";  // the label beside the box
  QRect captionRect;
  // On the single-asset report, in nominal centimetres: the row, the caption, the field.
  float reportY = 0;
  float captionX = 0;
  float fieldX = 0;
};

// Every column of the assets table, DELETED to record.
std::span<const AssetField> AssetFields();

// The column DELETED mirrors: an asset counts as disposed of when it has disposal details.
inline constexpr const char kDisposalColumn[] = "DISPOSAL";
inline constexpr const char kDisposedColumn[] = "DELETED";

// The column values a save stores, from the window's boxes: every box's column, and DELETED
// worked out from the disposal details.
QList<store::ColumnValue> SavedValues(const AssetWindow& w);
// Of `values`, those that differ from what the window holds as stored; DELETED goes with the
// disposal details.
QList<store::ColumnValue> ChangedValues(const AssetWindow& w,
                                        const QList<store::ColumnValue>& values);

// Puts a stored value into its box. A value longer than the box's typing limit (written by
// another tool) is shown whole: the limit grows to it, so nothing is cut on loading.
void ShowStoredValue(QLineEdit* box, const AssetField& field, const QString& value);
// The typing limits of the field map again, after entries are cleared.
void RestoreTypingLimits(AssetWindow& w);

}  // namespace assets
