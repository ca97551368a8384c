/*
 * Checks how the settings row in the sundries table becomes colours, font and window title, and
 * how the settings boxes are written back to it. Loading is tested by putting a row in place and
 * reading the shared state and the control font afterwards. Saving is tested from six real input
 * boxes, by the stored row, the message shown and the DataChanged text, which is "clear" after
 * success and empty after failure. The settings are kept as record 1, and several tests rest on
 * that number.
 */
#include "shell/settings.h"

#include <QLineEdit>

#include "shell/app_state.h"
#include "support/register_fixture.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

class SettingsTest : public RegisterTest {};

TEST_F(SettingsTest, LoadAppliesTheRowOrFallsBackToDefaults) {
  const struct {
    const char* name;
    // The values follow the table's columns: window, input box, text item, list, read-only, font
    // type, society. The loop adds the record number 1 at the end.
    const char* insert;  // "" for no row
    // -1 is what "SYSTEM" loads as, and also what every colour becomes when there is no row.
    ui::Colour window, input, text, list, readOnly;
    const char* readOnlyName;
    QFont::Weight weight;
    const char* title;
  } cases[] = {
      {"no row", "", -1, -1, -1, -1, -1, "GRAYED", QFont::Normal,
       " HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>"},
      {"row without society",
       "'WHITE','PALE GREEN','PALE PINK','PALE CYAN','PALE MAUVE','NORMAL',NULL",
       ui::Rgb(255, 255, 255), ui::Rgb(204, 255, 204), ui::Rgb(255, 204, 255),
       ui::Rgb(192, 255, 255), ui::Rgb(204, 204, 255), "PALE MAUVE", QFont::Normal,
       " HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>"},
      {"complete row",
       "'SYSTEM','SYSTEM','SYSTEM','SYSTEM','SYSTEM','BOLD','Larkmoor Mill Society'", -1, -1, -1,
       -1, -1, "SYSTEM", QFont::Bold, "Larkmoor Mill Society -----> ASSET/ITEMS MAIN WINDOW >>>"},
      {"unknown names keep the start colours", "'pale blue','PURPLE','','WHITE','NAVY','ITALIC',''",
       ui::Rgb(220, 220, 220), ui::Rgb(204, 255, 255), ui::Rgb(220, 220, 220),
       ui::Rgb(255, 255, 255), ui::Rgb(255, 255, 204), "NAVY", QFont::Normal,
       " HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for each case, because an unknown name leaves the current value alone and would
    // otherwise show the case before. The last case expects normal weight right after one that
    // loaded BOLD, so the reset has to restore the font too. It also leaves no open connection,
    // hence the opening that follows.
    shell::ResetAppState(dir_.path());
    store::Database& db = shell::App().DatabaseId;
    ASSERT_EQ(store::OpenConnection(db, PathOf(QStringLiteral("Zovizavuro.db"))),
              store::OpenResult::Opened);
    Exec(QStringLiteral("DELETE FROM sundries"));
    // An empty text means no row, so the table stays empty after the DELETE.
    if (*c.insert) {
      Exec(QStringLiteral("INSERT INTO sundries VALUES(") + QLatin1String(c.insert) +
           QStringLiteral(",1)"));
    }
    shell::LoadSettings();
    const shell::AppState& app = shell::App();
    EXPECT_EQ(app.WindowColour, c.window);
    EXPECT_EQ(app.InputBoxColour, c.input);
    EXPECT_EQ(app.TextItemColour, c.text);
    EXPECT_EQ(app.ListViewColour, c.list);
    EXPECT_EQ(app.ReadOnlyColour, c.readOnly);
    // The name is taken from the row even when it matches no colour: "NAVY" leaves the colour at
    // Rgb(255, 255, 204) but is still kept as the name.
    EXPECT_EQ(app.ReadOnlyColourName, QLatin1String(c.readOnlyName));
    EXPECT_EQ(ui::ControlFont().weight(), c.weight);
    // The society's name leads the title when there is one; a missing row, NULL and an empty text
    // all give the general title.
    EXPECT_EQ(app.MainWindowTitle, QLatin1String(c.title));
  }
}

// Font types match by exact case, so "bold" is unknown. BOLD is loaded first because a fall back
// to normal weight would then be noticed.
TEST_F(SettingsTest, UnknownFontTypeKeepsTheCurrentFont) {
  Exec(QStringLiteral(
      "INSERT INTO sundries VALUES('WHITE','WHITE','WHITE','WHITE','WHITE','BOLD',NULL,1)"));
  shell::LoadSettings();
  ASSERT_EQ(ui::ControlFont().weight(), QFont::Bold);
  Exec(QStringLiteral("UPDATE sundries SET FONT1='bold'"));
  shell::LoadSettings();
  EXPECT_EQ(ui::ControlFont().weight(), QFont::Bold);
}

// Six input boxes in a window of their own, reachable by index through made and by role through
// boxes. The order is that of SettingsBoxes, which differs from the column order of the table.
struct Boxes {
  ui::Window window = ui::CreateWindow(QStringLiteral("T"), 300, 300);
  QLineEdit* made[6];
  shell::SettingsBoxes boxes;
  Boxes() {
    for (int i = 0; i < 6; ++i) made[i] = ui::AddInputBox(window, {0, i * 30, 200, 25}, {}, -1);
    boxes = {made[0], made[1], made[2], made[3], made[4], made[5]};
  }
  ~Boxes() { ui::DestroyWindow(window); }
  // Needs at least six texts, in the order of the boxes.
  void Fill(const QStringList& texts) {
    for (int i = 0; i < 6; ++i) made[i]->setText(texts[i]);
  }
};

// The first save finds no row and inserts one, the second finds it and updates it. Box order and
// column order differ: "PALE GREEN" from the second box, the read-only colour, lands in the fifth
// column.
TEST_F(SettingsTest, SaveInsertsTheRowOnceAndThenUpdatesIt) {
  Boxes b;
  // window, read-only, input, list, text item, font type
  b.Fill({QStringLiteral("WHITE"), QStringLiteral("PALE GREEN"), QStringLiteral("PALE BLUE"),
          QStringLiteral("PALE CYAN"), QStringLiteral("PALE PINK"), QStringLiteral("BOLD")});
  MessageResponder messages;
  messages.Expect(QStringLiteral("New Record Has Been Inserted Into The Database"))
      .Expect(QStringLiteral("Record Has Been Updated In The Database"));
  shell::SaveSettings(b.boxes);
  EXPECT_EQ(shell::App().DataChanged, QStringLiteral("clear"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM sundries")),
            QStringList{QStringLiteral("WHITE|PALE BLUE|PALE PINK|PALE CYAN|PALE GREEN|BOLD||1")});

  // SOCIETY has no box, so it is set directly to show that an update leaves it alone.
  Exec(QStringLiteral("UPDATE sundries SET SOCIETY='Larkmoor'"));
  b.made[5]->setText(QStringLiteral("NORMAL"));
  // Emptied so that the "clear" checked below can come from the second save alone.
  shell::App().DataChanged = QString();
  shell::SaveSettings(b.boxes);
  EXPECT_EQ(shell::App().DataChanged, QStringLiteral("clear"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM sundries")),
            QStringList{QStringLiteral(
                "WHITE|PALE BLUE|PALE PINK|PALE CYAN|PALE GREEN|NORMAL|Larkmoor|1")});
  EXPECT_EQ(messages.Calls().at(0).title, QStringLiteral("MESSAGE >>>"));

  // Shown back in the boxes they came from.
  Boxes shown;
  // The number of the settings row has to be in place before ShowSettings() is called.
  shell::App().SettingsRecordId = QStringLiteral("1");
  shell::ShowSettings(shown.boxes);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown.made[i]->text(), b.made[i]->text()) << i;
}

TEST_F(SettingsTest, FailedSavesSayTheyFailed) {
  Boxes b;
  b.Fill({QStringLiteral("WHITE"), QStringLiteral("WHITE"), QStringLiteral("WHITE"),
          QStringLiteral("WHITE"), QStringLiteral("WHITE"), QStringLiteral("NORMAL")});
  {
    // A row that is not record 1 cannot be updated as the settings row.
    Exec(QStringLiteral(
        "INSERT INTO sundries VALUES('WHITE','WHITE','WHITE','WHITE','WHITE','BOLD',NULL,7)"));
    MessageResponder messages;
    messages.Expect(QStringLiteral("Record Has Failed To Be Updated In The Database"));
    shell::App().DataChanged = QStringLiteral("clear");
    // The table has a row, so the save chooses to update, but record 1 does not exist. An UPDATE
    // that matches nothing is no error to SQLite, so the save has to notice that no row changed.
    shell::SaveSettings(b.boxes);
    EXPECT_EQ(shell::App().DataChanged, QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT FONT1 FROM sundries")),
              QStringList{QStringLiteral("BOLD")});
  }
  {
    // Without a connection no row is found, so the save takes the insert path and fails there.
    store::CloseConnection(Db());
    MessageResponder messages;
    messages.Expect(QStringLiteral("New Record Has Failed To Be Inserted Into The Database"));
    shell::SaveSettings(b.boxes);
    EXPECT_EQ(shell::App().DataChanged, QString());
  }
}

}  // namespace
