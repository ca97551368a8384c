// Every window of the program, opened through its own open step on a screen of a given size: its
// frame lies inside the screen's available area, a window too large for it scrolls, and a screen
// reader finds a name for every box, button and list. CTest runs this binary on several screens
// (tests/CMakeLists.txt); QUENDALE_SCREEN names the one it expects, as "1920x1080".

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <optional>

#include "app/main_window.h"
#include "app/startup.h"
#include "assets/asset_picture.h"
#include "assets/asset_window.h"
#include "assets/memo_window.h"
#include "assets/object_record_window.h"
#include "backup/backup_window.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "help/help_subjects.h"
#include "help/help_view.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/location_listing.h"
#include "listings/sort_criteria.h"
#include "loans/condition_check_window.h"
#include "loans/loans_window.h"
#include "loans/object_entry_window.h"
#include "loans/object_exit_window.h"
#include "loans/parties_window.h"
#include "loans/reminder_days_window.h"
#include "lookups/lookup_lists.h"
#include "movements/move_reason.h"
#include "movements/move_window.h"
#include "preferences/colours_window.h"
#include "preferences/date_picker.h"
#include "preferences/insurer_change.h"
#include "preferences/society_name.h"
#include "preferences/working_date.h"
#include "records/stocktake.h"
#include "reports/movement_report_window.h"
#include "reports/values_listing.h"
#include "search/detail_search.h"
#include "shell/app_state.h"
#include "stocktake/label_window.h"
#include "stocktake/stocktake_review.h"
#include "stocktake/stocktake_window.h"
#include "support/register_fixture.h"
#include "ui/events.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Whether `control` is found below `face` within `depth` steps of the accessible tree.
bool InTree(QAccessibleInterface* face, QWidget* control, int depth) {
  // `depth` is what remains of the allowance: at 0 only `face` itself is compared, and its
  // children are called with -1 and give up. The limit also ends the search if the tree should
  // loop. A null child counts as not found.
  if (!face || depth < 0) return false;
  if (face->object() == control) return true;
  for (int i = 0; i < face->childCount(); ++i) {
    if (InTree(face->child(i), control, depth - 1)) return true;
  }
  return false;
}

// A widget without an accessible interface gives an empty name, which the callers' checks then
// report as a missing one.
QString NameOf(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// Opens a window through `open`, lets `check` look at it, and destroys it.
template <typename W>
std::function<void(const std::function<void(ui::Window&)>&)> Opener(void (*open)(W&)) {
  // The window type is deduced from the open function's parameter, so windows of unrelated types
  // all fit one list. `w` lives on this call's stack: it has to outlast both the check and
  // DestroyWindow, and `check` must not keep the reference it is given.
  return [open](const std::function<void(ui::Window&)>& check) {
    W w;
    open(w);
    // Lets the pending show and layout events run, so that the check sees settled sizes and
    // positions.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.window.frame->isVisible());
    check(w.window);
    ui::DestroyWindow(w.window);
  };
}

// Opener accepts only a function taking the window alone. An open step that needs more arguments,
// or something done before or after it, gets a small wrapper such as this one.
void OpenCategoryPick(lookups::PickListWindow& w) {
  lookups::OpenPickList(w, lookups::Categories());
}
void OpenLocationPick(lookups::PickListWindow& w) {
  lookups::OpenPickList(w, lookups::Locations());
}
void OpenFindResults(listings::FindResultsWindow& w) {
  // Its run step shows it, once it has found rows.
  listings::OpenFindResultsWindow(w);
  // Opener asserts that the window is visible, so a window left hidden by its open step is shown
  // here without running a search.
  ui::ShowWindow(w.window);
}
void OpenDetailResults(search::DetailResultsWindow& w) {
  // Like find's results, its run step shows it once it has found rows.
  search::OpenDetailResultsWindow(w);
  ui::ShowWindow(w.window);
}
void OpenHelpText(help::HelpViewWindow& w) {
  // The help subject is passed through the shared application state and not as an argument, so it
  // must be set before the window opens.
  shell::App().WindowKey = QStringLiteral("ASSET DETAILS");
  help::OpenHelpView(w);
}

// The main window, full-screen, shrinks its client area to fit instead of scrolling.
void OpenObjectRecord(assets::ObjectRecordWindow& w) {
  // The same record number that SetUp puts in SelectedRecord.
  assets::OpenObjectRecordWindow(w, 1);
}
void OpenConditionCheck(loans::ConditionCheckWindow& w) {
  loans::OpenConditionCheckWindow(w, 1, QString());
}
template <records::LoanDirection direction>
void OpenLoans(loans::LoansWindow& w) {
  // The direction is a template argument, so each value makes a separate plain function of the
  // one-parameter shape Opener needs. The movement reports below do the same with their kind.
  loans::OpenLoansWindow(w, direction);
}
void OpenMoveReason(movements::MoveReasonWindow& w) {
  movements::OpenMoveReasonWindow(w, QStringLiteral("SPINNING WHEEL"), QStringLiteral("BARN"),
                                  QStringLiteral("HALL"));
}
template <reports::MovementReportKind kind>
void OpenMovementReport(reports::MovementReportWindow& w) {
  reports::OpenMovementReportWindow(w, kind);
}

void OpenStocktakeReview(stocktake::StocktakeReviewWindow& w) {
  store::Database& db = shell::App().DatabaseId;
  // The review window needs a stocktake to look at. One already running in this test's register is
  // used, and a new one is started only when there is none.
  std::optional<records::Stocktake> running = records::RunningStocktake(db);
  if (!running) running = records::StartStocktake(db, {}, true, records::Date::Today()).stocktake;
  stocktake::OpenStocktakeReviewWindow(w, *running);
}

// The main window is a single object owned by the program, not a local one, so it cannot go
// through Opener. This does the same steps on it: open, let events run, check, destroy.
void OpenMain(const std::function<void(ui::Window&)>& check) {
  ASSERT_TRUE(app::OpenMainWindow());
  QCoreApplication::processEvents();
  check(app::TheMainWindow().window);
  ui::DestroyWindow(app::TheMainWindow().window);
}

// `name` labels failures and also picks out exceptions: tests compare it with "main" and "asset",
// so renaming either of those changes what is checked.
struct Case {
  const char* name;
  std::function<void(const std::function<void(ui::Window&)>&)> open;
};

// Gives the windows something to show: one asset, its location, and the selection and search text
// kept in the shared application state.
class EveryWindow : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // The windows are opened here without RunProgram, so this start-up step is called directly.
    app::SetProgramIdentity();
    Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, DELETED, LOCATION) VALUES (?, 'N', ?)"),
         {QStringLiteral("WHEEL"), QStringLiteral("Barn")});
    Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES ('Barn')"));
    // Shared state holds the selected record as text, even though it is a number.
    shell::App().SelectedRecord = QStringLiteral("1");
    shell::App().SearchText = QStringLiteral("Barn");
  }

  // The tests that walk the windows all use this list, so a window added here comes under each of
  // them. Building the list opens nothing: a window exists only while its `open` runs, one at a
  // time and in this order.
  static std::vector<Case> Cases() {
    return {
        {"main", OpenMain},
        {"asset", Opener(assets::OpenAssetWindow)},
        {"memo", Opener(assets::OpenMemoWindow)},
        {"enlarged picture", Opener(assets::OpenEnlargedPictureWindow)},
        {"asset selection", Opener(listings::OpenAssetSelectionWindow)},
        {"asset listing", Opener(listings::OpenAssetListingWindow)},
        {"sort criteria", Opener(listings::OpenSortCriteriaWindow)},
        {"location sort criteria", Opener(listings::OpenLocationSortCriteriaWindow)},
        {"location search", Opener(listings::OpenLocationSearchWindow)},
        {"location listing", Opener(listings::OpenLocationListingWindow)},
        {"find", Opener(listings::OpenFindAssetWindow)},
        {"find results", Opener(OpenFindResults)},
        {"values listing", Opener(reports::OpenValuesListingWindow)},
        {"categories", Opener(lookups::OpenCategoriesWindow)},
        {"category list", Opener(OpenCategoryPick)},
        {"locations", Opener(lookups::OpenLocationsWindow)},
        {"location list", Opener(OpenLocationPick)},
        {"colours", Opener(preferences::OpenColoursWindow)},
        {"colour list", Opener(preferences::OpenColourListWindow)},
        {"working date", Opener(preferences::OpenWorkingDateWindow)},
        {"date picker", Opener(preferences::OpenDatePickerWindow)},
        {"society name", Opener(preferences::OpenSocietyNameWindow)},
        {"insurer change", Opener(preferences::OpenInsurerWindow)},
        {"help subject list", Opener(help::OpenHelpSubjectsWindow)},
        {"help text", Opener(OpenHelpText)},
        {"back-up/restore", Opener(backup::OpenBackupWindow)},
        {"spreadsheet import", Opener(exchange::OpenImportWindow)},
        {"spreadsheet export", Opener(exchange::OpenExportWindow)},
        {"detail search", Opener(search::OpenDetailSearchWindow)},
        {"detail search results", Opener(OpenDetailResults)},
        {"object record", Opener(OpenObjectRecord)},
        {"move", Opener(movements::OpenMoveWindow)},
        {"move reason", Opener(OpenMoveReason)},
        {"movement history report",
         Opener(OpenMovementReport<reports::MovementReportKind::History>)},
        {"movements between dates report",
         Opener(OpenMovementReport<reports::MovementReportKind::Between>)},
        {"objects at a location report",
         Opener(OpenMovementReport<reports::MovementReportKind::AtLocation>)},
        {"objects away report", Opener(OpenMovementReport<reports::MovementReportKind::Away>)},
        {"stocktake", Opener(stocktake::OpenStocktakeWindow)},
        {"stocktake review", Opener(OpenStocktakeReview)},
        {"labels", Opener(stocktake::OpenLabelWindow)},
        {"people and organisations", Opener(loans::OpenPartiesWindow)},
        {"loans out", Opener(OpenLoans<records::LoanDirection::Out>)},
        {"loans in", Opener(OpenLoans<records::LoanDirection::In>)},
        {"condition check", Opener(OpenConditionCheck)},
        {"object exit", Opener(loans::OpenObjectExitWindow)},
        {"loan reminder days", Opener(loans::OpenReminderDaysWindow)},
        {"object entry", Opener(loans::OpenObjectEntryWindow)},
    };
  }
};

TEST_F(EveryWindow, OpensOnAScreenOfTheExpectedSize) {
  const QByteArray expected = qgetenv("QUENDALE_SCREEN");
  // Without the variable there is no size to compare with, so a run by hand skips this test and
  // still does the others.
  if (expected.isEmpty()) GTEST_SKIP() << "run by CTest with a screen size";
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // Qt gives the geometry in device-independent pixels, so it is multiplied by the ratio to get
  // real ones: 960x540 at a ratio of 2 is compared as 1920x1080.
  const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
  EXPECT_EQ(QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()),
            expected);
}

TEST_F(EveryWindow, FrameLiesInsideTheAvailableAreaAndScrollsWhenTooLarge) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.open([&](ui::Window& window) {
      // `frameGeometry` includes the title bar and borders that the window manager adds, which
      // `geometry` leaves out.
      const QRect frame = window.frame->frameGeometry();
      EXPECT_TRUE(area.contains(frame))
          << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
          << frame.height() << " on " << area.width() << "x" << area.height();
      auto* scroll = window.frame->findChild<QScrollArea*>(QStringLiteral("clientScroll"));
      // The menu bar lies above the client area, so its height counts too: a client 740 high under
      // a menu of 30 needs 770 and does not fit an area of 768.
      const int menu = window.menuBar ? window.menuBar->height() : 0;
      const bool fits =
          window.client->width() <= area.width() && window.client->height() + menu <= area.height();
      // Checked both ways, so scroll bars around a window that fits fail as well. The main window
      // gives up client height instead, so it is measured after shrinking and must have none.
      EXPECT_EQ(scroll != nullptr, !fits) << "scroll bars exactly when the client cannot fit";
      if (scroll) {
        EXPECT_EQ(scroll->widget(), window.client);
        // A client at its minimum size has not been stretched or squeezed by the scroll area
        // around it.
        EXPECT_EQ(window.client->size(), window.client->minimumSize()) << "controls keep places";
      }
    });
  }
}

TEST_F(EveryWindow, ShowsTheProgramsIconInEverySize) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  // Each size must be present in the icon itself, because a pixmap alone could have been scaled
  // down from a larger one.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Drawn, not blank: the tile's slate colour fills its middle.
    const QImage image = QApplication::windowIcon().pixmap(QSize(size, size), 1.0).toImage();
    EXPECT_EQ(image.size(), QSize(size, size));
    // The sample lies near the left edge at half height: x 2, y 8 in the 16 pixel icon, and x 26,
    // y 128 in the 256 pixel one. Opacity runs to 255, so more than 200 means clearly painted.
    EXPECT_GT(qAlpha(image.pixel(size / 10 + 1, size / 2)), 200) << size;
  }
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Only the lists of sizes are compared, which is enough to notice a window with no icon or a
    // different set.
    c.open(
        [&](ui::Window& window) { EXPECT_EQ(window.frame->windowIcon().availableSizes(), sizes); });
  }
}

TEST_F(EveryWindow, ScreenReaderFindsANameForEveryBoxButtonAndList) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.open([&](ui::Window& window) {
      // Lists are expected to carry the window's title as their name. Trimming and then cutting
      // three characters turns "  COLOURS >>>" into "COLOURS " with a space at the end, which the
      // second trim, at the comparison, removes.
      QString purpose = window.frame->windowTitle().trimmed();
      purpose.chop(3);  // " >>>"
      for (QLineEdit* box : window.client->findChildren<QLineEdit*>()) {
        // The search goes down through all levels, so it also meets boxes not shown in this window
        // and editors that belong to an item view. Neither has a caption of its own.
        if (!box->isVisibleTo(window.frame) || qobject_cast<QAbstractItemView*>(box->parent())) {
          continue;
        }
        SCOPED_TRACE(box->objectName().toStdString());
        // The memo's lines between the first and the last have no caption: named by number.
        const QString line = box->objectName().mid(8);
        if (box->objectName().startsWith(QStringLiteral("memoLine")) && line.toInt() > 1 &&
            line.toInt() < 12) {
          EXPECT_EQ(NameOf(box), QStringLiteral("Memo Line ") + line);
          continue;
        }
        QLabel* caption = nullptr;
        // The buddy link, not the position on the screen, ties a caption to its box.
        for (QLabel* label : window.client->findChildren<QLabel*>()) {
          if (label->buddy() == box) caption = label;
        }
        // An ASSERT returns from this check only: the window is still destroyed and the next case
        // runs, but the remaining controls of this one are not looked at.
        ASSERT_NE(caption, nullptr) << "the caption is the box's buddy";
        // Needed beside the next line, because every text starts with an empty one and a missing
        // name would pass there.
        EXPECT_FALSE(NameOf(box).isEmpty());
        EXPECT_TRUE(caption->text().startsWith(NameOf(box))) << NameOf(box).toStdString();
      }
      for (QPushButton* button : window.client->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QString name = NameOf(button);
        // Two letters rule out names made only of signs, such as an arrow or dots, which tell a
        // listener nothing.
        EXPECT_GE(std::count_if(name.begin(), name.end(), [](QChar ch) { return ch.isLetter(); }),
                  2)
            << "a readable name: " << name.toStdString();
        // With the Alt marker removed, a caption of one character or none says too little, so the
        // tool tip has to supply the name. `text()` returns a copy, and the button itself keeps
        // its marker.
        if (button->text().remove(QLatin1Char('&')).size() <= 1 && !button->toolTip().isEmpty()) {
          // Its tool tip, or more where several tool tips read alike.
          EXPECT_TRUE(name.startsWith(button->toolTip())) << name.toStdString();
        }
      }
      // A table, a combo or a box of several lines is named after its caption: a label of the
      // window (or, in a table's cell, the row's first cell) that starts with the name.
      const auto captioned = [&](QWidget* control) {
        const QString name = NameOf(control);
        SCOPED_TRACE(control->objectName().toStdString() + " named " + name.toStdString());
        EXPECT_GE(std::count_if(name.begin(), name.end(), [](QChar ch) { return ch.isLetter(); }),
                  2);
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
          // A combo named after its current choice would change its name with each choice and
          // never say what is being chosen.
          EXPECT_NE(name, combo->currentText()) << "named after what it chooses, not its value";
        }
        bool found = false;
        for (QLabel* label : window.client->findChildren<QLabel*>()) {
          // The test for an empty name is needed because any label's text starts with an empty
          // string.
          found = found || (!name.isEmpty() && label->text().startsWith(name));
        }
        EXPECT_TRUE(found) << "a caption holds the name";
        // Having a name is not enough: a screen reader walks down from the window, so the control
        // must be reachable within 12 levels of the frame.
        EXPECT_TRUE(InTree(QAccessible::queryAccessibleInterface(window.frame), control, 12))
            << "a screen reader finds it from the window";
      };
      for (QAbstractItemView* list : window.client->findChildren<QAbstractItemView*>()) {
        // Qt puts a combo's drop-down list inside a container widget that belongs to the combo, so
        // both the parent and the parent's parent are tried.
        if (qobject_cast<QComboBox*>(list->parentWidget()) ||
            (list->parentWidget() && qobject_cast<QComboBox*>(list->parentWidget()->parent()))) {
          continue;  // the drop-down of a combo
        }
        // The calendar's month is a table of days, named as a list is.
        const bool month =
            list->parentWidget() && qobject_cast<QCalendarWidget*>(list->parentWidget());
        // A calendar shows its days in a table view too, but has no column captions to be named
        // after, so it is checked against the window's title.
        if (qobject_cast<QTableView*>(list) && !month) {
          captioned(list);
        } else {
          EXPECT_EQ(NameOf(list), purpose.trimmed());
        }
      }
      for (QComboBox* combo : window.client->findChildren<QComboBox*>()) captioned(combo);
      for (QPlainTextEdit* box : window.client->findChildren<QPlainTextEdit*>()) captioned(box);
      // A picture has a name; the window is a frame (the main one) or a dialog, not a filler.
      for (QLabel* label : window.client->findChildren<QLabel*>()) {
        // A label without text and more than 40 high is taken for a picture box. Lower ones
        // without text are passed over, as they may just be empty at the moment.
        if (label->text().isEmpty() && label->height() > 40) {
          EXPECT_GE(NameOf(label).size(), 5) << label->objectName().toStdString();
        }
      }
      QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.frame);
      ASSERT_NE(frame, nullptr);
      // Qt's accessible roles tell a screen reader what kind of window it is in. Only the main
      // window counts as a window; the others must announce themselves as dialogs.
      EXPECT_EQ(frame->role(), QLatin1String(c.name) == QLatin1String("main")
                                   ? QAccessible::Window
                                   : QAccessible::Dialog);
      EXPECT_EQ(frame->text(QAccessible::Name), window.frame->windowTitle());
    });
  }
}

// The event the window queues for `key` pressed where its focus is, or none.
std::optional<ui::Event> EventOfKey(ui::Window& window, Qt::Key key) {
  // Events left over from opening the window would otherwise be taken for the key's answer.
  ui::DrainEvents();
  // The key goes to the widget that has the focus inside the window, since that widget may handle
  // it before the frame does. With no focus the frame gets it.
  QWidget* target = window.frame->focusWidget() ? window.frame->focusWidget() : window.frame;
  QTest::keyClick(target, key);
  bool queued = true;
  // WaitEvent would block if the key queued nothing. The hook runs when it is about to wait, notes
  // that the queue was empty and posts a filler event so that the wait ends. The filler is never
  // returned, because `queued` is then false.
  ui::SetWaitHook([&] {
    queued = false;
    ui::Post({ui::EventKind::Command, nullptr, -1});
  });
  const ui::Event e = ui::WaitEvent();
  // The hook refers to `queued` on this call's stack, so it must be removed before the function
  // returns.
  ui::SetWaitHook({});
  if (!queued) return std::nullopt;
  return e;
}

TEST_F(EveryWindow, EscapeLeavesAsTheCloseBoxDoes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.open([&](ui::Window& window) {
      // Activation takes effect through events, so they are run before the key is sent to the
      // focused widget.
      window.frame->activateWindow();
      QCoreApplication::processEvents();
      const std::optional<ui::Event> e = EventOfKey(window, Qt::Key_Escape);
      if (QLatin1String(c.name) == QLatin1String("main")) {
        EXPECT_FALSE(e.has_value()) << "Escape never closes the program";
        return;
      }
      // Without an event there is nothing to compare, and reading the empty optional below would
      // be undefined.
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->kind, ui::EventKind::Close);
      // The event must name this window's own frame, as a close box would, so that the right loop
      // ends.
      EXPECT_EQ(e->window, window.frame);
    });
  }
}

// Tab goes through a window's controls row by row, left to right; the asset window keeps the
// order its boxes are filled in (its own test).
TEST_F(EveryWindow, TabFollowsTheLayout) {
  for (const Case& c : Cases()) {
    if (QLatin1String(c.name) == QLatin1String("asset")) continue;
    SCOPED_TRACE(c.name);
    c.open([&](ui::Window& window) {
      QList<QWidget*> controls;
      // Only direct children count as stops. The parts inside a control, such as the combos in a
      // table's cells, are dealt with while tabbing.
      for (QWidget* child :
           window.client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Tab passes over controls that are disabled, hidden or do not accept it, so they must not
        // be expected as stops.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() &&
            child->isVisibleTo(window.frame)) {
          controls << child;
        }
      }
      if (controls.size() < 2) return;
      const auto before = [](const QWidget* a, const QWidget* b) {
        // Centres are compared because controls in a row differ in height. Up to 10 pixels apart
        // is one row, ordered by x: centres at 100 and 106 share a row, while 100 and 115 are two
        // rows.
        const int dy = a->geometry().center().y() - b->geometry().center().y();
        return dy < -10 || (std::abs(dy) <= 10 && a->x() < b->x());
      };
      std::stable_sort(controls.begin(), controls.end(), before);
      // Keyboard focus exists only in the active window; without this `focusWidget` could be null
      // and the key would have nowhere to go.
      window.frame->activateWindow();
      controls.first()->setFocus();
      QCoreApplication::processEvents();
      for (qsizetype i = 1; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Tab may go through a control's own parts first (the combos in a table's cells).
        for (int parts = 0; now && controls[i - 1]->isAncestorOf(now) && parts < 100; ++parts) {
          // Continues only while the focus is on something inside the previous control.
          // `isAncestorOf` is false for the control itself, so one that holds on to Tab ends the
          // loop and fails below. The limit of 100 stops a control that sends Tab round its own
          // parts for ever.
          QCoreApplication::processEvents();
          QTest::keyClick(now, Qt::Key_Tab);
          now = QApplication::focusWidget();
        }
        EXPECT_EQ(now, controls[i]) << controls[i - 1]->objectName().toStdString() << " -> "
                                    << (now ? now->objectName().toStdString() : "nothing")
                                    << ", not " << controls[i]->objectName().toStdString();
        // After one wrong stop the later ones would be out of step as well, so only the first is
        // reported.
        if (now != controls[i]) break;
      }
    });
  }
}

// For looking at the windows: QUENDALE_GRAB_DIR=/some/folder ctest -R EveryWindow.At1024 saves
// a picture of each, named after its frame's objectName.
TEST_F(EveryWindow, HasAnObjectNameOfItsOwn) {
  // Left unset, the variable gives an empty text: the names are still checked and no picture is
  // saved.
  const QString grabs = qEnvironmentVariable("QUENDALE_GRAB_DIR");
  QStringList names;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.open([&](ui::Window& window) {
      const QString name = window.frame->objectName();
      EXPECT_FALSE(name.isEmpty());
      // `names` is kept across all the cases, so two windows sharing a name fail at the second.
      // With pictures being saved, that second one would also overwrite the first one's file.
      EXPECT_FALSE(names.contains(name)) << name.toStdString();
      names << name;
      if (!grabs.isEmpty())
        window.frame->grab().save(grabs + QLatin1Char('/') + name + QStringLiteral(".png"));
    });
  }
}

}  // namespace
