#include "ui/window.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <numeric>

#include "ui/events.h"
#include "ui/kit_combo_box.h"

namespace ui {
namespace {

QFont controlFont;
bool controlFontSet = false;
// Windows on the screen in the order they were shown; when one closes, the one below it becomes
// active again, the way a desktop returns to the caller of a closed window.
QList<QPointer<QWidget>> shownWindows;

// Queues a MouseDown event for each left-button press on the watched widget.
class LeftPressPoster : public QObject {
 public:
  LeftPressPoster(QWidget* window, int control, QObject* parent)
      : QObject(parent), window_(window), control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      Post({EventKind::MouseDown, window_, control_});
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  int control_;
};

// Rows from a list of lines the program owns; nothing is copied.
class LinesModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  void Show(const QStringList* lines, int first, int count) {
    beginResetModel();
    lines_ = lines;
    line_ = nullptr;
    first_ = first;
    count_ = lines ? (count < 0 ? std::max(0, int(lines->size()) - first) : count) : 0;
    endResetModel();
  }
  void Show(int count, std::function<QString(int)> line) {
    beginResetModel();
    lines_ = nullptr;
    line_ = std::move(line);
    first_ = 0;
    count_ = line_ ? std::max(0, count) : 0;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  // Typing in the list looks for a line starting with the letters typed; over lines made on
  // demand that would read every one of them, so it finds nothing there.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override {
    if (line_) return {};
    return QAbstractListModel::match(start, role, value, hits, flags);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || (!lines_ && !line_) || index.row() < 0 ||
        index.row() >= count_) {
      return QVariant();
    }
    return lines_ ? lines_->value(first_ + index.row()) : line_(index.row());
  }

 private:
  const QStringList* lines_ = nullptr;
  std::function<QString(int)> line_;
  int first_ = 0;
  int count_ = 0;
};

// The moving keys choose a row, whether one is chosen yet or not. With none chosen the view keeps
// no row current (see AddLineList): the first arrow key chooses the first row, and Home, End,
// Page Up and Page Down move from the first row and choose the row they move to.
class RowChoosingKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* list = static_cast<QListView*>(watched);
    if (event->type() == QEvent::FocusIn) {
      // The row that looks current, and that a screen reader announces, is always the chosen
      // one: the view makes a row current without choosing it when it gets the focus, and that
      // is undone.
      static_cast<QObject*>(list)->event(event);
      const QModelIndex current = list->currentIndex();
      if (current.isValid() && !list->selectionModel()->isSelected(current)) {
        list->selectionModel()->clearCurrentIndex();
      }
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (CurrentRow(list) >= 0 || list->model()->rowCount() == 0) return false;
    switch (press->key()) {
      case Qt::Key_Down:
      case Qt::Key_Up:
        list->setCurrentIndex(list->model()->index(0, 0));
        return true;
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // The view moves as it always does (called past this filter), from the first row, then
        // the row it stands on is chosen.
        list->setCurrentIndex(list->model()->index(0, 0));
        static_cast<QObject*>(list)->event(event);
        const QModelIndex current = list->currentIndex();
        if (current.isValid() && !list->selectionModel()->isSelected(current)) {
          list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        }
        return true;
      }
      default:
        return false;
    }
  }
};

// Draws the focus frame only around a chosen row: the row the view keeps current before one is
// chosen must not look chosen.
class ChosenRowFrame : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected)) option->state &= ~QStyle::State_HasFocus;
  }
};

// Rows of texts under named columns, shown in the order given or sorted by a column. Sorting
// moves only a list of row numbers, and the chosen row stays chosen.
class RowsModel : public QAbstractTableModel {
 public:
  RowsModel(const QStringList& columns, QObject* parent)
      : QAbstractTableModel(parent), columns_(columns) {}
  void Show(const QList<QStringList>& rows) {
    beginResetModel();
    rows_ = rows;
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    endResetModel();
  }
  int GivenRow(int shown) const {
    return shown >= 0 && shown < int(order_.size()) ? order_[std::size_t(shown)] : -1;
  }
  int ShownRow(int given) const {
    const auto at = std::find(order_.begin(), order_.end(), given);
    return at == order_.end() ? -1 : int(at - order_.begin());
  }
  QStringList RowTexts(int shown) const { return rows_.value(GivenRow(shown)); }
  void Change(int given, const QStringList& texts) {
    if (given < 0 || given >= int(rows_.size())) return;
    rows_[given] = texts;
    const int shown = ShownRow(given);
    emit dataChanged(index(shown, 0), index(shown, int(columns_.size()) - 1));
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(order_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return RowTexts(index.row()).value(index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return columns_.value(section);
  }
  // Column -1 gives back the order the rows were given in.
  void sort(int column, Qt::SortOrder order) override {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> givenRows;
    for (const QModelIndex& index : before) givenRows << GivenRow(index.row());
    std::iota(order_.begin(), order_.end(), 0);
    if (column >= 0) {
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = Compare(rows_[a].value(column), rows_[b].value(column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
      });
    }
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
      after << index(ShownRow(givenRows[i]), before[i].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 private:
  // Numbers as numbers, other texts without regard to case.
  static int Compare(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber) return x < y ? -1 : (y < x ? 1 : 0);
    if (aNumber != bNumber) return aNumber ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
  }

  QStringList columns_;
  QList<QStringList> rows_;
  std::vector<int> order_;
};

// Home and End choose the first and the last row, as in a list, rather than the first and the
// last cell of the row.
class RowKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if ((press->key() != Qt::Key_Home && press->key() != Qt::Key_End) ||
        press->modifiers() != Qt::NoModifier) {
      return false;
    }
    auto* table = static_cast<QTableView*>(watched);
    const int rows = table->model()->rowCount();
    if (rows == 0) return true;
    const int column = std::max(0, table->currentIndex().column());
    table->selectionModel()->setCurrentIndex(
        table->model()->index(press->key() == Qt::Key_Home ? 0 : rows - 1, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
  }
};

// A combo named after its caption reads as its name, its choice as its value (Qt's own combo on
// Linux reads its choice as both).
class NamedComboAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    const auto* combo = static_cast<const QComboBox*>(widget());
    if (t == QAccessible::Name) {
      return combo->accessibleName().isEmpty() ? combo->currentText() : combo->accessibleName();
    }
    if (t == QAccessible::Value) return combo->currentText();
    return QAccessibleWidget::text(t);
  }
};

// What a screen reader is told of the program's own windows and named combos; everything else
// is Qt's.
QAccessibleInterface* ProgramAccessible(const QString& key, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (key == QLatin1String(KitComboBox::staticMetaObject.className())) {
    return new NamedComboAccessible(static_cast<KitComboBox*>(widget));
  }
  // A window frame is a plain QWidget, which Qt would report as a filler.
  if (key == QLatin1String("QWidget") && widget->isWindow() &&
      widget->metaObject() == &QWidget::staticMetaObject) {
    return new QAccessibleWidget(
        widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
  }
  return nullptr;
}

// Shrinks the client area of a window whose frame does not fit the available area.
class FrameFitter : public QObject {
 public:
  FrameFitter(Window window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::Show) {
      Fit();
    }
    return false;
  }

 private:
  void Fit() {
    QScreen* screen = window_.frame->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize client = window_.client->size();
    const QRect frame = window_.frame->frameGeometry();
    // What the frame adds around the client area: decorations and the menu bar.
    const int extraWidth = frame.width() - client.width();
    const int extraHeight = frame.height() - client.height();
    const QSize wanted(std::min(client.width(), area.width() - extraWidth),
                       std::min(client.height(), area.height() - extraHeight));
    if (wanted == client || wanted.width() <= 0 || wanted.height() <= kStatusBarHeight) return;
    window_.client->setFixedSize(wanted);
    if (auto* bar = window_.client->findChild<QWidget*>(QStringLiteral("statusBar"))) {
      bar->setGeometry(0, wanted.height() - kStatusBarHeight, wanted.width(), kStatusBarHeight);
      // The two fields share the narrower bar as they shared the wider one.
      const int first = window_.statusPrompt->width() * wanted.width() / client.width();
      window_.statusPrompt->setGeometry(0, 0, first, kStatusBarHeight);
      window_.statusDate->setGeometry(first, 0, wanted.width() - first, kStatusBarHeight);
    }
    window_.frame->move(area.topLeft());
  }

  Window window_;
};

// The frame takes the size of its menu bar and client area.
void FitToLayoutOf(QWidget* frame) {
  frame->ensurePolished();
  if (frame->layout()) frame->layout()->activate();
  frame->adjustSize();
}

QRect AvailableArea(const QWidget* frame) {
  QScreen* screen = frame->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// What the window manager adds around a window: known once a window has been shown with its
// decorations; the largest seen so far stands in for a window not shown yet.
QMargins decorations;
QMargins Decorations(const QWidget* frame) {
  const QRect outer = frame->frameGeometry();
  const QRect inner = frame->geometry();
  const QMargins own(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
  decorations = QMargins(
      std::max(decorations.left(), own.left()), std::max(decorations.top(), own.top()),
      std::max(decorations.right(), own.right()), std::max(decorations.bottom(), own.bottom()));
  return decorations;
}

// Puts the client area of a window that does not fit the available area into a scroll area as
// large as the area allows, once; later calls only shrink it further. Returns the frame's size
// with its decorations.
QSize FitClient(Window& window, const QRect& area) {
  const QMargins frameMargins = Decorations(window.frame);
  const int menuHeight = window.menuBar ? window.menuBar->sizeHint().height() : 0;
  const QSize room(area.width() - frameMargins.left() - frameMargins.right(),
                   area.height() - frameMargins.top() - frameMargins.bottom() - menuHeight);
  auto* scroll = window.frame->findChild<QScrollArea*>(QStringLiteral("clientScroll"));
  const QSize client = window.client->size();
  const QSize shown = scroll ? scroll->size() : client;
  if ((shown.width() > room.width() || shown.height() > room.height()) && room.width() > 0 &&
      room.height() > 0) {
    if (!scroll) {
      QWidget* focus = QApplication::focusWidget();
      scroll = new QScrollArea(window.frame);
      scroll->setObjectName(QStringLiteral("clientScroll"));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(false);
      window.frame->layout()->removeWidget(window.client);
      scroll->setWidget(window.client);
      window.frame->layout()->addWidget(scroll);
      if (focus && window.client->isAncestorOf(focus)) focus->setFocus();
    }
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    bool vertical = client.height() > room.height();
    const bool horizontal = client.width() + (vertical ? bar : 0) > room.width();
    vertical = vertical || client.height() + (horizontal ? bar : 0) > room.height();
    scroll->setFixedSize(std::min(client.width() + (vertical ? bar : 0), room.width()),
                         std::min(client.height() + (horizontal ? bar : 0), room.height()));
    FitToLayoutOf(window.frame);
  }
  return window.frame->size().grownBy(frameMargins);
}

// Keeps the frame inside the available area: a frame larger than the area at its top-left
// corner, title bar on the screen.
QPoint InsideArea(QPoint wanted, const QSize& outer, const QRect& area) {
  return QPoint(std::max(area.left(), std::min(wanted.x(), area.right() + 1 - outer.width())),
                std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - outer.height())));
}

// Fits a window again once the window manager's frame shows (its size is known only then). It
// acts in the moments after the window is shown, not when the person moves it later.
class AreaKeeper : public QObject {
 public:
  AreaKeeper(Window window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) shown_.start();
    if ((type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) || fitting_ ||
        !shown_.isValid() || shown_.elapsed() > kSettleMs) {
      return false;
    }
    fitting_ = true;
    const QRect area = AvailableArea(window_.frame);
    const QSize outer = FitClient(window_, area);
    const QPoint at = window_.frame->frameGeometry().topLeft();
    const QPoint inside = InsideArea(at, outer, area);
    if (inside != at) window_.frame->move(inside);
    fitting_ = false;
    return false;
  }

 private:
  static constexpr int kSettleMs = 1500;
  Window window_;
  QElapsedTimer shown_;
  bool fitting_ = false;
};

QColor ToQColor(Colour colour) {
  return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

void ApplyControlFont(QWidget* widget) {
  if (controlFontSet) widget->setFont(controlFont);
}

}  // namespace

Window CreateWindow(const QString& title, int width, int height, Frame frame) {
  static const bool accessibleOnce = [] {
    QAccessible::installFactory(ProgramAccessible);
    return true;
  }();
  (void)accessibleOnce;
  Window window;
  window.frame = new QWidget(nullptr);
  // A child window is a dialog of the window it was opened from (its owner, see Present): the
  // desktop keeps it above its owner, and other programs' windows may come in front of it.
  Qt::WindowFlags flags = (frame == Frame::Main ? Qt::Window : Qt::Dialog) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (frame == Frame::Main) flags |= Qt::WindowMinimizeButtonHint;
  window.frame->setWindowFlags(flags);
  window.frame->setWindowTitle(title);
  window.frame->setAttribute(Qt::WA_DeleteOnClose, false);

  auto* layout = new QVBoxLayout(window.frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  window.client = new QWidget(window.frame);
  window.client->setObjectName(QStringLiteral("clientArea"));
  window.client->setFixedSize(width, height);
  layout->addWidget(window.client);
  InterceptClose(window.frame);
  if (frame == Frame::Child) {
    // Escape leaves the window exactly as its close box does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window.frame);
    escape->setContext(Qt::WindowShortcut);
    escape->setAutoRepeat(false);
    QWidget* frameWidget = window.frame;
    QObject::connect(escape, &QShortcut::activated, frameWidget, [frameWidget] {
      Post({EventKind::Close, frameWidget, 0});
    });
  }
  return window;
}

// What a screen reader says for each control, from what the window shows: an input box its
// caption (the nearest label to its left on its row, which becomes its buddy), a button without
// a readable caption its tool tip, a list the window's purpose (its title without the arrows).
static void NameControls(Window& window) {
  QList<QLabel*> captions;
  for (QLabel* label :
       window.client->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!label->text().trimmed().isEmpty()) captions.append(label);
  }
  for (QLineEdit* box : window.client->findChildren<QLineEdit*>()) {
    if (!box->accessibleName().isEmpty()) continue;
    const QRect rect = box->geometry();
    QLabel* caption = nullptr;
    for (QLabel* label : captions) {
      const QRect at = label->geometry();
      const int middle = at.center().y();
      if (middle < rect.top() - 5 || middle > rect.bottom() + 5 || at.left() >= rect.left()) {
        continue;
      }
      if (!caption || at.right() > caption->geometry().right()) caption = label;
    }
    if (!caption) continue;
    QString name = caption->text().trimmed();
    while (name.endsWith(QLatin1Char('>')) || name.endsWith(QLatin1Char('-')) ||
           name.endsWith(QLatin1Char(':'))) {
      name.chop(1);
    }
    box->setAccessibleName(name.trimmed());
    // A caption with no access letter only names its box; it raises no shortcut of its own.
    if (!caption->text().contains(QLatin1Char('&'))) caption->setBuddy(box);
  }
  for (QPushButton* button : window.client->findChildren<QPushButton*>()) {
    if (!button->accessibleName().isEmpty() || button->toolTip().isEmpty()) continue;
    const QString caption = button->text().remove(QLatin1Char('&'));
    if (std::count_if(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); }) < 2) {
      button->setAccessibleName(button->toolTip());
    }
  }
  QString purpose = window.frame->windowTitle().trimmed();
  if (purpose.endsWith(QStringLiteral(">>>"))) purpose.chop(3);
  purpose = purpose.trimmed();
  for (QAbstractItemView* list : window.client->findChildren<QAbstractItemView*>()) {
    if (list->accessibleName().isEmpty()) list->setAccessibleName(purpose);
  }
}

// Tab goes through the controls as they stand, row by row from the top and left to right in a
// row, whatever order they were built in.
static void OrderTabByLayout(Window& window) {
  QList<QWidget*> controls;
  for (QWidget* child :
       window.client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->focusPolicy() & Qt::TabFocus) controls << child;
  }
  std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
    return a->geometry().center().y() < b->geometry().center().y();
  });
  // A row: controls whose middles lie within a few pixels of the row's first one.
  constexpr int kRowSlack = 10;
  for (qsizetype start = 0; start < controls.size();) {
    qsizetype end = start + 1;
    const int top = controls[start]->geometry().center().y();
    while (end < controls.size() && controls[end]->geometry().center().y() - top <= kRowSlack) {
      ++end;
    }
    std::stable_sort(controls.begin() + start, controls.begin() + end,
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    start = end;
  }
  for (qsizetype i = 1; i < controls.size(); ++i)
    QWidget::setTabOrder(controls[i - 1], controls[i]);
}

static void Present(Window& window, int x, int y) {
  // The window on top before this one is its owner: the desktop keeps it above the owner
  // (transient for it), and the program's other windows and other programs' as they are.
  shownWindows.removeAll(nullptr);
  QWidget* owner = shownWindows.isEmpty() ? nullptr : shownWindows.last().data();
  if (owner && owner != window.frame && owner->windowHandle()) {
    window.frame->winId();
    window.frame->windowHandle()->setTransientParent(owner->windowHandle());
  }
  shownWindows.append(window.frame);
  NameControls(window);
  if (!window.tabInBuildOrder) OrderTabByLayout(window);
  if (!window.shrinksToFit && QGuiApplication::primaryScreen()) {
    const QRect area = AvailableArea(window.frame);
    const QPoint at = InsideArea(QPoint(x, y), FitClient(window, area), area);
    x = at.x();
    y = at.y();
    if (!window.frame->findChild<QObject*>(QStringLiteral("areaKeeper"),
                                           Qt::FindDirectChildrenOnly)) {
      auto* keeper = new AreaKeeper(window, window.frame);
      keeper->setObjectName(QStringLiteral("areaKeeper"));
      window.frame->installEventFilter(keeper);
    }
  } else if (QGuiApplication::primaryScreen()) {
    const QPoint at = AvailableArea(window.frame).topLeft();
    x = std::max(x, at.x());
    y = std::max(y, at.y());
  }
  window.frame->move(x, y);
  window.frame->show();
  // The headless platform of the tests cannot raise windows and says so on every call.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window.frame->raise();
  window.frame->activateWindow();
}

void ShowWindow(Window& window) {
  FitToLayoutOf(window.frame);
  int x = 0, y = 0;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QSize size = window.shrinksToFit ? window.frame->size() : FitClient(window, area);
    x = area.x() + (area.width() - size.width()) / 2;
    y = area.y() + (area.height() - size.height()) / 2;
  }
  Present(window, x, y);
}

void ShowWindowAt(Window& window, int x, int y) {
  FitToLayoutOf(window.frame);
  Present(window, x, y);
}

void KeepFrameOnScreen(Window& window) {
  window.shrinksToFit = true;
  window.frame->installEventFilter(new FrameFitter(window, window.frame));
}

QWidget* TopWindow() {
  shownWindows.removeAll(nullptr);
  return shownWindows.isEmpty() ? nullptr : shownWindows.last().data();
}

void BringForward() {
  shownWindows.removeAll(nullptr);
  if (shownWindows.isEmpty()) return;
  for (QWidget* window : shownWindows) {
    if (window->isMinimized()) window->showNormal();
  }
  // A message box or dialog waiting for an answer is on top of them all.
  QWidget* top = QApplication::activeModalWidget();
  if (!top) top = shownWindows.last();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
  top->activateWindow();
}

void DestroyWindow(Window& window) {
  ForgetEvents(window.frame);
  shownWindows.removeAll(window.frame);
  delete window.frame;
  window = Window{};
  shownWindows.removeAll(nullptr);
  if (!shownWindows.isEmpty()) {
    QWidget* caller = shownWindows.last();
    caller->activateWindow();
    // Let the platform deliver the activation before the caller's loop goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

void AddMenu(Window& window, const QString& title, const QList<MenuItem>& items) {
  if (!window.menuBar) {
    window.menuBar = new QMenuBar(window.frame);
    window.menuBar->setObjectName(QStringLiteral("menuBar"));
    window.menuBar->setNativeMenuBar(false);
    window.frame->layout()->setMenuBar(window.menuBar);
  }
  QMenu* menu = window.menuBar->addMenu(title);
  QWidget* frame = window.frame;
  for (const MenuItem& item : items) {
    if (item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(item.caption);
    action->setData(item.command);
    const int command = item.command;
    QObject::connect(action, &QAction::triggered, frame, [frame, command] {
      Post({EventKind::Command, frame, command});
    });
  }
}

void AddStatusBar(Window& window, const QString& prompt, const QString& second, int secondWidth,
                  bool centreSecond) {
  auto* bar = new QWidget(window.client);
  bar->setObjectName(QStringLiteral("statusBar"));
  const int width = window.client->width();
  bar->setGeometry(0, window.client->height() - kStatusBarHeight, width, kStatusBarHeight);
  const int firstWidth = secondWidth > 0 ? width - secondWidth : width / 2;
  window.statusPrompt = new QLabel(prompt, bar);
  window.statusPrompt->setObjectName(QStringLiteral("statusPrompt"));
  window.statusPrompt->setGeometry(0, 0, firstWidth, kStatusBarHeight);
  window.statusDate = new QLabel(second, bar);
  window.statusDate->setObjectName(QStringLiteral("statusDate"));
  window.statusDate->setGeometry(firstWidth, 0, secondWidth > 0 ? secondWidth : width / 2,
                                 kStatusBarHeight);
  for (QLabel* field : {window.statusPrompt, window.statusDate}) {
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setTextFormat(Qt::PlainText);
    field->setContentsMargins(3, 0, 3, 0);
    ApplyControlFont(field);
  }
  if (centreSecond) window.statusDate->setAlignment(Qt::AlignCenter);
}

void SetControlFont(const QFont& font) {
  controlFont = font;
  controlFontSet = true;
}

QFont ControlFont() {
  return controlFontSet ? controlFont : QApplication::font();
}

QFont LoadFont(const QString& faceName, int pointSize, int flags) {
  // Face names are spelled with underscores for blanks ("Times_New_Roman"); fontconfig knows the
  // face by its real name and maps it to an installed one (Liberation Serif, say).
  QString family = faceName;
  family.replace(QLatin1Char('_'), QLatin1Char(' '));
  QFont font(family, pointSize);
  font.setWeight((flags & kBoldFlag) ? QFont::Bold : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  return font;
}

QFont FixedWidthListFont() {
  QFont font(QStringLiteral("Courier New"), 9, QFont::Bold);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

QLabel* AddLabel(Window& window, const QRect& rect, const QString& text, Colour background) {
  auto* label = new QLabel(text, window.client);
  label->setGeometry(rect);
  label->setTextFormat(Qt::PlainText);
  ApplyControlFont(label);
  SetBackground(label, background);
  return label;
}

QLineEdit* AddInputBox(Window& window, const QRect& rect, const InputOptions& options,
                       Colour background) {
  auto* box = new QLineEdit(window.client);
  box->setGeometry(rect);
  box->setReadOnly(options.readOnly);
  if (options.maxLength > 0) box->setMaxLength(options.maxLength);
  if (options.upper) {
    // Letters become capitals as they are typed. Only typing is changed: a text the program puts
    // into the box (a stored record) shows as it was stored.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
      const QString upper = text.toUpper();
      if (upper == text) return;
      const int cursor = box->cursorPosition();
      box->setText(upper);
      box->setCursorPosition(cursor);
    });
  } else if (options.digits) {
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  }
  if (options.centred) box->setAlignment(Qt::AlignCenter);
  ApplyControlFont(box);
  SetBackground(box, background);
  return box;
}

QPushButton* AddButton(Window& window, const QRect& rect, const QString& caption, int control,
                       const QString& toolTip) {
  auto* button = new QPushButton(caption, window.client);
  button->setShortcut(QKeySequence());
  button->setGeometry(rect);
  button->setAutoDefault(false);
  if (!toolTip.isEmpty()) button->setToolTip(toolTip);
  ApplyControlFont(button);
  QWidget* frame = window.frame;
  QObject::connect(button, &QPushButton::clicked, frame, [frame, control] {
    Post({EventKind::Control, frame, control});
  });
  return button;
}

// What every list box shares: single selection, rows of one height, its font and colour.
template <typename List>
List* PlaceList(List* list, const QRect& rect, Colour background, const QFont* font) {
  list->setGeometry(rect);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  if (font) {
    list->setFont(*font);
  } else {
    ApplyControlFont(list);
  }
  SetBackground(list, background);
  return list;
}

QListWidget* AddListBox(Window& window, const QRect& rect, Colour background, const QFont* font) {
  auto* list = new QListWidget(window.client);
  list->setSortingEnabled(false);
  return PlaceList(list, rect, background, font);
}

void PostLeftPresses(Window& window, QWidget* area, int control) {
  // The press is queued before the list handles it, and the loop reads it only after the list
  // has highlighted the row under the mouse.
  QWidget* watched = area;
  if (auto* view = qobject_cast<QAbstractItemView*>(area)) watched = view->viewport();
  watched->installEventFilter(new LeftPressPoster(window.frame, control, area));
}

QListView* AddLineList(Window& window, const QRect& rect, Colour background, const QFont* font) {
  auto* list = new QListView(window.client);
  list->setModel(new LinesModel(list));
  list->installEventFilter(new RowChoosingKeys(list));
  list->setItemDelegate(new ChosenRowFrame(list));
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setTextElideMode(Qt::ElideNone);
  return PlaceList(list, rect, background, font);
}

void ShowLines(QListView* list, const QStringList* lines, int first, int count) {
  static_cast<LinesModel*>(list->model())->Show(lines, first, count);
}

void ShowLinesFrom(QListView* list, int count, std::function<QString(int row)> line) {
  static_cast<LinesModel*>(list->model())->Show(count, std::move(line));
}

int CurrentRow(const QListView* list) {
  const QModelIndex index = list->currentIndex();
  return index.isValid() && list->selectionModel()->isSelected(index) ? index.row() : -1;
}

QString CurrentLine(const QListView* list) {
  const int row = CurrentRow(list);
  return row < 0 ? QString() : list->model()->index(row, 0).data().toString();
}

void FocusLines(QListView* list, int row) {
  list->setFocus();
  const QModelIndex index = list->model()->index(row, 0);
  if (index.isValid()) list->setCurrentIndex(index);
}

void FocusList(QListWidget* list, int row) {
  list->setFocus();
  if (row < list->count()) list->setCurrentRow(row);
}

QComboBox* AddComboBox(Window& window, const QRect& rect, const QStringList& choices,
                       Colour background, int control) {
  auto* combo = new KitComboBox(window.client);
  combo->setGeometry(rect);
  combo->setEditable(false);
  combo->addItems(choices);
  ApplyControlFont(combo);
  SetBackground(combo, background);
  if (control != 0) {
    QWidget* frame = window.frame;
    QObject::connect(combo, &QComboBox::currentIndexChanged, frame, [frame, control] {
      Post({EventKind::Control, frame, control});
    });
  }
  return combo;
}

QPlainTextEdit* AddMultiLineBox(Window& window, const QRect& rect, bool readOnly,
                                Colour background) {
  auto* box = new QPlainTextEdit(window.client);
  box->setGeometry(rect);
  box->setReadOnly(readOnly);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control; it is never typed into the text.
  box->setTabChangesFocus(true);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ApplyControlFont(box);
  SetBackground(box, background);
  return box;
}

void ShowTextLines(QPlainTextEdit* box, const QStringList& lines) {
  box->setPlainText(lines.join(QLatin1Char('\n')));
  box->moveCursor(QTextCursor::Start);
}

QStringList TextLines(const QPlainTextEdit* box) {
  const QString text = box->toPlainText();
  if (text.isEmpty() && box->document()->blockCount() <= 1) return {};
  return text.split(QLatin1Char('\n'));
}

QTableView* AddTable(Window& window, const QRect& rect, const QStringList& columns,
                     Colour background) {
  auto* table = new QTableView(window.client);
  table->setGeometry(rect);
  table->setModel(new RowsModel(columns, table));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);
  table->setWordWrap(false);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(24);
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table->setSortingEnabled(true);
  table->installEventFilter(new RowKeys(table));
  ApplyControlFont(table);
  SetBackground(table, background);
  return table;
}

void ShowRows(QTableView* table, const QList<QStringList>& rows) {
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  static_cast<RowsModel*>(table->model())->Show(rows);
  if (!rows.isEmpty()) ChooseRow(table, 0);
}

int ChosenRow(const QTableView* table) {
  const QModelIndex index = table->currentIndex();
  if (!index.isValid() || !table->selectionModel()->isRowSelected(index.row())) return -1;
  return static_cast<const RowsModel*>(table->model())->GivenRow(index.row());
}

void ChooseRow(QTableView* table, int row) {
  const int shown = static_cast<const RowsModel*>(table->model())->ShownRow(row);
  if (shown < 0) return;
  table->selectionModel()->setCurrentIndex(
      table->model()->index(shown, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ChangeRow(QTableView* table, int row, const QStringList& texts) {
  static_cast<RowsModel*>(table->model())->Change(row, texts);
}

QList<QStringList> ShownRows(const QTableView* table) {
  const auto* model = static_cast<const RowsModel*>(table->model());
  QList<QStringList> rows;
  for (int r = 0; r < model->rowCount(QModelIndex()); ++r) rows << model->RowTexts(r);
  return rows;
}

void KeepFocusInView(QScrollArea* area) {
  QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
    if (now && area->widget() && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now);
  });
}

QLabel* AddImageBox(Window& window, const QRect& rect) {
  auto* image = new QLabel(window.client);
  image->setGeometry(rect);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return image;
}

void AddShortcut(Window& window, const QKeySequence& keys, int command, QWidget* onlyWhenFocused,
                 QWidget* followsEnabled) {
  auto* shortcut = new QShortcut(keys, window.frame);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  QWidget* frame = window.frame;
  QObject::connect(shortcut, &QShortcut::activated, frame,
                   [frame, command, onlyWhenFocused, followsEnabled] {
                     if (onlyWhenFocused && !onlyWhenFocused->hasFocus()) return;
                     if (followsEnabled && !followsEnabled->isEnabled()) return;
                     Post({EventKind::Command, frame, command});
                   });
}

void SetBackground(QWidget* widget, Colour colour) {
  if (colour == kDefaultColour) return;
  QPalette palette = widget->palette();
  const QColor qcolour = ToQColor(colour);
  if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget)) {
    palette.setColor(QPalette::Base, qcolour);
  } else if (qobject_cast<QComboBox*>(widget)) {
    // The closed box shows Button (Window in some styles), its open list Base.
    palette.setColor(QPalette::Base, qcolour);
    palette.setColor(QPalette::Button, qcolour);
    palette.setColor(QPalette::Window, qcolour);
    widget->setAutoFillBackground(true);
  } else {
    palette.setColor(QPalette::Window, qcolour);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

}  // namespace ui
