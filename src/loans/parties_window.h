#pragma once
// The people and organisations the museum lends to, borrows from and receives objects from: a
// list of them all, and the boxes of the one being added or edited.

#include <QLatin1String>
#include <QList>

#include "records/parties.h"
#include "ui/window.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace loans {

inline constexpr QLatin1String kPartiesWindowKey("W161");
inline constexpr char kPartiesHelpSubject[] = "PEOPLE AND ORGANISATIONS";

struct PartiesWindow {
  ui::Window window;
  QTableView* partyTable = nullptr;
  QLineEdit* nameBox = nullptr;
  QLineEdit* organisationBox = nullptr;
  QLineEdit* addressBox = nullptr;
  QLineEdit* phoneBox = nullptr;
  QLineEdit* emailBox = nullptr;
  QLineEdit* noteBox = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* openButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* exitButton = nullptr;
  QList<records::Party> parties;  // as the table lists them
  qint64 editing = 0;             // the party in the boxes; 0 for a new one
};

void OpenPartiesWindow(PartiesWindow& w);
void RunPartiesWindow(PartiesWindow& w);

// Opens and runs the window.
void MaintainParties();

}  // namespace loans
