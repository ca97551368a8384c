#pragma once
// An asset window on a fresh register, and assets stored the way the window stores them.

#include <QLineEdit>

#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "support/register_fixture.h"

namespace testing_support {

class AssetTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
    Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES('Attic')"));
  }

  // Stores an asset numbered by the database, with every column a valid entry needs.
  QString StoreAsset(const QString& name, const QString& disposal = QString(),
                     const QString& picture = QString()) {
    QString number = QString::number(
        store::CountRows(
            Db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name='assets'")) == 0
            ? 1
            : Rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='assets'"))
                      .value(0)
                      .toInt() +
                  1);
    Exec(QStringLiteral("INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,"
                        "CATEGORY,LOCATION,INITCOST,REPCOST,INSVALUE,DISPOSAL,PICTURE,record) "
                        "VALUES(?,?,'01/02/2003','Y','N','N','N',?,'TOOLS','Attic','1.00','2.00',"
                        "'3.00',?,?,?)"),
         {disposal.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), number, name, disposal,
          picture, number});
    return number;
  }

  // Opens the asset window in `mode` ("true" new, "false" on `selected`) and runs it while the
  // script acts; `w` is the window while it runs.
  void RunWindow(const QString& mode, const QString& selected = QString()) {
    shell::App().NewRecordMode = mode;
    shell::App().SelectedRecord = selected;
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
  }

  // Fills a complete, valid new entry.
  void FillValidEntry(const QString& name) {
    w.dateAcquiredBox->setText(QStringLiteral("17/12/2026"));
    w.giftBox->setText(QStringLiteral("Y"));
    w.assetNameBox->setText(name);
    w.categoryBox->setText(QStringLiteral("TOOLS"));
    w.locationBox->setText(QStringLiteral("Attic"));
  }

  QStringList StoredNames() {
    return Rows(QStringLiteral("SELECT record || ':' || ASSETNAME FROM assets ORDER BY record"));
  }

  assets::AssetWindow w;
};

// An asset window open on a new entry but not running, for checks that need only its boxes.
class OpenAssetWindowTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    shell::App().NewRecordMode = QStringLiteral("true");
    assets::OpenAssetWindow(w);
  }
  void TearDown() override {
    if (w.window.frame) ui::DestroyWindow(w.window);
    AssetTest::TearDown();
  }
};

}  // namespace testing_support
