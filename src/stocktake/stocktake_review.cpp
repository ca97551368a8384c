/*
 * Shows what closing a stocktake would do, lets the user choose which misplaced objects to move,
 * and closes it once confirmed. ReviewAndClose opens the window, runs its loop and returns the
 * closed flag. Opening takes one review from the database, and the counts, tables, question and
 * list of moves all come from that copy. The move list runs parallel to review.wrongPlace and to
 * the rows of its table, so an index means the same object in all three.
 */
#include "stocktake/stocktake_review.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "stocktake/stocktake_window.h"

namespace stocktake {
namespace {

enum { kToggle = 1, kConfirm, kExit };

using W = StocktakeReviewWindow;

// The command ids here are the ones RunStocktakeReviewWindow switches on, and kExit is also handed
// to the window loop.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::toggleButton,
     "toggleButton",
     "Move &Or Not",
     {10, 250, 110, 25},
     kToggle,
     "Move The Chosen Asset/Item To Where It Was Found, Or Leave It",
     Qt::Key_O},
    {&W::confirmButton,
     "confirmButton",
     "&Confirm Close",
     {500, 540, 120, 25},
     kConfirm,
     "Close The Stocktake As Reviewed",
     Qt::Key_C},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {790, 540, 60, 25},
     kExit,
     "Exit Without Closing The Stocktake",
     Qt::Key_E},
};

QString CountsText(const records::StocktakeCounts& c) {
  // The markers are filled from %1 upwards, so the calls must stay in the order of the wording.
  return QStringLiteral(
             "Expected %1   Found %2   Found Elsewhere %3   Not On Register %4   "
             "Missing %5")
      .arg(c.expected)
      .arg(c.found)
      .arg(c.elsewhere)
      .arg(c.unknown)
      .arg(c.missing);
}

// Rebuilds the whole table from the review and the move flags, both on opening and after each
// toggle. The rows must stay in the order of review.wrongPlace, because a chosen row number is
// used directly as an index into the flags.
void ShowWrongPlace(W& w) {
  QList<QStringList> rows;
  rows.reserve(w.review.wrongPlace.size());
  for (qsizetype i = 0; i < w.review.wrongPlace.size(); ++i) {
    const records::StocktakeLine& line = w.review.wrongPlace[i];
    rows.append({line.assetNumber, line.objectNumber, line.name, line.registerLocation,
                 line.foundAt, w.move[i] ? QStringLiteral("Move") : QStringLiteral("Leave")});
  }
  // The chosen row is read before the rows are replaced and put back afterwards, so the user can
  // toggle the same object again. A negative row means none was chosen.
  const int chosen = ui::ChosenRow(w.wrongPlaceTable);
  ui::ShowRows(w.wrongPlaceTable, rows);
  if (chosen >= 0) ui::ChooseRow(w.wrongPlaceTable, chosen);
}

void Confirm(W& w) {
  int moves = 0;
  QList<qint64> records;
  for (qsizetype i = 0; i < w.review.wrongPlace.size(); ++i) {
    if (w.move[i]) {
      // Objects marked Leave are simply not in the list given to CloseStocktake.
      records.append(w.review.wrongPlace[i].record);
      ++moves;
    }
  }
  // The question gives the effect in numbers before anything is written: the moves counted above
  // and the missing objects from the review.
  const QString question =
      QStringLiteral("Close Stocktake [ ") + w.reference + QStringLiteral(" ]\rMove  ") +
      QString::number(moves) + QStringLiteral("  Asset/Items, Mark  ") +
      QString::number(w.review.missing.size()) + QStringLiteral("  Unlocated\rAre You Sure?.");
  // Any answer but yes leaves the stocktake open and the flags as they were.
  if (shell::Confirm(question) != ui::kYes) {
    w.confirmButton->setFocus();
    return;
  }
  shell::AppState& app = shell::App();
  const records::CloseResult closed = records::CloseStocktake(
      app.DatabaseId, w.stocktake, records, w.movedByBox->text().trimmed(), shell::WorkingDay());
  // On failure the closed flag stays false, so the window remains open with its choices and the
  // user can confirm again or exit.
  if (!closed.ok) {
    shell::ShowMessage(QStringLiteral("Stocktake Has Failed To Be Closed In The Database"));
    return;
  }
  QString text = QStringLiteral("Stocktake [ ") + w.reference + QStringLiteral(" ] Is Closed");
  // The movement's reference is given only when something was moved. These figures come from the
  // close itself, not from the review the question was built on.
  if (closed.moved > 0) {
    text += QStringLiteral("\rMovement [ ") + closed.movementReference +
            QStringLiteral(" ] Moved  ") + QString::number(closed.moved) +
            QStringLiteral("  Asset/Items");
  }
  text += QStringLiteral("\r") + QString::number(closed.unlocated) +
          QStringLiteral("  Asset/Items Marked Unlocated");
  shell::ShowMessage(text);
  // Set only after a successful close. The loop returns this flag after kConfirm, so it both ends
  // the window and tells the caller what happened.
  w.closed = true;
}

}  // namespace

void OpenStocktakeReviewWindow(StocktakeReviewWindow& w, const records::Stocktake& stocktake) {
  w.stocktake = stocktake.id;
  w.reference = stocktake.reference;
  w.review = records::ReviewStocktake(shell::App().DatabaseId, stocktake.id);
  // Each misplaced object starts as a move, so the user marks the exceptions. The list must be
  // sized from the review before ShowWrongPlace runs, since that reads one flag for each row.
  w.move = QList<bool>(w.review.wrongPlace.size(), true);
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  CLOSE STOCKTAKE REVIEW >>>"),
       .width = 860,
       .height = 580,
       .help = true,
       .prompt = QStringLiteral(">>>>> Review The Stocktake, Then Confirm Or Exit"),
       .objectName = QStringLiteral("stocktakeReviewWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Found In The Wrong Place", {10, 40, 300, 20}},
      {"Missing (To Be Marked Unlocated)", {10, 285, 300, 20}},
      {"Not On Register", {560, 285, 200, 20}},
      {"Moved By", {10, 545, 80, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.countsLabel = shell::TextLabel(w.window, {10, 10, 840, 22}, CountsText(w.review.counts));
  w.countsLabel->setObjectName(QStringLiteral("countsLabel"));
  w.wrongPlaceTable = shell::Table(
      w.window, {10, 60, 840, 185}, QStringLiteral("Found In The Wrong Place"),
      {QStringLiteral("Asset#"), QStringLiteral("Object#"), QStringLiteral("Asset/Item Name"),
       QStringLiteral("On Register At"), QStringLiteral("Found At"), QStringLiteral("Move")});
  w.wrongPlaceTable->setObjectName(QStringLiteral("wrongPlaceTable"));
  w.missingTable = shell::Table(w.window, {10, 305, 540, 225},
                                QStringLiteral("Missing (To Be Marked Unlocated)"),
                                {QStringLiteral("Asset#"), QStringLiteral("Object#"),
                                 QStringLiteral("Asset/Item Name"), QStringLiteral("Expected At")});
  w.missingTable->setObjectName(QStringLiteral("missingTable"));
  w.unknownTable = shell::Table(w.window, {560, 305, 290, 225}, QStringLiteral("Not On Register"),
                                {QStringLiteral("Scanned"), QStringLiteral("At")});
  w.unknownTable->setObjectName(QStringLiteral("unknownTable"));
  w.movedByBox = shell::InputBox(w.window, {90, 540, 280, 25}, {.maxLength = 40});
  w.movedByBox->setObjectName(QStringLiteral("movedByBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // The tables are filled once they exist. The missing and unknown ones are not filled again,
  // since no command here changes them.
  ShowWrongPlace(w);
  QList<QStringList> missing;
  missing.reserve(w.review.missing.size());
  for (const records::StocktakeLine& line : w.review.missing) {
    missing.append({line.assetNumber, line.objectNumber, line.name, line.expectedAt});
  }
  ui::ShowRows(w.missingTable, missing);
  QList<QStringList> unknown;
  for (const records::UnknownCode& code : w.review.unknown) {
    unknown.append({code.scanned, code.location});
  }
  ui::ShowRows(w.unknownTable, unknown);
  shell::ShowStandardWindow(w.window, w.wrongPlaceTable);
}

void RunStocktakeReviewWindow(StocktakeReviewWindow& w) {
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kStocktakeHelpSubject));
        shell::FocusFirst(w.wrongPlaceTable);
        break;
      case kToggle: {
        const int row = ui::ChosenRow(w.wrongPlaceTable);
        // The row is checked at both ends, so the button does nothing when no row is chosen or the
        // table is empty.
        if (row >= 0 && row < w.move.size()) {
          w.move[row] = !w.move[row];
          ShowWrongPlace(w);
        }
        w.wrongPlaceTable->setFocus();
        break;
      }
      case kConfirm:
        Confirm(w);
        // A refused or failed close returns false here and the loop goes on.
        return w.closed;
      default:
        break;
    }
    return false;
  });
}

bool ReviewAndClose(const records::Stocktake& stocktake) {
  StocktakeReviewWindow w;
  OpenStocktakeReviewWindow(w, stocktake);
  RunStocktakeReviewWindow(w);
  // False when the user left without closing, so the caller can tell that the stocktake is still
  // open.
  return w.closed;
}

}  // namespace stocktake
