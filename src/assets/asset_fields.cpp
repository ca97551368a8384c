#include "assets/asset_fields.h"

#include "assets/asset_window.h"

namespace assets {
namespace {

using W = AssetWindow;

// clang-format off
const AssetField kFields[] = {
    {"ASSETNO", &W::numberBox, "numberBox", {140, 10, 60, 25}, {.readOnly = true, .centred = true}, "Number", {10, 15, 90, 20}, 3.0f, 0.35f, 4.7f},
    {"DATEIN", &W::dateAcquiredBox, "dateAcquiredBox", {330, 10, 90, 25}, {.centred = true}, "Date Acquired", {210, 15, 100, 20}, 3.0f, 6.7f, 9.7f},
    {"NEW", &W::newBox, "newBox", {510, 10, 30, 25}, {.upper = true, .centred = true}, "New", {460, 15, 30, 20}, 3.0f, 12.5f, 13.5f},
    {"USED", &W::usedBox, "usedBox", {600, 10, 30, 25}, {.upper = true, .centred = true}, "Used", {550, 15, 40, 20}, 3.0f, 14.5f, 15.6f},
    {"GIFT", &W::giftBox, "giftBox", {690, 10, 30, 25}, {.upper = true, .centred = true}, "Gift", {650, 15, 40, 20}, 3.0f, 16.6f, 17.7f},
    {"LOAN", &W::loanBox, "loanBox", {800, 10, 30, 25}, {.upper = true, .centred = true}, "Loan", {740, 15, 40, 20}, 3.0f, 18.7f, 19.8f},
    {"ASSETNAME", &W::assetNameBox, "assetNameBox", {140, 40, 500, 25}, {.upper = true, .maxLength = 40}, "Asset Name", {10, 45, 90, 20}, 3.5f, 0.35f, 4.7f},
    {"SOURCED", &W::sourcedFromBox, "sourcedFromBox", {140, 70, 450, 25}, {.upper = true, .maxLength = 35}, "Sourced From", {10, 75, 95, 20}, 4.0f, 0.35f, 4.7f},
    {"ADDRESS", &W::addressBox, "addressBox", {140, 100, 450, 25}, {.upper = true, .maxLength = 35}, "Address", {10, 105, 70, 20}, 4.5f, 0.35f, 4.7f},
    {"TOWNCITY", &W::townCityBox, "townCityBox", {140, 130, 450, 25}, {.upper = true, .maxLength = 35}, "Towm/City", {10, 135, 70, 20}, 5.0f, 0.35f, 4.7f},
    {"PCODE", &W::postCodeBox, "postCodeBox", {740, 130, 60, 25}, {.digits = true, .centred = true, .maxLength = 5}, "Post/Zip Code", {620, 135, 100, 20}, 5.0f, 14.0f, 17.0f},
    {"CONTACT", &W::contactBox, "contactBox", {140, 160, 500, 25}, {.maxLength = 40}, "Contact/Email", {10, 165, 100, 20}, 5.5f, 0.35f, 4.7f},
    {"PHONE", &W::phoneBox, "phoneBox", {140, 190, 140, 25}, {.maxLength = 15}, "Phone", {10, 195, 90, 20}, 6.0f, 0.35f, 4.7f},
    {"MOBILE", &W::mobileBox, "mobileBox", {360, 190, 140, 25}, {.maxLength = 15}, "Mobile", {290, 195, 70, 20}, 6.0f, 7.7f, 9.2f},
    {"CATEGORY", &W::categoryBox, "categoryBox", {590, 190, 220, 25}, {.readOnly = true, .upper = true, .maxLength = 20}, "Category", {510, 195, 80, 20}, 6.0f, 12.7f, 14.9f},
    {"MODELNO", &W::modelBox, "modelBox", {140, 220, 300, 25}, {.maxLength = 30}, "Model", {10, 225, 90, 20}, 6.5f, 0.35f, 4.7f},
    {"SERIALNO", &W::serialNumberBox, "serialNumberBox", {140, 250, 300, 25}, {.maxLength = 30}, "Serial Number", {10, 255, 120, 20}, 7.0f, 0.35f, 4.7f},
    {"LOCATION", &W::locationBox, "locationBox", {140, 280, 350, 25}, {.readOnly = true, .maxLength = 40}, "Location/Bin#", {10, 285, 100, 20}, 7.5f, 0.35f, 4.7f},
    {"INITCOST", &W::originalCostBox, "originalCostBox", {140, 310, 120, 25}, {.maxLength = 12}, "Original Cost", {10, 315, 120, 20}, 8.0f, 0.35f, 4.7f},
    {"REPCOST", &W::replacementBox, "replacementBox", {140, 340, 120, 25}, {.maxLength = 12}, "Replacement", {10, 345, 120, 20}, 8.5f, 0.35f, 4.7f},
    {"INSVALUE", &W::insuredValueBox, "insuredValueBox", {140, 370, 120, 25}, {.maxLength = 12}, "Insured Value", {10, 375, 120, 20}, 9.0f, 0.35f, 4.7f},
    {"INSURER", &W::insuredWithBox, "insuredWithBox", {140, 400, 350, 25}, {.maxLength = 35}, "Insured With", {10, 405, 90, 20}, 9.5f, 0.35f, 4.7f},
    {"POLICYNO", &W::policyNumberBox, "policyNumberBox", {140, 430, 300, 25}, {.maxLength = 30}, "Policy Number", {10, 435, 110, 20}, 10.0f, 0.35f, 4.7f},
    {"DISPOSAL", &W::disposalDetailsBox, "disposalDetailsBox", {140, 460, 350, 25}, {.maxLength = 35}, "Disposal Details", {10, 465, 120, 20}, 10.5f, 0.35f, 4.7f},
    {"PICTURE", &W::pictureFileBox, "pictureFileBox", {140, 490, 670, 25}, {}, "Asset/Item File", {10, 495, 130, 20}, 11.0f, 0.35f, 4.7f},
};
// clang-format on

}  // namespace

std::span<const AssetField> AssetFields() {
  return kFields;
}

QList<store::ColumnValue> SavedValues(const AssetWindow& w) {
  QList<store::ColumnValue> values{
      {store::col::Deleted, store::DisposedFlag(w.disposalDetailsBox->text())}};
  for (const AssetField& field : kFields) {
    values.append({QLatin1String(field.column), (w.*field.box)->text()});
  }
  return values;
}

QList<store::ColumnValue> ChangedValues(const AssetWindow& w,
                                        const QList<store::ColumnValue>& values) {
  const auto differs = [&w](const store::ColumnValue& value) {
    return w.stored.value(value.column) != value.value;
  };
  bool disposalChanged = false;
  for (const store::ColumnValue& value : values) {
    if (value.column == store::col::Disposal) disposalChanged = differs(value);
  }
  QList<store::ColumnValue> changed;
  for (const store::ColumnValue& value : values) {
    const bool disposed = value.column == store::col::Deleted;
    if (disposed ? disposalChanged : differs(value)) changed << value;
  }
  return changed;
}

int TypingLimit(const ui::InputOptions& options) {
  constexpr int kQtDefaultLimit = 32767;
  return options.maxLength > 0 ? options.maxLength : kQtDefaultLimit;
}

void ShowStoredValue(QLineEdit* box, const ui::InputOptions& options, const QString& value) {
  box->setMaxLength(std::max(TypingLimit(options), int(value.size())));
  box->setText(value);
}

void RestoreTypingLimits(AssetWindow& w) {
  for (const AssetField& field : kFields) (w.*field.box)->setMaxLength(TypingLimit(field.options));
}

}  // namespace assets
