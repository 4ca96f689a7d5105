#include "ui/sheet_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/key_focus_reasons.h"
#include "ui/sheet_delegate.h"

namespace tavri {

namespace {

constexpr double kTwipsPerInch = 1440.0;

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return kMouseLeft;
    case Qt::RightButton: return kMouseRight;
    case Qt::MiddleButton: return kMouseMiddle;
    default: return 0;
  }
}

int ShiftBits(Qt::KeyboardModifiers mods) {
  int bits = 0;
  if (mods & Qt::ShiftModifier) bits |= kShiftKey;
  if (mods & Qt::ControlModifier) bits |= kCtrlKey;
  if (mods & Qt::AltModifier) bits |= kAltKey;
  return bits;
}

// The step Ctrl+Tab (1) or Ctrl+Shift+Tab (-1) asks for, or 0 for any other key.
int LeaveStep(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return 0;
  if (key.key() == Qt::Key_Backtab) return -1;
  if (key.key() == Qt::Key_Tab) return key.modifiers() & Qt::ShiftModifier ? -1 : 1;
  return 0;
}

// The section under a point of a header, or the nearest one when the point is past either end.
int SectionAt(const QHeaderView* header, const QPoint& pos) {
  const int p = header->orientation() == Qt::Horizontal ? pos.x() : pos.y();
  int section = header->logicalIndexAt(p);
  if (section >= 0 || header->count() == 0) return section;
  return p < 0 ? header->logicalIndexAt(0) : header->logicalIndex(header->count() - 1);
}

}  // namespace

// ---- SheetHeader

SheetHeader::SheetHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
  setSectionsClickable(true);
}

int SheetHeader::MarkWidth() const {
  return isSortIndicatorShown() ? style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) + kHeadingTextPad : 0;
}

int SheetHeader::TextMargin() const { return 2 * kHeadingTextPad + 1 + MarkWidth() + 2; }

void SheetHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  // The style draws the section without its label; the label is drawn here, in the sheet's
  // font and between the margins the fitted widths count, never shortened with "...".
  QStyleOptionHeader opt;
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = rect;
  opt.text.clear();
  opt.icon = QIcon();
  painter->save();
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();  // the style may leave its own clip behind
  const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  painter->save();
  const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
  if (font.canConvert<QFont>()) painter->setFont(qvariant_cast<QFont>(font));
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->setClipRect(rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  const QRect inner = rect.adjusted(kHeadingTextPad, 0, -kHeadingTextPad - 1 - MarkWidth(), 0);
  painter->drawText(inner, Qt::AlignCenter | Qt::TextDontClip, text);
  painter->restore();
}

// Every change of Qt's current index that does not come from the sheet passes the sheet first.
class SheetSelectionModel : public QItemSelectionModel {
 public:
  SheetSelectionModel(QAbstractItemModel* model, SheetView* view) : QItemSelectionModel(model, view), view_(view) {}

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    if (view_->CheckCurrent(index) == SheetView::CurrentCheck::Allow)
      QItemSelectionModel::setCurrentIndex(index, command);
  }
  using QItemSelectionModel::select;
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
    // A refused move leaves the selection as it was, too.
    if (view_->SelectionBlocked()) return;
    QItemSelectionModel::select(selection, command);
  }

 private:
  SheetView* view_;
};

// ---- SheetTable

SheetTable::SheetTable(SheetView* owner, QWidget* parent) : QTableView(parent), owner_(owner) {
  setHorizontalHeader(new SheetHeader(Qt::Horizontal, this));
  setVerticalHeader(new SheetHeader(Qt::Vertical, this));
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  setShowGrid(false);  // the delegate draws grid lines, so that overflowing texts can cross them
  setSelectionMode(ExtendedSelection);
  setSelectionBehavior(SelectItems);
  setWordWrap(false);
  setTabKeyNavigation(true);
  setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    // Highlighting asks the selection model about every row of a section; a sheet has too many.
    header->setHighlightSections(false);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  // Qt fits a column to its contents on a double click of its edge; a sheet is never fitted
  // behind the program's back.
  QObject::disconnect(horizontalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this, nullptr);
  QObject::disconnect(verticalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this, nullptr);
}

const CellLook& SheetTable::Look(int c, int r) const {
  const quint64 key = (static_cast<quint64>(static_cast<quint32>(r)) << 32) | static_cast<quint32>(c);
  auto it = looks_.find(key);
  if (it == looks_.end()) it = looks_.emplace(key, owner_->sheetModel().Look(c, r)).first;
  return it->second;
}

int SheetTable::FirstShownCol() const {
  const int col = columnAt(0);
  return col < 0 ? 1 : col + 1;
}

int SheetTable::LastShownCol() const {
  const int col = columnAt(viewport()->width() - 1);
  return col < 0 ? model()->columnCount() : col + 1;
}

void SheetTable::paintEvent(QPaintEvent* event) {
  looks_.clear();
  painting_ = true;
  QTableView::paintEvent(event);
  painting_ = false;
  looks_.clear();
}

void SheetTable::mousePressEvent(QMouseEvent* event) {
  if (!owner_->CellPress(this, event)) {
    event->accept();
    return;
  }
  owner_->mousePressing_ = true;
  QTableView::mousePressEvent(event);
  owner_->mousePressing_ = false;
  if (owner_->CellGestureOn()) owner_->dragging_ = true;
}

void SheetTable::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && !owner_->CellGestureOn()) return;
  QTableView::mouseMoveEvent(event);
}

void SheetTable::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && owner_->CellGestureOn()) QTableView::mouseReleaseEvent(event);
  owner_->CellRelease(this, event);
}

void SheetTable::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // A second click on a check box toggles it again; other buttons just press again.
  if (event->button() != Qt::LeftButton || (index.isValid() && owner_->IsCheckBox(index))) {
    mousePressEvent(event);
    return;
  }
  if (!owner_->CellPress(this, event)) {
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

bool SheetTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  return owner_->EditRequest(index, trigger, event);
}

QItemSelectionModel::SelectionFlags SheetTable::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
  // Ctrl adds a block; it never takes cells out of the selection.
  if (flags & QItemSelectionModel::Toggle) {
    flags &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Toggle);
    flags |= QItemSelectionModel::Select;
  }
  return flags;
}

bool SheetTable::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
      owner_->ShowTip(SheetModel::SheetCol(index), SheetModel::SheetRow(index), help->globalPos(), viewport(),
                      visualRect(index));
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QTableView::viewportEvent(event);
}

void SheetTable::wheelEvent(QWheelEvent* event) {
  // A frozen pane scrolls with the main view, never on its own.
  if (owner_ != this) {
    QCoreApplication::sendEvent(owner_->viewport(), event);
    return;
  }
  QTableView::wheelEvent(event);
}

void SheetTable::keyPressEvent(QKeyEvent* event) {
  // Keys an editor in a frozen pane leaves unused belong to the main view.
  QCoreApplication::sendEvent(owner_, event);
}

// ---- SheetView

SheetView::SheetView(Sheet& sheet, QWidget* parent) : SheetTable(nullptr, parent), sheet_(sheet), measure_(this) {
  owner_ = this;
  measure_.SetMargins(kCellTextMargin, static_cast<SheetHeader*>(horizontalHeader())->TextMargin());
  model_ = new SheetModel(sheet_, this);
  delegate_ = new SheetDelegate(this);
  setModel(model_);
  auto* selection = new SheetSelectionModel(model_, this);
  QItemSelectionModel* unused = selectionModel();
  setSelectionModel(selection);
  delete unused;
  setItemDelegate(delegate_);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

  top_ = new SheetTable(this, this);
  left_ = new SheetTable(this, this);
  corner_ = new SheetTable(this, this);
  for (SheetTable* pane : {top_, left_, corner_}) {
    pane->setModel(model_);
    QItemSelectionModel* own = pane->selectionModel();
    pane->setSelectionModel(selection);
    delete own;
    pane->setItemDelegate(delegate_);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setAutoScroll(false);
    pane->setCornerButtonEnabled(false);
    pane->hide();
  }
  top_->setObjectName(QStringLiteral("frozenRows"));
  left_->setObjectName(QStringLiteral("frozenCols"));
  corner_->setObjectName(QStringLiteral("frozenCorner"));
  top_->horizontalHeader()->hide();
  left_->verticalHeader()->hide();
  corner_->horizontalHeader()->hide();
  corner_->verticalHeader()->hide();
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(), &QScrollBar::setValue);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);

  for (QHeaderView* header :
       {horizontalHeader(), verticalHeader(), top_->verticalHeader(), left_->horizontalHeader()}) {
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionPressed, this, [this] { headerSectionPressed_ = true; });
  }
  // A person widening a column widens it in the sheet.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (applying_ || size <= 0) return;
    sheet_.SetColWidth(logical + 1, size * kTwipsPerInch / measure_.Dpi() / sheet_.CharUnitTwips());
  });
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    connect(corner, &QAbstractButton::clicked, this, [this] {
      BeginGesture();
      TakeFocusForClick();
      sheet_.UserSelectBlock(Block::All(), false);
      SyncSelection();
    });
  }
  connect(qApp, &QApplication::focusChanged, this, &SheetView::FocusChanged);

  sheet_.SetObserver(this);
  sheet_.SetTextMeasure(&measure_);
  ApplyLayout();
}

SheetView::~SheetView() {
  disconnect(qApp, nullptr, this, nullptr);
  if (editor_) editor_->removeEventFilter(delegate_);
  if (sheetGone_) return;
  sheet_.SetObserver(nullptr);
  if (&sheet_.Measure() == &measure_) sheet_.SetTextMeasure(nullptr);
}

int SheetView::PixelsFromTwips(double twips) const {
  return static_cast<int>(std::lround(twips * measure_.Dpi() / kTwipsPerInch));
}

// ---- What the sheet asks of its view

std::string SheetView::EditorText() { return editor_ ? EditorTextOf(editor_) : std::string(); }

void SheetView::EditorClosed() { CloseEditor(); }

void SheetView::ScrollIntoView(int c, int r) {
  if (layoutPending_) ApplyLayout();
  SyncCurrent();
  // A click never scrolls the cell it lands on.
  if (!mousePressing_) scrollTo(model_->IndexOf(c, r));
}

void SheetView::FocusRequested() { setFocus(Qt::OtherFocusReason); }

void SheetView::CellsChanged(const Block&) {
  if (contentPending_) return;
  contentPending_ = true;
  ScheduleSync();
}

void SheetView::LayoutChanged() {
  layoutPending_ = true;
  ScheduleSync();
}

// The sheet's owner went first: the view closes its editor while the sheet is still whole, then
// shows nothing and never reaches the sheet again.
void SheetView::SheetGone() {
  CloseEditor();
  disconnect(qApp, nullptr, this, nullptr);
  hide();
  model_->Detach();
  sheetGone_ = true;
}

void SheetView::ScheduleSync() {
  if (syncPending_) return;
  syncPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { SyncNow(); }, Qt::QueuedConnection);
}

void SheetView::HoldSync(bool held) {
  held_ = held;
  if (!held_) ScheduleSync();
}

void SheetView::SyncNow() {
  syncPending_ = false;
  if (sheetGone_ || held_) return;
  // Where columns grow to their texts, new texts may widen them.
  if (layoutPending_ || (contentPending_ && sheet_.ColsGrow())) ApplyLayout();
  if (contentPending_) {
    contentPending_ = false;
    ForEachTable([](SheetTable* t) {
      t->viewport()->update();
      t->horizontalHeader()->viewport()->update();
      t->verticalHeader()->viewport()->update();
    });
  }
  SyncCurrent();
  SyncSelection();
}

// ---- Moves and selection

SheetView::CurrentCheck SheetView::CheckCurrent(const QModelIndex& index) {
  if (syncing_ > 0 || !index.isValid()) return CurrentCheck::Allow;
  const int c = SheetModel::SheetCol(index);
  const int r = SheetModel::SheetRow(index);
  if (c == sheet_.ActiveCol() && r == sheet_.ActiveRow()) return CurrentCheck::Allow;
  // A drag keeps the active cell where the drag began.
  if (dragging_) return CurrentCheck::Skip;
  if (moveRefused_) return CurrentCheck::Refuse;
  if (!sheet_.UserMoveTo(c, r)) {
    moveRefused_ = true;
    return CurrentCheck::Refuse;
  }
  if (c == sheet_.ActiveCol() && r == sheet_.ActiveRow()) return CurrentCheck::Allow;
  SyncCurrent();  // the sheet's own handlers put the active cell elsewhere
  return CurrentCheck::Skip;
}

void SheetView::SyncCurrent() {
  const QModelIndex want = model_->IndexOf(sheet_.ActiveCol(), sheet_.ActiveRow());
  if (selectionModel()->currentIndex() == want) return;
  ++syncing_;
  selectionModel()->setCurrentIndex(want, QItemSelectionModel::NoUpdate);
  --syncing_;
}

void SheetView::SyncSelection() {
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  QItemSelection selection;
  for (const Block& b : sheet_.Selections()) {
    const int c1 = b.c1 < 1 ? 1 : b.c1;
    const int c2 = b.c2 < 1 ? cols : std::min(b.c2, cols);
    const int r1 = b.r1 < 1 ? 1 : b.r1;
    const int r2 = b.r2 < 1 ? rows : std::min(b.r2, rows);
    if (c1 > c2 || r1 > r2) continue;
    selection.append(QItemSelectionRange(model_->index(r1 - 1, c1 - 1), model_->index(r2 - 1, c2 - 1)));
  }
  ++syncing_;
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  --syncing_;
}

void SheetView::BeginGesture() {
  moveRefused_ = false;
  dragging_ = false;
  headerSectionPressed_ = false;
}

bool SheetView::IsCheckBox(const QModelIndex& index) const {
  return sheet_.Format(SheetModel::SheetCol(index), SheetModel::SheetRow(index)).kind == CellKind::CheckBox;
}

void SheetView::TakeFocusForClick() {
  if (!Inside(QApplication::focusWidget())) setFocus(Qt::MouseFocusReason);
}

bool SheetView::CellPress(SheetTable* table, QMouseEvent* event) {
  BeginGesture();
  TakeFocusForClick();
  pressButton_ = event->button();
  pressMods_ = event->modifiers();
  pressOnCells_ = false;
  pressHeader_ = nullptr;
  // Right and middle clicks leave the active cell and the blocks alone: the pop-up menu they
  // open acts on them.
  if (event->button() != Qt::LeftButton) return false;
  const QModelIndex index = table->indexAt(event->position().toPoint());
  if (!index.isValid()) return true;
  const int c = SheetModel::SheetCol(index);
  const int r = SheetModel::SheetRow(index);
  if (c != sheet_.ActiveCol() || r != sheet_.ActiveRow()) {
    if (!sheet_.UserMoveTo(c, r)) {
      moveRefused_ = true;
      return false;
    }
    SyncCurrent();
  }
  pressOnCells_ = true;
  pressC_ = c;
  pressR_ = r;
  if (!(pressMods_ & Qt::ShiftModifier)) {
    anchorC_ = c;
    anchorR_ = r;
  }
  return true;
}

void SheetView::CellRelease(SheetTable* table, QMouseEvent* event) {
  dragging_ = false;
  if (event->button() == Qt::LeftButton && CellGestureOn()) {
    const QPoint pos = event->position().toPoint();
    const QRect area = table->viewport()->rect();
    int col = table->columnAt(std::clamp(pos.x(), 0, std::max(area.width() - 1, 0)));
    int row = table->rowAt(std::clamp(pos.y(), 0, std::max(area.height() - 1, 0)));
    const int ec = col < 0 ? pressC_ : col + 1;
    const int er = row < 0 ? pressR_ : row + 1;
    const bool shift = pressMods_ & Qt::ShiftModifier;
    const bool ctrl = pressMods_ & Qt::ControlModifier;
    const Block block = shift ? Block::Range(anchorC_, anchorR_, ec, er) : Block::Range(pressC_, pressR_, ec, er);
    const bool single = block.c1 == block.c2 && block.r1 == block.r2;
    if (!single || ctrl) {
      sheet_.UserSelectBlock(block, ctrl && !shift);
    } else {
      sheet_.UserEndSelection();
    }
    SyncSelection();
    if (single && !ctrl && !shift && ec == pressC_ && er == pressR_ && ec == sheet_.ActiveCol() &&
        er == sheet_.ActiveRow() && sheet_.Format(ec, er).kind == CellKind::CheckBox) {
      sheet_.ToggleCheckBox();
    }
  }
  const bool pressed = pressButton_ == event->button() && pressHeader_ == nullptr;
  pressOnCells_ = false;
  pressButton_ = Qt::NoButton;
  if (pressed) sheet_.MouseUp(ButtonCode(event->button()), ShiftBits(event->modifiers()));
}

void SheetView::HeaderPress(QHeaderView* header, QMouseEvent* event) {
  BeginGesture();
  TakeFocusForClick();
  pressButton_ = event->button();
  pressMods_ = event->modifiers();
  pressOnCells_ = false;
  pressHeader_ = header;
  pressSection_ = SectionAt(header, event->position().toPoint());
}

void SheetView::HeaderRelease(QHeaderView* header, QMouseEvent* event) {
  dragging_ = false;
  if (pressHeader_ != header || pressButton_ != event->button()) return;
  const bool horizontal = header->orientation() == Qt::Horizontal;
  if (event->button() == Qt::LeftButton && headerSectionPressed_ && !moveRefused_ && pressSection_ >= 0) {
    int end = SectionAt(header, event->position().toPoint());
    if (end < 0) end = pressSection_;
    const bool shift = pressMods_ & Qt::ShiftModifier;
    const bool ctrl = pressMods_ & Qt::ControlModifier;
    int from = pressSection_ + 1;
    if (shift) from = horizontal ? anchorC_ : anchorR_;
    const int to = end + 1;
    const Block block = horizontal ? Block::Cols(std::min(from, to), std::max(from, to))
                                   : Block::Rows(std::min(from, to), std::max(from, to));
    if (!shift) (horizontal ? anchorC_ : anchorR_) = pressSection_ + 1;
    sheet_.UserSelectBlock(block, ctrl && !shift);
    SyncSelection();
  }
  pressHeader_ = nullptr;
  pressButton_ = Qt::NoButton;
  sheet_.MouseUp(ButtonCode(event->button()), ShiftBits(event->modifiers()));
}

void SheetView::ShowTip(int c, int r, const QPoint& globalPos, QWidget* widget, const QRect& area) {
  const TextTip tip = sheet_.RequestTextTip(c, r);
  if (tip.show && !tip.text.empty()) {
    QToolTip::showText(globalPos, QString::fromStdString(tip.text), widget, area);
  } else {
    QToolTip::hideText();
  }
}

void SheetView::contextMenuEvent(QContextMenuEvent* event) {
  // A right click raised its MouseUp on release; Shift+F10 and the Menu key raise the same at the
  // current cell, so the grid's pop-up opens by keys too.
  if (event->reason() != QContextMenuEvent::Keyboard) {
    QTableView::contextMenuEvent(event);
    return;
  }
  event->accept();
  sheet_.MouseUp(kMouseRight, 0);
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  // Tab walks the cells, so Ctrl+Tab and Ctrl+Shift+Tab are the keys that leave the grid.
  if (const int step = LeaveStep(*event)) {
    LeaveByKey(step > 0);
    return;
  }
  BeginGesture();
  const int c0 = sheet_.ActiveCol();
  const int r0 = sheet_.ActiveRow();
  QTableView::keyPressEvent(event);
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (tab && tabSkipsFixed_) {
    // On past each cell that cannot be edited, until a move is refused or every cell was passed.
    for (int n = sheet_.ColCount() * sheet_.RowCount(); n > 0; --n) {
      const int pc = sheet_.ActiveCol();
      const int pr = sheet_.ActiveRow();
      if (sheet_.CanEdit(pc, pr) || (pc == c0 && pr == r0)) break;
      // As above: SheetTable's own handler only hands a pane's keys to this view.
      QTableView::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
      if (sheet_.ActiveCol() == pc && sheet_.ActiveRow() == pr) break;
    }
  }
  const int c = sheet_.ActiveCol();
  const int r = sheet_.ActiveRow();
  if (c == c0 && r == r0) return;
  if (IsNavigationKey(event->key()) && (event->modifiers() & Qt::ShiftModifier)) {
    sheet_.UserSelectBlock(Block::Range(anchorC_, anchorR_, c, r), false);
  } else {
    anchorC_ = c;
    anchorR_ = r;
    sheet_.UserEndSelection();
  }
  SyncSelection();
}

bool SheetView::eventFilter(QObject* watched, QEvent* event) {
  auto* header = qobject_cast<QHeaderView*>(watched->parent());
  if (!header || watched != header->viewport()) return SheetTable::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      HeaderPress(header, mouse);
      return mouse->button() != Qt::LeftButton;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (pressHeader_ == header && (mouse->buttons() & Qt::LeftButton)) {
        if (moveRefused_) return true;
        dragging_ = headerSectionPressed_;
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      HeaderRelease(header, mouse);
      return mouse->button() != Qt::LeftButton;
    }
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const int section = SectionAt(header, help->pos());
      if (section < 0) {
        QToolTip::hideText();
        return true;
      }
      const bool horizontal = header->orientation() == Qt::Horizontal;
      const int pos = header->sectionViewportPosition(section);
      const int size = header->sectionSize(section);
      const QRect area = horizontal ? QRect(pos, 0, size, header->height()) : QRect(0, pos, header->width(), size);
      if (horizontal) {
        ShowTip(section + 1, 0, help->globalPos(), header->viewport(), area);
      } else {
        ShowTip(0, section + 1, help->globalPos(), header->viewport(), area);
      }
      return true;
    }
    default: return SheetTable::eventFilter(watched, event);
  }
}

// ---- Editing

bool SheetView::EditRequest(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!index.isValid()) return false;
  if (trigger == NoEditTriggers || trigger == CurrentChanged || trigger == SelectedClicked) return false;
  if (trigger != AllEditTriggers && !(editTriggers() & trigger)) return false;
  const int c = SheetModel::SheetCol(index);
  const int r = SheetModel::SheetRow(index);
  if (c != sheet_.ActiveCol() || r != sheet_.ActiveRow()) return false;
  if (editor_) {
    // Keys typed faster than the focus moved to the editor belong in it.
    editor_->setFocus();
    if (event && event->type() == QEvent::KeyPress) QCoreApplication::sendEvent(editor_, event);
    return true;
  }
  if (IsCheckBox(index)) {
    const bool space =
        event && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (!space) return false;
    sheet_.ToggleCheckBox();
    return true;
  }
  if (!sheet_.BeginEdit()) return false;
  openedByTyping_ = trigger == AnyKeyPressed;
  const bool opened = QTableView::edit(index, trigger, event);
  openedByTyping_ = false;
  if (!opened && sheet_.IsEditing()) sheet_.CancelEdit();
  return opened;
}

void SheetView::EditorCreated(QWidget* editor) { editor_ = editor; }

void SheetView::EditorDestroyed(QWidget* editor) {
  if (editor_ == editor) editor_ = nullptr;
  // Qt closed an editor on its own (a reset of the model): the sheet's edit ends with it.
  if (!sheetGone_ && sheet_.IsEditing()) sheet_.CancelEdit();
}

void SheetView::CloseEditor() {
  QWidget* editor = editor_;
  if (!editor) return;
  editor_ = nullptr;
  closingEditor_ = true;
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  closingEditor_ = false;
}

bool SheetView::focusNextPrevChild(bool next) {
  // An editor closed while another window is coming to the front (that window's commit) still
  // holds the focus, and hiding it hands the focus on through here, which an item view takes as
  // a Tab: the active cell would move a column right. The grid keeps the focus and the cell.
  if (closingEditor_) {
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QTableView::focusNextPrevChild(next);
}

QWidget* SheetView::EditorHost(const QModelIndex& index, QWidget* fallback) const {
  const bool inRows = index.row() < FrozenRows();
  const bool inCols = index.column() < FrozenCols();
  if (inRows && inCols && corner_->isVisible()) return corner_->viewport();
  if (inRows && top_->isVisible()) return top_->viewport();
  if (inCols && left_->isVisible()) return left_->viewport();
  return fallback;
}

QRect SheetView::EditorRect(const QModelIndex& index, const QWidget* host) const {
  for (const SheetTable* pane : {top_, left_, corner_}) {
    if (host == pane->viewport()) return pane->visualRect(index);
  }
  return visualRect(index);
}

bool SheetView::EditorKey(QWidget* editor, QKeyEvent* event) {
  auto* lines = qobject_cast<QPlainTextEdit*>(editor);
  switch (event->key()) {
    case Qt::Key_Escape:
      sheet_.CancelEdit();
      CloseEditor();
      return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      if (lines && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        lines->insertPlainText(QStringLiteral("\n"));
        return true;
      }
      // A value the cell does not take keeps the editor open, unless the sheet's handler has
      // told the user and put the old value back.
      if (sheet_.CommitEdit(EditorTextOf(editor)) == EditOutcome::Refused) {
        if (sheet_.IsEditing()) QApplication::beep();
        return true;
      }
      CloseEditor();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: keyPressEvent(event); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (lines) return false;
      keyPressEvent(event);
      return true;
    default: return false;
  }
}

// ---- Focus

void SheetView::LeaveByKey(bool forward) {
  // The window's next (previous) control that Tab would reach, past the grid's own parts; the
  // focus loss then ends the open edit as a click elsewhere does.
  auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
  QWidget* top = window();
  for (QWidget* w = step(this); w && w != this; w = step(w)) {
    if (Inside(w) || w->window() != top || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    if (!w->isEnabled() || !w->isVisibleTo(top)) continue;
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
}

bool SheetView::Inside(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

void SheetView::FocusCameIn() {
  // The sheet raises GotFocus only when it did not have the focus, so the return from a message
  // box or a pop-up menu (which took no focus from it) raises nothing.
  sheet_.FocusIn();
}

void SheetView::FocusWentOut(Qt::FocusReason reason) {
  // A message box, a pop-up menu or the menu bar (reached with Alt) only borrows the focus: the
  // grid neither stores nor ends its edit.
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  LoseFocus();
}

void SheetView::LoseFocus() {
  sheet_.FocusOut();
  // A handler gave the grid the focus back (a refused cell): it has it again.
  if (Inside(QApplication::focusWidget())) sheet_.FocusIn();
}

void SheetView::FocusChanged(QWidget* old, QWidget* now) {
  // The focus left while borrowed (a message box, another program) and came back to another
  // control of this window: the grid has lost it after all. A move straight from the grid was
  // its own focus-out event, answered by its reason.
  if (Inside(old) || !now || Inside(now) || now->window() != window() || !sheet_.HasFocus()) return;
  LoseFocus();
}

void SheetView::focusInEvent(QFocusEvent* event) {
  SyncCurrent();
  QTableView::focusInEvent(event);
  FocusCameIn();
}

void SheetView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  if (!Inside(QApplication::focusWidget())) FocusWentOut(event->reason());
}

// ---- Layout

int SheetView::FrozenRows() const { return std::clamp(sheet_.FrozenRows(), 0, model_->rowCount()); }

int SheetView::FrozenCols() const { return std::clamp(sheet_.FrozenCols(), 0, model_->columnCount()); }

int SheetView::FrozenHeight() const {
  int h = 0;
  for (int i = 0, n = FrozenRows(); i < n; ++i) {
    if (!isRowHidden(i)) h += rowHeight(i);
  }
  return h;
}

int SheetView::FrozenWidth() const {
  int w = 0;
  for (int i = 0, n = FrozenCols(); i < n; ++i) {
    if (!isColumnHidden(i)) w += columnWidth(i);
  }
  return w;
}

void SheetView::ForEachTable(const std::function<void(SheetTable*)>& f) {
  f(this);
  f(top_);
  f(left_);
  f(corner_);
}

void SheetView::ApplyLayout() {
  layoutPending_ = false;
  applying_ = true;
  model_->SyncCounts();
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  const int fr = FrozenRows();
  const int fc = FrozenCols();

  for (int c = 1; c <= cols; ++c) {
    const bool hidden = sheet_.ColHidden(c);
    const int width = PixelsFromTwips(sheet_.ColWidthTwips(c));
    const auto apply = [&](SheetTable* t) {
      if (t->isColumnHidden(c - 1) != hidden) t->setColumnHidden(c - 1, hidden);
      if (!hidden && t->columnWidth(c - 1) != width) t->setColumnWidth(c - 1, width);
    };
    apply(this);
    apply(top_);
    if (c <= fc) {
      apply(left_);
      apply(corner_);
    }
  }

  // Most rows are one line high: that is the headers' default, and only the others are set.
  std::vector<int> heights(static_cast<size_t>(rows));
  std::unordered_map<int, int> counts;
  for (int r = 1; r <= rows; ++r) {
    heights[static_cast<size_t>(r - 1)] = PixelsFromTwips(sheet_.RowHeight(r));
    ++counts[heights[static_cast<size_t>(r - 1)]];
  }
  int usual = PixelsFromTwips(sheet_.RowHeight(0));
  int most = 0;
  for (const auto& [height, n] : counts) {
    if (n > most || (n == most && height < usual)) {
      usual = height;
      most = n;
    }
  }
  ForEachTable([usual](SheetTable* t) {
    if (t->verticalHeader()->defaultSectionSize() != usual) t->verticalHeader()->setDefaultSectionSize(usual);
  });
  for (int r = 1; r <= rows; ++r) {
    const bool hidden = sheet_.RowHidden(r);
    const int height = heights[static_cast<size_t>(r - 1)];
    const auto apply = [&](SheetTable* t) {
      if (t->isRowHidden(r - 1) != hidden) t->setRowHidden(r - 1, hidden);
      if (!hidden && t->rowHeight(r - 1) != height) t->setRowHeight(r - 1, height);
    };
    apply(this);
    apply(left_);
    if (r <= fr) {
      apply(top_);
      apply(corner_);
    }
  }

  const bool colHeads = sheet_.ColHeadersVisible() && !sheet_.RowHidden(0);
  const bool rowHeads = sheet_.RowHeadersVisible() && !sheet_.ColHidden(0);
  const int headHeight =
      std::max(PixelsFromTwips(sheet_.RowHeight(0)), QFontMetrics(ToQFont(sheet_.SheetFont())).height() + 4);
  const int headWidth = PixelsFromTwips(sheet_.ColWidthTwips(0));
  for (SheetTable* t : {static_cast<SheetTable*>(this), left_}) {
    t->horizontalHeader()->setVisible(colHeads);
    if (t->horizontalHeader()->height() != headHeight) t->horizontalHeader()->setFixedHeight(headHeight);
  }
  for (SheetTable* t : {static_cast<SheetTable*>(this), top_}) {
    t->verticalHeader()->setVisible(rowHeads);
    if (t->verticalHeader()->width() != headWidth) t->verticalHeader()->setFixedWidth(headWidth);
  }

  applying_ = false;
  PlaceFrozenPanes();
  SyncCurrent();
  SyncSelection();
  ForEachTable([](SheetTable* t) {
    t->viewport()->update();
    t->horizontalHeader()->viewport()->update();
    t->verticalHeader()->viewport()->update();
  });
}

void SheetView::updateGeometries() {
  QTableView::updateGeometries();
  PlaceFrozenPanes();
}

void SheetView::PlaceFrozenPanes() {
  if (!top_ || !left_ || !corner_) return;
  const int fr = FrozenRows();
  const int fc = FrozenCols();
  const QRect vp = viewport()->geometry();
  const int fh = std::min(FrozenHeight(), vp.height());
  const int fw = std::min(FrozenWidth(), vp.width());
  const int headWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
  const int headHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;

  const bool showTop = fr > 0 && fh > 0;
  const bool showLeft = fc > 0 && fw > 0;
  if (showTop) top_->setGeometry(vp.left() - headWidth, vp.top(), headWidth + vp.width(), fh);
  if (showLeft) left_->setGeometry(vp.left(), vp.top() - headHeight, fw, headHeight + vp.height());
  if (showTop && showLeft) corner_->setGeometry(vp.left(), vp.top(), fw, fh);
  top_->setVisible(showTop);
  left_->setVisible(showLeft);
  corner_->setVisible(showTop && showLeft);
  top_->raise();
  left_->raise();
  corner_->raise();
  top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void SheetView::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  // Frozen rows and columns are always in view; the others must come out from under them. A cell
  // of the frozen rows or columns brings the body back to its start, as Ctrl+Home and PageUp into
  // them expect (a click leaves the body where it is).
  const int row = index.row();
  if (row < FrozenRows() && !mousePressing_) verticalScrollBar()->setValue(0);
  if (index.column() < FrozenCols() && !mousePressing_) horizontalScrollBar()->setValue(0);
  if (row >= FrozenRows() && !isRowHidden(row)) {
    QScrollBar* bar = verticalScrollBar();
    const int pos = verticalHeader()->sectionPosition(row);
    const int top = FrozenHeight();
    int value = bar->value();
    if (pos - value < top) {
      value = pos - top;
    } else if (pos + rowHeight(row) - value > viewport()->height()) {
      value = std::min(pos - top, pos + rowHeight(row) - viewport()->height());
    }
    bar->setValue(value);
  }
  const int col = index.column();
  if (col >= FrozenCols() && !isColumnHidden(col)) {
    QScrollBar* bar = horizontalScrollBar();
    const int pos = horizontalHeader()->sectionPosition(col);
    const int left = FrozenWidth();
    int value = bar->value();
    if (pos - value < left) {
      value = pos - left;
    } else if (pos + columnWidth(col) - value > viewport()->width()) {
      value = std::min(pos - left, pos + columnWidth(col) - viewport()->width());
    }
    bar->setValue(value);
  }
}

}  // namespace tavri
