#include "ui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStringList>
#include <QUrl>

#include "ui/window.h"

namespace ui {
namespace {

MessageHook messageHook;
FileDialogHook fileDialogHook;
FileDialogHook saveDialogHook;
OpenDocumentHook openDocumentHook;
PrintDialogHook printDialogHook;
ProgressHook progressHook;
QPointer<QProgressDialog> progress;
int progressTotal = 0;
QString progressLabel;
QString progressUnit;
QPointer<QWidget> progressParent;
QElapsedTimer progressStarted;
// Since the window was last brought up to date: it is touched at most ten times a second, so
// that a fast job is not slowed by repainting it.
QElapsedTimer progressShown;
constexpr qint64 kProgressIntervalMs = 100;
constexpr qint64 kProgressAfterMs = 4000;

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Gives activation back to the window that had it before a dialog, as a desktop does; without a
// window manager nobody else would, and the window's shortcuts would stop answering.
class ActivationKeeper {
 public:
  ActivationKeeper() : previous_(QApplication::activeWindow()) {}
  // The window a dialog belongs to and stays above: the active one, or the one whose loop runs.
  QWidget* Owner() const { return previous_ ? previous_.data() : TopWindow(); }
  ~ActivationKeeper() {
    if (previous_ && previous_->isVisible()) previous_->activateWindow();
  }

 private:
  QPointer<QWidget> previous_;
};

}  // namespace

int Message(const QString& title, const QString& text, Buttons buttons, Icon icon) {
  if (messageHook) return messageHook(title, text, buttons, icon);
  const ActivationKeeper keeper;
  QString shown = text;
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(ToQtIcon(icon), title, shown,
                  buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  keeper.Owner());
  box.setTextFormat(Qt::PlainText);
  const int answer = box.exec();
  if (buttons == Buttons::Ok) return kOk;
  return answer == QMessageBox::Yes ? kYes : kNo;
}

bool OpenDocument(const QString& location) {
  if (openDocumentHook) return openDocumentHook(location);
  const QUrl url =
      location.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(location) : QUrl(location);
  return QDesktopServices::openUrl(url);
}

void SetOpenDocumentHook(OpenDocumentHook hook) {
  openDocumentHook = std::move(hook);
}

void SetMessageHook(MessageHook hook) {
  messageHook = std::move(hook);
}

QString OpenFileDialog(const QString& title, const QString& initialPath,
                       const QList<FileFilter>& filters) {
  if (fileDialogHook) return fileDialogHook(title, initialPath, filters);
  const ActivationKeeper keeper;
  QStringList parts;
  for (const FileFilter& filter : filters) {
    // Qt reads the patterns from the parentheses of each entry; a label may carry its own.
    const qsizetype open = filter.label.indexOf(QLatin1Char('('));
    const QString label = open < 0 ? filter.label : filter.label.left(open).trimmed();
    parts << label + QStringLiteral(" (") + filter.pattern + QStringLiteral(")");
  }
  return QFileDialog::getOpenFileName(keeper.Owner(), title, initialPath,
                                      parts.join(QStringLiteral(";;")));
}

void SetFileDialogHook(FileDialogHook hook) {
  fileDialogHook = std::move(hook);
}

QString SaveFileDialog(const QString& title, const QString& initialPath,
                       const QList<FileFilter>& filters) {
  if (saveDialogHook) return saveDialogHook(title, initialPath, filters);
  const ActivationKeeper keeper;
  QStringList parts;
  for (const FileFilter& filter : filters) {
    parts << filter.label + QStringLiteral(" (") + filter.pattern + QStringLiteral(")");
  }
  return QFileDialog::getSaveFileName(keeper.Owner(), title, initialPath,
                                      parts.join(QStringLiteral(";;")));
}

void SetSaveFileDialogHook(FileDialogHook hook) {
  saveDialogHook = std::move(hook);
}

bool ChoosePrinter(QPrinter& printer) {
  if (printDialogHook) return printDialogHook(printer);
  const ActivationKeeper keeper;
  QPrintDialog dialog(&printer, keeper.Owner());
  return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogHook(PrintDialogHook hook) {
  printDialogHook = std::move(hook);
}

void BeginProgress(const QString& label, int total, const QString& unit) {
  EndProgress();
  progressTotal = total;
  progressLabel = label;
  progressUnit = unit;
  progressParent = QApplication::activeWindow() ? QApplication::activeWindow() : TopWindow();
  progressStarted.start();
  progressShown.start();
}

bool StepProgress(int done, const QString& detail) {
  if (progressHook) return progressHook(done, progressTotal);
  if (progressShown.elapsed() < kProgressIntervalMs) return !progress || !progress->wasCanceled();
  progressShown.start();
  const QString pageLine =
      QLatin1Char('\n') +
      (detail.isEmpty()
           ? QStringLiteral("%1 %2 of %3").arg(progressUnit).arg(done + 1).arg(progressTotal)
           : detail);
  if (!progress) {
    // Built and shown only once the job looks like taking longer than kProgressAfterMs; a short
    // job never pays for the window.
    const qint64 elapsed = progressStarted.elapsed();
    if (elapsed < kProgressAfterMs &&
        (done <= 0 || elapsed * progressTotal / done < kProgressAfterMs)) {
      return true;
    }
    progress = new QProgressDialog(progressLabel + pageLine, QStringLiteral("Cancel"), 0,
                                   progressTotal, progressParent);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);
  } else {
    progress->setLabelText(progressLabel + pageLine);
  }
  // Shows the window the first time; from then on lets it repaint and take a Cancel.
  progress->setValue(done);
  return !progress->wasCanceled();
}

void EndProgress() {
  delete progress;
  progressTotal = 0;
}

void SetProgressHook(ProgressHook hook) {
  progressHook = std::move(hook);
}

}  // namespace ui
