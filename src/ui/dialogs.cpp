#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace ui {
namespace {

MessageHook messageHook;
FileDialogHook fileDialogHook;
PrintDialogHook printDialogHook;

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

}  // namespace

int Message(const QString& title, const QString& text, Buttons buttons, Icon icon) {
  if (messageHook) return messageHook(title, text, buttons, icon);
  QString shown = text;
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(ToQtIcon(icon), title, shown,
                  buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  // The program's windows stay on top while their loops run; a question must show above them.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  const int answer = box.exec();
  if (buttons == Buttons::Ok) return kOk;
  return answer == QMessageBox::Yes ? kYes : kNo;
}

void SetMessageHook(MessageHook hook) { messageHook = std::move(hook); }

QString OpenFileDialog(const QString& title, const QString& initialPath,
                       const QList<FileFilter>& filters) {
  if (fileDialogHook) return fileDialogHook(title, initialPath, filters);
  QStringList parts;
  for (const FileFilter& filter : filters) {
    parts << filter.label + QStringLiteral(" (") + filter.pattern + QStringLiteral(")");
  }
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialPath,
                                      parts.join(QStringLiteral(";;")));
}

void SetFileDialogHook(FileDialogHook hook) { fileDialogHook = std::move(hook); }

bool ChoosePrinter(QPrinter& printer) {
  if (printDialogHook) return printDialogHook(printer);
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogHook(PrintDialogHook hook) { printDialogHook = std::move(hook); }

}  // namespace ui
