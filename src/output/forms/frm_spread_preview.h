// FrmSpreadPreview, the print preview ("Tavri Print Preview"): the formatted report's printout
// page by page, as SheetPages draws it on paper, under a toolbar of Next, Previous, Zoom, Print,
// Setup and Close with the page text. The toolbar's pictures are the program folder's BMP files.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QRectF>
#include <QScrollArea>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/sheet_pages.h"
#include "output/print_preview.h"

class QLabel;
class QToolButton;

namespace tavri {

// fpSpreadPreview1: the pages at the zoom SetPreviewZoom chose, or one page at 100 % while
// zoomed in.
class PreviewPages : public QScrollArea, public PreviewControl {
 public:
  PreviewPages(const Sheet& grid, const PaperSize& paper, Clock today, QWidget* parent);
  ~PreviewPages() override;

  void SetViewKind(PreviewView view) override;
  void SetZoomPercent(int percent) override;
  void SetPagesAcross(int across) override;
  void SetPagesDown(int down) override;

  // The grid's printout as it stands now.
  void Repaginate();
  int PageCount() const;
  int PagesOnScreen() const;
  void SetFirstPage(int page);
  int FirstPage() const { return first_; }
  void ToggleZoom();
  PreviewView View() const { return view_; }
  int Percent() const { return percent_; }
  // Where each page on screen lies, in the pane's pixels; and the pixels a page has at 100 %.
  std::vector<QRectF> PageRects() const;
  QSizeF PageSizeAt100() const;
  // Draws one page into a rectangle of a painter: the preview's and the benchmark's drawing.
  void DrawPage(QPainter& painter, int page, const QRectF& rect) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Pane;
  double Scale() const;  // pane pixels per pixel at 100 %
  int Across() const;
  int Down() const;
  void Relayout();

  const Sheet& grid_;
  const PaperSize& paper_;
  Clock today_;
  std::unique_ptr<SheetPages> pages_;
  int pagedRows_ = 0;
  Pane* pane_ = nullptr;
  PreviewView view_ = PreviewView::Percentage;
  int percent_ = 100;
  int across_ = 1;
  int down_ = 1;
  int first_ = 1;
  bool zoomedIn_ = false;
};

class FrmSpreadPreview : public QMainWindow {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> print;    // "Print": the print dialog, modeless
    std::function<void()> setup;    // "Setup": the page set-up, modal
    std::function<void()> prepare;  // before each pagination (the header and footer codes)
  };
  FrmSpreadPreview(const Sheet& grid, const PaperSize& paper, int zoomIndex, const std::string& programFolder,
                   Clock today, Actions actions, QWidget* parent);

  PreviewPages* Preview() const { return preview_; }
  const PreviewPager& Pager() const { return pager_; }
  // Paginates the grid again and shows the page count (activation, a changed set-up).
  void Repaginate();
  void UpdatePageCount();
  void Next();
  void Previous();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  enum Button { kNext, kPrevious, kZoom, kPrint, kSetup, kClose, kButtons };
  void SetupToolbar(const std::string& programFolder);
  void DisableButton(Button b);
  void EnableButton(Button b);
  void ShowButtons();

  Actions actions_;
  PreviewPages* preview_ = nullptr;
  PreviewPager pager_;
  QWidget* toolbar_ = nullptr;
  std::array<QToolButton*, kButtons> buttons_{};
  std::array<QIcon, kButtons> pictures_;
  std::array<QIcon, 2> disabledPictures_;  // RIGHTDIS, LEFTDIS
  QLabel* pageText_ = nullptr;
};

}  // namespace tavri
