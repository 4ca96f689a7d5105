// SheetView: a Sheet shown in a QTableView, turning what a person does into the sheet's
// edit-cycle calls.
//
// Design notes
// - The Sheet is the truth: the active cell, the open edit and the selected blocks live there.
//   Every move of Qt's current index that does not come from the sheet itself asks
//   Sheet::UserMoveTo first (through the selection model), so the sheet ends an open edit,
//   raises LeaveCell and may refuse; Qt's selection is redrawn from the sheet's blocks after
//   each gesture.
// - Frozen rows and columns are three more table views laid over the main one (rows, columns,
//   their corner), sharing its model and selection model; they never scroll in the frozen
//   direction and hand editing, wheel and keys to the main view.
// - Painting reads each visible cell once per paint (a per-paint cache), never the whole sheet;
//   changes of the sheet are gathered and applied once when control returns to the event loop.
#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <unordered_map>

#include "base/sheet.h"
#include "ui/qt_text_measure.h"
#include "ui/sheet_model.h"

namespace tavri {

class SheetView;
class SheetDelegate;

// Pixels between a heading's edge and its text, on each side.
inline constexpr int kHeadingTextPad = 3;

// The headings of a sheet: the style's sections, with each text drawn whole in the sheet's font
// between fixed margins, so that a column fitted to its heading shows it.
class SheetHeader : public QHeaderView {
 public:
  SheetHeader(Qt::Orientation orientation, QWidget* parent);
  // What a section shows beside its text (margins, edge, a sort mark if shown), in pixels, with
  // a pixel for the rounding of widths to whole pixels.
  int TextMargin() const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  int MarkWidth() const;
};

// What the main view and the frozen panes share: painting from the sheet, mouse gestures,
// tips, and editing routed to the main view.
class SheetTable : public QTableView {
 public:
  SheetTable(SheetView* owner, QWidget* parent);

  // During a paint, each cell is read from the sheet once.
  const CellLook& Look(int c, int r) const;
  // The first and last sheet columns this table shows (partly) in its viewport.
  int FirstShownCol() const;
  int LastShownCol() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Typing on a cell edits it; it never jumps to a cell whose text starts with the letter.
  void keyboardSearch(const QString&) override {}

 private:
  friend class SheetView;
  SheetView* owner_;
  bool painting_ = false;
  mutable std::unordered_map<quint64, CellLook> looks_;
};

class SheetView : public SheetTable, private SheetObserver {
  Q_OBJECT

 public:
  explicit SheetView(Sheet& sheet, QWidget* parent = nullptr);
  ~SheetView() override;

  Sheet& sheet() const { return sheet_; }
  SheetModel& sheetModel() const { return *model_; }

  // Applies what changed in the sheet now, instead of when control returns to the event loop.
  void SyncNow();
  // While held, what changes in the sheet waits, and is applied once when the hold ends: long work
  // that writes a whole sheet, letting paint events run as it goes, lays the view out once.
  void HoldSync(bool held);
  QWidget* Editor() const { return editor_; }
  // The panes that keep frozen rows, frozen columns and their corner in view (hidden when none).
  QTableView* FrozenRowsPane() const { return top_; }
  QTableView* FrozenColsPane() const { return left_; }
  QTableView* FrozenCornerPane() const { return corner_; }
  int PixelsFromTwips(double twips) const;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // Tab and Shift+Tab pass over the cells a person cannot edit (buttons, fixed texts).
  void SetTabSkipsFixedCells(bool on) { tabSkipsFixed_ = on; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class SheetTable;
  friend class SheetDelegate;
  friend class SheetSelectionModel;
  enum class CurrentCheck { Allow, Skip, Refuse };

  // SheetObserver
  std::string EditorText() override;
  void EditorClosed() override;
  void ScrollIntoView(int c, int r) override;
  void FocusRequested() override;
  void CellsChanged(const Block& block) override;
  void LayoutChanged() override;
  void SheetGone() override;

  // Moves, gestures and selection.
  CurrentCheck CheckCurrent(const QModelIndex& index);
  bool SelectionBlocked() const { return moveRefused_ && syncing_ == 0; }
  void SyncCurrent();
  void SyncSelection();
  void BeginGesture();
  // False when Qt must not see the press (another button, or a refused move).
  bool CellPress(SheetTable* table, QMouseEvent* event);
  void CellRelease(SheetTable* table, QMouseEvent* event);
  bool CellGestureOn() const { return pressOnCells_ && !moveRefused_; }
  bool IsCheckBox(const QModelIndex& index) const;
  void HeaderPress(QHeaderView* header, QMouseEvent* event);
  void HeaderRelease(QHeaderView* header, QMouseEvent* event);
  void TakeFocusForClick();
  void ShowTip(int c, int r, const QPoint& globalPos, QWidget* widget, const QRect& area);

  // Editing.
  bool EditRequest(const QModelIndex& index, EditTrigger trigger, QEvent* event);
  void EditorCreated(QWidget* editor);
  void EditorDestroyed(QWidget* editor);
  QWidget* EditorHost(const QModelIndex& index, QWidget* fallback) const;
  QRect EditorRect(const QModelIndex& index, const QWidget* host) const;
  bool EditorKey(QWidget* editor, QKeyEvent* event);
  bool OpenedByTyping() const { return openedByTyping_; }
  void CloseEditor();

  // Focus of the grid as a whole: the view, its panes and its editor.
  void FocusCameIn();
  void FocusWentOut(Qt::FocusReason reason);
  void LoseFocus();
  // Ctrl+Tab (forward) or Ctrl+Shift+Tab: the focus to the window's next or previous control.
  void LeaveByKey(bool forward);
  void FocusChanged(QWidget* old, QWidget* now);
  bool Inside(const QWidget* w) const;

  // Layout.
  void ScheduleSync();
  void ApplyLayout();
  void PlaceFrozenPanes();
  int FrozenRows() const;
  int FrozenCols() const;
  int FrozenHeight() const;
  int FrozenWidth() const;
  void ForEachTable(const std::function<void(SheetTable*)>& f);

  Sheet& sheet_;
  QtTextMeasure measure_;
  SheetModel* model_ = nullptr;
  SheetDelegate* delegate_ = nullptr;
  SheetTable* top_ = nullptr;
  SheetTable* left_ = nullptr;
  SheetTable* corner_ = nullptr;

  QPointer<QWidget> editor_;
  bool openedByTyping_ = false;
  bool closingEditor_ = false;
  int syncing_ = 0;
  bool moveRefused_ = false;
  bool dragging_ = false;
  bool mousePressing_ = false;
  bool syncPending_ = false;
  bool layoutPending_ = false;
  bool contentPending_ = false;
  bool applying_ = false;
  bool sheetGone_ = false;
  bool held_ = false;
  bool tabSkipsFixed_ = false;

  // The gesture in progress and where a Shift-extended block starts.
  Qt::MouseButton pressButton_ = Qt::NoButton;
  Qt::KeyboardModifiers pressMods_;
  bool pressOnCells_ = false;
  int pressC_ = 0;
  int pressR_ = 0;
  QHeaderView* pressHeader_ = nullptr;
  int pressSection_ = -1;
  bool headerSectionPressed_ = false;
  int anchorC_ = 1;
  int anchorR_ = 1;
};

}  // namespace tavri
