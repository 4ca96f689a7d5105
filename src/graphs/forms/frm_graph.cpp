/*
 * Shows up to four charts with a caption, a facility entry box and menus for printing, saving and
 * changing the charts. The member state holds what is to be shown: commands change it, Arrange
 * carries places, texts and visibility over to the widgets, and Redraw repaints a single chart.
 * Menu items and slice clicks build a GraphWindowContext on the spot and call the command
 * functions with it. Screen, printout and picture files are all drawn from the same ChartArea
 * objects in state.
 */
#include "graphs/forms/frm_graph.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSignalBlocker>
#include <cmath>
#include <cstdio>
#include <map>
#include <algorithm>

#include "base/runtime_error.h"
#include "graphs/forms/chart_widget.h"
#include "graphs/graph_window_commands.h"
#include "graphs/wmf_writer.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/menu_action.h"
#include "ui/print_job.h"
#include "ui/window_front.h"

namespace tavri {
namespace {

QFont SansSerif(double points, bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace

FrmGraph::FrmGraph(Session& s, Ui& ui, std::function<void(const std::string&)> onEntry, QWidget* parent)
    : QMainWindow(parent, Qt::Window), s_(s), ui_(ui), onEntry_(std::move(onEntry)), outOfDate_(*this, s) {
  setObjectName("FrmGraph");
  setWindowTitle("Tavri Professional Graphics Form");
  setAttribute(Qt::WA_DeleteOnClose);
  client_ = new QWidget(this);
  client_->setObjectName("FrmGraphClient");
  client_->setAutoFillBackground(true);
  QPalette white = client_->palette();
  white.setColor(QPalette::Window, Qt::white);
  client_->setPalette(white);
  setCentralWidget(client_);
  for (int n = 1; n <= 4; ++n) {
    // Graphs are numbered 1 to 4 and stored at 0 to 3. The widget keeps a reference to its
    // ChartArea, so changes in state show at the next repaint.
    auto* chart = new ChartWidget(state.Graph(n), client_);
    chart->onSliceClicked = [this, n](int point) {
      GraphWindowContext c{s_, ui_, *this};
      PieSliceClick(c, n, point);
    };
    charts_[static_cast<size_t>(n - 1)] = chart;
  }
  label1_ = new QLabel(client_);
  label1_->setObjectName("Label1");
  label1_->setFont(SansSerif(9.75, false));
  lblFacil_ = new QLabel("Facility", client_);
  lblFacil_->setObjectName("lblFacil");
  lblFacil_->setFont(SansSerif(9.75, true));
  lblFacil_->setStyleSheet("color: blue");
  txtFacil_ = new QLineEdit(client_);
  txtFacil_->setObjectName("txtFacil");
  // Enter and Tab hand the entry to the chart, which judges it in its own words; the box keeps the
  // focus for the next facility.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddSubmitted(txtFacil_, kJudgedByCommand, [this](const std::string& text) {
    // The curve is read from the facility's record: what the user left in the main window's grid
    // is stored first, and a refusal there draws nothing.
    if (s_.mainEdit.CommitPending()) onEntry_(text);
    return true;
  });
  // textEdited fires only for the user's typing, not for setText. With state kept in step, a later
  // Arrange finds no difference and leaves the box alone.
  connect(txtFacil_, &QLineEdit::textEdited, this, [this](const QString& t) { state.txtFacil = t.toStdString(); });
  BuildMenus();
  Arrange();
}

// Builds the menus from kGraphMenuItems in one pass. A parent must stand before its children in
// the table, because it is looked up among the menus made so far, and an item without children
// must name a parent, since it is added to that menu directly.
void FrmGraph::BuildMenus() {
  std::map<std::string, QMenu*> menus;
  auto q = [](std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); };
  for (const GraphMenuItem& item : kGraphMenuItems) {
    // An item is a submenu exactly when another item names it as parent; the table needs no
    // separate mark for that.
    const bool hasChildren = std::any_of(kGraphMenuItems.begin(), kGraphMenuItems.end(),
                                         [&](const GraphMenuItem& i) { return i.parent == item.name; });
    QMenu* parentMenu = item.parent.empty() ? nullptr : menus[std::string(item.parent)];
    const QString caption = q(item.caption);
    if (hasChildren) {
      QMenu* m = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
      m->setObjectName(q(item.name));
      // The menu's own action carries the same name, so the entry can also be found as an action.
      m->menuAction()->setObjectName(m->objectName());
      menus[std::string(item.name)] = m;
    } else {
      QAction* a = parentMenu->addAction(caption);
      a->setObjectName(q(item.name));
    }
  }
  // Used only after the loop above, because the items are connected by their object names and must
  // exist by then.
  auto on = [this](const char* name, auto run) {
    ConnectMenuItem(*this, name, [this, run] {
      GraphWindowContext c{s_, ui_, *this};
      run(c);
    });
  };
  on("mnuFPrint", [](GraphWindowContext& c) { MenuFPrint(c); });
  on("mnuFSAMeta", [](GraphWindowContext& c) { MenuFSaveAs(c, PictureKind::Metafile); });
  on("mnuFSAJpeg", [](GraphWindowContext& c) { MenuFSaveAs(c, PictureKind::Jpeg); });
  on("mnuFSAPNG", [](GraphWindowContext& c) { MenuFSaveAs(c, PictureKind::Png); });
  on("mnuFSABitmap", [](GraphWindowContext& c) { MenuFSaveAs(c, PictureKind::Bitmap); });
  on("mnuEIncLabFnt", [](GraphWindowContext& c) { MenuELabelSize(c, true); });
  on("mnuEDecLabFnt", [](GraphWindowContext& c) { MenuELabelSize(c, false); });
  on("mnuERotate", [](GraphWindowContext& c) { MenuERotate(c); });
  on("mnuEGrphStyle", [](GraphWindowContext& c) { MenuEGrphStyle(c); });
  ConnectMenuItem(*this, "mnuFExit", [this] { close(); });
}

double FrmGraph::TwipsPerPx() const {
  const int dpi = logicalDpiX();
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// Rounds each value to the nearest pixel and never gives a negative size. At 15 twips per pixel, a
// left of 1000 becomes 67 and a width of 500 becomes 33.
QRect FrmGraph::Px(const TwipRect& r) const {
  const double k = TwipsPerPx();
  return QRect(static_cast<int>(std::lround(r.left / k)), static_cast<int>(std::lround(r.top / k)),
               std::max(static_cast<int>(std::lround(r.width / k)), 0),
               std::max(static_cast<int>(std::lround(r.height / k)), 0));
}

void FrmGraph::ShowMaximized() {
  // Without a window manager to maximise it, the window takes the screen's whole free area.
  if (!isVisible()) {
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  }
  showMaximized();
  BringToFront(*this);
  // Settles the layout at once, so that ClientWidth and ClientHeight give the new size to whoever
  // asks next.
  if (layout()) layout()->activate();
  // Every Graphics command shows the window before it reads the model for its chart.
  outOfDate_.Drawn();
}

double FrmGraph::ClientWidth() const { return client_->width() * TwipsPerPx(); }

double FrmGraph::ClientHeight() const { return client_->height() * TwipsPerPx(); }

// graph runs from 1 to 4. This only schedules a repaint, and the widget draws the chart anew only
// if it differs from the copy it kept.
void FrmGraph::Redraw(int graph) {
  if (ChartWidget* w = charts_[static_cast<size_t>(graph - 1)]) w->update();
}

// Brings every widget in line with state. It can be called at any time after construction, and
// each resize calls it because the charts are cut to the client area.
void FrmGraph::Arrange() {
  for (int n = 1; n <= 4; ++n) {
    ChartWidget* w = charts_[static_cast<size_t>(n - 1)];
    const ChartArea& area = state.Graph(n);
    QRect r = Px(area.place);
    // A chart that would reach past the window keeps to it.
    r = r.intersected(QRect(QPoint(0, 0), client_->size()));
    w->setGeometry(r);
    // A chart lying wholly outside the window has an empty rectangle after the cut and is hidden,
    // even if state calls it visible.
    w->setVisible(area.visible && !r.isEmpty());
    w->update();
  }
  label1_->setText(QString::fromStdString(state.label1));
  label1_->setGeometry(Px(state.label1Place));
  lblFacil_->setGeometry(Px(state.lblFacilPlace));
  txtFacil_->setGeometry(Px(state.txtFacilPlace));
  lblFacil_->setVisible(state.entryRowVisible);
  txtFacil_->setVisible(state.entryRowVisible);
  // Setting the text moves the cursor to the end, so the box is left alone while it already agrees
  // with state.
  if (txtFacil_->text().toStdString() != state.txtFacil) {
    QSignalBlocker block(txtFacil_);
    txtFacil_->setText(QString::fromStdString(state.txtFacil));
  }
}

void FrmGraph::FocusEntry() {
  // While the entry row is hidden the focus stays where it is.
  if (txtFacil_->isVisible()) txtFacil_->setFocus(Qt::OtherFocusReason);
}

void FrmGraph::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event also comes when the window loses activation; only gaining it leads to the check and
  // puts the cursor back in the entry box.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    outOfDate_.Check();
    if (txtFacil_->isVisible()) txtFacil_->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void FrmGraph::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Arrange();
}

// Takes the first usable size: the widget on screen, then the place in state, then 800 by 600. A
// side of 10 pixels or less counts as unusable, so a chart hidden with an empty rectangle is still
// saved at the size of its place.
QSize FrmGraph::PictureSize(int graph) const {
  const ChartWidget* w = charts_[static_cast<size_t>(graph - 1)];
  if (w->width() > 10 && w->height() > 10) return w->size();
  const QRect r = Px(state.Graph(graph).place);
  if (r.width() > 10 && r.height() > 10) return r.size();
  return QSize(800, 600);
}

// Returns false on failure and shows no message itself. A metafile is written from the chart
// directly; the other kinds go through a raster image of the same size.
bool FrmGraph::WritePicture(int graph, const std::string& path, PictureKind kind) {
  const QSize size = PictureSize(graph);
  const ChartArea& chart = state.Graph(graph);
  if (kind == PictureKind::Metafile) {
    WmfTextMeasure measure;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);  // 96 per inch, the metafile's logical units
    device.setDotsPerMeterY(3780);
    // The measuring functions hold their own copy of the device image and use ChartFont, the font
    // the screen charts are drawn in.
    measure.width = [device](const std::string& text, double points, bool bold) {
      return QFontMetricsF(ChartFont(points, bold), &device).horizontalAdvance(QString::fromStdString(text));
    };
    measure.height = [device](double points, bool bold) {
      return QFontMetricsF(ChartFont(points, bold), &device).height();
    };
    try {
      WriteChartMetafile(path, chart, size.width(), size.height(), measure);
    } catch (const RuntimeError&) {
      return false;
    }
    return true;
  }
  QImage image = ChartImage(chart, size.width(), size.height());
  const char* format = kind == PictureKind::Bitmap ? "BMP" : kind == PictureKind::Jpeg ? "JPG" : "PNG";
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing picture as it was.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // JPEG is saved at quality 90; -1 leaves the choice to Qt.
  if (!image.save(&file, format, kind == PictureKind::Jpeg ? 90 : -1)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// Gives the printable part of the page in twips, counted from its own corner: 7.5 by 10 inches
// becomes 10800 by 14400. Paper and orientation are set first because the rectangle depends on
// both.
TwipRect FrmGraph::PrintableArea(const PrintChoice& choice) {
  QPrinter printer(QPrinter::HighResolution);
  UsePaperChosen(printer, choice);
  printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QRectF page = printer.pageRect(QPrinter::Inch);
  return {0, 0, page.width() * 1440, page.height() * 1440};
}

// Prints one sheet for each inner list and returns false as soon as the printer, the painter or a
// new sheet fails.
bool FrmGraph::Print(const std::vector<std::vector<PrintedChart>>& pages, const PrintChoice& choice) {
  PrintJob job(choice, QStringLiteral("Tavri Graph"));
  if (!job.Printer()) return false;
  QPrinter& printer = *job.Printer();
  printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF pageRect = printer.pageRect(QPrinter::DevicePixel);
  // Places are in twips and the painter works in printer dots: at 600 dots per inch, 1440 twips
  // become 600 dots.
  const double perTwip = printer.resolution() / 1440.0;
  bool first = true;
  for (const auto& page : pages) {
    // The painter starts on the first page, so a new one is asked for only from the second on.
    if (!first && !printer.newPage()) {
      painter.end();
      return false;
    }
    first = false;
    for (const PrintedChart& pc : page) {
      // The painter's origin is the corner of the printable area, so a whole-page chart starts at
      // (0, 0) and not at the page margins.
      QRectF target = pc.wholePage ? QRectF(0, 0, pageRect.width(), pageRect.height())
                                   : QRectF(pc.place.left * perTwip, pc.place.top * perTwip, pc.place.width * perTwip,
                                            pc.place.height * perTwip);
      painter.save();
      painter.translate(target.topLeft());
      // The clip keeps a chart from drawing over its neighbours on the sheet; the restore below
      // removes it and the shift before the next chart.
      painter.setClipRect(QRectF(0, 0, target.width(), target.height()));
      // Texts are measured on the printer itself, so their point sizes hold at its resolution.
      QtChartPainter p(&painter, &printer);
      DrawChart(state.Graph(pc.graph), p, target.width(), target.height());
      painter.restore();
    }
  }
  // The painter is still open when it is handed over, and the result of Finish decides whether the
  // print counts as done.
  return job.Finish(painter);
}

}  // namespace tavri
