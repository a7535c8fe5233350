#include "app/widget_controls.h"

#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QToolTip>
#include <cstring>

namespace curvix {

namespace {

void setPlace(QWidget* widget, const Rect& rect) {
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void place(QWidget* widget, const Rect& rect) {
  setPlace(widget, rect);
  widget->show();
}

// Sheet lines are single-byte texts; Latin-1 maps each character to one byte and back.
void copyOut(const QString& text, char* buffer, int size) {
  if (size <= 0) return;
  const QByteArray bytes = text.toLatin1();
  const int length = int(qMin<qsizetype>(bytes.size(), size - 1));
  std::memcpy(buffer, bytes.constData(), length);
  buffer[length] = '\0';
}

// Enter or Return on the list. The list reports it only as an activation, which a double-click
// (and on some desktops a single click) reports as well; the filter reports the key alone.
class EnterKeyFilter : public QObject {
 public:
  EnterKeyFilter(QObject* parent, std::function<void()> entered)
      : QObject(parent), entered_(std::move(entered)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    entered_();
    return true;
  }

 private:
  std::function<void()> entered_;
};

}  // namespace

WidgetControls::WidgetControls(QWidget* window, std::function<void(int, ControlHandle)> notify,
                               std::function<ControlHandle()> nextHandle)
    : window_(window), notify_(std::move(notify)), nextHandle_(std::move(nextHandle)) {}

// The layout sizes the list and the edit box in average characters of this font. The data
// window's own font is a proportional one narrower than the fixed-pitch font the controls show,
// which would cut every formula line; the fixed font's character cell makes the longest line fit.
TextMetrics WidgetControls::defaultFontMetrics() {
  const QFontMetrics fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics own(window_->font());
  return TextMetrics{qMax(fixed.horizontalAdvance(QLatin1Char('0')) + 1, own.averageCharWidth()),
                     own.height()};
}

int WidgetControls::verticalScrollBarWidth() {
  return window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
}

// What the style makes of a line edit in the fixed font: the font's height with the frame and
// the margins around the text.
int WidgetControls::editBoxHeight() {
  QLineEdit probe;
  probe.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return probe.sizeHint().height();
}

Size WidgetControls::clientSize() {
  return Size{window_->width(), window_->height()};
}

ControlHandle WidgetControls::createListBox(const Rect& rect) {
  const ControlHandle handle = nextHandle_();
  list_ = new QListWidget(window_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QObject::connect(list_, &QListWidget::itemDoubleClicked, window_,
                   [this, handle](QListWidgetItem*) { notify_(kListDoubleClicked, handle); });
  list_->installEventFilter(
      new EnterKeyFilter(list_, [this, handle] { notify_(kListEntered, handle); }));
  place(list_, rect);
  return handle;
}

ControlHandle WidgetControls::createButton(const char* caption, const Rect& rect) {
  const ControlHandle handle = nextHandle_();
  button_ = new QPushButton(QString::fromLatin1(caption), window_);
  QObject::connect(button_, &QPushButton::clicked, window_,
                   [this, handle] { notify_(kButtonClicked, handle); });
  place(button_, rect);
  return handle;
}

ControlHandle WidgetControls::createEditBox(const Rect& rect) {
  const ControlHandle handle = nextHandle_();
  edit_ = new QLineEdit(window_);
  // No more than a list line takes from it.
  edit_->setMaxLength(kEditReadSize - 1);
  // Every change of the text, typed or set, as the edit control reports it.
  QObject::connect(edit_, &QLineEdit::textChanged, window_,
                   [this, handle](const QString&) { notify_(kEditUpdated, handle); });
  QObject::connect(edit_, &QLineEdit::returnPressed, window_,
                   [this, handle] { notify_(kEditEntered, handle); });
  place(edit_, rect);
  return handle;
}

void WidgetControls::moveListBox(const Rect& rect) {
  if (list_) setPlace(list_, rect);
}

void WidgetControls::moveEditBox(const Rect& rect) {
  if (edit_) setPlace(edit_, rect);
}

void WidgetControls::setFixedFont() {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (list_) list_->setFont(fixed);
  if (edit_) edit_->setFont(fixed);
}

void WidgetControls::insertLine(int index, const char* text) {
  if (list_) list_->insertItem(index, QString::fromLatin1(text));
}

void WidgetControls::deleteLine(int index) {
  if (list_ && index >= 0 && index < list_->count()) delete list_->takeItem(index);
}

void WidgetControls::setSelection(int index) {
  if (list_) list_->setCurrentRow(index);
}

int WidgetControls::selection() {
  return list_ ? list_->currentRow() : -1;
}

int WidgetControls::lineCount() {
  return list_ ? list_->count() : 0;
}

void WidgetControls::lineText(int index, char* buffer, int size) {
  const QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
  copyOut(item ? item->text() : QString(), buffer, size);
}

void WidgetControls::setEditText(const char* text) {
  if (edit_) edit_->setText(QString::fromLatin1(text));
}

void WidgetControls::editText(char* buffer, int size) {
  copyOut(edit_ ? edit_->text() : QString(), buffer, size);
}

void WidgetControls::setLineToolTip(int index, const char* text) {
  QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
  const QString tip = QString::fromLatin1(text);
  if (item && item->toolTip() != tip) item->setToolTip(tip);
}

void WidgetControls::setEditToolTip(const char* text) {
  const QString tip = QString::fromLatin1(text);
  if (!edit_ || edit_->toolTip() == tip) return;
  edit_->setToolTip(tip);
  // A hint already on show over the edit box follows the typing instead of waiting for the
  // next hover.
  if (QToolTip::isVisible() && edit_->underMouse()) {
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(QCursor::pos(), tip, edit_);
    }
  }
}

void WidgetControls::closeControls() {
  for (QWidget* control : {static_cast<QWidget*>(list_), static_cast<QWidget*>(edit_),
                           static_cast<QWidget*>(button_)}) {
    if (control == nullptr) continue;
    QObject::disconnect(control, nullptr, window_, nullptr);
    control->hide();
    control->deleteLater();
  }
}

}  // namespace curvix
