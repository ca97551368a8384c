/*
 * Checks the two routines that judge an asset entry. CheckAmount works through shared application
 * state: the amount goes in and comes back in AmountText, and the verdict is left in RecordsExist.
 * CheckAssetEntries reads the window's boxes, leaves its verdict in the same RecordsExist, shows a
 * message for the first fault and moves the focus to the box concerned. The tests cover what is
 * rewritten as well as what is refused, since a check changes boxes as it goes.
 */
#include "assets/asset_validation.h"

#include "assets/asset_fixture.h"

namespace {

using namespace testing_support;

TEST(CheckAmount, AcceptsAmountsAndWritesTheirNormalForm) {
  // A valid amount normally comes back without extra leading zeros and with two decimals, so 0025
  // becomes 25.00, while a refused one stays as typed. Two kinds differ: "." and "0." become .00
  // with no zero in front, and -5 passes here unchanged, to be refused only by the maximum check
  // on the whole entry.
  const struct {
    const char* typed;
    bool valid;
    const char* stored;
  } cases[] = {
      {"", true, "0.00"},        {"000", true, "0.00"},
      {"25", true, "25.00"},     {"0025", true, "25.00"},
      {"25.", true, "25.00"},    {"25.5", true, "25.50"},
      {"25.55", true, "25.55"},  {".5", true, "0.50"},
      {"0.5", true, "0.50"},     {".55", true, "0.55"},
      {"00.05", true, "0.05"},   {".", true, ".00"},
      {"0.", true, ".00"},       {"9999999.99", true, "9999999.99"},
      {"-5", true, "-5"},        {"12.345", false, "12.345"},
      {"1,000", false, "1,000"}, {"1.2.3", false, "1.2.3"},
      {"5-", false, "5-"},       {"12a", false, "12a"},
      {" 12", false, " 12"},
  };
  for (const auto& c : cases) {
    shell::App().AmountText = QLatin1String(c.typed);
    assets::CheckAmount();
    EXPECT_EQ(shell::App().RecordsExist, c.valid ? QStringLiteral("true") : QStringLiteral("false"))
        << c.typed;
    EXPECT_EQ(shell::App().AmountText, QLatin1String(c.stored)) << c.typed;
  }
}

class ValidationTest : public OpenAssetWindowTest {
 protected:
  // Runs the check and returns the message it showed ("" for none) and the focused box.
  std::pair<QString, QString> Check() {
    QString shown;
    // The hook writes into the local variable above, so it is removed again before the function
    // returns. A second message within one check fails the test, as shown is then no longer empty.
    ui::SetMessageHook(
        [&shown](const QString& title, const QString& text, ui::Buttons, ui::Icon icon) {
          EXPECT_EQ(title, QStringLiteral("MESSAGE >>>"));
          EXPECT_EQ(icon, ui::Icon::Warning);
          EXPECT_TRUE(shown.isEmpty()) << "one message at most";
          shown = text;
          return ui::kOk;
        });
    assets::CheckAssetEntries(w);
    ui::SetMessageHook(nullptr);
    const bool passed = shell::App().RecordsExist == QLatin1String("true");
    // Verdict and message must agree: an entry passes exactly when nothing was shown.
    EXPECT_EQ(passed, shown.isEmpty());
    QWidget* focus = w.window.frame->focusWidget();
    return {shown, focus ? focus->objectName() : QString()};
  }
};

TEST_F(ValidationTest, FirstFailureInTheFixedOrderIsReported) {
  // clang-format off
  const struct {
    // Some rows break two boxes to pin down the order: with date and name both cleared the date is
    // reported, and with category and location both cleared the category. The disposal row fails
    // because the fixture opens the window in new-record mode.
    const char* name;
    std::function<void(assets::AssetWindow&)> change;
    const char* message;
    const char* focus;
  } cases[] = {
      {"valid", [](auto&) {}, "", "giftBox"},
      {"no date", [](auto& a) { a.dateAcquiredBox->clear(); a.assetNameBox->clear(); }, "Invalid Date In", "dateAcquiredBox"},
      {"bad date", [](auto& a) { a.dateAcquiredBox->setText(QStringLiteral("31/04/2010")); }, "Invalid Date In", "dateAcquiredBox"},
      {"all types blank", [](auto& a) { a.giftBox->clear(); }, "Blank Entries Not Allowed For Asset Type", "newBox"},
      {"all types N", [](auto& a) { for (auto* b : {a.newBox, a.usedBox, a.giftBox, a.loanBox}) b->setText(QStringLiteral("N")); }, "Must Enter [Y] For One Asset Type", "newBox"},
      {"two Y", [](auto& a) { a.newBox->setText(QStringLiteral("Y")); }, "Only 1 Asset Type Allowed As [Y]", "newBox"},
      {"X only", [](auto& a) { a.giftBox->setText(QStringLiteral("X")); }, "Must Enter [Y] For One Asset Type", "newBox"},
      {"short name", [](auto& a) { a.assetNameBox->setText(QStringLiteral("AB")); }, "Invalid Asset Name [Minimum 3 Characters]", "assetNameBox"},
      {"zero post code", [](auto& a) { a.postCodeBox->setText(QStringLiteral("00")); }, "Post/Zip Codes [1 - 99999] Only", "postCodeBox"},
      {"no category", [](auto& a) { a.categoryBox->clear(); a.locationBox->clear(); }, "Must Select a Category From List", "categoryBox"},
      {"no location", [](auto& a) { a.locationBox->clear(); }, "Must Select a Location From List", "locationBox"},
      {"cost text", [](auto& a) { a.originalCostBox->setText(QStringLiteral("12.345")); }, "Invalid Initial Cost", "originalCostBox"},
      {"cost negative", [](auto& a) { a.originalCostBox->setText(QStringLiteral("-5")); }, "Invalid Initial Cost Maximum [9999999.99] Allowed", "originalCostBox"},
      {"cost too large", [](auto& a) { a.originalCostBox->setText(QStringLiteral("10000000")); }, "Invalid Initial Cost Maximum [9999999.99] Allowed", "originalCostBox"},
      {"replacement", [](auto& a) { a.replacementBox->setText(QStringLiteral("1,000")); }, "Invalid Replacement Cost", "replacementBox"},
      {"insured", [](auto& a) { a.insuredValueBox->setText(QStringLiteral("99999999")); }, "Invalid Insured Value Maximum [9999999.99] Allowed", "insuredValueBox"},
      {"disposal on new", [](auto& a) { a.disposalDetailsBox->setText(QStringLiteral("Sold")); }, "Cannot Have Disposal Details For [NEW] Asset", "disposalDetailsBox"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, and a check also rewrites boxes, so everything is emptied and
    // filled again before the one change is made. Filling after the change could undo it.
    for (QLineEdit* box : w.DataBoxes()) box->clear();
    FillValidEntry(QStringLiteral("   "));  // three blanks are a name
    c.change(w);
    const auto [message, focus] = Check();
    EXPECT_EQ(message, QLatin1String(c.message));
    EXPECT_EQ(focus, QLatin1String(c.focus));
  }
}

TEST_F(ValidationTest, ChecksTidyTheBoxesTheyPass) {
  FillValidEntry(QStringLiteral("CHAIR"));
  w.newBox->setText(QStringLiteral("X"));
  w.loanBox->setText(QString());
  w.giftBox->setText(QStringLiteral("Y"));
  w.originalCostBox->setText(QStringLiteral("0025.5"));
  w.replacementBox->setText(QStringLiteral("12.345"));
  // 2011 is not a leap year, so 29 February is refused; 2012 further down is one, and the same day
  // passes.
  w.dateAcquiredBox->setText(QStringLiteral("29/02/2011"));
  const QString workingDate = shell::App().WorkingDate;
  EXPECT_EQ(Check().first, QStringLiteral("Invalid Date In"));
  EXPECT_EQ(shell::App().WorkingDate, workingDate) << "the check leaves the working date alone";

  w.dateAcquiredBox->setText(QStringLiteral("29/02/2012"));
  EXPECT_EQ(Check().first, QStringLiteral("Invalid Replacement Cost"));
  // The type boxes and the first amount were already rewritten when the second amount failed.
  EXPECT_EQ(w.newBox->text(), QStringLiteral("N"));
  EXPECT_EQ(w.usedBox->text(), QStringLiteral("N"));
  EXPECT_EQ(w.loanBox->text(), QStringLiteral("N"));
  EXPECT_EQ(w.originalCostBox->text(), QStringLiteral("25.50"));
  EXPECT_EQ(w.replacementBox->text(), QStringLiteral("12.345"));

  // An empty amount counts as zero, so this box no longer fails and is expected to read 0.00 once
  // a check has passed it.
  w.replacementBox->clear();
  w.postCodeBox->setText(QStringLiteral("000"));
  EXPECT_EQ(Check().first, QStringLiteral("Post/Zip Codes [1 - 99999] Only"));
  EXPECT_EQ(w.postCodeBox->text(), QString()) << "a refused post code is emptied";
  // Nothing is typed between the two calls: the first emptied the post code, and an empty one is
  // allowed.
  EXPECT_EQ(Check().first, QString()) << "and then passes";
  EXPECT_EQ(w.replacementBox->text(), QStringLiteral("0.00"));

  // An asset already stored may record its disposal.
  shell::App().NewRecordMode = QStringLiteral("false");
  // Disposal details were refused for a new entry in the table above; with the mode now false the
  // same check lets them through.
  w.disposalDetailsBox->setText(QStringLiteral("Returned to lender"));
  EXPECT_EQ(Check().first, QString());
}

}  // namespace
