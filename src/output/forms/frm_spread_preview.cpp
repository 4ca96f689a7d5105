/*
 * Shows the grid's printout on screen: PreviewPages scales, places and paints the pages in a
 * scroll area, and FrmSpreadPreview puts the toolbar over it. SheetPages holds the pagination, and
 * PreviewPages draws from it as many pages as the view allows, starting at first_. The window
 * keeps the current page in pager_ and pushes it to the view, so a page turn, a zoom or a new
 * pagination runs in the order pager, SetFirstPage, ShowButtons, UpdatePageCount. Activating the
 * window paginates again, which keeps the preview in step with the grid.
 */
#include "output/forms/frm_spread_preview.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "base/paths.h"
#include "ui/qt_canvas.h"

namespace tavri {

namespace {

constexpr double kGap = 16;  // pixels around and between pages
const QColor kDesk(128, 128, 128);

// caption serves as the tool tip and, after "btn", as the object name. keyed is the text shown,
// and keyPressEvent reads the access key out of it.
struct ButtonSpec {
  const char* caption;
  const char* keyed;    // the caption with its access key
  const char* picture;  // in the program folder
  QStyle::StandardPixmap fallback;
};
// The Button enum indexes these rows, so both must keep the same order. Print has its key on the r
// because P already belongs to Previous.
constexpr ButtonSpec kButtonSpecs[] = {
    {"Next", "&Next", "RIGHT.BMP", QStyle::SP_ArrowRight},
    {"Previous", "&Previous", "LEFT.BMP", QStyle::SP_ArrowLeft},
    {"Zoom", "&Zoom", "ZOOM.BMP", QStyle::SP_FileDialogContentsView},
    {"Print", "P&rint", "PRINT.BMP", QStyle::SP_DialogSaveButton},
    {"Setup", "&Setup", "SETUP.BMP", QStyle::SP_FileDialogDetailedView},
    {"Close", "&Close", "CLOSE.BMP", QStyle::SP_DialogCloseButton},
};
// Indexed by kNext and kPrevious, which therefore must stay 0 and 1 in the Button enum.
constexpr const char* kDisabledPictures[] = {"RIGHTDIS.BMP", "LEFTDIS.BMP"};

// A picture of the program folder, found whatever the case of its name; null when missing or
// unreadable.
QPixmap ProgramPicture(const std::string& folder, const char* name) {
  std::optional<std::string> path = FindFileNoCase(folder, name);
  QPixmap pix;
  if (path) pix.load(QString::fromStdString(*path));
  return pix;
}

// An icon that shows the same picture enabled or not: the toolbar's disabled buttons carry a
// picture of their own rather than Qt's greyed one.
QIcon FixedIcon(const QPixmap& pix) {
  QIcon icon;
  icon.addPixmap(pix, QIcon::Normal);
  icon.addPixmap(pix, QIcon::Disabled);
  return icon;
}

}  // namespace

// ---- PreviewPages

class PreviewPages::Pane : public QWidget {
 public:
  explicit Pane(PreviewPages& owner) : QWidget(nullptr), owner_(owner) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kDesk);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const std::vector<QRectF> rects = owner_.PageRects();
    // Rectangle k belongs to the k-th page after the first one shown: with FirstPage() at 5,
    // rects[2] is page 7.
    for (size_t k = 0; k < rects.size(); ++k) {
      // The shadow lies three pixels right and down and has to be painted before the page, or it
      // would cover it.
      painter.fillRect(rects[k].translated(3, 3), Qt::black);
      owner_.DrawPage(painter, owner_.FirstPage() + static_cast<int>(k), rects[k]);
    }
  }

 private:
  PreviewPages& owner_;
};

PreviewPages::PreviewPages(const Sheet& grid, const PaperSize& paper, Clock today, QWidget* parent)
    : QScrollArea(parent), grid_(grid), paper_(paper), today_(std::move(today)) {
  setObjectName("fpSpreadPreview1");
  // Relayout sizes the pane itself; with a resizable widget Qt would fit the pane to the viewport
  // instead.
  setWidgetResizable(false);
  setAlignment(Qt::AlignCenter);
  QPalette p = palette();
  p.setColor(QPalette::Window, kDesk);
  setPalette(p);
  setBackgroundRole(QPalette::Window);
  // The pages are made before the pane is set, because layout and painting ask them for the paper
  // size and the page count.
  pages_ = std::make_unique<SheetPages>(grid_, paper_);
  // Records how many rows the pagination was made for, so that DrawPage can tell when the grid has
  // changed its length since.
  pagedRows_ = grid_.RowCount();
  pane_ = new Pane(*this);
  setWidget(pane_);
}

PreviewPages::~PreviewPages() = default;

void PreviewPages::SetViewKind(PreviewView view) {
  view_ = view;
  // Choosing a view ends the zoomed-in state; otherwise Scale() would go on answering 1 and the
  // choice would not show.
  zoomedIn_ = false;
  Relayout();
}

void PreviewPages::SetZoomPercent(int percent) {
  // The percentage is kept in any view but sets the scale only in PreviewView::Percentage and
  // while not zoomed in.
  percent_ = std::clamp(percent, 1, 1000);
  Relayout();
}

void PreviewPages::SetPagesAcross(int across) {
  // Like down_, used only by the MultiplePages view. The lower limit of 1 keeps the divisors in
  // Scale() above zero.
  across_ = std::clamp(across, 1, 10);
  Relayout();
}

void PreviewPages::SetPagesDown(int down) {
  down_ = std::clamp(down, 1, 10);
  Relayout();
}

void PreviewPages::Repaginate() {
  pages_ = std::make_unique<SheetPages>(grid_, paper_);
  pagedRows_ = grid_.RowCount();
  // A shorter printout pulls the view back to its last page: at page 9 of a printout that now has
  // 4 pages, first_ becomes 4. The clamp needs a page count of at least 1.
  first_ = std::clamp(first_, 1, PageCount());
  Relayout();
}

int PreviewPages::PageCount() const { return pages_->pageCount(); }

// Outside the MultiplePages view, and while zoomed in, a single page is shown. With 3 across and 2
// down PagesOnScreen() gives 6, and 1 once zoomed in.
int PreviewPages::Across() const { return view_ == PreviewView::MultiplePages && !zoomedIn_ ? across_ : 1; }
int PreviewPages::Down() const { return view_ == PreviewView::MultiplePages && !zoomedIn_ ? down_ : 1; }
int PreviewPages::PagesOnScreen() const { return Across() * Down(); }

// Takes any number and holds it within the printout, then scrolls back to the top left corner. The
// pane keeps its size, as the scale does not depend on the page, so a repaint is enough.
void PreviewPages::SetFirstPage(int page) {
  first_ = std::clamp(page, 1, PageCount());
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  pane_->update();
}

void PreviewPages::ToggleZoom() {
  // The view kind and its numbers stay untouched, so a second call brings the earlier view back.
  // PagesOnScreen() may change here, so the caller has to tell its pager.
  zoomedIn_ = !zoomedIn_;
  Relayout();
}

QSizeF PreviewPages::PageSizeAt100() const {
  const Paginator& pg = pages_->paginator();
  // The paper is measured in 1/1440 inch: a width of 12240 is 8.5 inches, or 816 pixels at 96 dots
  // per inch.
  return {pg.paperWidth() / 1440.0 * logicalDpiX(), pg.paperHeight() / 1440.0 * logicalDpiY()};
}

double PreviewPages::Scale() const {
  if (zoomedIn_) return 1;
  const QSizeF page = PageSizeAt100();
  const QSize room = viewport()->size();
  const double fitWidth = (room.width() - 2 * kGap) / page.width();
  const double fitHeight = (room.height() - 2 * kGap) / page.height();
  double s = 1;
  switch (view_) {
    case PreviewView::Percentage: s = percent_ / 100.0; break;
    case PreviewView::PageWidth: s = fitWidth; break;
    case PreviewView::PageHeight: s = fitHeight; break;
    case PreviewView::WholePage: s = std::min(fitWidth, fitHeight); break;
    case PreviewView::MultiplePages:
      // A row of n pages has n + 1 gaps: two across in a viewport 1000 pixels wide leave 1000 - 48
      // = 952 for the pages. The smaller of the two scales wins, so the block fits both ways.
      s = std::min((room.width() - (across_ + 1) * kGap) / (across_ * page.width()),
                   (room.height() - (down_ + 1) * kGap) / (down_ * page.height()));
      break;
  }
  // A viewport narrower than its gaps gives a negative fit, for example 20 - 32 pixels, and the
  // floor keeps the page size positive. It also lifts a percentage of 1 from 0.01 to 0.02.
  return std::max(s, 0.02);
}

std::vector<QRectF> PreviewPages::PageRects() const {
  const QSizeF page = PageSizeAt100() * Scale();
  const int across = Across();
  const int down = Down();
  const double contentWidth = across * page.width() + (across + 1) * kGap;
  const double contentHeight = down * page.height() + (down + 1) * kGap;
  // Centres the block in a larger pane. Relayout rounds to whole pixels, so content 900.4 wide
  // gets a pane of 900 at the least, and the limit stops the offset from falling below zero.
  const double left = std::max(0.0, (pane_->width() - contentWidth) / 2);
  const double top = std::max(0.0, (pane_->height() - contentHeight) / 2);
  std::vector<QRectF> rects;
  // Fills row by row and stops at the last page: two by two from page 5 of 6 gives only two
  // rectangles. Callers must take the number of pages from the vector's size.
  for (int k = 0; k < across * down && first_ + k <= PageCount(); ++k) {
    const int col = k % across;
    const int row = k / across;
    rects.emplace_back(left + kGap + col * (page.width() + kGap), top + kGap + row * (page.height() + kGap),
                       page.width(), page.height());
  }
  return rects;
}

void PreviewPages::Relayout() {
  const QSizeF page = PageSizeAt100() * Scale();
  const int across = Across();
  const int down = Down();
  const QSize room = viewport()->size();
  const int w = static_cast<int>(across * page.width() + (across + 1) * kGap + 0.5);
  const int h = static_cast<int>(down * page.height() + (down + 1) * kGap + 0.5);
  // The pane is never smaller than the viewport, so the desk colour fills the room around a small
  // block, and a larger block makes the area scroll.
  pane_->resize(std::max(w, room.width()), std::max(h, room.height()));
  // Resizing to an unchanged size repaints nothing, so the repaint is asked for as well.
  pane_->update();
}

void PreviewPages::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The fitted views take their scale from the viewport, so a new size of the area means a new
  // size of the pages.
  Relayout();
}

void PreviewPages::DrawPage(QPainter& painter, int page, const QRectF& rect) const {
  // Once the row count differs from the one paginated, pages_ no longer matches the grid, and no
  // page is drawn until Repaginate() has run. A page number outside the printout draws nothing
  // either.
  if (grid_.RowCount() != pagedRows_ || page < 1 || page > PageCount()) return;
  const QSizeF full = PageSizeAt100();
  painter.save();
  painter.fillRect(rect, Qt::white);
  // The clip is set in the caller's coordinates, so it must come before the translation and
  // scaling. The restore at the end undoes all three, and the next page starts from the pane's
  // coordinates again.
  painter.setClipRect(rect);
  painter.translate(rect.topLeft());
  // The page is drawn as at 100 % and scaled, so text keeps its place on the paper at any zoom.
  painter.scale(rect.width() / full.width(), rect.height() / full.height());
  QtCanvas canvas(painter, QRectF(QPointF(0, 0), full));
  pages_->DrawPage(canvas, page, today_ ? today_() : Date{});
  painter.restore();
}

// ---- FrmSpreadPreview

FrmSpreadPreview::FrmSpreadPreview(const Sheet& grid, const PaperSize& paper, int zoomIndex,
                                   const std::string& programFolder, Clock today, Actions actions, QWidget* parent)
    : QMainWindow(parent, Qt::Window), actions_(std::move(actions)) {
  setObjectName("FrmSpreadPreview");
  setWindowTitle("Tavri Print Preview");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* body = new QWidget(this);
  setCentralWidget(body);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbar_ = new QWidget(body);
  preview_ = new PreviewPages(grid, paper, std::move(today), body);
  layout->addWidget(toolbar_);
  layout->addWidget(preview_, 1);

  // The order counts from here on: prepare comes before the pagination that uses its result, the
  // buttons must exist before one is disabled, and the zoom is set before the pager opens because
  // PagesOnScreen() depends on it.
  if (actions_.prepare) actions_.prepare();
  preview_->Repaginate();
  SetupToolbar(programFolder);
  DisableButton(kPrevious);
  SetPreviewZoom(*preview_, zoomIndex);
  pager_.Open(preview_->PageCount(), preview_->PagesOnScreen());
  if (preview_->PageCount() == 1) DisableButton(kNext);
  UpdatePageCount();
  resize(1024, 720);
}

void FrmSpreadPreview::SetupToolbar(const std::string& programFolder) {
  toolbar_->setObjectName("fpSpread1");
  toolbar_->setAutoFillBackground(true);
  QFont font(QtFontFamily("MS Sans Serif"));
  font.setPointSizeF(8);
  font.setBold(false);
  toolbar_->setFont(font);
  toolbar_->setStyleSheet(
      "#fpSpread1 { background-color: rgb(192, 192, 192); }"
      "QToolButton { color: black; background-color: rgb(192, 192, 192); border: 1px solid rgb(128, 128, 128);"
      " padding: 1px 4px; }"
      "QToolButton:focus { border: 1px solid black; background-color: rgb(212, 212, 212); }"
      "QToolButton:disabled { color: rgb(128, 128, 128); }"
      "QLabel { color: black; }"
      "QToolTip { color: black; background-color: rgb(255, 255, 192); border: 1px solid black;"
      " font-family: \"" +
      font.family() + "\"; font-size: 8pt; font-weight: normal; font-style: normal; }");
  const int unit = QFontMetrics(font).horizontalAdvance('0');
  toolbar_->setFixedHeight(QFontMetrics(font).height() * 15 / 8 + 8);
  auto* row = new QHBoxLayout(toolbar_);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(0);
  // Three tenths of a digit's width, rounded, but at least 2 pixels: a digit 10 pixels wide gives
  // 3, one of 6 gives 2.
  auto spacer = [&] { row->addSpacing(std::max(2, static_cast<int>(unit * 0.3 + 0.5))); };
  for (int b = 0; b < kButtons; ++b) {
    const ButtonSpec& spec = kButtonSpecs[b];
    QPixmap pix = ProgramPicture(programFolder, spec.picture);
    // A picture missing from the program folder is replaced by the style's own icon, so the button
    // does not depend on the file.
    if (pix.isNull()) pix = style()->standardIcon(spec.fallback).pixmap(16, 16);
    pictures_[static_cast<size_t>(b)] = FixedIcon(pix);
    if (b < 2) {
      QPixmap dis = ProgramPicture(programFolder, kDisabledPictures[b]);
      // Without a disabled picture a plain QIcon is used, for which Qt makes the greyed form
      // itself; FixedIcon would look the same in both states.
      disabledPictures_[static_cast<size_t>(b)] = dis.isNull() ? QIcon(pix) : FixedIcon(dis);
    }
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(QString("btn") + spec.caption);
    button->setText(spec.keyed);
    button->setIcon(pictures_[static_cast<size_t>(b)]);
    button->setIconSize(QSize(16, 16));
    // Next shows its picture on one side of the caption, the rest on the other.
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (b == kNext) button->setLayoutDirection(Qt::RightToLeft);
    // Tab walks the buttons and Enter or Space presses the one with the focus.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(spec.caption);
    buttons_[static_cast<size_t>(b)] = button;
    spacer();
    // The stretch and the page text go in just before Close, which moves both to the right end of
    // the toolbar.
    if (b == kClose) {
      // Column 12 stays empty; column 14 is the page text.
      row->addStretch(1);
      pageText_ = new QLabel(toolbar_);
      pageText_->setObjectName("lblPageCount");
      pageText_->setMinimumWidth(unit * 15);
      row->addWidget(pageText_);
      spacer();
    }
    row->addWidget(button);
  }
  spacer();
  connect(buttons_[kNext], &QToolButton::clicked, this, [this] { Next(); });
  connect(buttons_[kPrevious], &QToolButton::clicked, this, [this] { Previous(); });
  connect(buttons_[kZoom], &QToolButton::clicked, this, [this] {
    preview_->ToggleZoom();
    // Zooming can change the pages on screen, from 4 to 1 for instance, so the pager gets the new
    // number before its page and button states are shown.
    pager_.Repaginate(preview_->PageCount(), preview_->PagesOnScreen());
    preview_->SetFirstPage(pager_.page);
    ShowButtons();
    UpdatePageCount();
  });
  connect(buttons_[kPrint], &QToolButton::clicked, this, [this] {
    if (actions_.print) actions_.print();
  });
  connect(buttons_[kSetup], &QToolButton::clicked, this, [this] {
    if (actions_.setup) actions_.setup();
  });
  connect(buttons_[kClose], &QToolButton::clicked, this, [this] { close(); });

  // The pages turn by Page Down and Page Up wherever the focus is, and Escape closes.
  auto key = [this](QKeySequence sequence, Button b) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, [this, b] {
      // The key goes through the button, so it does nothing while the button is disabled and
      // otherwise runs the same handler as a click.
      QToolButton* button = buttons_[static_cast<size_t>(b)];
      if (button->isEnabled()) button->click();
    });
  };
  key(QKeySequence(Qt::Key_PageDown), kNext);
  key(QKeySequence(Qt::Key_PageUp), kPrevious);
  key(QKeySequence(Qt::Key_Escape), kClose);
  // The pages scroll by the arrows after a click in them; Tab keeps to the buttons.
  preview_->setFocusPolicy(Qt::ClickFocus);
}

void FrmSpreadPreview::keyPressEvent(QKeyEvent* event) {
  // The window takes no typing, so a button's letter alone presses it, as with Alt.
  if (event->modifiers() == Qt::NoModifier) {
    for (QToolButton* button : buttons_) {
      // The letter is taken from the text shown: "P&rint" yields Alt+R, and key() drops the Alt,
      // so a bare R matches. A letter whose button is disabled goes on to the base class.
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key() && button->isEnabled()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return;
      }
    }
  }
  QMainWindow::keyPressEvent(event);
}

void FrmSpreadPreview::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The keys work from the start: the first button that can be pressed has the focus.
  if (focusWidget() && focusWidget() != preview_) return;
  // Focus already on something other than the pages is left alone. On a printout of one page Next
  // and Previous are both disabled, so Zoom gets the focus.
  for (QToolButton* button : buttons_) {
    if (button->isEnabled()) {
      button->setFocus(Qt::ActiveWindowFocusReason);
      break;
    }
  }
}

// Takes the tool tip away too, and EnableButton puts it back. Only Next and Previous have an entry
// in disabledPictures_; the other buttons must not index it.
void FrmSpreadPreview::DisableButton(Button b) {
  QToolButton* button = buttons_[static_cast<size_t>(b)];
  button->setEnabled(false);
  button->setToolTip(QString());
  if (b == kNext || b == kPrevious) button->setIcon(disabledPictures_[static_cast<size_t>(b)]);
}

void FrmSpreadPreview::EnableButton(Button b) {
  QToolButton* button = buttons_[static_cast<size_t>(b)];
  button->setEnabled(true);
  button->setToolTip(kButtonSpecs[static_cast<size_t>(b)].caption);
  button->setIcon(pictures_[static_cast<size_t>(b)]);
}

// Carries the pager's two flags over to the buttons, so it has to follow whatever changes the
// pager.
void FrmSpreadPreview::ShowButtons() {
  if (pager_.nextEnabled)
    EnableButton(kNext);
  else
    DisableButton(kNext);
  if (pager_.previousEnabled)
    EnableButton(kPrevious);
  else
    DisableButton(kPrevious);
}

void FrmSpreadPreview::UpdatePageCount() {
  const QString text = QString::fromStdString(pager_.PageText());
  pageText_->setText(text);
  pageText_->setToolTip(text);
}

void FrmSpreadPreview::Next() {
  // The pager decides which page comes next and the view follows; turning the view alone would
  // leave the page text and buttons behind.
  pager_.Next();
  preview_->SetFirstPage(pager_.page);
  ShowButtons();
  UpdatePageCount();
}

void FrmSpreadPreview::Previous() {
  pager_.Previous();
  preview_->SetFirstPage(pager_.page);
  ShowButtons();
  UpdatePageCount();
}

void FrmSpreadPreview::Repaginate() {
  // prepare runs first so that the new pages take in what it sets. The view limits its own first
  // page, but the pager's page, worked out from the new count, is the one finally shown.
  if (actions_.prepare) actions_.prepare();
  preview_->Repaginate();
  pager_.Repaginate(preview_->PageCount(), preview_->PagesOnScreen());
  preview_->SetFirstPage(pager_.page);
  ShowButtons();
  UpdatePageCount();
}

// Returning from another window or dialog activates this one, so changes made there appear without
// a separate call.
bool FrmSpreadPreview::event(QEvent* event) {
  // Each activation shows the grid's printout as it is now.
  if (event->type() == QEvent::WindowActivate) Repaginate();
  return QMainWindow::event(event);
}

}  // namespace tavri
