/*
 * Ties columns of the assets table to a box in the asset window and a place on the report, and
 * carries values between the two sides. On loading, ShowStoredValue fills the boxes while the
 * window's stored row keeps the same values. On saving, SavedValues reads the boxes and
 * ChangedValues compares them with that stored row, so stored has to be brought up to date after a
 * load or save for the next comparison to be right.
 */
#include "assets/asset_fields.h"

#include "assets/asset_window.h"

namespace assets {
namespace {

using W = AssetWindow;
namespace col = store::col;

// clang-format off
const AssetField kFields[] = {
    {col::AssetNo, &W::numberBox, "numberBox", {140, 10, 60, 25}, {.readOnly = true, .centred = true}, {10, 15, 90, 20}, 3.0f, 0.35f, 4.7f},
    {col::DateIn, &W::dateAcquiredBox, "dateAcquiredBox", {330, 10, 90, 25}, {.centred = true}, {210, 15, 100, 20}, 3.0f, 6.7f, 9.7f},
    {col::New, &W::newBox, "newBox", {510, 10, 30, 25}, {.centred = true}, {460, 15, 30, 20}, 3.0f, 12.5f, 13.5f},
    {col::Used, &W::usedBox, "usedBox", {600, 10, 30, 25}, {.centred = true}, {550, 15, 40, 20}, 3.0f, 14.5f, 15.6f},
    {col::Gift, &W::giftBox, "giftBox", {690, 10, 30, 25}, {.centred = true}, {650, 15, 40, 20}, 3.0f, 16.6f, 17.7f},
    {col::Loan, &W::loanBox, "loanBox", {800, 10, 30, 25}, {.centred = true}, {740, 15, 40, 20}, 3.0f, 18.7f, 19.8f},
    {col::AssetName, &W::assetNameBox, "assetNameBox", {140, 40, 500, 25}, {}, {10, 45, 90, 20}, 3.5f, 0.35f, 4.7f},
    {col::Sourced, &W::sourcedFromBox, "sourcedFromBox", {140, 70, 450, 25}, {}, {10, 75, 95, 20}, 4.0f, 0.35f, 4.7f},
    {col::Address, &W::addressBox, "addressBox", {140, 100, 450, 25}, {}, {10, 105, 70, 20}, 4.5f, 0.35f, 4.7f},
    {col::TownCity, &W::townCityBox, "townCityBox", {140, 130, 450, 25}, {}, {10, 135, 70, 20}, 5.0f, 0.35f, 4.7f},
    {col::PostCode, &W::postCodeBox, "postCodeBox", {740, 130, 60, 25}, {.digits = true, .centred = true}, {620, 135, 100, 20}, 5.0f, 14.0f, 17.0f},
    {col::Contact, &W::contactBox, "contactBox", {140, 160, 500, 25}, {}, {10, 165, 100, 20}, 5.5f, 0.35f, 4.7f},
    {col::Phone, &W::phoneBox, "phoneBox", {140, 190, 140, 25}, {}, {10, 195, 90, 20}, 6.0f, 0.35f, 4.7f},
    {col::Mobile, &W::mobileBox, "mobileBox", {360, 190, 140, 25}, {}, {290, 195, 70, 20}, 6.0f, 7.7f, 9.2f},
    {col::Category, &W::categoryBox, "categoryBox", {590, 190, 220, 25}, {.readOnly = true}, {510, 195, 80, 20}, 6.0f, 12.7f, 14.9f},
    {col::ModelNo, &W::modelBox, "modelBox", {140, 220, 300, 25}, {}, {10, 225, 90, 20}, 6.5f, 0.35f, 4.7f},
    {col::SerialNo, &W::serialNumberBox, "serialNumberBox", {140, 250, 300, 25}, {}, {10, 255, 120, 20}, 7.0f, 0.35f, 4.7f},
    {col::Location, &W::locationBox, "locationBox", {140, 280, 350, 25}, {.readOnly = true}, {10, 285, 100, 20}, 7.5f, 0.35f, 4.7f},
    {col::InitCost, &W::originalCostBox, "originalCostBox", {140, 310, 120, 25}, {}, {10, 315, 120, 20}, 8.0f, 0.35f, 4.7f},
    {col::RepCost, &W::replacementBox, "replacementBox", {140, 340, 120, 25}, {}, {10, 345, 120, 20}, 8.5f, 0.35f, 4.7f},
    {col::InsValue, &W::insuredValueBox, "insuredValueBox", {140, 370, 120, 25}, {}, {10, 375, 120, 20}, 9.0f, 0.35f, 4.7f},
    {col::Insurer, &W::insuredWithBox, "insuredWithBox", {140, 400, 350, 25}, {}, {10, 405, 90, 20}, 9.5f, 0.35f, 4.7f},
    {col::PolicyNo, &W::policyNumberBox, "policyNumberBox", {140, 430, 300, 25}, {}, {10, 435, 110, 20}, 10.0f, 0.35f, 4.7f},
    {col::Disposal, &W::disposalDetailsBox, "disposalDetailsBox", {140, 460, 350, 25}, {}, {10, 465, 120, 20}, 10.5f, 0.35f, 4.7f},
    {col::Picture, &W::pictureFileBox, "pictureFileBox", {140, 490, 670, 25}, {}, {10, 495, 130, 20}, 11.0f, 0.35f, 4.7f},
};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const AssetField> AssetFields() {
  return kFields;
}

const store::Column& ColumnOf(const AssetField& field) {
  // Every column of the field map is in the catalogue; a test holds them together.
  return *store::AssetsTable().Find(field.column);
}

QLatin1String CaptionOf(const AssetField& field) {
  return ColumnOf(field).Caption();
}

// Works on a copy, so kFields stays unchanged; an upper or maxLength written in the field map is
// overwritten by the catalogue's.
ui::InputOptions BoxOptions(const AssetField& field) {
  ui::InputOptions options = field.options;
  options.upper = ColumnOf(field).upper;
  options.maxLength = ColumnOf(field).limit;
  return options;
}

QList<store::ColumnValue> SavedValues(const AssetWindow& w) {
  // DELETED has no box, so it is put in first, ahead of the field map's columns. ChangedValues has
  // to allow for this order.
  QList<store::ColumnValue> values{
      {store::col::Deleted, store::DisposedFlag(w.disposalDetailsBox->text())}};
  // Read-only boxes are read too, ASSETNO among them; a save of a new asset takes that one out
  // again before the insert.
  for (const AssetField& field : kFields) {
    values.append({field.column, (w.*field.box)->text()});
  }
  return values;
}

QList<store::ColumnValue> ChangedValues(const AssetWindow& w,
                                        const QList<store::ColumnValue>& values) {
  const auto differs = [&w](const store::ColumnValue& value) {
    return w.stored.value(value.column) != value.value;
  };
  // DISPOSAL is looked up in a pass of its own because DELETED stands before it in the list from
  // SavedValues; a single pass would have to decide on DELETED too early.
  bool disposalChanged = false;
  for (const store::ColumnValue& value : values) {
    if (value.column == store::col::Disposal) disposalChanged = differs(value);
  }
  QList<store::ColumnValue> changed;
  for (const store::ColumnValue& value : values) {
    const bool disposed = value.column == store::col::Deleted;
    // DELETED is never compared with its own stored value. When only the phone number was edited,
    // the result is PHONE alone, even if the stored DELETED differs from the flag worked out here.
    if (disposed ? disposalChanged : differs(value)) changed << value;
  }
  return changed;
}

int TypingLimit(const ui::InputOptions& options) {
  constexpr int kQtDefaultLimit = 32767;
  // A limit of 0 means none is set. The number returned is then QLineEdit's own default, so
  // passing it to setMaxLength also undoes a limit set earlier.
  return options.maxLength > 0 ? options.maxLength : kQtDefaultLimit;
}

void ShowStoredValue(QLineEdit* box, const ui::InputOptions& options, const QString& value) {
  // The limit goes first, since QLineEdit cuts text longer than its maximum length. With a limit
  // of 30, a value of 42 characters raises it to 42; the next record's value of 10 characters
  // brings it back to 30.
  box->setMaxLength(std::max(TypingLimit(options), int(value.size())));
  box->setText(value);
}

void RestoreTypingLimits(AssetWindow& w) {
  // Clearing a QLineEdit leaves its maximum length alone, so a box widened for a long stored value
  // would otherwise keep accepting that length in the next entry.
  for (const AssetField& field : kFields)
    (w.*field.box)->setMaxLength(TypingLimit(BoxOptions(field)));
}

}  // namespace assets
