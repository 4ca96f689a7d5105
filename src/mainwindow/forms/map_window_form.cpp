#include "mainwindow/forms/map_window_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <map>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_state.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/form_picture.h"
#include "ui/own_child.h"
#include "ui/window_front.h"

namespace tavri {

namespace {

QString ShownCaption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return {};
}

// The caption on one line: a caption this fitting broke into two is fitted afresh each time, since
// the control may have changed its size since.
QString CaptionOf(const QWidget* w) {
  const QString shown = ShownCaption(w);
  if (w->property("wrapped").toString() == shown && shown.contains('\n')) return w->property("unwrapped").toString();
  return shown;
}

void SetCaption(QWidget* w, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

// The widest line of a caption that may stand on two lines.
int CaptionWidth(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The size a control was made with, kept at its first fitting so that a later one (a longer
// caption, a wider window) may grow it back.
QFont DesignFont(QWidget* w) {
  QFont f = w->font();
  const QVariant kept = w->property("designPoints");
  if (!kept.isValid()) {
    w->setProperty("designPoints", f.pointSizeF());
  } else if (kept.toDouble() > 0) {
    f.setPointSizeF(kept.toDouble());
  }
  return f;
}

// The largest size, by half points from the control's own down to the least, at which the text
// fits the room.
double FittingPoints(const QFont& font, const QString& text, int room) {
  QFont f = font;
  if (f.pointSizeF() <= 0) return f.pointSizeF();
  while (f.pointSizeF() - 0.5 >= kLeastCaptionPoints && CaptionWidth(QFontMetrics(f), text) > room)
    f.setPointSizeF(f.pointSizeF() - 0.5);
  return f.pointSizeF();
}

// A caption too wide at the least size: two lines at its middle blank where the control holds
// them, else the control as wide as the text needs, up to the next control right of it.
void MakeRoom(QWidget* w, const QString& text, int pad) {
  const QFontMetrics fm(w->font());
  if (CaptionWidth(fm, text) <= w->width() - pad) return;
  const QString words = text.simplified();
  const qsizetype middle = words.size() / 2;
  qsizetype blank = -1;
  for (qsizetype d = 0; d <= middle && blank < 0; ++d) {
    if (middle - d >= 0 && words[middle - d] == ' ')
      blank = middle - d;
    else if (middle + d < words.size() && words[middle + d] == ' ')
      blank = middle + d;
  }
  if (blank > 0 && 2 * fm.lineSpacing() + 2 <= w->height()) {
    const QString first = words.left(blank);
    const QString second = words.mid(blank + 1);
    if (std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second)) <= w->width() - pad) {
      w->setProperty("unwrapped", text);
      w->setProperty("wrapped", first + '\n' + second);
      SetCaption(w, first + '\n' + second);
      return;
    }
  }
  int limit = w->parentWidget() ? w->parentWidget()->width() : w->x() + w->width();
  if (QWidget* parent = w->parentWidget()) {
    for (QObject* o : parent->children()) {
      auto* other = qobject_cast<QWidget*>(o);
      if (!other || other == w || other->isWindow() || !other->isVisibleTo(parent)) continue;
      const bool sameRow = other->y() < w->y() + w->height() && w->y() < other->y() + other->height();
      if (sameRow && other->x() >= w->x() + w->width()) limit = std::min(limit, other->x() - 2);
    }
  }
  const int need = CaptionWidth(fm, words) + pad;
  w->resize(std::min(need, std::max(limit - w->x(), w->width())), w->height());
}

}  // namespace

void FitCaption(QWidget* w, const QString& given, int room) {
  const QString text = given == ShownCaption(w) ? CaptionOf(w) : given;
  SetCaption(w, text);
  QFont f = DesignFont(w);
  const double points = FittingPoints(f, text, room);
  if (points > 0) f.setPointSizeF(points);
  w->setFont(f);
  MakeRoom(w, text, w->width() - room);
}

void FitCaptionRows(const std::vector<QWidget*>& controls, int pad) {
  std::map<std::pair<QWidget*, int>, double> rowPoints;
  for (QWidget* w : controls) {
    if (!w || w->font().pointSizeF() <= 0 || !w->isVisibleTo(w->parentWidget())) continue;
    const double points = FittingPoints(DesignFont(w), CaptionOf(w), w->width() - pad);
    auto [at, added] = rowPoints.try_emplace({w->parentWidget(), w->y()}, points);
    if (!added) at->second = std::min(at->second, points);
  }
  for (QWidget* w : controls) {
    const auto at = rowPoints.find({w ? w->parentWidget() : nullptr, w ? w->y() : 0});
    if (at == rowPoints.end()) continue;
    QFont f = DesignFont(w);
    f.setPointSizeF(at->second);
    w->setFont(f);
    const QString caption = CaptionOf(w);
    SetCaption(w, caption);
    MakeRoom(w, caption, pad);
  }
}

QFont Sized(QFont f, double points, bool bold) {
  if (points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

MapWindowForm::MapWindowForm(const char* name, Session& session, MapState& maps, Ui& ui, QWidget* parent, int picTop)
    : QMainWindow(parent, Qt::Window), session_(session), maps_(maps), ui_(ui), drawn_(session) {
  setObjectName(name);
  auto* central = new QWidget(this);
  central->setObjectName(QString::fromUtf8(name) + "Client");
  setCentralWidget(central);
  picture_ = new MapPictureWidget(central);
  picture_->setObjectName("Picture1");
  picture_->setGeometry(TwipsRect(this, 800, picTop, 5535, 5535));
  for (int i = 0; i < 10; ++i) {
    auto* l = new QLabel(central);
    l->setObjectName(QStringLiteral("lblGrid_%1").arg(i));
    lblGrid_[static_cast<size_t>(i)] = l;
  }
  host_ = std::make_unique<MapWindowHost>(*this, *picture_, lblGrid_, ui_, [this](bool on) { KeyPreview(on); });
  activation_ = new MapActivationFilter(
      this,
      [this] {
        if (!isVisible()) return;
        ++activations_;
        // Coming to this window commits what the user left in the main window, as its commands do.
        if (!running_ && !drawn_.Commit()) return;
        // A model changed in place is drawn again first: what the activation asks (a group half
        // built) is asked over the window as it now is, of the records as they now are.
        if (!running_ && drawn_.Changed()) Run([] {});
        Activate();
      },
      [this] { return running_ && !ActivatedInsideCommands(); });
}

MapWindowForm::~MapWindowForm() {
  // The filter's steps ask this window's virtuals; the events QWidget's destructor still sends
  // (a hide, a deactivation) must not reach them once the window is no MapWindowForm.
  delete activation_;
  activation_ = nullptr;
  picture_->SetTool(nullptr);
}

void MapWindowForm::Run(const std::function<void()>& command, bool whileDrawing) {
  if (running_ && !whileDrawing) return;
  if (maps_.DrawingStreets && !whileDrawing) return;
  const bool outer = !running_;
  if (outer && !maps_.DrawingStreets && !drawn_.Commit()) return;
  if (outer) activation_->CommandStarted();
  running_ = true;
  Gather();
  {
    ModelMenuLock lock(parentWidget());
    if (outer && isVisible() && drawn_.Changed()) ModelChangedInPlace(drawn_);
    command();
  }
  Sync();
  if (!outer) return;
  if (isVisible()) drawn_.Drawn();
  running_ = false;
  AfterRun();
}

void MapWindowForm::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  drawn_.Forget();
}

bool MapWindowForm::RunEntry(const std::function<bool()>& take, bool whileDrawing) {
  bool taken = true;
  Run([&] { taken = take(); }, whileDrawing);
  return taken;
}

void MapWindowForm::ShowMaximisedInScreen() {
  // A window already maximised keeps its place, so a second opening lays out what the first did.
  // Otherwise its normal place, where un-maximising leaves it (and where it stays without a window
  // manager), lies inside the screen's free area with room for the title bar and the frame.
  if (!isVisible() || !isMaximized()) {
    if (QScreen* sc = screen()) {
      const QRect free = sc->availableGeometry();
      const int dx = free.width() / 20;
      const int dy = free.height() / 20;
      setGeometry(free.adjusted(dx, dy, -dx, -dy));
    }
  }
  showMaximized();
  BringToFront(*this);
}

void MapWindowForm::ShowMaximisedActivated() {
  const int activations = activations_;
  ShowMaximisedInScreen();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (activations_ == activations) Activate();
}

void MapWindowForm::ApplyLayout(const std::vector<std::pair<std::string, ControlPlace>>& layout,
                                bool clientControlsOnly) {
  for (const auto& [name, r] : layout) {
    QWidget* w = name == "Picture1" ? static_cast<QWidget*>(picture_) : OwnControl(*this, QString::fromStdString(name));
    if (!w) continue;
    if (name == "Picture1") {
      const int side = std::max(r.Width, 300);
      w->setGeometry(TwipsRect(this, r.Left, std::max(r.Top, 0), side, side));
    } else if (!clientControlsOnly || w->parentWidget() == centralWidget()) {
      w->setGeometry(TwipsRect(this, r.Left, r.Top, r.Width, r.Height));
    }
  }
}

void MapWindowForm::ReturnToMain() {
  hide();
  if (QWidget* main = parentWidget()) {
    main->show();
    main->activateWindow();
  }
}

void MapWindowForm::ShowPointer(PathPointer pointer) {
  if (static_cast<int>(pointer) == pointerShown_) return;
  pointerShown_ = static_cast<int>(pointer);
  if (pointer == PathPointer::Pan)
    picture_->setCursor(LoadPanCursor(session_.sys.SysFolder));
  else if (pointer == PathPointer::Cross)
    picture_->setCursor(Qt::CrossCursor);
  else
    picture_->SetPointer(MapPictureWidget::Pointer::Arrow);
}

void MapWindowForm::PrintWindow(const char* errorLabel, const std::function<void()>& redraw) {
  WidgetPicturePort port(centralWidget());
  WindowPrintSteps steps;
  steps.prepare = [&] {
    redraw();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  if (PrintWindowToFit(ui_, session_.paper, port, steps) == WindowPrintResult::Failed)
    ui_.MsgBox(TrappedErrorText(errorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
}

void MapWindowForm::SyncList(QComboBox* list, const std::vector<std::string>& items, int index) {
  QSignalBlocker quiet(list);
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i)
    same = list->itemText(i).toStdString() == items[static_cast<size_t>(i)];
  if (!same) {
    list->clear();
    for (const std::string& t : items) list->addItem(QString::fromStdString(t));
  }
  list->setCurrentIndex(index < list->count() ? index : -1);
}

int MapWindowForm::ClientWidthTwips() const { return TwipsFromPx(this, centralWidget()->width()); }
int MapWindowForm::ClientHeightTwips() const { return TwipsFromPx(this, centralWidget()->height()); }

}  // namespace tavri
