/*
 * Drives the asset window through whole sittings against a real database file. A window test
 * stores its starting rows, queues the messages it expects and the steps to play, and only then
 * calls RunWindow, because the steps run while that call is in progress. RunWindow takes "true"
 * for a new entry, or "false" and a record number for a stored asset. The steps share the
 * fixture's window `w`, its connection and the program state in shell::App(). What was stored is
 * mostly checked after RunWindow has returned, through plain queries.
 */
#include <sqlite3.h>

#include <QCalendarWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "assets/asset_fields.h"
#include "assets/asset_fixture.h"
#include "assets/asset_saving.h"
#include "shell/settings.h"
#include "ui/events.h"

namespace {

using namespace testing_support;

// Shown on leaving with unsaved edits. The tests below hold it to two outcomes: No closes the
// window and stores nothing, Yes tries to save and leaves the window open whether or not the save
// succeeds.
const QString kQuestion = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");
const QString kInserted = QStringLiteral("New Asset Record Has Been Inserted Into Database");
const QString kUpdated = QStringLiteral("Existing Asset Record Has Been Updated In The Database");

// Adds one helper to the shared fixture. The window, the database and the entry helpers all come
// from AssetTest.
class AssetWindowTest : public AssetTest {
 protected:
  // Names come back in the order of the braced list, so a test that compares the whole list must
  // name the buttons in that order. Back and Exit are not in the list, so the result says nothing
  // about them.
  QStringList EnabledButtons() {
    QStringList names;
    for (QPushButton* b : {w.forwardButton, w.saveButton, w.newButton, w.clearButton,
                           w.deleteButton, w.memoButton, w.printButton}) {
      if (b->isEnabled()) names << b->objectName();
    }
    return names;
  }
};

// The boxes show ASSETNO to PICTURE of the catalogue, in table order, one box each.
TEST(AssetFieldMap, BoxesFollowTheCatalogue) {
  const store::Table& assets = store::AssetsTable();
  // The walk starts at ASSETNO, not at the first column, and moves one column for each box. A box
  // out of order fails on its own line, with both names shown.
  int index = assets.IndexOf(store::col::AssetNo);
  for (const assets::AssetField& field : assets::AssetFields()) {
    EXPECT_EQ(QLatin1String(field.column), assets.columns[std::size_t(index++)].Name());
  }
  // After the loop the index is one past the last column compared. This catches a box list that
  // stops early or runs on: if PICTURE is column 25, the loop must leave 26, and a list one box
  // short would leave 25.
  EXPECT_EQ(index - 1, assets.IndexOf(store::col::Picture));
}

TEST_F(AssetWindowTest, LayoutFollowsItsTable) {
  // Settings are loaded before the window runs, since the status line checked below takes the name
  // of its read-only colour from them.
  shell::LoadSettings();
  MessageResponder none;
  ScriptedInput script;
  script.Then([&] {
    EXPECT_EQ(w.window.frame->windowTitle(),
              QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
    EXPECT_EQ(w.window.client->size(), QSize(850, 630));
    EXPECT_EQ(w.numberBox->geometry(), QRect(140, 10, 60, 25));
    EXPECT_EQ(w.postCodeBox->geometry(), QRect(740, 130, 60, 25));
    EXPECT_EQ(w.pictureFileBox->geometry(), QRect(140, 490, 670, 25));
    EXPECT_EQ(w.pictureBox->geometry(), QRect(520, 250, 310, 220));
    EXPECT_EQ(w.exitButton->geometry(), QRect(780, 530, 60, 25));
    EXPECT_EQ(w.forwardButton->toolTip(), QStringLiteral("Formard-->"));
    EXPECT_EQ(w.enlargeButton->text(), QStringLiteral("Enla&rge"));
    EXPECT_TRUE(w.exitButton->isDefault());
    EXPECT_TRUE(w.numberBox->isReadOnly() && w.categoryBox->isReadOnly() &&
                w.locationBox->isReadOnly());
    EXPECT_EQ(w.assetNameBox->maxLength(), 40);
    EXPECT_EQ(w.contactBox->maxLength(), 40);
    EXPECT_EQ(w.phoneBox->maxLength(), 15);
    EXPECT_EQ(w.originalCostBox->maxLength(), 12);
    QStringList labels;
    // Only labels placed straight on the client area count, not those nested inside other widgets.
    // Labels without text are dropped, so one that only shows a picture does not add to the 26.
    for (const QLabel* l : w.window.client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (!l->text().isEmpty()) labels << l->text();
    }
    EXPECT_EQ(labels.size(), 26);
    EXPECT_TRUE(labels.contains(QStringLiteral("Towm/City")));
    // No settings row: the read-only colour is named GRAYED.
    EXPECT_EQ(w.window.statusPrompt->text(),
              QStringLiteral(">>>>>GRAYED BOX = UNABLE To ENTER/EDIT Data"));
    EXPECT_EQ(w.window.statusDate->text(), shell::App().WorkingDate);
    // Tab goes through boxes and buttons in the order a person fills the window in.
    QStringList order;
    QWidget* at = w.numberBox;
    // Records 41 stops, so the valid positions are 0 to 40 and mid(39, 2) below is the end of the
    // walk. The start widget is stop 0. Widgets that refuse focus are stepped over without being
    // counted, so adding a plain label does not shift the positions, but adding a button or box
    // does.
    for (int i = 0; i < 41; ++i, at = at->nextInFocusChain()) {
      while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
      order << at->objectName();
    }
    EXPECT_EQ(order.mid(0, 4),
              (QStringList{QStringLiteral("numberBox"), QStringLiteral("dateAcquiredBox"),
                           QStringLiteral("datePickerButton"), QStringLiteral("newBox")}));
    EXPECT_EQ(order.mid(15, 2),
              (QStringList{QStringLiteral("categoryBox"), QStringLiteral("categoryListButton")}));
    EXPECT_EQ(order.mid(27, 3),
              (QStringList{QStringLiteral("pictureFileBox"), QStringLiteral("enlargeButton"),
                           QStringLiteral("pictureFileButton")}));
    EXPECT_EQ(order.mid(39, 2),
              (QStringList{QStringLiteral("objectButton"), QStringLiteral("exitButton")}));
    // Alt+E leaves the window, which is what lets RunWindow return. With nothing edited no
    // question is asked, so the responder above needs no answers.
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("true"));
}

// One sitting that goes through each way of filling a box: typing, the date picker, the two name
// lists and the file dialog. It saves twice, so the same window first inserts a record and then
// updates it.
TEST_F(AssetWindowTest, NewAssetIsEnteredPickedAndSaved) {
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Images"))));
  const QString picture = PathOf(QStringLiteral("Images/wheel.png"));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture));
  FileDialogResponder dialogs;
  dialogs.Answer(picture);
  // A second category, so that the wanted TOOLS is not the first line of the list and the Down key
  // has something to do.
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('FURNITURE')"));
  MessageResponder messages;
  // The order here is the order of the sitting: each list asks before its choice is taken, then
  // the first save inserts and the second one updates.
  messages.Expect(QStringLiteral("Category [ TOOLS ] Selected ?."), ui::kYes)
      .Expect(QStringLiteral("Location [ Attic ] Selected ?."), ui::kYes)
      .Expect(kInserted)
      .Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("1"));
        EXPECT_EQ(EnabledButtons(),
                  (QStringList{QStringLiteral("saveButton"), QStringLiteral("clearButton")}));
        // Alt+1 opens the picker only while the date box has the focus, so this check also guards
        // the key press that follows.
        EXPECT_TRUE(w.dateAcquiredBox->hasFocus());
        PressAlt(Qt::Key_1);
      })
      .Then([&] {
        EXPECT_FALSE(w.window.frame->isEnabled()) << "the picker disables its caller";
        QWidget* picker = WindowTitled(QStringLiteral("Select Date >>>"));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pos(), QPoint(0, 0));
        // 7 March has a day and a month that are both below ten and differ, so the text 07/03/2011
        // proves the day comes first and that both parts are padded with a zero.
        Find<QCalendarWidget>(picker, QStringLiteral("calendar"))
            ->setSelectedDate(QDate(2011, 3, 7));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isEnabled());
        EXPECT_EQ(w.dateAcquiredBox->text(), QStringLiteral("07/03/2011"));
        // Typed in lower case on purpose, like the name on the next line. The stored row must hold
        // Y and SPINNING WHEEL, while the model typed later as Mk II keeps its case.
        TypeInto(w.loanBox, QStringLiteral("y"));
        TypeInto(w.assetNameBox, QStringLiteral("spinning wheel"));
        Click(w.categoryListButton);
      })
      .Then([] { PressKey(Qt::Key_Down); })  // FURNITURE, then TOOLS
      .Then([] { PressKey(Qt::Key_Return); })
      .Then([&] {
        EXPECT_EQ(w.categoryBox->text(), QStringLiteral("TOOLS"));
        // The category list was opened by its button; this one is opened by its key, with the
        // focus first put in the location box.
        w.locationBox->setFocus();
        PressAlt(Qt::Key_Z);
      })
      .Then([] { PressKey(Qt::Key_Return); })
      .Then([&] {
        EXPECT_EQ(w.locationBox->text(), QStringLiteral("Attic"));
        TypeInto(w.originalCostBox, QStringLiteral("125.5"));
        Click(w.pictureFileButton);
      })
      .Then([&] {
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Select Image File"));
        EXPECT_EQ(dialogs.Calls()[0].initialPath, Folder() + QStringLiteral("Images/"));
        EXPECT_EQ(w.pictureFileBox->text(), picture);
        // The 40 by 30 image is stretched to fill the picture box exactly. Keeping its proportions
        // would give 293 by 220, so the full 310 shows that they are not kept.
        EXPECT_EQ(w.pictureBox->pixmap().size(), QSize(310, 220));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_EQ(EnabledButtons().size(), 6) << "existing-record buttons: all but Clear";
        EXPECT_FALSE(w.clearButton->isEnabled());
        // After the insert the window holds a stored record. This is why the second Alt+S gives
        // the update message, and why the table ends with one row and not two.
        EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("false"));
        EXPECT_EQ(w.loanBox->text(), QStringLiteral("Y"));
        EXPECT_EQ(w.newBox->text(), QStringLiteral("N"));
        TypeInto(w.modelBox, QStringLiteral("Mk II"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("true"));
  // Read the row in table order: flags and date first, the name in the eighth place, and the
  // record number last. The cost typed as 125.5 is stored as 125.50, and the two amounts left
  // blank become 0.00. The twelve empty values after the picture are the LINE columns.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT * FROM assets")),
      QStringList{QStringLiteral("N|1|07/03/2011|N|N|N|Y|SPINNING WHEEL||||||||TOOLS|Mk II||Attic|"
                                 "125.50|0.00|0.00||||") +
                  picture + QStringLiteral("|||||||||||||1")});
}

TEST_F(AssetWindowTest, SteppingSkipsRemovedNumbersAndStopsAtTheEnds) {
  for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) StoreAsset(QLatin1String(name));
  // Leaves records 1, 3 and 5. Stepping by adding or taking away one would land on a missing
  // number, so each move has to look for the nearest record that exists.
  Exec(QStringLiteral("DELETE FROM assets WHERE record IN (2, 4)"));
  MessageResponder messages;
  // One message for Back on the first asset, two for Forward on the last, by key and by button,
  // and then the question about the edited name.
  messages.Expect(QStringLiteral("First Asset Record On File"))
      .Expect(QStringLiteral("Last Asset Record On File"))
      .Expect(QStringLiteral("Last Asset Record On File"))
      .Expect(kQuestion, ui::kNo);
  // Builds a check for one asset. The name is captured by value because the inner lambda outlives
  // this call. Comparing the number box with SelectedRecord makes sure that stepping moves the
  // shared selection as well as the boxes.
  const auto shows = [this](const char* name) {
    return [this, name] {
      EXPECT_EQ(w.assetNameBox->text(), QLatin1String(name));
      EXPECT_EQ(w.numberBox->text(), shell::App().SelectedRecord);
    };
  };
  ScriptedInput script;
  script
      .Then([&] {
        shows("FIVE")();
        PressAlt(Qt::Key_B);
      })
      .Then([&] {
        shows("THREE")();
        Click(w.backButton);
      })
      .Then([&] {
        shows("ONE")();
        PressAlt(Qt::Key_B);
      })  // first: message
      .Then([&] {
        shows("ONE")();
        PressAlt(Qt::Key_F);
      })
      .Then([&] {
        shows("THREE")();
        Click(w.forwardButton);
      })
      .Then([&] {
        shows("FIVE")();
        // On the last asset, Alt+F and the button both keep unsaved edits.
        w.assetNameBox->setText(QStringLiteral("FIVE EDITED"));
        PressAlt(Qt::Key_F);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("FIVE EDITED"));
        Click(w.forwardButton);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("FIVE EDITED"));
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("5"));
        PressAlt(Qt::Key_E);  // the edit is asked about
      });
  shell::App().CallerContext = QStringLiteral("Menu");
  // Sets SelectedRecord to the highest remaining number, here 5, which the next line passes on. It
  // has to come first, since the argument is read when RunWindow is called.
  assets::SelectLastRecord();
  RunWindow(QStringLiteral("false"), shell::App().SelectedRecord);
}

// The window opens on record 2 and steps back to record 1 before the edit. The question must
// concern record 1, and after No its serial number must still be empty in the table.
TEST_F(AssetWindowTest, LeavingAsksAboutTheAssetNowShown) {
  StoreAsset(QStringLiteral("ONE"));
  StoreAsset(QStringLiteral("TWO"));
  MessageResponder messages;
  messages.Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_B); }).Then([&] {
    EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ONE"));
    TypeInto(w.serialNumberBox, QStringLiteral("SN-1"));
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("false"), QStringLiteral("2"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT SERIALNO FROM assets WHERE record=1")),
            QStringList{QString()});
}

// Yes does not skip the checks of an ordinary save. The first try fails on the name and the second
// goes through, and in both cases the window stays open. The close box and Alt+E each lead to the
// question once.
TEST_F(AssetWindowTest, YesToTheQuestionChecksSavesAndStays) {
  StoreAsset(QStringLiteral("ONE"));
  MessageResponder messages;
  messages.Expect(kQuestion, ui::kYes)
      .Expect(QStringLiteral("Invalid Asset Name [Minimum 3 Characters]"))
      .Expect(kQuestion, ui::kYes)
      .Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        // Two characters, one below the minimum of three. The refused save puts the focus back on
        // the date box and not on the name that failed.
        w.assetNameBox->setText(QStringLiteral("ON"));
        CloseBox(w.window.frame);
      })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isVisible());
        EXPECT_TRUE(w.dateAcquiredBox->hasFocus());
        w.assetNameBox->setText(QStringLiteral("ONE CHAIR"));
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isVisible()) << "a save keeps the window open";
        PressAlt(Qt::Key_E);  // nothing changed since the save: closes
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("1:ONE CHAIR")});
}

TEST_F(AssetWindowTest, ShortcutsFollowTheirButtonsAndBoxes) {
  StoreAsset(QStringLiteral("ONE"));
  MessageResponder messages;
  messages.Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script
      .Then([&] {
        FillValidEntry(QStringLiteral("NEW ONE"));
        // A new entry: Delete, Memo, Print, Forward and New are off, and so are their keys.
        for (Qt::Key key : {Qt::Key_D, Qt::Key_O, Qt::Key_P, Qt::Key_F, Qt::Key_N}) PressAlt(key);
        w.assetNameBox->setFocus();
        PressAlt(Qt::Key_X);  // not in the Category box: nothing
        PressAlt(Qt::Key_1);  // not in the date box: nothing
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("NEW ONE"));
        EXPECT_EQ(WindowTitled(QStringLiteral("Select Date >>>")), nullptr);
        EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("true"));
        PressAlt(Qt::Key_C);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QString()) << "Clear empties a new entry";
        // Clearing the entry does not use up a number: it is still 2, one after the only stored
        // asset.
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("2"));
        // The entry was just cleared, so stepping away from it raises no question. The only one
        // expected comes at the very end, for the typed name UNSAVED.
        PressAlt(Qt::Key_B);  // from a new entry: the last asset
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ONE"));
        PressAlt(Qt::Key_C);  // no Clear for a stored asset
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ONE"));
        PressAlt(Qt::Key_N);
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("2"));
        EXPECT_EQ(w.assetNameBox->text(), QString());
        TypeInto(w.assetNameBox, QStringLiteral("UNSAVED"));
        PressAlt(Qt::Key_E);  // a typed new entry is asked about
      });
  RunWindow(QStringLiteral("true"));
  EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("1:ONE")});
}

// The table is empty when the window opens, so counting the rows or taking the highest one would
// offer 1 again. Offering 6 shows that the numbering remembers the five deleted records. ASSETNO
// and record must agree on it.
TEST_F(AssetWindowTest, NumbersAreNeverReusedAfterDeletions) {
  for (int i = 0; i < 5; ++i) StoreAsset(QStringLiteral("OLD"));
  Exec(QStringLiteral("DELETE FROM assets"));
  MessageResponder messages;
  messages.Expect(kInserted);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("6"));
        FillValidEntry(QStringLiteral("SIXTH"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("true"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNO, record FROM assets")),
            QStringList{QStringLiteral("6|6")});
}

TEST_F(AssetWindowTest, DeleteRemovesTheAssetOnlyWhenConfirmed) {
  StoreAsset(QStringLiteral("ONE"));
  StoreAsset(QStringLiteral("TWO"));
  MessageResponder messages;
  // The question is asked twice because the first answer is No. That answer must leave the window
  // open on the same asset, so the second try names TWO again.
  messages.Expect(QStringLiteral("Delete Asset/Item [ TWO ]\rAre You Sure?."), ui::kNo)
      .Expect(QStringLiteral("Delete Asset/Item [ TWO ]\rAre You Sure?."), ui::kYes)
      .Expect(QStringLiteral("Asset Has Been DELETED"));
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_D); }).Then([&] {
    EXPECT_TRUE(w.window.frame->isVisible());
    // A confirmed delete closes the window by itself, so this script does not end with Alt+E.
    Click(w.deleteButton);
  });
  RunWindow(QStringLiteral("false"), QStringLiteral("2"));
  EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("1:ONE")});
}

// An asset and its notes go together or not at all. Record 2 shows the first case. Record 3 shows
// the second: its note cannot be deleted, so the asset must survive too.
TEST_F(AssetWindowTest, DeleteTakesTheAssetsSideRowsWithItOrLeavesBoth) {
  // A side table keyed by record; one note it refuses to give up.
  AddNotesTable({QStringLiteral(
      "CREATE TRIGGER IF NOT EXISTS museum_notes_kept BEFORE DELETE ON museum_notes WHEN "
      "old.NOTE='KEPT' BEGIN SELECT RAISE(ABORT, 'kept'); END")});
  StoreAsset(QStringLiteral("ONE"));
  StoreAsset(QStringLiteral("TWO"));
  StoreAsset(QStringLiteral("THREE"));
  // The notes of record 2 are stored with one of record 1 between them, so the check after the
  // delete shows that rows are picked by record and not by where they lie.
  AddNote(Db(), QStringLiteral("2"), QStringLiteral("CRACKED"));
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("ON LOAN"));
  AddNote(Db(), QStringLiteral("2"), QStringLiteral("MENDED"));
  AddNote(Db(), QStringLiteral("3"), QStringLiteral("KEPT"));
  const QString notes =
      QStringLiteral("SELECT record || ':' || NOTE FROM museum_notes ORDER BY rowid");
  const QString question = QStringLiteral("Delete Asset/Item [ %1 ]\rAre You Sure?.");
  {
    // Each run has its own block, so the first responder and script are gone before the next pair
    // is set up.
    MessageResponder messages;
    messages.Expect(question.arg(QLatin1String("TWO")), ui::kYes)
        .Expect(QStringLiteral("Asset Has Been DELETED"));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_D); });
    RunWindow(QStringLiteral("false"), QStringLiteral("2"));
  }
  EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("1:ONE"), QStringLiteral("3:THREE")}));
  EXPECT_EQ(Rows(notes), (QStringList{QStringLiteral("1:ON LOAN"), QStringLiteral("3:KEPT")}));
  {
    MessageResponder messages;
    // The trigger aborts the delete of the KEPT note. The person still answers Yes and is then
    // told of the failure, and both tables must read as they did before the attempt.
    messages.Expect(question.arg(QLatin1String("THREE")), ui::kYes)
        .Expect(QStringLiteral("Asset Has Failed To Be DELETED From The Database"));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_D); }).Then([&] {
      EXPECT_TRUE(w.window.frame->isVisible());
      PressAlt(Qt::Key_E);
    });
    RunWindow(QStringLiteral("false"), QStringLiteral("3"));
  }
  EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("1:ONE"), QStringLiteral("3:THREE")}));
  EXPECT_EQ(Rows(notes), (QStringList{QStringLiteral("1:ON LOAN"), QStringLiteral("3:KEPT")}));
}

TEST_F(AssetWindowTest, AssetRemovedMeanwhileIsNeitherUpdatedNorDeleted) {
  StoreAsset(QStringLiteral("ONE"));
  MessageResponder messages;
  // An update that finds no row counts as a failure, not as a quiet success, and so does a delete.
  // The typed model is still unsaved after both, so leaving asks about it.
  messages.Expect(QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"))
      .Expect(QStringLiteral("Delete Asset/Item [ ONE ]\rAre You Sure?."), ui::kYes)
      .Expect(QStringLiteral("Asset Has Failed To Be DELETED From The Database"))
      .Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script
      .Then([&] {
        Exec(QStringLiteral("DELETE FROM assets"));  // another program removes it
        w.modelBox->setText(QStringLiteral("X1"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_D); })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isVisible());
        EXPECT_EQ(w.modelBox->text(), QStringLiteral("X1"));
        PressAlt(Qt::Key_E);
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
}

TEST_F(AssetWindowTest, AwkwardTextIsStoredAndReadBackExactly) {
  StoreAsset(QStringLiteral("PLAIN"));
  // Every typed box at its limit, with quotes, SQL and letters from other scripts.
  const QString awkward =
      QStringLiteral("O'Brien \"the\"; DROP TABLE assets;-- \u00e9\u041c\u535a ");
  // The text is 40 characters long and is repeated to 240, then cut to what the box takes. A box
  // of 35 gets the part up to and including the two dashes, and a box without a limit gets 60
  // characters.
  const auto fill = [&](QLineEdit* box) {
    const int limit = box->maxLength() < 1000 ? box->maxLength() : 60;  // 32767: no limit
    box->setText(awkward.repeated(6).left(limit));
  };
  // Keeps what each box really held after setText, under the box's object name. The second run
  // finds the boxes again by these names.
  QMap<QString, QString> entered;
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        for (QLineEdit* box :
             {w.sourcedFromBox, w.addressBox, w.townCityBox, w.contactBox, w.phoneBox, w.mobileBox,
              w.modelBox, w.serialNumberBox, w.insuredWithBox, w.policyNumberBox,
              w.disposalDetailsBox, w.pictureFileBox}) {
          fill(box);
          entered.insert(box->objectName(), box->text());
        }
        w.assetNameBox->setText(awkward.left(40));
        entered.insert(w.assetNameBox->objectName(), w.assetNameBox->text());
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // One row still there means that the DROP TABLE text was stored as plain data and not run as
  // SQL.
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            1);

  MessageResponder none;
  ScriptedInput reopen;
  // A second run loads the record afresh from the database, so the comparison is with stored
  // values and not with text left in the boxes.
  reopen.Then([&] {
    for (auto it = entered.cbegin(); it != entered.cend(); ++it) {
      EXPECT_EQ(Find<QLineEdit>(w.window.frame, it.key())->text(), it.value())
          << it.key().toStdString();
    }
    EXPECT_EQ(w.sourcedFromBox->text().size(), 35);
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
}

TEST_F(AssetWindowTest, StoreThatRefusesWritesKeepsTheEntries) {
  StoreAsset(QStringLiteral("ONE"));
  MessageResponder messages;
  messages.Expect(InUseMessage())
      .Expect(QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"))
      .Expect(QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"))
      .Expect(kQuestion, ui::kNo);
  // Declared outside the steps because one step opens and locks it and the next one unlocks and
  // closes it.
  store::Database other;
  ScriptedInput script;
  script
      .Then([&] {
        // Another program holds the file locked; a short wait stands in for the real one.
        ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
                  store::OpenResult::Opened);
        // While this transaction is open no other connection can write to the file. The save
        // therefore ends with the in-use message and then the update failure, the first two in the
        // list above.
        ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
        sqlite3_busy_timeout(Db().handle, 50);
        w.modelBox->setText(QStringLiteral("LOCKED OUT"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // The lock has to go before the next part, so that the failed insert comes from the
        // read-only setting alone. With query_only on, SQLite still answers reads but refuses
        // writes on this connection.
        store::Update(other, QStringLiteral("COMMIT"));
        store::CloseConnection(other);
        // Now the file is made read-only for this program.
        store::Update(Db(), QStringLiteral("PRAGMA query_only=1"));
        PressAlt(Qt::Key_N);
      })
      .Then([&] {
        FillValidEntry(QStringLiteral("CANNOT STORE"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("CANNOT STORE"));
        EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("true"));
        EXPECT_TRUE(w.clearButton->isEnabled()) << "still a new entry";
        PressAlt(Qt::Key_E);
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // The setting belongs to the connection and would outlast the window, so it is turned off again
  // as soon as the run is over.
  store::Update(Db(), QStringLiteral("PRAGMA query_only=0"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, MODELNO FROM assets")),
            QStringList{QStringLiteral("ONE|")});
}

}  // namespace

namespace {

using namespace testing_support;

// A cancelled dialog must leave the path and the shown picture alone. It must not count as an edit
// either: Alt+E closes without a question, and none is expected here.
TEST_F(AssetWindowTest, PictureShortcutAndCancelledDialog) {
  const QString file = PathOf(QStringLiteral("kept.png"));
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(file));
  StoreAsset(QStringLiteral("ONE"), QString(), file);
  FileDialogResponder dialogs;
  dialogs.Answer(QString());  // cancelled
  MessageResponder none;
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_I); }).Then([&] {
    EXPECT_EQ(w.pictureFileBox->text(), file);
    EXPECT_FALSE(w.pictureBox->pixmap().isNull());
    EXPECT_TRUE(w.pictureFileBox->hasFocus());
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Select Asset/Item Image File"));
  EXPECT_EQ(dialogs.Calls()[0].initialPath, Folder() + QStringLiteral("Images/"));
  EXPECT_EQ(dialogs.Calls()[0].filters.size(), 3);
}

}  // namespace
