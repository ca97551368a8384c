#pragma once
// The small question of a save that changed an asset's location: why it moved. Correction, the
// usual answer for a location typed right, is chosen already; Enter takes it.

#include <QString>

#include "records/date.h"
#include "ui/window.h"

class QComboBox;

namespace movements {

struct MoveReasonWindow {
  ui::Window window;
  QComboBox* reasonBox = nullptr;
};

void OpenMoveReasonWindow(MoveReasonWindow& w, const QString& assetName, const QString& from,
                          const QString& to);
// The reason chosen with Accept (or Enter); Correction when the window is closed.
QString RunMoveReasonWindow(MoveReasonWindow& w);

// The reason the person gives for the move of the asset from `from` to `to`; Correction when
// the window is closed without one.
QString AskMoveReason(const QString& assetName, const QString& from, const QString& to);

}  // namespace movements
