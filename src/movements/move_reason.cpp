/*
 * Asks why an asset moved and gives the answer back as text. AskMoveReason keeps the window struct
 * on its own stack, opens it with the asset's name and both locations, then runs its loop. Opening
 * has to come first, because it creates the reason box that the loop reads. Nothing is stored
 * here; the caller gets the reason and no more.
 */
#include "movements/move_reason.h"

#include <QComboBox>

#include "help/help_view.h"
#include "movements/move_window.h"
#include "records/movements.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace movements {
namespace {

enum { kAccept = 1 };

const shell::ButtonSpec<MoveReasonWindow> kButtons[] = {
    {nullptr,
     "acceptButton",
     "&Accept",
     {170, 110, 80, 25},
     kAccept,
     "Record The Move With This Reason",
     Qt::Key_A},
};

}  // namespace

void OpenMoveReasonWindow(MoveReasonWindow& w, const QString& assetName, const QString& from,
                          const QString& to) {
  w.window = shell::OpenStandardWindow({.title = QStringLiteral("  REASON FOR THE MOVE >>>"),
                                        .width = 420,
                                        .height = 170,
                                        .help = true,
                                        .prompt = QStringLiteral(">>>>> Select Why It Moved"),
                                        .objectName = QStringLiteral("moveReasonWindow")});
  // A name of more than 50 characters is cut for the label only; assetName itself is not changed.
  shell::TextLabel(w.window, {10, 10, 400, 20}, assetName.left(50));
  // An asset that had no location before the move shows as "From [ - ]".
  shell::TextLabel(w.window, {10, 35, 400, 20},
                   QStringLiteral("From [ ") + (from.isEmpty() ? QStringLiteral("-") : from) +
                       QStringLiteral(" ]  To [ ") + to + QStringLiteral(" ]"));
  shell::TextLabel(w.window, {10, 70, 70, 20}, QStringLiteral("Reason"));
  w.reasonBox = shell::ComboBox(w.window, {90, 65, 250, 25}, QStringLiteral("Reason"),
                                records::MovementReasons());
  w.reasonBox->setObjectName(QStringLiteral("reasonBox"));
  w.reasonBox->setCurrentText(records::kReasonCorrection);
  shell::AddButtons(w, std::span<const shell::ButtonSpec<MoveReasonWindow>>(kButtons));
  shell::EnterShortcut(w.window, kAccept);
  shell::ShowStandardWindow(w.window, w.reasonBox);
}

QString RunMoveReasonWindow(MoveReasonWindow& w) {
  // Filled by the last callback below; if that one is not run, it stays empty.
  QString chosen;
  const shell::WindowEnd end = shell::RunWindowLoop(
      w.window, kAccept,
      [&](const ui::Event& e) {
        if (e.id == shell::kHelpCommand) {
          help::RunHelpCommand(QLatin1String(kMoveHelpSubject));
          w.reasonBox->setFocus();
        }
        return false;
      },
      [&] { chosen = w.reasonBox->currentText(); });
  // The close box keeps the move a correction.
  if (end == shell::WindowEnd::ExitCommand && !chosen.isEmpty()) return chosen;
  // Also reached when the window ended through Accept with an empty choice, so an empty text is
  // never handed on as a reason.
  return records::kReasonCorrection;
}

QString AskMoveReason(const QString& assetName, const QString& from, const QString& to) {
  MoveReasonWindow w;
  OpenMoveReasonWindow(w, assetName, from, to);
  return RunMoveReasonWindow(w);
}

}  // namespace movements
