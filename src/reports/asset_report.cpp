/*
 * Prints the open asset window on one page, either as its fields with the picture and memo or as
 * the picture alone. Both entry points copy the picture box into the shared PicturePath, begin a
 * Report, draw the heading, rule and body at positions in centimetres, then end it. EndReport runs
 * only after a BeginReport that succeeded. Field text comes from the window's boxes, while the
 * memo comes from the database row of the selected record.
 */
#include "reports/asset_report.h"

#include <QLineEdit>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_window.h"
#include "reports/report_frame.h"
#include "shell/app_state.h"
#include "store/asset_rows.h"
#include "ui/dialogs.h"
#include "ui/picture.h"

namespace reports {
namespace {

constexpr float kLeft = 0.35f;

// The picture at (x, y) cm, w x h cm, loaded afresh and decoded at that size; the message when
// it cannot be loaded, and the page goes on without it.
void DrawPicture(Report& report, const QString& path, float x, float y, float width, float height) {
  // Converted per axis to device units because the image is drawn below at a point, with no
  // scaling at that step.
  const QSize size(CmToDeviceX(report, width), CmToDeviceY(report, height));
  // A register folder moved since the picture was chosen still has it.
  const QImage picture = ui::LoadPicture(assets::PictureFileToLoad(path), size);
  if (picture.isNull()) {
    ui::Message(QStringLiteral("Error"), QStringLiteral("Can't load the image"), ui::Buttons::Ok,
                ui::Icon::None);
    return;
  }
  report.painter.drawImage(QPoint(CmToDeviceX(report, x), CmToDeviceY(report, y)), picture);
}

}  // namespace

void PrintSingleAssetReport(assets::AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.PicturePath = w.pictureFileBox->text();
  // The memo as stored, not as any unsaved edit has it.
  QStringList memo;
  // With no such row the memo stays empty and the rest of the page still prints.
  if (const auto row = store::ReadAssetRow(app.DatabaseId, app.SelectedRecord)) {
    for (int line = 1; line <= store::kMemoLines; ++line) {
      memo << row->value(store::MemoLineColumn(line));
    }
  }
  Report report;
  if (BeginReport(report, QStringLiteral("Tessary Asset"))) {
    DrawHeadingBlock(report, QStringLiteral("SINGLE ASSET/ITEM DETAILS --->  "), app.StatusBarDate,
                     QStringLiteral("Page No, :-  "));
    DrawRule(report, 2.5f);
    SelectBodyFont(report);
    for (const assets::AssetField& field : assets::AssetFields()) {
      DrawText(report, field.captionX, field.reportY, assets::CaptionOf(field));
      // field.box is a pointer to a member of the window, so one table drives every caption and
      // value, paired by reportY.
      DrawText(report, field.fieldX, field.reportY, (w.*field.box)->text());
    }
    DrawText(report, 14.0f, 6.5f, QStringLiteral("Asset/Item Picture >>>>"));
    DrawPicture(report, app.PicturePath, 14.0f, 7.0f, 6.1f, 4.1f);
    DrawText(report, kLeft, 11.5f, QStringLiteral("<<<< Memo Text >>>>"));
    float y = 11.5f;
    for (const QString& line : memo) {
      if (line.isEmpty()) continue;
      y += 0.5f;
      DrawText(report, kLeft, y, line);
    }
    DrawText(report, kLeft, y + 1.0f, QStringLiteral("End Single Asset/Item Details>>>>"));
    EndReport(report);
  }
  // Reached even when the job did not begin; the list keeps one empty string.
  app.ReportLines = QStringList(1);
  app.ReportLineCount = 0;
  w.dateAcquiredBox->setFocus();
}

void PrintAssetPicture(assets::AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.PicturePath = w.pictureFileBox->text();
  const QString name = w.assetNameBox->text();
  Report report;
  if (!BeginReport(report, QStringLiteral("Tessary ImageFile"))) return;
  DrawHeadingBlock(report, QStringLiteral("PICTURE FILE IMAGE --> ") + name, app.StatusBarDate,
                   QStringLiteral("Page No, :-  "));
  DrawRule(report, 2.5f);
  SelectBodyFont(report);
  DrawPicture(report, app.PicturePath, 1.0f, 4.0f, 19.0f, 13.0f);
  EndReport(report);
}

}  // namespace reports
