/*
 * Keeps the single AppState that the windows share and gives it its start values. App() creates
 * the object on first use and hands out a reference to it; a reset assigns new contents to that
 * same object, so references taken earlier stay valid but see the new values. The colour table
 * serves both the lookup by name and the default colours.
 */
#include "shell/app_state.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "shell/version.h"

namespace shell {

const QList<NamedColour>& ColourTable() {
  static const QList<NamedColour> table = {
      {QStringLiteral("PALE YELLOW"), ui::Rgb(255, 255, 204)},
      {QStringLiteral("PALE BLUE"), ui::Rgb(204, 255, 255)},
      {QStringLiteral("PALE GRAY"), ui::Rgb(220, 220, 220)},
      {QStringLiteral("PALE GREEN"), ui::Rgb(204, 255, 204)},
      {QStringLiteral("PALE PINK"), ui::Rgb(255, 204, 255)},
      {QStringLiteral("PALE MAUVE"), ui::Rgb(204, 204, 255)},
      {QStringLiteral("PALE CYAN"), ui::Rgb(192, 255, 255)},
      {QStringLiteral("WHITE"), ui::Rgb(255, 255, 255)},
      {QStringLiteral("SYSTEM"), ui::kDefaultColour},
  };
  return table;
}

std::optional<ui::Colour> ColourByName(const QString& name) {
  for (const NamedColour& colour : ColourTable()) {
    if (colour.name == name) return colour.value;
  }
  return std::nullopt;
}

AppState& App() {
  static AppState state;
  return state;
}

QString TodayText() {
  return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void LoadControlFont(int flags) {
  AppState& app = App();
  app.ControlFont = ui::LoadFont(app.FontName, app.FontSize, flags);
  ui::SetControlFont(app.ControlFont);
}

void ResetAppState(const QString& folder) {
  AppState& app = App();
  // Has to come before the assignment below, which overwrites DatabaseId and leaves nothing to
  // close the old connection by.
  store::CloseConnection(app.DatabaseId);
  app = AppState{};

  app.ProgramFolder = QDir::toNativeSeparators(folder);
  // The separators are made native first, so on Windows a folder given as "C:/App/" already ends
  // in the separator tested here and gets no second one.
  if (!app.ProgramFolder.endsWith(QDir::separator())) app.ProgramFolder += QDir::separator();

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    app.DesktopWidth = qint16(desktop.width());
    app.DesktopHeight = qint16(desktop.height());
  }

  // The result is dereferenced without a test, so each name passed here must stand in ColourTable
  // letter for letter.
  const auto pale = [](const char* name) { return *ColourByName(QLatin1String(name)); };
  app.ReadOnlyColour = pale("PALE YELLOW");
  app.InputBoxColour = pale("PALE BLUE");
  app.WindowColour = pale("PALE GRAY");
  app.ListViewColour = pale("PALE YELLOW");
  app.TextItemColour = pale("PALE GRAY");
  app.ReadOnlyColourName = QStringLiteral("PALE YELLOW");

  app.WorkingDate = TodayText();
  app.StatusBarDate = app.WorkingDate;
  app.VersionText = VersionAndBuild();

  app.FontName = QStringLiteral("Times_New_Roman");
  app.NormalFontFlags = 0;
  app.BoldFontFlags = ui::kBoldFlag;
  app.FontSize = 9;
  // Comes last because the font is loaded from the FontName and FontSize set just above.
  LoadControlFont(app.NormalFontFlags);
}

records::Date WorkingDay() {
  return records::Date::FromShown(App().WorkingDate).value_or(records::Date::Today());
}

}  // namespace shell
