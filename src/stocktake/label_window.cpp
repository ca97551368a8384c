/*
 * Shows the window that gathers a choice of labels, a layout and a start position, and prints from
 * them. OpenLabelWindow must run first, as it sets the box pointers that the loop and Print read.
 * Print checks the start position, ChosenLabels turns the boxes into record numbers or location
 * names and then into labels, and PrintLabels takes the list. A missing list means the choice was
 * not completed, while an empty one means that nothing matched it.
 */
#include "stocktake/label_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "help/help_view.h"
#include "listings/listing_queries.h"
#include "listings/sort_criteria.h"
#include "lookups/lookup_lists.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "stocktake/label_sheet.h"
#include "store/columns.h"
#include "store/lookup_rows.h"

namespace stocktake {
namespace {

enum { kPrint = 1, kExit };

enum Kind { kAll, kCriterion, kAtLocation, kTyped, kLocations };

using W = LabelWindow;

// Each row ties a button's member in LabelWindow to its name, caption, place, command id, hint and
// key. The ids are those RunLabelWindow switches on, and kExit is also handed to the window loop.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::printButton,
     "printButton",
     "&Print",
     {150, 330, 80, 25},
     kPrint,
     "Print The Labels",
     Qt::Key_P},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {370, 330, 80, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

QStringList LocationNames() {
  const lookups::LookupList& locations = lookups::Locations();
  return store::ReadNames(shell::App().DatabaseId, *locations.table, locations.pickQuery);
}

QList<qint64> AllRecords(store::Database& db) {
  QList<qint64> records;
  // As integers, asset number 9 comes before 10, which a comparison as text would reverse. Rows
  // with the same number fall back to the record, so the printing order is the same each time.
  store::Query query(db, QStringLiteral("SELECT ") + store::col::Record +
                             QStringLiteral(" FROM assets ORDER BY CAST(") + store::col::AssetNo +
                             QStringLiteral(" AS INTEGER), ") + store::col::Record);
  while (query.Next()) records.append(query.Integer(0));
  return records;
}

// The labels the boxes ask for; nullopt, with the message said and the focus put, when a box
// is not filled as they need.
std::optional<QList<Label>> ChosenLabels(W& w) {
  store::Database& db = shell::App().DatabaseId;
  const QString location = w.locationBox->currentText();
  switch (w.kindBox->currentIndex()) {
    case kAll:
      return ObjectLabels(db, AllRecords(db));
    case kCriterion: {
      // The sorting window asks which, as the listings do; its filter and order choose them.
      shell::AppState& app = shell::App();
      // The choice comes back through the application state, not a return value: SortLabel says
      // whether one was made, and SortIndex and SortCategory say which. An empty SortLabel ends
      // the request without printing.
      listings::ChooseSortCriterion();
      if (app.SortLabel.isEmpty()) {
        w.kindBox->setFocus();
        return std::nullopt;
      }
      const std::optional<listings::ListingStatement> statement = listings::AssetCriterionStatement(
          listings::ListingKind::Full, app.SortIndex, app.SortCategory);
      const qsizetype from =
          statement ? statement->sql.indexOf(QStringLiteral(" FROM assets")) : -1;
      if (from < 0) return std::nullopt;
      QList<qint64> records;
      // The listing's own columns are replaced by the record alone, while all from FROM onwards is
      // kept, so its filter and order still apply and its parameters are still bound. The position
      // found is that of the space before FROM, which is what separates the word from the column
      // name.
      store::Query query(db,
                         QStringLiteral("SELECT ") + store::col::Record + statement->sql.mid(from),
                         statement->params);
      while (query.Next()) records.append(query.Integer(0));
      return ObjectLabels(db, records);
    }
    case kAtLocation: {
      if (location.isEmpty()) {
        shell::ShowMessage(QStringLiteral("Must Select a Location From List"));
        w.locationBox->setFocus();
        return std::nullopt;
      }
      QList<qint64> records;
      // The records keep the order in which ObjectsAtLocation gives them, and the labels follow
      // it.
      for (const records::PlacedObject& placed : records::ObjectsAtLocation(db, location)) {
        records.append(placed.record);
      }
      return ObjectLabels(db, records);
    }
    case kTyped: {
      QList<qint64> records;
      for (const QString& line : ui::TextLines(w.numbersBox)) {
        const QString number = line.trimmed();
        if (number.isEmpty()) continue;
        // One number that is not found gives up the whole request, so no partial batch is printed
        // and the typed lines stay for correcting. A number typed twice gives two labels, because
        // repeats are not removed here or in ObjectLabels.
        const std::optional<qint64> record = records::RecordOfTypedNumber(db, number);
        if (!record) {
          shell::ShowError(QStringLiteral("Asset/Item Or Object Number [ ") + number +
                           QStringLiteral(" ] Is Not On File"));
          w.numbersBox->setFocus();
          return std::nullopt;
        }
        records.append(*record);
      }
      return ObjectLabels(db, records);
    }
    default:
      // With no location chosen, each name in the lookup list gets a label.
      return LocationLabels(location.isEmpty() ? LocationNames() : QStringList{location});
  }
}

void Print(W& w) {
  // A combo box with nothing selected has index -1, which is taken as the first layout.
  const LabelLayout& layout = LabelLayouts()[std::size_t(std::max(0, w.layoutBox->currentIndex()))];
  bool number = false;
  const int start = w.startBox->text().trimmed().toInt(&number);
  // The range depends on the layout: 1 to 24, 1 to 65, or just 1. It is checked before
  // ChosenLabels, so a wrong position is refused before the sorting window opens or a query runs.
  // Empty text fails the conversion and is refused too.
  if (!number || start < 1 || start > layout.PerPage()) {
    shell::ShowMessage(QStringLiteral("Start Position Must Be From 1 To ") +
                       QString::number(layout.PerPage()));
    w.startBox->setFocus();
    return;
  }
  const std::optional<QList<Label>> labels = ChosenLabels(w);
  if (!labels) return;
  if (labels->isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Labels To Print"));
    w.kindBox->setFocus();
    return;
  }
  // The box counts places from 1 and PrintLabels from 0, so 1 becomes the top-left label.
  PrintLabels(layout, start - 1, *labels);
  w.kindBox->setFocus();
}

}  // namespace

void OpenLabelWindow(LabelWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  PRINT ASSET/ITEM LABELS >>>"),
       .width = 600,
       .height = 380,
       .help = true,
       .prompt = QStringLiteral(">>>>> Choose The Labels And The Sheet, Then Print"),
       .objectName = QStringLiteral("labelWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Labels Of", {10, 15, 130, 20}},
      {"Location", {10, 50, 130, 20}},
      {"Numbers (One A Line)", {10, 85, 140, 20}},
      {"Layout", {10, 255, 130, 20}},
      {"Start At Label #", {10, 290, 130, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.kindBox = shell::ComboBox(
      w.window, {150, 10, 300, 25}, QStringLiteral("Labels Of"),
      {QStringLiteral("All Asset/Items"), QStringLiteral("Asset/Items At A Location"),
       QStringLiteral("Typed Asset/Item Numbers"), QStringLiteral("Location Labels")});
  w.kindBox->setObjectName(QStringLiteral("kindBox"));
  // The blank first entry lets the box stand for no location, which ChosenLabels tests as empty
  // text.
  w.locationBox = shell::ComboBox(w.window, {150, 45, 300, 25}, QStringLiteral("Location"),
                                  QStringList{QString()} + LocationNames());
  w.locationBox->setObjectName(QStringLiteral("locationBox"));
  w.numbersBox = shell::MultiLineBox(w.window, {150, 85, 300, 155},
                                     QStringLiteral("Numbers (One A Line)"), false);
  w.numbersBox->setObjectName(QStringLiteral("numbersBox"));
  QStringList layouts;
  // The entries must keep the order of LabelLayouts, because Print uses the box's index to find
  // the layout.
  for (const LabelLayout& layout : LabelLayouts()) layouts.append(QLatin1String(layout.name));
  w.layoutBox = shell::ComboBox(w.window, {150, 250, 300, 25}, QStringLiteral("Layout"), layouts);
  w.layoutBox->setObjectName(QStringLiteral("layoutBox"));
  // Two digits are enough while the largest sheet holds 65 labels; a layout of 100 or more would
  // need a longer box.
  w.startBox = shell::InputBox(w.window, {150, 285, 50, 25}, {.digits = true, .maxLength = 2});
  w.startBox->setObjectName(QStringLiteral("startBox"));
  w.startBox->setText(QStringLiteral("1"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  shell::ShowStandardWindow(w.window, w.kindBox);
}

// The handler returns false for each command it gets, so printing does not end the loop and
// another batch can follow with the same boxes.
void RunLabelWindow(LabelWindow& w) {
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kLabelsHelpSubject));
        shell::FocusFirst(w.kindBox);
        break;
      case kPrint:
        Print(w);
        break;
      default:
        break;
    }
    return false;
  });
}

void PrintAssetLabels() {
  LabelWindow w;
  OpenLabelWindow(w);
  RunLabelWindow(w);
}

}  // namespace stocktake
