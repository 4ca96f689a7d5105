#include "mainwindow/forms/header_field_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <string>

#include "mainwindow/capacity_fields.h"
#include "mainwindow/forms/focus_back.h"
#include "ui/own_child.h"
#include "mainwindow/header_fields.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/menu_action.h"

namespace tavri {

namespace {

// The lists that commit as the focus leaves them; cmbDist, cmbLatL and cmbLifestyles commit on
// each change of choice.
constexpr std::array<const char*, 9> kFocusLists{"cmbTimePeriod", "cmbInclAddr", "CmbFldMo", "cmbSizM",    "cmbSizK",
                                                 "CmbMktMonth",   "cmbPop2",     "cmbPop3",  "cmbFacilRat"};

class WidgetValues : public FieldValues {
 public:
  explicit WidgetValues(QWidget* root) : root_(root) {}
  std::string Text(std::string_view control) const override {
    auto* e = OwnChild<QLineEdit>(*root_, QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
    return e ? e->text().toStdString() : std::string();
  }
  int Index(std::string_view control) const override {
    auto* c = OwnChild<QComboBox>(*root_, QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
    return c ? c->currentIndex() : -1;
  }

 private:
  QWidget* root_;
};

class HeaderFieldHub : public QObject {
 public:
  HeaderFieldHub(QWidget* window, QTabWidget* tabs, Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui)
      : QObject(window), window_(window), tabs_(tabs), c_{s, grids, port, ui} {}

  void Commit(const std::string& control) {
    const std::optional<FieldOutcome> out = CommitHeaderField(c_, control, WidgetValues(window_));
    if (out) Apply(control, *out);
  }

  // A box's commit, run by the entry boxes once its rule has taken the text: false when the
  // commit refused it and asked the focus back.
  bool Take(const std::string& control) {
    const std::optional<FieldOutcome> out = CommitHeaderField(c_, control, WidgetValues(window_));
    if (!out) return true;
    const bool refused = out->focus == control;
    FieldOutcome rest = *out;
    if (refused) rest.focus.clear();  // the entry boxes give it back, selected
    Apply(control, rest);
    return !refused;
  }

  void Apply(const std::string& control, const FieldOutcome& out) {
    ApplyFieldOutcome(control, out, c_.port);
    if (out.tab && tabs_) tabs_->setCurrentIndex(*out.tab);
    if (!out.focus.empty()) {
      sentBackTo_ = OwnControl(*window_, QString::fromStdString(out.focus));
      SendFocusBack(*window_, this, QString::fromStdString(out.focus));
    }
  }

  FieldContext& Context() { return c_; }

 protected:
  // A list commits as the focus leaves it for another control of the program (not a menu, not
  // a message box).
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) focused_ = watched;
    // A list the focus only passed through on its way back to a refused box never had it: it was
    // not left by the user.
    if (event->type() == QEvent::FocusOut && watched != focused_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
      focused_ = nullptr;
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      // The focus a refusal sends back passes through the control the user had moved on to: that
      // control was not left by the user, and reading it would refuse or take it unasked.
      const bool sentBack = why == Qt::OtherFocusReason && sentBackTo_ && QApplication::focusWidget() == sentBackTo_;
      if (sentBack) sentBackTo_ = nullptr;
      if (!sentBack && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
        Commit(watched->objectName().toStdString());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  QTabWidget* tabs_;
  FieldContext c_;
  QPointer<QWidget> sentBackTo_;      // the control a refusal is sending the focus back to
  const QObject* focused_ = nullptr;  // the list that last took the focus, known as the object it is
};

}  // namespace

EntryBoxes& ConnectHeaderFields(QWidget* window, QTabWidget* tabs, Session& s, MainGrids& grids, MainWindowPort& port,
                                Ui& ui) {
  auto* hub = new HeaderFieldHub(window, tabs, s, grids, port, ui);
  auto* boxes = new EntryBoxes(window, ui);
  // The window opens on the tab its commands choose, with the focus that tab gives.
  boxes->OpenIn(nullptr);
  for (const std::string_view name : HeaderTextBoxes()) {
    auto& box = RequiredChild<QLineEdit>(*window, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    boxes->AddJudged(&box, *HeaderBoxRule(name),
                     [hub, n = std::string(name)](const std::string&) { return hub->Take(n); });
  }
  boxes->ReadEachEdit(&RequiredChild<QLineEdit>(*window, "txtLowVol"));
  for (const char* name : kFocusLists) RequiredChild<QComboBox>(*window, name).installEventFilter(hub);
  for (const char* name : {"cmbDist", "cmbLatL", "cmbLifestyles"}) {
    QObject::connect(&RequiredChild<QComboBox>(*window, name), &QComboBox::currentIndexChanged, hub,
                     [hub, n = std::string(name)] { hub->Commit(n); });
  }
  // A click that took the focus from a box it refused presses nothing.
  QObject::connect(&RequiredChild<QPushButton>(*window, "CmdChkWts"), &QPushButton::clicked, hub, [hub, boxes] {
    if (boxes->Settled()) CheckWeights(hub->Context());
  });
  for (int i = 0; i < 2; ++i) {
    const QString button = QString("cmdSetFilePath_%1").arg(i);
    QObject::connect(&RequiredChild<QPushButton>(*window, button), &QPushButton::clicked, hub, [hub, boxes, i] {
      if (boxes->Settled()) hub->Apply("txtDefaultPath_" + std::to_string(i), SetFilePath(hub->Context(), i));
    });
  }
  return *boxes;
}

}  // namespace tavri
