/*
 * Leaves the modal date picker in four ways, two accepting and two not, and checks what comes back
 * to the caller. The input is queued before PickDate is called, because that call returns only
 * once the picker has been answered; the queued step finds the picker by its title, selects a date
 * and leaves. The caller's enabled state and the shared working date are checked again afterwards.
 */
#include "preferences/date_picker.h"

#include <QCalendarWidget>
#include <QPushButton>

#include "shell/app_state.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

class DatePickerTest : public RegisterTest {};

TEST_F(DatePickerTest, AcceptReturnsTheDateCancelAndCloseReturnNothing) {
  QWidget caller;
  caller.show();
  const struct {
    const char* name;
    std::function<void()> act;
    QString date;
  } cases[] = {
      {"accept", [] { PressAlt(Qt::Key_A); }, QStringLiteral("09/01/2024")},
      {"accept button",
       [] {
         Click(Find<QPushButton>(WindowTitled(QStringLiteral("Select Date >>>")),
                                 QStringLiteral("acceptButton")));
       },
       QStringLiteral("09/01/2024")},
      {"cancel", [] { PressAlt(Qt::Key_C); }, QString()},
      {"close box", [] { CloseBox(); }, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell::App().WorkingDate = QStringLiteral("01/01/2000");
    ScriptedInput script;
    script.Then([&] {
      QWidget* picker = WindowTitled(QStringLiteral("Select Date >>>"));
      ASSERT_NE(picker, nullptr);
      auto* calendar = Find<QCalendarWidget>(picker, QStringLiteral("calendar"));
      EXPECT_EQ(calendar->selectedDate(), QDate::currentDate()) << "always opens at today";
      EXPECT_FALSE(caller.isEnabled());
      // Selected in the refusing cases too, which proves that a selection alone is not returned. 9
      // January 2024 is shown day first, as 09/01/2024.
      calendar->setSelectedDate(QDate(2024, 1, 9));
      c.act();
    });
    const std::optional<records::Date> picked = preferences::PickDate(&caller);
    EXPECT_EQ(picked ? picked->Shown() : QString(), c.date);
    EXPECT_EQ(shell::App().WorkingDate, QStringLiteral("01/01/2000")) << "the working date stays";
    EXPECT_TRUE(caller.isEnabled());
  }
}

}  // namespace
