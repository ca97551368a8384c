#pragma once
// The shared state every window reads and writes. Flags are texts ("true", "false", "clear",
// "") compared as texts, never booleans.

#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"
#include "ui/window.h"

namespace shell {

// The texts the flags of the shared state take ("" before first use).
inline constexpr QLatin1String kTrue("true");
inline constexpr QLatin1String kFalse("false");
inline constexpr QLatin1String kClear("clear");  // DataChanged after a successful save

struct NamedColour {
  QString name;
  ui::Colour value;
};

// The nine colours the settings row may name, in the order the colour list shows them.
const QList<NamedColour>& ColourTable();
// The value of a colour name, exact comparison; nullopt for an unknown name.
std::optional<ui::Colour> ColourByName(const QString& name);

struct AppState {
  // Display settings.
  ui::Colour WindowColour = 0;
  ui::Colour InputBoxColour = 0;
  ui::Colour TextItemColour = 0;
  ui::Colour ListViewColour = 0;
  ui::Colour ReadOnlyColour = 0;
  QString ReadOnlyColourName;
  QString FontName;
  qint8 FontSize = 0;
  int NormalFontFlags = 0;
  int BoldFontFlags = 0;
  QFont ControlFont;
  QString SocietyName;
  QString MainWindowTitle;
  QString SettingsRecordId;

  // Environment.
  QString ProgramFolder;
  QString VersionText;
  qint16 DesktopWidth = 0;
  qint16 DesktopHeight = 0;
  store::Database DatabaseId;

  // Run-time state.
  QString WorkingDate;
  QString StatusBarDate;
  QString SelectedRecord;
  QString NewRecordMode;
  QString CallerContext;
  int SortIndex = 0;
  QString SortLabel;
  QString SortCategory;
  QString SearchText;
  QString RecordsExist;
  QString WindowKey;
  QString DataChanged;
  QString PicturePath;
  QString AmountText;
  qint16 AssetButtonMode = 0;
  qint16 PageNumber = 0;
  qint32 ReportLineCount = 0;

  // Shared lists; index 0 is not used by the lists indexed from 1.
  QStringList HelpSubjectsArray;
  QStringList ReportLines;
  QMap<QString, QStringList> OpenSnapshot;
  QMap<QString, QStringList> ExitSnapshot;
};

AppState& App();

// Gives every member its start value, as start-up does: `folder` becomes ProgramFolder (with
// one trailing separator), the desktop is queried, colours, dates, version and the control font
// are set. The database is not touched; the connection, if any, is closed.
void ResetAppState(const QString& folder);

// Today's local date as dd/mm/yyyy.
QString TodayText();

// The working date as a date, or today when it holds none: the date a procedure's step takes
// unless the person gives another.
records::Date WorkingDay();

// Loads ControlFont from FontName, FontSize and `flags` and makes it the default control font.
void LoadControlFont(int flags);

}  // namespace shell
