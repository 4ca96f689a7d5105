#include "mainwindow/forms/map_window_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_state.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/form_picture.h"
#include "ui/window_front.h"

namespace tavri {

void FitCaption(QWidget* w, const QString& text, int room) {
  QFont f = w->font();
  while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(text) > room) f.setPointSizeF(f.pointSizeF() - 0.5);
  w->setFont(f);
}

QFont Sized(QFont f, double points, bool bold) {
  if (points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

MapWindowForm::MapWindowForm(const char* name, Session& session, MapState& maps, Ui& ui, QWidget* parent, int picTop)
    : QMainWindow(parent, Qt::Window), session_(session), maps_(maps), ui_(ui) {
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
  activation_ = new MapActivationFilter(this, [this] {
    if (!isVisible()) return;
    ++activations_;
    Activate();
  });
}

MapWindowForm::~MapWindowForm() { picture_->SetTool(nullptr); }

void MapWindowForm::Run(const std::function<void()>& command, bool whileDrawing) {
  if (running_ && !whileDrawing) return;
  if (maps_.DrawingStreets && !whileDrawing) return;
  const bool outer = !running_;
  running_ = true;
  Gather();
  {
    ModelMenuLock lock(parentWidget());
    command();
  }
  Sync();
  if (!outer) return;
  running_ = false;
  AfterRun();
}

void MapWindowForm::ShowMaximisedActivated() {
  // Without a window manager to maximise it, the window takes the screen's whole free area.
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  const int activations = activations_;
  showMaximized();
  BringToFront(*this);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (activations_ == activations) Activate();
}

void MapWindowForm::ApplyLayout(const std::vector<std::pair<std::string, TwipRect>>& layout, bool clientControlsOnly) {
  for (const auto& [name, r] : layout) {
    QWidget* w = name == "Picture1" ? static_cast<QWidget*>(picture_) : findChild<QWidget*>(QString::fromStdString(name));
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
  if (PrintWindowToFit(ui_, port, steps) == WindowPrintResult::Failed)
    ui_.MsgBox(TrappedErrorText(errorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
}

void MapWindowForm::SyncList(QComboBox* list, const std::vector<std::string>& items, int index) {
  QSignalBlocker quiet(list);
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->itemText(i).toStdString() == items[static_cast<size_t>(i)];
  if (!same) {
    list->clear();
    for (const std::string& t : items) list->addItem(QString::fromStdString(t));
  }
  list->setCurrentIndex(index < list->count() ? index : -1);
}

int MapWindowForm::ClientWidthTwips() const { return TwipsFromPx(this, centralWidget()->width()); }
int MapWindowForm::ClientHeightTwips() const { return TwipsFromPx(this, centralWidget()->height()); }

}  // namespace tavri
