/*
 * Checks the application state right after a reset, and the table that maps colour names to
 * values. The first test resets the state with several spellings of a folder and reads the
 * defaults from the shared object that App() returns, so its later checks see the last reset, the
 * one given "/". The second test reads the colour table by position and looks colours up by name.
 */
#include "shell/app_state.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/gui_test.h"

namespace {

TEST(AppState, StartValues) {
  QTemporaryDir dir;
  // The same folder is given without and with its closing slash; both must end in a single one. A
  // bare "/" is checked after the loop, since adding a slash there would give "//".
  for (const QString& folder : QStringList{dir.path(), dir.path() + QLatin1Char('/')}) {
    shell::ResetAppState(folder);
    const shell::AppState& app = shell::App();
    EXPECT_TRUE(app.ProgramFolder.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(app.ProgramFolder.endsWith(QStringLiteral("//")))
        << app.ProgramFolder.toStdString();
  }
  shell::ResetAppState(QStringLiteral("/"));
  EXPECT_EQ(shell::App().ProgramFolder, QStringLiteral("/"));

  const shell::AppState& app = shell::App();
  EXPECT_EQ(app.WorkingDate.size(), 10);
  EXPECT_EQ(app.WorkingDate, app.StatusBarDate);
  // The length of 10 alone would also pass with day and month swapped.
  EXPECT_EQ(QDate::fromString(app.WorkingDate, QStringLiteral("dd/MM/yyyy")), QDate::currentDate());
  // The project's version and the day the program was built.
  const QRegularExpressionMatch version =
      QRegularExpression(QStringLiteral("^(.+) \\[Build (\\d\\d-\\d\\d-\\d{4})\\]$"))
          .match(app.VersionText);
  // Asserted, because without a match the captured groups below would be empty.
  ASSERT_TRUE(version.hasMatch()) << app.VersionText.toStdString();
  EXPECT_EQ(version.captured(1), QStringLiteral(QUENDALE_PROJECT_VERSION));
  EXPECT_TRUE(QDate::fromString(version.captured(2), QStringLiteral("dd-MM-yyyy")).isValid());
  EXPECT_EQ(app.FontName, QStringLiteral("Times_New_Roman"));
  EXPECT_EQ(app.FontSize, 9);
  EXPECT_EQ(app.BoldFontFlags, 256);
  EXPECT_EQ(app.ReadOnlyColour, ui::Rgb(255, 255, 204));
  EXPECT_EQ(app.InputBoxColour, ui::Rgb(204, 255, 255));
  EXPECT_EQ(app.WindowColour, ui::Rgb(220, 220, 220));
  EXPECT_EQ(app.ListViewColour, ui::Rgb(255, 255, 204));
  EXPECT_EQ(app.TextItemColour, ui::Rgb(220, 220, 220));
  EXPECT_EQ(app.ReadOnlyColourName, QStringLiteral("PALE YELLOW"));
  EXPECT_EQ(app.SelectedRecord, QString());
  EXPECT_EQ(app.SortIndex, 0);
  EXPECT_FALSE(app.DatabaseId.IsOpen());
  EXPECT_GT(app.DesktopWidth, 0);
  EXPECT_GT(app.DesktopHeight, 0);
}

TEST(ColourTable, NamesTheNineColoursInOrder) {
  const auto& table = shell::ColourTable();
  ASSERT_EQ(table.size(), 9);
  EXPECT_EQ(table.first().name, QStringLiteral("PALE YELLOW"));
  EXPECT_EQ(table[6].value, ui::Rgb(192, 255, 255));
  EXPECT_EQ(table.last().name, QStringLiteral("SYSTEM"));
  // "SYSTEM" is a known name whose value is the default colour, which differs from the empty
  // result that an unknown name gives.
  EXPECT_EQ(shell::ColourByName(QStringLiteral("SYSTEM")), ui::kDefaultColour);
  EXPECT_EQ(shell::ColourByName(QStringLiteral("PALE MAUVE")), ui::Rgb(204, 204, 255));
  // Matched exactly: case and blanks count.
  EXPECT_FALSE(shell::ColourByName(QStringLiteral("pale blue")).has_value());
  EXPECT_FALSE(shell::ColourByName(QStringLiteral("PALE  BLUE")).has_value());
  EXPECT_FALSE(shell::ColourByName(QString()).has_value());
}

}  // namespace
