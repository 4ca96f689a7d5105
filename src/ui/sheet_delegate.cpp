#include "ui/sheet_delegate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "base/number_fit.h"
#include "ui/sheet_view.h"

namespace tavri {

namespace {

constexpr Rgb kGridColour{192, 192, 192};
constexpr Rgb kSelectionTint{51, 153, 255};
constexpr int kSelectionAlpha = 70;
// A number cell's editor takes whatever is typed, so that the sheet refuses a letter with a word
// instead of the editor dropping it unseen. A typed number longer than this is no number a cell
// takes.
constexpr int kNumberEditorLength = 64;

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

int LineWidth(BorderLine line) {
  switch (line) {
    case BorderLine::None: return 0;
    case BorderLine::Thin: return 1;
    case BorderLine::Medium: return 2;
    case BorderLine::Thick: return 3;
  }
  return 0;
}

bool IsNumberKind(CellKind kind) { return kind == CellKind::Number || kind == CellKind::Currency; }

// The horizontal alignment a cell's text takes: General puts numbers right and texts left.
HAlign Effective(const CellLook& look) {
  if (look.style.hAlign != HAlign::General) return look.style.hAlign;
  if (look.style.format.kind == CellKind::CheckBox) return HAlign::Center;
  return look.type == ValueType::Number ? HAlign::Right : HAlign::Left;
}

Qt::Alignment VFlag(VAlign v) {
  switch (v) {
    case VAlign::Top: return Qt::AlignTop;
    case VAlign::Bottom: return Qt::AlignBottom;
    case VAlign::Center: break;
  }
  return Qt::AlignVCenter;
}

// Texts run on into empty neighbours when the sheet allows it: one-line texts, a left-aligned one
// to the right, a right-aligned one to the left and a centred one to both sides.
bool CanOverflow(const CellLook& look) {
  return !look.style.multiLine && look.type != ValueType::Number && look.style.format.kind != CellKind::CheckBox &&
         !look.text.empty();
}
bool RunsRight(const CellLook& look) { return CanOverflow(look) && Effective(look) != HAlign::Right; }
bool RunsLeft(const CellLook& look) { return CanOverflow(look) && Effective(look) != HAlign::Left; }

QString OneLine(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(QChar('\r'), QChar(' '));
  s.replace(QChar('\n'), QChar(' '));
  return s;
}

QString Lines(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

// Where a one-line text starts in its cell, and how wide it is.
struct TextSpan {
  int x = 0;
  int width = 0;
};

TextSpan PlaceText(const QString& text, const QFontMetrics& fm, const QRect& cell, HAlign align) {
  TextSpan span;
  span.width = fm.horizontalAdvance(text);
  const QRect inner = cell.adjusted(kCellTextPad, 0, -kCellTextPad - 1, 0);
  switch (align) {
    case HAlign::Right: span.x = inner.right() + 1 - span.width; break;
    case HAlign::Center: span.x = inner.left() + (inner.width() - span.width) / 2; break;
    case HAlign::General:
    case HAlign::Left: span.x = inner.left(); break;
  }
  return span;
}

void DrawOneLine(QPainter* p, const CellLook& look, const QString& text, const TextSpan& span, const QRect& cell) {
  p->setPen(ToQColor(look.style.foreColor));
  const QRect box(span.x, cell.top(), span.width + 1, cell.height() - 1);
  p->drawText(box, Qt::AlignLeft | VFlag(look.style.vAlign) | Qt::TextSingleLine, text);
}

void DrawCheckBox(QPainter* p, const QWidget* widget, const CellLook& look, const QRect& cell) {
  QStyleOptionButton opt;
  const int w = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
  const int h = widget->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
  int x = cell.left() + (cell.width() - w) / 2;
  if (Effective(look) == HAlign::Left) x = cell.left() + kCellTextPad;
  if (Effective(look) == HAlign::Right) x = cell.right() - kCellTextPad - w;
  opt.rect = QRect(x, cell.top() + (cell.height() - h) / 2, w, h);
  const bool on = look.type == ValueType::Number && look.number != 0;
  opt.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, widget);
}

void DrawBorders(QPainter* p, const CellStyle& s, const QRect& r) {
  const QColor colour = ToQColor(s.borderColor);
  if (int w = LineWidth(s.borderLeft)) p->fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
  if (int w = LineWidth(s.borderTop)) p->fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
  if (int w = LineWidth(s.borderRight)) p->fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), colour);
  if (int w = LineWidth(s.borderBottom)) p->fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), colour);
}

// A picture cell's picture, stretched to the cell keeping its proportions and centred. Decoded
// pictures are kept in the pixmap cache by their bytes, so scrolling decodes nothing again.
void DrawPicture(QPainter* p, const SheetPicture& picture, const QRect& cell) {
  const PictureRect fit = FitPicture(picture, cell.left(), cell.top(), cell.width(), cell.height());
  if (fit.x2 <= fit.x1) return;
  const QByteArray bytes = QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  const QString key = QStringLiteral("tavri-sheet-picture-%1-%2").arg(qHash(bytes)).arg(bytes.size());
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    if (!pixmap.loadFromData(bytes)) return;
    QPixmapCache::insert(key, pixmap);
  }
  p->save();
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  p->drawPixmap(QRectF(fit.x1, fit.y1, fit.x2 - fit.x1, fit.y2 - fit.y1), pixmap, QRectF(pixmap.rect()));
  p->restore();
}

// The next shown column right of c within what the table shows, or 0.
int NextShownCol(const SheetTable* table, int c) {
  const int last = table->LastShownCol();
  for (int cc = c + 1; cc <= last; ++cc) {
    if (!table->isColumnHidden(cc - 1)) return cc;
  }
  return 0;
}

}  // namespace

std::string EditorTextOf(const QWidget* editor) {
  if (auto* le = qobject_cast<const QLineEdit*>(editor)) return le->text().toStdString();
  if (auto* te = qobject_cast<const QPlainTextEdit*>(editor)) return te->toPlainText().toStdString();
  return {};
}

SheetDelegate::SheetDelegate(SheetView* view) : QStyledItemDelegate(view), view_(view) {}

void SheetDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* table = dynamic_cast<const SheetTable*>(option.widget);
  if (!table) return;
  const Sheet& sheet = view_->sheet();
  const int c = SheetModel::SheetCol(index);
  const int r = SheetModel::SheetRow(index);
  const CellLook& look = table->Look(c, r);
  const QRect cell = option.rect;

  p->save();
  p->setClipRect(cell, Qt::IntersectClip);
  p->fillRect(cell, ToQColor(look.style.backColor));
  if (option.state & QStyle::State_Selected)
    p->fillRect(cell, QColor(kSelectionTint.r, kSelectionTint.g, kSelectionTint.b, kSelectionAlpha));

  // How far right of this cell a text runs on, to leave out the grid line it crosses. The texts
  // are drawn last, over the grid lines, borders and the active cell's frame, so a text that runs
  // on shows whole.
  int textRight = cell.right();
  int textLeft = cell.left();
  bool crossedFromRight = false;
  std::vector<std::function<void()>> texts;
  if (look.style.format.kind == CellKind::CheckBox) {
    DrawCheckBox(p, table, look, cell);
  } else if (look.style.format.kind == CellKind::Picture) {
    if (const SheetPicture* picture = sheet.Picture(c, r)) DrawPicture(p, *picture, cell);
  } else if (!look.text.empty()) {
    const QFont font = ToQFont(look.style.font);
    if (look.style.multiLine) {
      int flags = static_cast<int>(VFlag(look.style.vAlign)) | Qt::TextWordWrap;
      switch (Effective(look)) {
        case HAlign::Right: flags |= Qt::AlignRight; break;
        case HAlign::Center: flags |= Qt::AlignHCenter; break;
        default: flags |= Qt::AlignLeft; break;
      }
      texts.push_back([p, look, font, flags, cell] {
        p->setFont(font);
        p->setPen(ToQColor(look.style.foreColor));
        p->drawText(cell.adjusted(kCellTextPad, 1, -kCellTextPad - 1, -1), flags, Lines(look.text));
      });
    } else {
      const QFontMetrics metrics(font, p->device());
      QString text = OneLine(look.text);
      if (look.type == ValueType::Number) {
        const auto width = [&metrics](std::string_view t) {
          return static_cast<double>(
              metrics.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))));
        };
        text = QString::fromStdString(FittedNumberText(text.toStdString(), cell.width() - 1, width));
      }
      const TextSpan span = PlaceText(text, metrics, cell, Effective(look));
      texts.push_back([p, look, font, text, span, cell] {
        p->setFont(font);
        DrawOneLine(p, look, text, span, cell);
      });
      if (sheet.Overflow() && RunsRight(look)) textRight = span.x + span.width;
      if (sheet.Overflow() && RunsLeft(look)) textLeft = std::min(textLeft, span.x);
    }
  } else if (sheet.Overflow()) {
    // An empty cell shows the parts of texts that run on from the nearest filled cells on either
    // side of it.
    auto runOn = [&](int cc, bool fromLeft) {
      const CellLook& from = table->Look(cc, r);
      if (!(fromLeft ? RunsRight(from) : RunsLeft(from))) return;
      const QRect fromCell = table->visualRect(index.siblingAtColumn(cc - 1));
      const QFont font = ToQFont(from.style.font);
      const QString text = OneLine(from.text);
      const TextSpan span = PlaceText(text, QFontMetrics(font, p->device()), fromCell, Effective(from));
      if (fromLeft ? span.x + span.width <= cell.left() : span.x > cell.right()) return;
      const QRect box(fromCell.left(), cell.top(), fromCell.width(), cell.height());
      texts.push_back([p, from, font, text, span, box] {
        p->setFont(font);
        DrawOneLine(p, from, text, span, box);
      });
      textLeft = std::min(textLeft, span.x);
      if (fromLeft) {
        textRight = std::max(textRight, span.x + span.width);
      } else {
        crossedFromRight = true;  // the text runs on past this cell's right edge into its own
      }
    };
    const int first = std::max(1, table->FirstShownCol() - 1);
    for (int cc = c - 1; cc >= first; --cc) {
      if (table->isColumnHidden(cc - 1) || table->Look(cc, r).Empty()) continue;
      runOn(cc, true);
      break;
    }
    // Reads stay within the view (and one column left of it, where left-aligned texts start).
    const int last = std::min(table->LastShownCol(), sheet.ColCount());
    for (int cc = c + 1; cc <= last; ++cc) {
      if (table->isColumnHidden(cc - 1) || table->Look(cc, r).Empty()) continue;
      runOn(cc, false);
      break;
    }
  }

  if (sheet.GridLines()) {
    p->setPen(ToQColor(kGridColour));
    p->drawLine(cell.bottomLeft(), cell.bottomRight());
    bool runsOn = crossedFromRight;
    if (!runsOn && textRight > cell.right()) {
      const int next = NextShownCol(table, c);
      runsOn = next > 0 && table->Look(next, r).Empty();
    }
    if (!runsOn) p->drawLine(cell.topRight(), cell.bottomRight());
  }
  DrawBorders(p, look.style, cell);

  if (c == sheet.ActiveCol() && r == sheet.ActiveRow()) {
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // The frame leaves open a side that a text runs on through, so the text reads whole.
    const QRectF frame = QRectF(cell).adjusted(1, 1, -1, -1);
    p->drawLine(frame.topLeft(), frame.topRight());
    p->drawLine(frame.bottomLeft(), frame.bottomRight());
    if (textLeft >= cell.left()) p->drawLine(frame.topLeft(), frame.bottomLeft());
    if (!crossedFromRight && textRight <= cell.right()) p->drawLine(frame.topRight(), frame.bottomRight());
  }
  for (const auto& draw : texts) draw();
  p->restore();
}

QWidget* SheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int c = SheetModel::SheetCol(index);
  const int r = SheetModel::SheetRow(index);
  const CellStyle style = view_->sheet().Style(c, r);
  QWidget* host = view_->EditorHost(index, parent);
  QWidget* editor = nullptr;
  if (style.multiLine && !IsNumberKind(style.format.kind)) {
    auto* te = new QPlainTextEdit(host);
    te->setFrameShape(QFrame::NoFrame);
    te->setTabChangesFocus(true);
    const int max = style.format.maxLength;
    // A pasted or typed text longer than the cell takes is cut where it overflows.
    QObject::connect(te, &QPlainTextEdit::textChanged, te, [te, max] {
      const QString text = te->toPlainText();
      if (text.size() <= max) return;
      QTextCursor cursor = te->textCursor();
      const int pos = std::min<int>(cursor.position(), max);
      const QSignalBlocker block(te);
      te->setPlainText(text.left(max));
      cursor = te->textCursor();
      cursor.setPosition(pos);
      te->setTextCursor(cursor);
    });
    editor = te;
  } else {
    auto* le = new QLineEdit(host);
    le->setFrame(false);
    if (IsNumberKind(style.format.kind)) {
      le->setMaxLength(kNumberEditorLength);
      le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
      le->setMaxLength(std::clamp(style.format.maxLength, 1, kSheetTextLimit));
    }
    editor = le;
  }
  editor->setObjectName(QStringLiteral("sheetEditor"));
  editor->setFont(ToQFont(style.font));
  editor->setAutoFillBackground(true);
  QPalette pal = editor->palette();
  pal.setColor(QPalette::Base, ToQColor(style.backColor));
  pal.setColor(QPalette::Text, ToQColor(style.foreColor));
  editor->setPalette(pal);
  view_->EditorCreated(editor);
  return editor;
}

void SheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // Qt asks again when the cell changes under the editor; what the person typed stays.
  if (editor->property("sheetLoaded").toBool()) return;
  editor->setProperty("sheetLoaded", true);
  const std::string text = view_->OpenedByTyping()
                               ? std::string()
                               : view_->sheetModel().EditText(SheetModel::SheetCol(index), SheetModel::SheetRow(index));
  if (auto* le = qobject_cast<QLineEdit*>(editor)) {
    le->setText(QString::fromStdString(text));
  } else if (auto* te = qobject_cast<QPlainTextEdit*>(editor)) {
    te->setPlainText(Lines(text));
    te->moveCursor(QTextCursor::End);
  }
}

void SheetDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&, const QModelIndex& index) const {
  editor->setGeometry(view_->EditorRect(index, editor->parentWidget()));
}

void SheetDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  view_->EditorDestroyed(editor);
  QStyledItemDelegate::destroyEditor(editor, index);
}

bool SheetDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (!editor) return false;
  switch (event->type()) {
    case QEvent::KeyPress: return view_->EditorKey(editor, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
      // Escape belongs to the editor, not to a shortcut of the window.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::FocusIn: view_->FocusCameIn(); return false;
    case QEvent::FocusOut:
      if (!view_->Inside(QApplication::focusWidget())) view_->FocusWentOut(static_cast<QFocusEvent*>(event)->reason());
      return false;
    default: return false;
  }
}

}  // namespace tavri
