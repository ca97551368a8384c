/*
 * Keeps the register of people and organisations: a table lists them, and a set of boxes adds,
 * edits or deletes one at a time. The editing field ties the boxes to a stored party, with 0 for
 * one not yet saved; ShowParty and SaveBoxes set it, and DeleteShown acts on it. The list is read
 * again from the database after each successful save or delete. Exit, New and Open share one leave
 * check, which can itself save the boxes through SaveBoxes.
 */
#include "loans/parties_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace loans {
namespace {

enum { kNew = 1, kOpen, kSave, kDelete, kExit };

using W = PartiesWindow;

const shell::ButtonSpec<W> kButtons[] = {
    {&W::newButton,
     "newButton",
     "&New",
     {10, 400, 70, 25},
     kNew,
     "Start A New Person Or Organisation",
     Qt::Key_N},
    {&W::openButton,
     "openButton",
     "&Open Chosen",
     {90, 400, 110, 25},
     kOpen,
     "Show The Chosen Person Or Organisation In The Boxes",
     Qt::Key_O},
    {&W::saveButton, "saveButton", "&Save", {300, 400, 60, 25}, kSave, "Save The Boxes", Qt::Key_S},
    {&W::deleteButton,
     "deleteButton",
     "&Delete",
     {370, 400, 70, 25},
     kDelete,
     "Delete The Person Or Organisation In The Boxes",
     Qt::Key_D},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {570, 400, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

// The boxes whose text is watched for changes. A box added to the window has to be added here too,
// or an edit made only in it would not be noticed on leaving.
QList<QLineEdit*> Boxes(const W& w) {
  return {w.nameBox, w.organisationBox, w.addressBox, w.phoneBox, w.emailBox, w.noteBox};
}

// Reads the parties again and rebuilds the table in the same order. The table shows four of the
// fields, while w.parties keeps the whole records, so opening one fills the address and note
// without another read.
void ShowParties(W& w) {
  w.parties = records::ListParties(shell::App().DatabaseId);
  QList<QStringList> rows;
  for (const records::Party& party : w.parties) {
    rows.append({party.name, party.organisation, party.phone, party.email});
  }
  ui::ShowRows(w.partyTable, rows);
}

// Puts a party in the boxes and makes it the one that Save and Delete act on. An empty Party
// clears the boxes and starts a new entry.
void ShowParty(W& w, const records::Party& party) {
  w.editing = party.party;
  w.nameBox->setText(party.name);
  w.organisationBox->setText(party.organisation);
  w.addressBox->setText(party.address);
  w.phoneBox->setText(party.phone);
  w.emailBox->setText(party.email);
  w.noteBox->setText(party.note);
  // Has to follow the setText calls: the text just loaded then becomes the baseline, and only
  // later typing counts as a change.
  shell::BeginChangeDetection(kPartiesWindowKey);
  w.nameBox->setFocus();
}

// Stores the boxes as a new party or over the one being edited, depending on w.editing. It returns
// true only when the party was stored, which the Save button and the leave check both rely on.
// After a failure the boxes keep their text.
bool SaveBoxes(W& w) {
  records::Party party{.party = w.editing,
                       .name = w.nameBox->text(),
                       .organisation = w.organisationBox->text().trimmed(),
                       .address = w.addressBox->text().trimmed(),
                       .phone = w.phoneBox->text().trimmed(),
                       .email = w.emailBox->text().trimmed(),
                       .note = w.noteBox->text().trimmed()};
  switch (records::SaveParty(shell::App().DatabaseId, party)) {
    case records::PartyFault::None:
      shell::ShowMessage(QStringLiteral("Person Or Organisation [ ") + records::PartyShown(party) +
                         QStringLiteral(" ] Has Been Saved In The Database"));
      shell::App().DataChanged = shell::kClear;
      // Taking the number back from party lets a second save of a new entry update the stored
      // party instead of adding another.
      w.editing = party.party;
      w.nameBox->setText(party.name);
      ShowParties(w);
      w.nameBox->setFocus();
      return true;
    case records::PartyFault::NoName:
      shell::ShowMessage(QStringLiteral("Must Enter a Name"));
      w.nameBox->setFocus();
      return false;
    // These two break out to the general failure message below the switch; the cases above return
    // on their own.
    case records::PartyFault::InUse:
    case records::PartyFault::WriteFailed:
      break;
  }
  shell::ShowMessage(QStringLiteral("Person Or Organisation Failed To Be Saved In The Database"));
  shell::App().DataChanged = QString();
  w.nameBox->setFocus();
  return false;
}

// Deletes the party shown in the boxes, not the row chosen in the table, and only after a yes. An
// entry that was never saved has editing at 0 and is turned away with a message.
void DeleteShown(W& w) {
  if (w.editing == 0) {
    shell::ShowMessage(QStringLiteral("No Saved Person Or Organisation Is Shown"));
    w.nameBox->setFocus();
    return;
  }
  if (shell::Confirm(QStringLiteral("Delete [ ") + w.nameBox->text().trimmed() +
                     QStringLiteral(" ] From The Database?")) != ui::kYes) {
    w.nameBox->setFocus();
    return;
  }
  switch (records::DeleteParty(shell::App().DatabaseId, w.editing)) {
    case records::PartyFault::None:
      // Emptying the boxes also sets editing back to 0, so a later save cannot aim at the party
      // just deleted.
      ShowParty(w, records::Party{});
      ShowParties(w);
      return;
    // A party that a loan still names is refused; it stays in the boxes and in the list.
    case records::PartyFault::InUse:
      shell::ShowMessage(QStringLiteral("A Loan Names This Person Or Organisation\tNot Deleted"));
      break;
    default:
      shell::ShowMessage(QStringLiteral("Person Or Organisation Failed To Be Deleted"));
      break;
  }
  w.nameBox->setFocus();
}

}  // namespace

void OpenPartiesWindow(PartiesWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  PEOPLE AND ORGANISATIONS >>>"),
       .width = 640,
       .height = 450,
       .help = true,
       .prompt = QStringLiteral(">>>>> Lenders, Borrowers, Depositors And Their Addresses"),
       .objectName = QStringLiteral("partiesWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"People And Organisations", {10, 10, 300, 20}},
      {"Name", {10, 220, 110, 20}},
      {"Organisation", {10, 255, 110, 20}},
      {"Address", {10, 290, 110, 20}},
      {"Phone", {10, 325, 110, 20}},
      {"E-mail", {340, 325, 60, 20}},
      {"Note", {10, 360, 110, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.partyTable =
      shell::Table(w.window, {10, 35, 620, 170}, QStringLiteral("People And Organisations"),
                   {QStringLiteral("Name"), QStringLiteral("Organisation"), QStringLiteral("Phone"),
                    QStringLiteral("E-mail")});
  w.partyTable->setObjectName(QStringLiteral("partyTable"));
  // Creates a box with its length limit, stores it through the pointer to member and names the
  // widget.
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect, int limit) {
    w.*member = shell::InputBox(w.window, rect, {.maxLength = limit});
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::nameBox, "nameBox", {120, 215, 510, 25}, 60);
  box(&W::organisationBox, "organisationBox", {120, 250, 510, 25}, 60);
  box(&W::addressBox, "addressBox", {120, 285, 510, 25}, 120);
  box(&W::phoneBox, "phoneBox", {120, 320, 200, 25}, 30);
  box(&W::emailBox, "emailBox", {410, 320, 220, 25}, 60);
  box(&W::noteBox, "noteBox", {120, 355, 510, 25}, 120);
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // Needs partyTable, so it comes after the table is made; the list is then filled before the
  // window is shown.
  ShowParties(w);
  shell::SetSnapshotControls(kPartiesWindowKey, Boxes(w));
  shell::ShowStandardWindow(w.window, w.nameBox);
}

void RunPartiesWindow(PartiesWindow& w) {
  shell::BeginChangeDetection(kPartiesWindowKey);
  // No entry check is given, because unsaved work can only be in the boxes, which change detection
  // watches.
  const shell::LeaveCheck leave{.key = kPartiesWindowKey, .save = [&w] { return SaveBoxes(w); }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kPartiesHelpSubject));
        w.nameBox->setFocus();
        break;
      case kNew:
        // The boxes are emptied only if the leave check agrees, so unsaved typing is not lost
        // without the user being asked.
        if (shell::ConfirmLeave(leave)) ShowParty(w, records::Party{});
        break;
      case kOpen: {
        const int row = ui::ChosenRow(w.partyTable);
        if (row >= 0 && row < w.parties.size() && shell::ConfirmLeave(leave)) {
          ShowParty(w, w.parties[row]);
        }
        break;
      }
      case kSave:
        if (SaveBoxes(w)) shell::StartAfreshAfterSave(kPartiesWindowKey);
        break;
      case kDelete:
        DeleteShown(w);
        break;
      default:
        break;
    }
    return false;
  });
}

void MaintainParties() {
  PartiesWindow w;
  OpenPartiesWindow(w);
  RunPartiesWindow(w);
}

}  // namespace loans
