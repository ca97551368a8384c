#pragma once
// The asset window: one asset or item of the register, entered, viewed, edited, stepped through
// and deleted.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "store/asset_rows.h"
#include "ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace assets {

// Command numbers of the asset window; buttons raise the same numbers as Control events.
enum AssetCommand {
  kDatePicker = 1,
  kCategoryList,
  kLocationList,
  kBack,
  kForward,
  kSave,
  kList,
  kQuickList,
  kNew,
  kClear,
  kDelete,
  kMemo,
  kObjectRecord,
  kPrint,
  kPictureFile,
  kEnlarge,
  kExit,
};

// Change detection of the asset window's data boxes.
inline constexpr QLatin1String kAssetWindowKey("W1");

// A new asset another procedure asks for (an object entry's line acquired): what its boxes start
// with, what its insert writes beside them (a memo line), and a step inside the insert's
// transaction given the new record; when the step fails nothing is inserted.
struct NewAssetRequest {
  QList<store::ColumnValue> boxes;
  QList<store::ColumnValue> alsoInserted;
  std::function<bool(qint64 record)> withInsert;
};

struct AssetWindow {
  ui::Window window;
  // Only the window's first new asset is the request's; `requested` is its record once saved.
  const NewAssetRequest* request = nullptr;
  qint64 requested = 0;
  // Boxes, in the order of the asset table's columns (the field map places them).
  QLineEdit* numberBox = nullptr;
  QLineEdit* dateAcquiredBox = nullptr;
  QLineEdit* newBox = nullptr;
  QLineEdit* usedBox = nullptr;
  QLineEdit* giftBox = nullptr;
  QLineEdit* loanBox = nullptr;
  QLineEdit* assetNameBox = nullptr;
  QLineEdit* sourcedFromBox = nullptr;
  QLineEdit* addressBox = nullptr;
  QLineEdit* townCityBox = nullptr;
  QLineEdit* postCodeBox = nullptr;
  QLineEdit* contactBox = nullptr;
  QLineEdit* phoneBox = nullptr;
  QLineEdit* mobileBox = nullptr;
  QLineEdit* categoryBox = nullptr;
  QLineEdit* modelBox = nullptr;
  QLineEdit* serialNumberBox = nullptr;
  QLineEdit* locationBox = nullptr;
  QLineEdit* originalCostBox = nullptr;
  QLineEdit* replacementBox = nullptr;
  QLineEdit* insuredValueBox = nullptr;
  QLineEdit* insuredWithBox = nullptr;
  QLineEdit* policyNumberBox = nullptr;
  QLineEdit* disposalDetailsBox = nullptr;
  QLineEdit* pictureFileBox = nullptr;
  QLabel* pictureBox = nullptr;

  QPushButton* datePickerButton = nullptr;
  QPushButton* categoryListButton = nullptr;
  QPushButton* locationListButton = nullptr;
  QPushButton* enlargeButton = nullptr;
  QPushButton* pictureFileButton = nullptr;
  QPushButton* backButton = nullptr;
  QPushButton* forwardButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* listButton = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* clearButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* memoButton = nullptr;
  QPushButton* objectButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;

  // What each column held when the asset was loaded or last saved: a save of a stored asset
  // writes only the columns whose boxes differ from it, so values another tool wrote stay as
  // they are unless the person changes them.
  QHash<QString, QString> stored;

  // The data boxes (every box but the Number box) in column order, which is snapshot order.
  QList<QLineEdit*> DataBoxes() const;
};

inline constexpr const char kAssetHelpSubject[] = "ASSET DETAILS";

void OpenAssetWindow(AssetWindow& w);
// Runs the window in the mode NewRecordMode names until it is left; closes it.
void RunAssetWindow(AssetWindow& w);

// Opens the window for a new asset with the request's boxes filled in and runs it; the record of
// the asset saved for it, or 0 when the window was left without one.
qint64 EnterRequestedAsset(const NewAssetRequest& request);

}  // namespace assets
