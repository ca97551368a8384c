// Saves assets through the asset window's own code, one after another, for the crash test: it
// prints a line before each save and another once the program has told the person it is done,
// so whoever kills it knows which saves were acknowledged.
//   save_worker FOLDER SEED

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <cstdio>

#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_validation.h"
#include "assets/asset_window.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "ui/dialogs.h"

namespace {

// The text of the latest message shown, set by the hook in main; inserts and updates are judged by
// it.
QString lastMessage;

// Flushed at once: output to a pipe is buffered, and a line still in the buffer would be lost when
// the process is killed.
void Say(const char* what, const QString& record, const QString& value) {
  std::printf("%s %s %s\n", what, qPrintable(record), qPrintable(value));
  std::fflush(stdout);
}

// Read from the database rather than remembered, so a worker started again on the same folder can
// go on with the records already there.
QStringList StoredRecords() {
  QStringList records;
  store::Query query(shell::App().DatabaseId, QStringLiteral("SELECT record FROM assets"));
  while (query.Next()) records << query.Text(0);
  return records;
}

}  // namespace

// The loop ends only on a failure, and the exit code tells which: 4 insert, 5 update, 6 delete, 7
// move, 8 loan. 2 means wrong arguments.
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is shown the program name alone, so the folder and seed are not read as options.
  // QApplication keeps a reference to this variable, which therefore has to outlive it.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  shell::ResetAppState(QString::fromLocal8Bit(argv[1]));
  shell::OpenDatabaseFile();
  shell::AppState& app = shell::App();
  ui::SetMessageHook([](const QString&, const QString& text, ui::Buttons, ui::Icon) {
    lastMessage = text;
    return ui::kYes;  // the delete question
  });
  // A seed that is not a number becomes 0.
  QRandomGenerator random(quint32(QByteArray(argv[2]).toUInt()));
  app.NewRecordMode = shell::kTrue;
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  QStringList records = StoredRecords();
  for (int step = 0;; ++step) {
    // Seed 7 at step 12 gives V7-12, so a value found later can be traced to its save, provided
    // each run has its own seed.
    const QString value = QStringLiteral("V%1-%2").arg(QString::fromLatin1(argv[2])).arg(step);
    // Of ten equally likely draws, 0–4 insert, 5–6 update, 7 dispatches a loan on odd steps and
    // moves objects on even ones, and 8–9 delete. With no records there is nothing to change, so
    // it inserts.
    const int choice = records.isEmpty() ? 0 : int(random.bounded(10));
    // Without this, a success message left from an earlier step could pass for this one's.
    lastMessage.clear();
    if (choice < 5) {
      app.NewRecordMode = shell::kTrue;
      assets::ClearAssetEntries(w);
      assets::NextRecordNumber(w);
      w.dateAcquiredBox->setText(QStringLiteral("01/02/2003"));
      w.giftBox->setText(QStringLiteral("Y"));
      w.assetNameBox->setText(value);
      w.categoryBox->setText(QStringLiteral("TOOLS"));
      w.locationBox->setText(QStringLiteral("Attic"));
      // The record is given as "-" here; the ACK line takes its number from SelectedRecord after
      // the save.
      Say("BEGIN insert", QStringLiteral("-"), value);
      assets::CheckAssetEntries(w);
      assets::SaveAssetRecord(w);
      if (lastMessage != QLatin1String("New Asset Record Has Been Inserted Into Database"))
        return 4;
      records << app.SelectedRecord;
      Say("ACK insert", app.SelectedRecord, value);
    } else {
      const QString record = records[int(random.bounded(qint64(records.size())))];
      app.SelectedRecord = record;
      app.NewRecordMode = shell::kFalse;
      assets::LoadAssetRecord(w);
      if (choice == 7 && step % 2 == 1) {
        // A loan out of a few objects in the museum's care, dispatched as the Loans Out window
        // does: its movement, statuses, exit and log in one transaction.
        store::Database& db = app.DatabaseId;
        records::Party gallery{.name = QStringLiteral("Gallery")};
        // The first party listed is used again; one is saved only while there are none.
        const QList<records::Party> parties = records::ListParties(db);
        if (!parties.isEmpty()) {
          gallery = parties.first();
        } else if (records::SaveParty(db, gallery) != records::PartyFault::None) {
          return 8;
        }
        records::Loan loan{.party = gallery.party, .status = QString(records::kLoanAgreed)};
        if (records::CreateLoan(db, loan, records::Date{2026, 12, 21}) != records::LoanFault::None)
          return 8;
        QStringList sent;
        // Four draws, not four objects: repeats and objects not in care are passed over, so `sent`
        // ends up with 0 to 4 entries.
        for (int k = 0; k < 4; ++k) {
          const QString one = records[int(random.bounded(qint64(records.size())))];
          if (sent.contains(one) ||
              records::ReadObjectRecord(db, one.toLongLong()).status != records::kStatusInCare) {
            continue;
          }
          if (records::AddLoanObject(db, loan.loan, one.toLongLong()) != records::LoanFault::None)
            return 8;
          sent << one;
        }
        // Leaves the loan just created without objects and prints nothing, as no dispatch was
        // begun.
        if (sent.isEmpty()) continue;
        Say("BEGIN dispatch", sent.join(QLatin1Char(',')), gallery.name);
        if (records::DispatchLoan(db, loan.loan, {.on = records::Date{2026, 12, 21}}).fault !=
            records::LoanFault::None) {
          return 8;
        }
        Say("ACK dispatch", sent.join(QLatin1Char(',')), gallery.name);
      } else if (choice == 7) {
        // A move of a few objects to a new place, as the Move window saves it.
        QStringList moved;
        QList<records::MoveLine> lines;
        for (int k = 0; k < 4; ++k) {
          const QString one = records[int(random.bounded(qint64(records.size())))];
          // The first draw is never a repeat, so there is at least one line; draws of 3, 8, 3, 5
          // give three.
          if (moved.contains(one)) continue;
          moved << one;
          lines.append({one.toLongLong(), QStringLiteral("Shelf-") + value});
        }
        Say("BEGIN move", moved.join(QLatin1Char(',')), QStringLiteral("Shelf-") + value);
        const records::MoveResult result = records::RecordMovement(
            app.DatabaseId,
            {.movedOn = records::Date{2026, 12, 21}, .reason = QStringLiteral("Storage")}, lines);
        // A move that reports success for fewer or more objects than were asked for counts as a
        // failure too.
        if (!result.ok || result.moved != int(moved.size())) return 7;
        Say("ACK move", moved.join(QLatin1Char(',')), QStringLiteral("Shelf-") + value);
      } else if (choice < 8) {
        // Only the model changes; the other boxes keep what LoadAssetRecord put there.
        w.modelBox->setText(value);
        Say("BEGIN update", record, value);
        assets::SaveAssetRecord(w);
        if (lastMessage !=
            QLatin1String("Existing Asset Record Has Been Updated In The Database")) {
          return 5;
        }
        Say("ACK update", record, value);
      } else {
        Say("BEGIN delete", record, QStringLiteral("-"));
        if (!assets::DeleteAssetRecord(w)) return 6;
        // Keeps later steps from picking a record that is gone. Once the list is empty, the next
        // step inserts.
        records.removeAll(record);
        Say("ACK delete", record, QStringLiteral("-"));
      }
    }
  }
}
