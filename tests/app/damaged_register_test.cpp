// The program started on a damaged register: the person is told (the file is named, the damage
// and the copies to go back to are pointed out), no save is accepted, and the file is left byte
// for byte as it was.

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>

#include "app/main_window.h"
#include "app/startup.h"
#include "shell/app_state.h"
#include "store/side_tables.h"
#include "support/register_fixture.h"
#include "ui/events.h"

namespace {

using namespace testing_support;

// Asked on leaving a window whose change was not stored. Both scripts that meet it answer No, so
// the window closes without another try at saving.
const QString kQuestion = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");

// Finds a menu item by the command number stored in its data, going through the menu bar's titles
// and then each title's items. Every title must own a menu, because its menu is used unchecked.
// Callers trigger the result directly, so the command has to exist.
QAction* MenuAction(int command) {
  for (QAction* title : app::TheMainWindow().window.menuBar->actions()) {
    for (QAction* item : title->menu()->actions()) {
      if (item->data().toInt() == command) return item;
    }
  }
  return nullptr;
}

// Lets the program's event loop run until `done`, for at most ten seconds.
void RunEventsUntil(const std::function<bool()>& done) {
  // Events are handled in slices of at most 20 ms, with `done` asked again between them. Running
  // out of time is not reported here, so a caller must check its condition afterwards.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// The working directory and the main window belong to the whole process, not to one test. This
// fixture puts the first back and destroys the second, so that the next test starts from neither.
class DamagedRegisterStartTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    previous_ = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    // Needed for a test that ends with the main window still open, or stops at an ASSERT before
    // its own DestroyWindow. A null frame means there is nothing to destroy.
    if (app::TheMainWindow().window.frame) ui::DestroyWindow(app::TheMainWindow().window);
    RegisterTest::TearDown();
  }
  QString previous_;
};

// Runs the whole program once for each kind of damage. The script tries two different saves, a new
// asset and the society name, so that a refusal in one window alone would not pass. The bytes
// written beforehand are then compared with the file.
TEST_F(DamagedRegisterStartTest, PersonIsToldAndNoSaveReachesTheFile) {
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  const QString damaged =
      QStringLiteral("The Register [") + path +
      QStringLiteral(
          "] Is Damaged\rNothing more is written to it while the program runs, so "
          "that it gets no worse.\rIts automatic copies are kept in ") +
      Folder() +
      QStringLiteral("Backups/\rTo go back to one, use Back-Up/Restore in the Sundry menu.");
  // Random bytes are refused as not being a register at all and so have a title and text of their
  // own. The other two kinds share one message and differ in when the damage is found.
  const struct {
    const char* what;
    Damage damage;
    QString title;
    QString message;
  } cases[] = {
      {"random bytes", Damage::RandomBytes, QStringLiteral("Database open error"),
       QStringLiteral("There was a serious problem attempting to connect to the system database, "
                      "try another one\r") +
           path +
           QStringLiteral(" is not a register: it is left as it is and nothing is written "
                          "to it")},
      // Found as the register opens.
      {"truncated", Damage::Truncated, QStringLiteral("ERROR >>>"), damaged},
      // Found by the check that runs once the main window shows.
      {"damaged page", Damage::DamagedPage, QStringLiteral("ERROR >>>"), damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is about to be replaced on disk, and an open SQLite connection could still hold
    // locks or cached pages of the old one.
    store::CloseConnection(Db());
    const QByteArray bytes = WriteDamagedRegister(path, c.damage);
    MessageResponder messages;
    // The order is that of the script: the damage, the refused asset, the question on leaving that
    // window, the refused society name, and the question again. That makes the five calls counted
    // after the run.
    messages.Expect(c.message)
        .Expect(QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"))
        .Expect(kQuestion, ui::kNo)
        .Expect(QStringLiteral("Name Has Failed To Be Entered In The Database"))
        .Expect(kQuestion, ui::kNo);
    // The steps have to be queued before RunProgram, which gives control back to the test only
    // when the program ends.
    ScriptedInput script;
    script
        .Then([&] {
          // A damaged page is found only after the main window shows, so its message may not have
          // come yet when this step starts. Without the wait the count below could be 0.
          RunEventsUntil([&] { return !messages.Calls().empty(); });
          ASSERT_EQ(messages.Calls().size(), 1u);
          EXPECT_EQ(messages.Calls()[0].title, c.title);
          MenuAction(app::kNewAsset)->trigger();
        })
        .Then([] {
          QWidget* w =
              WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
          ASSERT_NE(w, nullptr);
          Find<QLineEdit>(w, QStringLiteral("dateAcquiredBox"))
              ->setText(QStringLiteral("01/02/2003"));
          Find<QLineEdit>(w, QStringLiteral("giftBox"))->setText(QStringLiteral("Y"));
          Find<QLineEdit>(w, QStringLiteral("categoryBox"))->setText(QStringLiteral("TOOLS"));
          Find<QLineEdit>(w, QStringLiteral("locationBox"))->setText(QStringLiteral("Attic"));
          TypeInto(Find<QLineEdit>(w, QStringLiteral("assetNameBox")), QStringLiteral("CLOCK"));
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); })
        .Then([] { MenuAction(app::kSocietyTitle)->trigger(); })
        .Then([] {
          QWidget* w =
              WindowTitled(QStringLiteral("  ENTER/EDIT HISTORICAL SOCIETY/MUSEUM NAME >>>"));
          ASSERT_NE(w, nullptr);
          TypeInto(Find<QLineEdit>(w, QStringLiteral("societyNameBox")),
                   QStringLiteral("LARKMOOR MILL"));
          PressAlt(Qt::Key_A);
        })
        .Then([] { PressAlt(Qt::Key_E); })
        .Then([] { CloseBox(app::TheMainWindow().window.frame); });
    // RunProgram takes no path, so the test's folder is made the current one before the program
    // starts.
    ASSERT_TRUE(QDir::setCurrent(Folder()));
    app::RunProgram();
    EXPECT_EQ(messages.Calls().size(), 5u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes) << "the file changed";
    // SQLite keeps its rollback journal beside the database under this name during a write
    // transaction. One left behind would show that a write had begun.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    // TearDown runs only once, after all the cases, so each pass destroys its own main window
    // before the next one starts.
    ui::DestroyWindow(app::TheMainWindow().window);
  }
}

// Reading must work while saving is refused: the script opens the stored asset, checks its name,
// changes a box and tries to save it.
TEST_F(DamagedRegisterStartTest, ARegisterOfALaterVersionOpensForReadingOnly) {
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
  Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES('Attic')"));
  Exec(
      QStringLiteral("INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,"
                     "CATEGORY,LOCATION,INITCOST,REPCOST,INSVALUE,DISPOSAL,PICTURE) "
                     "VALUES('N','1','01/02/2003','Y','N','N','N','LAMP','TOOLS','Attic','1.00',"
                     "'2.00','3.00','','')"));
  // What a later version keeps: a table of its own, and no table this one would make.
  Exec(QStringLiteral("CREATE TABLE later_things(A TEXT); DROP TABLE backup_places"));
  // `user_version` is an integer SQLite stores in the file for the application's use. One more
  // than this program's own number is enough to count as later.
  Exec(QStringLiteral("PRAGMA user_version=%1").arg(store::RegisterVersion() + 1));
  store::CloseConnection(Db());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Read after the last setup statement and with the connection closed, so the comparison covers
  // only what the program itself does.
  const QByteArray bytes = file.readAll();
  file.close();
  MessageResponder messages;
  messages
      .Expect(QStringLiteral("The Register [") + path +
              QStringLiteral("] Was Written By A Later Version Of The Program\rIt is opened for "
                             "reading only: nothing is written to it while this version runs.\rTo "
                             "change it, use the version that wrote it."))
      .Expect(QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"))
      .Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script
      .Then([&] {
        // No waiting here, unlike the damaged page: the notice must already have been given when
        // the first step runs.
        ASSERT_EQ(messages.Calls().size(), 1u);
        EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("MESSAGE >>>"));
        MenuAction(app::kLastAsset)->trigger();
      })
      .Then([] {
        QWidget* w =
            WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Find<QLineEdit>(w, QStringLiteral("assetNameBox"))->text(),
                  QStringLiteral("LAMP"))
            << "it reads";
        TypeInto(Find<QLineEdit>(w, QStringLiteral("modelBox")), QStringLiteral("X1"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] { CloseBox(app::TheMainWindow().window.frame); });
  ASSERT_TRUE(QDir::setCurrent(Folder()));
  app::RunProgram();
  EXPECT_EQ(messages.Calls().size(), 3u);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes) << "the file changed";
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
  EXPECT_FALSE(QDir(Folder()).exists(QStringLiteral("Backups"))) << "no change, so no copy";
}

// A second connection holds the register while three commands run, then lets go. The first blocked
// command reports it, the next two stay silent, and a later command must recover without a
// restart.
TEST_F(DamagedRegisterStartTest, ARegisterHeldByAnotherProgramIsSaidOnceAndNotWaitedOnAgain) {
  Exec(
      QStringLiteral("INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,"
                     "CATEGORY,LOCATION,INITCOST,REPCOST,INSVALUE,DISPOSAL,PICTURE) "
                     "VALUES('N','1','01/02/2003','Y','N','N','N','LAMP','TOOLS','Attic','1.00',"
                     "'2.00','3.00','','')"));
  // Opened before the lock is taken, so that the lock meets the commands and not the opening of
  // the register.
  ASSERT_TRUE(app::OpenMainWindow());
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  // With a rollback journal, an exclusive transaction keeps other connections from reading as well
  // as writing, so even showing an asset is blocked.
  ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
  sqlite3_busy_timeout(Db().handle, 50);  // a short wait stands in for the real one
  {
    // Told once what is wrong, not that the register is empty.
    MessageResponder messages;
    messages.Expect(InUseMessage());
    app::RunMainCommand(app::kLastAsset);
    EXPECT_TRUE(Db().locked) << "from now on a statement waits only briefly";
    app::RunMainCommand(app::kLastAsset);
    app::RunMainCommand(app::kSelectAsset);
    EXPECT_EQ(messages.Calls().size(), 1u);
    // The flag is text, not a bool. It reads false here although the register does hold the LAMP
    // row.
    EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
  }
  // Let go: the command works again, with the usual wait.
  store::Update(other, QStringLiteral("ROLLBACK"));
  store::CloseConnection(other);
  {
    MessageResponder messages;
    ScriptedInput script;
    // Nothing is edited in this window, so Alt+E leaves it without the question and no message is
    // expected.
    script.Then([] {
      QWidget* w =
          WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(Find<QLineEdit>(w, QStringLiteral("assetNameBox"))->text(), QStringLiteral("LAMP"));
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(app::kLastAsset);
  }
  // The flag must clear itself once a command gets through, or later statements would keep the
  // brief wait.
  EXPECT_FALSE(Db().locked);
}

}  // namespace
