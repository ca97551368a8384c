// The demonstration register a new folder is furnished with: the program's own schema, the same
// register for the same seed, and assets that pass every check of the asset window unchanged.

#include <QDir>
#include <QProcess>

#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_validation.h"
#include "assets/asset_window.h"
#include "records/condition_checks.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/demo_data.h"
#include "store/search_index.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// Runs the demonstration tool as a separate process and then points the shared application state
// at what it wrote. RegisterTest has by then opened a register of its own, so a test has to call
// Open before Db() or Rows() reads the demonstration data.
class DemoRegisterTest : public RegisterTest {
 protected:
  // Writes a demonstration register into `name` under the test folder; returns the folder.
  QString Write(const QString& name, const QStringList& options = {}) {
    QString folder = QDir(dir_.path()).filePath(name);
    QProcess tool;
    tool.start(QStringLiteral(QUENDALE_DEMO_TOOL), QStringList{folder} + options);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().data();
    return folder;
  }
  void Open(const QString& folder) {
    shell::ResetAppState(folder);
    shell::OpenDatabaseFile();
    ASSERT_TRUE(Db().IsOpen());
  }
};

// Two runs without a seed and one with seed 7 are compared row by row, then the first register is
// examined in detail. The checks of what is due pass fixed dates and not today's.
TEST_F(DemoRegisterTest, ReadsLikeACollectionAndTheSameSeedGivesTheSameRegister) {
  const QString first = Write(QStringLiteral("first"));
  const QString second = Write(QStringLiteral("second"));
  const QString other =
      Write(QStringLiteral("other"), {QStringLiteral("--seed"), QStringLiteral("7")});
  {
    // The tool leaves the full-text index built and in step, so no start builds it again.
    store::Database written;
    // This connection is opened before shell::OpenDatabaseFile has been called on the folder, so
    // the index is examined ahead of the program's own start.
    ASSERT_EQ(store::OpenConnection(written, QDir(first).filePath(QStringLiteral("Zovizavuro.db"))),
              store::OpenResult::Opened);
    EXPECT_EQ(store::CheckSearchIndex(written), store::SearchIndexState::InStep);
    store::CloseConnection(written);
  }
  const QString everything = QStringLiteral("SELECT * FROM assets ORDER BY record");
  const auto contents = [&](const QString& folder) {
    Open(folder);
    QStringList rows = Rows(everything);
    // The folder's path differs between the registers; with one fixed word in its place, equal
    // data compares equal wherever it was written.
    rows.replaceInStrings(folder, QStringLiteral("FOLDER"));
    return rows;
  };
  const QStringList a = contents(first);
  EXPECT_EQ(a.size(), 150);
  EXPECT_EQ(a, contents(second));
  EXPECT_NE(a, contents(other));

  // The last comparison left the register of seed 7 open, so the first one has to be opened again.
  Open(first);
  // A loan back, one overdue with part of it back, one asked for; every object where its last
  // movement ends.
  EXPECT_EQ(Rows(QStringLiteral("SELECT reference, status, due_on, (SELECT count(*) FROM "
                                "loan_objects o WHERE o.loan = l.loan AND o.dispatched_on <> '' "
                                "AND o.returned_on = '') FROM loans l ORDER BY loan")),
            (QStringList{QStringLiteral("LO2025.1|returned|2025-08-31|0"),
                         QStringLiteral("LO2026.1|active|2026-09-30|2"),
                         QStringLiteral("LO2026.2|requested|2027-03-31|0")}));
  // Only LO2026.1 counts: it is active and was due on 2026-09-30, while LO2025.1 is returned and
  // LO2026.2 falls due in 2027.
  EXPECT_EQ(records::LoansDueBy(Db(), records::Date{2026, 12, 21}).size(), 1);
  EXPECT_FALSE(records::ConditionChecksDue(Db(), records::Date{2026, 12, 21}).isEmpty());
  // An entry with one line taken in as an asset that names it, and one still held, due back
  // after the demo's dates.
  EXPECT_EQ(Rows(QStringLiteral("SELECT e.reference, e.return_due, l.temporary_number, "
                                "l.outcome, ifnull(l.record, 0) FROM object_entries e JOIN "
                                "entry_lines l ON l.entry = e.entry ORDER BY l.line")),
            (QStringList{QStringLiteral("E2026.1|2027-06-30|T1|acquired|11"),
                         QStringLiteral("E2026.1|2027-06-30|T2||0")}));
  // Record 11 is the one that line T1 names above, so entry and asset point at each other.
  EXPECT_EQ(Rows(QStringLiteral("SELECT LINE12 FROM assets WHERE record = 11")),
            QStringList{QStringLiteral("Object entry E2026.1 line T1")});
  // The entry is due back on 2027-06-30 and its line T2 has no outcome yet, so it is not late on 1
  // April 2027 but is late on 1 July.
  EXPECT_TRUE(records::EntriesPastReturn(Db(), records::Date{2027, 4, 1}).isEmpty());
  EXPECT_EQ(records::EntriesPastReturn(Db(), records::Date{2027, 7, 1}).size(), 1);
  EXPECT_TRUE(records::AssetsOutOfStep(Db()).isEmpty());
  EXPECT_EQ(Rows(QStringLiteral("SELECT WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, "
                                "SOCIETY FROM sundries")),
            QStringList{QStringLiteral("PALE GRAY|PALE BLUE|PALE GRAY|PALE YELLOW|PALE YELLOW|"
                                       "NORMAL|[DEMO] LARKMOOR MILL HERITAGE SOCIETY")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM categories")),
            QStringList{QStringLiteral("15")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM locations")),
            QStringList{QStringLiteral("12")});
  // Every acquisition type, some disposals, memo lines, and insurer pairs many assets share.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(DISTINCT NEW||USED||GIFT||LOAN) FROM assets")),
            QStringList{QStringLiteral("4")});
  // toInt gives 0 for a missing value, so a query without a result fails this comparison too.
  EXPECT_GT(Rows(QStringLiteral("SELECT count(*) FROM assets WHERE DELETED='Y' AND DISPOSAL<>''"))
                .value(0)
                .toInt(),
            3);
  EXPECT_GT(Rows(QStringLiteral("SELECT count(*) FROM assets WHERE LINE1<>''")).value(0).toInt(),
            50);
  // Three pairs of insurer and policy number are shared by more than 20 assets each; pairs used
  // less often are left out of the count.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT count(*) FROM (SELECT INSURER, POLICYNO FROM assets GROUP BY "
                          "INSURER, POLICYNO HAVING count(*) > 20)")),
      QStringList{QStringLiteral("3")});
  // Pictures for a few dozen, in every format the program reads, all of them there.
  const QStringList pictures = Rows(QStringLiteral("SELECT PICTURE FROM assets WHERE PICTURE<>''"));
  EXPECT_GE(pictures.size(), 24);
  // Each format has to occur at least four times, so one format alone cannot make up the total.
  for (const char* suffix : {".jpg", ".png", ".bmp", ".tga"}) {
    EXPECT_GT(pictures.filter(QLatin1String(suffix)).size(), 3) << suffix;
  }
  for (const QString& picture : pictures)
    EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
}

// Categories and locations keep one default row each instead of becoming empty, and asset numbers
// start at 1 again although the register held 150 assets.
TEST_F(DemoRegisterTest, RemovingItLeavesAnEmptyRegisterReadyForUse) {
  Open(Write(QStringLiteral("demo")));
  ASSERT_TRUE(store::RemoveDemoData(Db()));
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM categories")),
            QStringList{QStringLiteral("SUNDRY|1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM locations")),
            QStringList{QStringLiteral("AnyWhere|1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT WINCOLOR, FONT1, SOCIETY FROM sundries")),
            QStringList{QStringLiteral("PALE GRAY|NORMAL|[NO NAME] HISTORICAL/MUSEUM SOCIETY")});
  EXPECT_EQ(store::NextAssetNumber(Db()), 1);
}

// Each asset goes through load, check and save as if a person had opened it and changed nothing. A
// column that the window alters on the way shows in the final comparison.
TEST_F(DemoRegisterTest, EveryAssetPassesTheChecksAndSavesUnchanged) {
  const QString folder = Write(QStringLiteral("demo"));
  Open(folder);
  const QStringList before = Rows(QStringLiteral("SELECT * FROM assets ORDER BY record"));
  shell::AppState& app = shell::App();
  MessageResponder messages;
  app.NewRecordMode = shell::kFalse;
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  // Rows has read all the record numbers before the loop starts, so saving does not disturb a
  // running query.
  for (const QString& record : Rows(QStringLiteral("SELECT record FROM assets"))) {
    SCOPED_TRACE(record.toStdString());
    app.SelectedRecord = record;
    // Set again for each asset, so that no mode left by the previous save carries over.
    app.NewRecordMode = shell::kFalse;
    assets::LoadAssetRecord(w);
    assets::CheckAssetEntries(w);
    ASSERT_EQ(app.RecordsExist, QStringLiteral("true"));
    // Queued only after the checks: a message shown by CheckAssetEntries finds no expectation and
    // fails the test, while the save has to show exactly this text.
    messages.Expect(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
    assets::SaveAssetRecord(w);
  }
  ui::DestroyWindow(w.window);
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM assets ORDER BY record")), before);
}

}  // namespace
