/*
 * Builds every box of this module on the stack in boxWith and shows it through runMessageBox, the
 * one place that chooses between the installed hook and a real modal loop. The callers differ in
 * how they prepare the text: plain, with its quoted part made unbreakable, or as an HTML table.
 * The hook is the only state kept between calls.
 */
#include "platform/qt_dialogs.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace curvix {

namespace {

MessageBoxHook& installedHook() {
  static MessageBoxHook hook;
  return hook;
}

// Plain text is the default format, so markup characters in a quoted file line show as typed; only
// a caller that escapes its text should pass RichText.
QMessageBox::StandardButton boxWith(QWidget* owner, const QString& text, const char* caption,
                                    QMessageBox::StandardButtons buttons,
                                    Qt::TextFormat format = Qt::PlainText) {
  QMessageBox box(owner);
  box.setWindowTitle(QString::fromUtf8(caption));
  box.setTextFormat(format);
  box.setText(text);
  box.setStandardButtons(buttons);
  box.setIcon(QMessageBox::NoIcon);
  return runMessageBox(box);
}

}  // namespace

void setMessageBoxHook(MessageBoxHook hook) {
  installedHook() = std::move(hook);
}

QMessageBox::StandardButton runMessageBox(QMessageBox& box) {
  if (installedHook()) return installedHook()(box);
  // Without a parent there is no window to be modal to, so the box blocks the whole application.
  box.setWindowModality(box.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool askYesNo(QWidget* owner, const char* text, const char* caption) {
  return boxWith(owner, QString::fromUtf8(text), caption, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void showNote(QWidget* owner, const char* text, const char* caption) {
  boxWith(owner, QString::fromUtf8(text), caption, QMessageBox::Ok);
}

QString keepQuoteWhole(const QString& text) {
  const qsizetype first = text.indexOf(QLatin1Char('"'));
  const qsizetype last = text.lastIndexOf(QLatin1Char('"'));
  if (first < 0 || last <= first) return text;
  QString piece = text.mid(first, last - first + 1);
  // One character replaces one, so the piece keeps its length, and blanks are already unbreakable
  // when the finder looks for the remaining breaks.
  piece.replace(QLatin1Char(' '), QChar::Nbsp).replace(QLatin1Char('\t'), QChar::Nbsp);
  QString whole;
  whole.reserve(text.size() + piece.size());
  whole += QStringView(text).left(first);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, piece);
  qsizetype from = 0;
  // In the piece "a b-c" with its quotes, the boundary after the hyphen is at 5, so a joiner goes
  // between - and c. The end boundary is left out, so the text after the closing quote may still
  // wrap.
  for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < piece.size();
       at = breaks.toNextBoundary()) {
    whole += QStringView(piece).mid(from, at - from);
    whole += QChar(0x2060);  // WORD JOINER
    from = at;
  }
  whole += QStringView(piece).mid(from);
  whole += QStringView(text).mid(last + 1);
  return whole;
}

void showQuotingNote(QWidget* owner, const char* text, const char* caption) {
  boxWith(owner, keepQuoteWhole(QString::fromUtf8(text)), caption, QMessageBox::Ok);
}

void showColumnBox(QWidget* owner, const char* text, const char* caption) {
  boxWith(owner, columnTextHtml(text), caption, QMessageBox::Ok, Qt::RichText);
}

// Only the first tab splits a line: a, tab, b, tab, c gives a in the first cell and the rest, with
// its tab, in the second. Both cells are escaped because the box reads the result as rich text.
QString columnTextHtml(const char* text) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString first = tab < 0 ? line : line.left(tab);
    const QString rest = tab < 0 ? QString() : line.mid(tab + 1);
    // A row without any text would collapse; a blank keeps an empty line's height.
    html += QStringLiteral(
                "<tr><td style=\"white-space:pre; padding-right:8px\">%1</td>"
                "<td style=\"white-space:pre\">%2</td></tr>")
                .arg(first.toHtmlEscaped(),
                     line.isEmpty() ? QStringLiteral("&nbsp;") : rest.toHtmlEscaped());
  }
  html += QStringLiteral("</table>");
  return html;
}

}  // namespace curvix
