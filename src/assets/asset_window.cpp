#include "assets/asset_window.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_picture.h"
#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_validation.h"
#include "help/help_view.h"
#include "lookups/lookup_lists.h"
#include "preferences/date_picker.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/window_conventions.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace assets {
namespace {

using Box = QLineEdit* AssetWindow::*;
using Button = QPushButton* AssetWindow::*;

// The boxes of columns 1 to 25, in column order.
// clang-format off
constexpr Box kColumnBoxes[] = {
    &AssetWindow::numberBox,       &AssetWindow::dateAcquiredBox,  &AssetWindow::newBox,
    &AssetWindow::usedBox,         &AssetWindow::giftBox,          &AssetWindow::loanBox,
    &AssetWindow::assetNameBox,    &AssetWindow::sourcedFromBox,   &AssetWindow::addressBox,
    &AssetWindow::townCityBox,     &AssetWindow::postCodeBox,      &AssetWindow::contactBox,
    &AssetWindow::phoneBox,        &AssetWindow::mobileBox,        &AssetWindow::categoryBox,
    &AssetWindow::modelBox,        &AssetWindow::serialNumberBox,  &AssetWindow::locationBox,
    &AssetWindow::originalCostBox, &AssetWindow::replacementBox,   &AssetWindow::insuredValueBox,
    &AssetWindow::insuredWithBox,  &AssetWindow::policyNumberBox,  &AssetWindow::disposalDetailsBox,
    &AssetWindow::pictureFileBox,
};
// clang-format on

struct BoxSpec {
  Box box;
  const char* name;
  QRect rect;
  ui::InputOptions options;
};

struct ButtonSpec {
  Button button;
  const char* name;
  const char* caption;
  QRect rect;
  int command;
  const char* toolTip;
};

struct LabelSpec {
  const char* caption;
  QRect rect;
};

// Creation order is the Tab order: boxes and their buttons interleave as the person moves on.
struct ControlSpec {
  const BoxSpec* box = nullptr;
  const ButtonSpec* button = nullptr;
};

// clang-format off
const BoxSpec kBoxes[] = {
    {&AssetWindow::numberBox, "numberBox", {140, 10, 60, 25}, {.readOnly = true, .centred = true}},
    {&AssetWindow::dateAcquiredBox, "dateAcquiredBox", {330, 10, 90, 25}, {.centred = true}},
    {&AssetWindow::newBox, "newBox", {510, 10, 30, 25}, {.upper = true, .centred = true}},
    {&AssetWindow::usedBox, "usedBox", {600, 10, 30, 25}, {.upper = true, .centred = true}},
    {&AssetWindow::giftBox, "giftBox", {690, 10, 30, 25}, {.upper = true, .centred = true}},
    {&AssetWindow::loanBox, "loanBox", {800, 10, 30, 25}, {.upper = true, .centred = true}},
    {&AssetWindow::assetNameBox, "assetNameBox", {140, 40, 500, 25}, {.upper = true, .maxLength = 40}},
    {&AssetWindow::sourcedFromBox, "sourcedFromBox", {140, 70, 450, 25}, {.upper = true, .maxLength = 35}},
    {&AssetWindow::addressBox, "addressBox", {140, 100, 450, 25}, {.upper = true, .maxLength = 35}},
    {&AssetWindow::townCityBox, "townCityBox", {140, 130, 450, 25}, {.upper = true, .maxLength = 35}},
    {&AssetWindow::postCodeBox, "postCodeBox", {740, 130, 60, 25}, {.digits = true, .centred = true, .maxLength = 5}},
    {&AssetWindow::contactBox, "contactBox", {140, 160, 500, 25}, {.maxLength = 40}},
    {&AssetWindow::phoneBox, "phoneBox", {140, 190, 140, 25}, {.maxLength = 15}},
    {&AssetWindow::mobileBox, "mobileBox", {360, 190, 140, 25}, {.maxLength = 15}},
    {&AssetWindow::categoryBox, "categoryBox", {590, 190, 220, 25}, {.readOnly = true, .upper = true, .maxLength = 20}},
    {&AssetWindow::modelBox, "modelBox", {140, 220, 300, 25}, {.maxLength = 30}},
    {&AssetWindow::serialNumberBox, "serialNumberBox", {140, 250, 300, 25}, {.maxLength = 30}},
    {&AssetWindow::locationBox, "locationBox", {140, 280, 350, 25}, {.readOnly = true, .maxLength = 40}},
    {&AssetWindow::originalCostBox, "originalCostBox", {140, 310, 120, 25}, {.maxLength = 12}},
    {&AssetWindow::replacementBox, "replacementBox", {140, 340, 120, 25}, {.maxLength = 12}},
    {&AssetWindow::insuredValueBox, "insuredValueBox", {140, 370, 120, 25}, {.maxLength = 12}},
    {&AssetWindow::insuredWithBox, "insuredWithBox", {140, 400, 350, 25}, {.maxLength = 35}},
    {&AssetWindow::policyNumberBox, "policyNumberBox", {140, 430, 300, 25}, {.maxLength = 30}},
    {&AssetWindow::disposalDetailsBox, "disposalDetailsBox", {140, 460, 350, 25}, {.maxLength = 35}},
    {&AssetWindow::pictureFileBox, "pictureFileBox", {140, 490, 670, 25}, {}},
};
// clang-format on

// clang-format off
const ButtonSpec kButtons[] = {
    {&AssetWindow::datePickerButton, "datePickerButton", "&1", {420, 10, 25, 25}, kDatePicker, "Date Picker"},
    {&AssetWindow::categoryListButton, "categoryListButton", "&X", {810, 190, 25, 25}, kCategoryList, ""},
    {&AssetWindow::locationListButton, "locationListButton", "&Z", {490, 280, 25, 25}, kLocationList, ""},
    {&AssetWindow::enlargeButton, "enlargeButton", "Enla&rge", {720, 220, 80, 25}, kEnlarge, "Print Asset Picture"},
    {&AssetWindow::pictureFileButton, "pictureFileButton", "&A", {810, 490, 25, 25}, kPictureFile, "Asset Picture"},
    {&AssetWindow::backButton, "backButton", "<--&Bck", {10, 530, 60, 25}, kBack, "<--Back"},
    {&AssetWindow::forwardButton, "forwardButton", "&Fwd-->", {75, 530, 60, 25}, kForward, "Formard-->"},
    {&AssetWindow::saveButton, "saveButton", "&Save", {150, 530, 60, 25}, kSave, "Save Asset to File"},
    {&AssetWindow::listButton, "listButton", "&List", {230, 530, 60, 25}, kList, "List Assets"},
    {&AssetWindow::newButton, "newButton", "&New", {310, 530, 50, 25}, kNew, "Enter New Asset"},
    {&AssetWindow::clearButton, "clearButton", "&Clear", {380, 530, 60, 25}, kClear, "Clear Asset Entries"},
    {&AssetWindow::deleteButton, "deleteButton", "&Delete", {460, 530, 70, 25}, kDelete, "Delete Asset"},
    {&AssetWindow::memoButton, "memoButton", "Mem&o", {550, 530, 60, 25}, kMemo, "Asset Details"},
    {&AssetWindow::printButton, "printButton", "&Print", {630, 530, 60, 25}, kPrint, "Print Asset"},
    {&AssetWindow::exitButton, "exitButton", "&Exit", {780, 530, 60, 25}, kExit, "Exit/Close Window"},
};
// clang-format on

// clang-format off
const LabelSpec kLabels[] = {
    {"Number", {10, 15, 90, 20}},          {"Date Acquired", {210, 15, 100, 20}},
    {"New", {460, 15, 30, 20}},            {"Used", {550, 15, 40, 20}},
    {"Gift", {650, 15, 40, 20}},           {"Loan", {740, 15, 40, 20}},
    {"Asset Name", {10, 45, 90, 20}},      {"Sourced From", {10, 75, 95, 20}},
    {"Address", {10, 105, 70, 20}},        {"Towm/City", {10, 135, 70, 20}},
    {"Post/Zip Code", {620, 135, 100, 20}}, {"Contact/Email", {10, 165, 100, 20}},
    {"Phone", {10, 195, 90, 20}},          {"Mobile", {290, 195, 70, 20}},
    {"Category", {510, 195, 80, 20}},      {"Model", {10, 225, 90, 20}},
    {"Serial Number", {10, 255, 120, 20}}, {"Location/Bin#", {10, 285, 100, 20}},
    {"Original Cost", {10, 315, 120, 20}}, {"Replacement", {10, 345, 120, 20}},
    {"Insured Value", {10, 375, 120, 20}}, {"Insured With", {10, 405, 90, 20}},
    {"Policy Number", {10, 435, 110, 20}}, {"Disposal Details", {10, 465, 120, 20}},
    {"Asset/Item File", {10, 495, 130, 20}}, {"Asset/Item Picture >>>>", {560, 225, 150, 20}},
};
// clang-format on

// Tab order: the Part's list, boxes by index into kBoxes and buttons into kButtons.
std::vector<ControlSpec> TabOrder() {
  const auto box = [](int i) { return ControlSpec{&kBoxes[i], nullptr}; };
  const auto button = [](int i) { return ControlSpec{nullptr, &kButtons[i]}; };
  std::vector<ControlSpec> order = {box(0), box(1), button(0)};
  for (int i = 2; i <= 14; ++i) order.push_back(box(i));  // New .. Category
  order.push_back(button(1));
  for (int i = 15; i <= 17; ++i) order.push_back(box(i));  // Model, Serial, Location
  order.push_back(button(2));
  for (int i = 18; i <= 24; ++i) order.push_back(box(i));  // amounts .. Asset/Item File
  for (int i = 3; i < int(std::size(kButtons)); ++i) order.push_back(button(i));
  return order;
}

void RetakeOpenSnapshot() {
  shell::App().WindowKey = QLatin1String(kAssetWindowKey);
  shell::TakeOpenSnapshot();
}

void ChoosePictureFile(AssetWindow& w, const QString& title) {
  shell::AppState& app = shell::App();
  const QString images = app.ProgramFolder + QStringLiteral("Images") + QDir::separator();
  const QString chosen =
      ui::OpenFileDialog(title, images,
                         {{QStringLiteral("Image (*.jpg)"), QStringLiteral("*.jpg")},
                          {QStringLiteral("Image (*.bmp)"), QStringLiteral("*.bmp")},
                          {QStringLiteral("All files (*.*)"), QStringLiteral("*")}});
  w.pictureFileBox->setFocus();
  if (chosen.isEmpty()) return;
  app.PicturePath = QDir::toNativeSeparators(chosen);
  w.pictureFileBox->setText(app.PicturePath);
  ShowAssetPicture(w);
}

// The save step of Save and of Yes to the leaving question.
void CheckAndSave(AssetWindow& w) {
  CheckAssetEntries(w);
  if (shell::App().RecordsExist == QLatin1String("true")) SaveAssetRecord(w);
}

// Runs one command; returns true when the window is to close.
bool RunAssetCommand(AssetWindow& w, const ui::Event& e, const shell::LeaveCheck& leave) {
  shell::AppState& app = shell::App();
  const bool fromButton = e.kind == ui::EventKind::Control;
  switch (e.id) {
    case shell::kHelpCommand:
      help::RunHelpCommand(QLatin1String(kAssetHelpSubject));
      w.dateAcquiredBox->setFocus();
      break;
    case kDatePicker:
      app.DatePickerCaller = QStringLiteral("W1D1");
      preferences::PickDate(w.window.frame);
      if (!app.WorkingDate.isEmpty()) w.dateAcquiredBox->setText(app.WorkingDate);
      w.dateAcquiredBox->setFocus();
      break;
    case kCategoryList:
    case kLocationList: {
      app.CallerContext = QStringLiteral("W1");
      const bool category = e.id == kCategoryList;
      const QString name = category ? lookups::PickCategory() : lookups::PickLocation();
      QLineEdit* box = category ? w.categoryBox : w.locationBox;
      if (!name.isEmpty()) box->setText(name);
      box->setFocus();
      break;
    }
    case kBack:
      if (ShowPreviousAsset(w)) RetakeOpenSnapshot();
      w.dateAcquiredBox->setFocus();
      break;
    case kForward: {
      const bool loaded = ShowNextAsset(w);
      if (fromButton) {
        // The button shows the asset as stored, also when it was already the last one.
        LoadAssetRecord(w);
        w.numberBox->setText(app.SelectedRecord);
        app.AssetButtonMode = kExistingRecordButtons;
        ApplyButtonMode(w);
      }
      if (loaded || fromButton) RetakeOpenSnapshot();
      w.dateAcquiredBox->setFocus();
      break;
    }
    case kSave:
      CheckAndSave(w);
      break;
    case kNew:
      app.NewRecordMode = QStringLiteral("true");
      ClearAssetEntries(w);
      NextRecordNumber(w);
      app.DataChanged = QStringLiteral("clear");
      w.dateAcquiredBox->setFocus();
      break;
    case kClear:
      ClearAssetEntries(w);
      w.dateAcquiredBox->setFocus();
      break;
    case kDelete:
      return DeleteAssetRecord(w);
    case kPictureFile:
      ChoosePictureFile(w, fromButton ? QStringLiteral("Select Image File")
                                      : QStringLiteral("Select Asset/Item Image File"));
      break;
    case kEnlarge: {
      EnlargedPictureWindow enlarged;
      if (OpenEnlargedPictureWindow(enlarged)) RunEnlargedPictureWindow(enlarged, w);
      break;
    }
    case kExit:
      return shell::ConfirmLeave(leave);
    default:
      // List, quick list, memo and print come with the listings, memo and reports.
      break;
  }
  return false;
}

}  // namespace

QLineEdit* AssetWindow::BoxForColumn(int position) const {
  return this->*kColumnBoxes[position - 1];
}

QList<QLineEdit*> AssetWindow::DataBoxes() const {
  QList<QLineEdit*> boxes;
  for (int position = 2; position <= 25; ++position) boxes << BoxForColumn(position);
  return boxes;
}

bool OpenAssetWindow(AssetWindow& w) {
  const shell::AppState& app = shell::App();
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"),
       .width = 850,
       .height = 630,
       .help = true,
       .prompt = QStringLiteral(">>>>>") + app.ReadOnlyColourName +
                 QStringLiteral(" BOX = UNABLE To ENTER/EDIT Data"),
       .showWorkingDate = true});
  w.window.frame->setObjectName(QStringLiteral("assetWindow"));
  for (const LabelSpec& label : kLabels) {
    shell::TextLabel(w.window, label.rect, QLatin1String(label.caption));
  }
  for (const ControlSpec& control : TabOrder()) {
    if (const BoxSpec* boxSpec = control.box) {
      QLineEdit* box = shell::InputBox(w.window, boxSpec->rect, boxSpec->options);
      box->setObjectName(QLatin1String(boxSpec->name));
      w.*boxSpec->box = box;
    } else {
      const ButtonSpec* spec = control.button;
      QPushButton* button = ui::AddButton(w.window, spec->rect, QLatin1String(spec->caption),
                                          spec->command, QLatin1String(spec->toolTip));
      button->setObjectName(QLatin1String(spec->name));
      w.*spec->button = button;
    }
  }
  w.pictureBox = ui::AddImageBox(w.window, {520, 250, 310, 220});
  w.pictureBox->setObjectName(QStringLiteral("pictureBox"));
  w.pictureBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  w.exitButton->setDefault(true);

  shell::AltShortcut(w.window, Qt::Key_B, kBack);
  shell::AltShortcut(w.window, Qt::Key_F, kForward, w.forwardButton);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_1), kDatePicker, w.dateAcquiredBox);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_X), kCategoryList, w.categoryBox);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_Z), kLocationList, w.locationBox);
  shell::AltShortcut(w.window, Qt::Key_S, kSave, w.saveButton);
  shell::AltShortcut(w.window, Qt::Key_L, kQuickList);
  shell::AltShortcut(w.window, Qt::Key_N, kNew, w.newButton);
  shell::AltShortcut(w.window, Qt::Key_C, kClear, w.clearButton);
  shell::AltShortcut(w.window, Qt::Key_D, kDelete, w.deleteButton);
  shell::AltShortcut(w.window, Qt::Key_O, kMemo, w.memoButton);
  shell::AltShortcut(w.window, Qt::Key_P, kPrint, w.printButton);
  shell::AltShortcut(w.window, Qt::Key_I, kPictureFile);
  shell::AltShortcut(w.window, Qt::Key_R, kEnlarge);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);

  shell::SetSnapshotControls(QLatin1String(kAssetWindowKey), w.DataBoxes());
  shell::ShowStandardWindow(w.window, w.dateAcquiredBox);
  return w.window.frame != nullptr;
}

void RunAssetWindow(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.DataChanged = QString();
  if (app.NewRecordMode == QLatin1String("true")) {
    NextRecordNumber(w);
    ClearAssetPicture(w);
  } else if (app.NewRecordMode == QLatin1String("false")) {
    LoadAssetRecord(w);
  }
  RetakeOpenSnapshot();
  const shell::LeaveCheck leave{.key = QLatin1String(kAssetWindowKey), .save = [&w] {
                                  CheckAndSave(w);
                                  w.dateAcquiredBox->setFocus();
                                  return false;
                                }};
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) {
      if (shell::ConfirmLeave(leave)) break;
      continue;
    }
    if (e.window != w.window.frame) continue;
    if (RunAssetCommand(w, e, leave)) break;
  }
  shell::ForgetSnapshotControls(QLatin1String(kAssetWindowKey));
  ui::DestroyWindow(w.window);
}

}  // namespace assets
