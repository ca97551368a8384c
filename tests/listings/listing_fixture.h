/*
 * Fills the register that the listing tests read and finds the widgets they press. Assets,
 * categories and locations are written without any window, so a test adds its rows before it opens
 * a listing or builds a statement. Widgets are then looked up by object name among the windows
 * visible at that moment.
 */
#pragma once
// A register with a few categories, locations and assets for the listing windows.

#include <QListView>
#include <QMap>

#include "shell/app_state.h"
#include "store/asset_rows.h"
#include "support/register_fixture.h"

namespace testing_support {

class ListingTest : public RegisterTest {
 protected:
  // Stores an asset with the columns given over a valid gift from the Attic in TOOLS; returns
  // its record number.
  QString AddAsset(const QString& name, const QMap<QString, QString>& columns = {}) {
    QMap<QString, QString> values = {
        {QStringLiteral("DELETED"), QStringLiteral("N")},
        {QStringLiteral("DATEIN"), QStringLiteral("01/02/2003")},
        {QStringLiteral("NEW"), QStringLiteral("N")},
        {QStringLiteral("USED"), QStringLiteral("N")},
        {QStringLiteral("GIFT"), QStringLiteral("Y")},
        {QStringLiteral("LOAN"), QStringLiteral("N")},
        {QStringLiteral("ASSETNAME"), name},
        {QStringLiteral("CATEGORY"), QStringLiteral("TOOLS")},
        {QStringLiteral("LOCATION"), QStringLiteral("Attic")},
        {QStringLiteral("INITCOST"), QStringLiteral("1.00")},
        {QStringLiteral("REPCOST"), QStringLiteral("2.00")},
        {QStringLiteral("INSVALUE"), QStringLiteral("3.00")},
    };
    // A given column replaces its default and leaves the others alone. NEW set to Y by itself
    // still has GIFT at Y, so a test that wants a single type must also pass GIFT as N.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
      values.insert(it.key(), it.value());
    QList<store::ColumnValue> list;
    for (auto it = values.cbegin(); it != values.cend(); ++it) list.append({it.key(), it.value()});
    const auto number = store::InsertNewAsset(Db(), list);
    EXPECT_TRUE(number.has_value());
    // A failed insert marks the test as failed but lets it go on, with "0" as the number.
    return QString::number(number.value_or(0));
  }

  void AddCategory(const QString& name) {
    Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"), {name});
  }
  void AddLocation(const QString& name) {
    Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES(?)"), {name});
  }

  template <typename T = QListView>
  static T* InWindow(const char* window, const char* child) {
    // Hidden windows are passed over, and of several visible ones with the same name the last in
    // the list is taken.
    QWidget* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QLatin1String(window)) frame = w;
    }
    return Find<T>(frame, QLatin1String(child));
  }
};

}  // namespace testing_support
