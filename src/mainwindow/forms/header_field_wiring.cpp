#include "mainwindow/forms/header_field_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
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
#include "ui/menu_action.h"

namespace tavri {

namespace {

constexpr std::array<const char*, 47> kFocusFields{
    "txtRgnPCE",     "txtRgnHHS",  "txtRgnHHI",     "txtInflation",     "txtLowImg",        "txtHiImg",
    "txtTolerance",  "txtRadius",  "cmbTimePeriod", "txtProjBillNo",    "txtLocation",      "txtAnalyst",
    "txtClient",     "txtCensus",  "txtLowDraw",    "txtMScut",         "txtPrcAdj",        "txtIPAwt_1",
    "txtIPAwt_2",    "txtIPAwt_3", "txtIPAwt_4",    "txtIPAwt_5",       "cmbInclAddr",      "CmbFldMo",
    "txtFldYr",      "txtScale",   "cmbSizM",       "cmbSizK",          "CmbMktMonth",      "txtMktYear",
    "cmbPop2",       "cmbPop3",    "cmbFacilRat",   "txtDefaultPath_0", "txtDefaultPath_1", "txtMaxDist",
    "txtMaxFIPages", "txtMaxFac",  "txtMaxSec",     "txtMaxBar",        "txtMaxCOV",        "txtMaxIOV",
    "txtMaxROV",     "txtMaxCor",  "txtMaxSis",     "txtMaxSite",       "txtLowVol"};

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

  void Apply(const std::string& control, const FieldOutcome& out) {
    ApplyFieldOutcome(control, out, c_.port);
    if (out.tab && tabs_) tabs_->setCurrentIndex(*out.tab);
    if (!out.focus.empty()) {
      sentBackTo_ = OwnControl(*window_, QString::fromStdString(out.focus));
      SendFocusBack(*window_, this, QString::fromStdString(out.focus));
    }
    // A box that shows the value in force again after a refusal shows it selected, so that the
    // next key types over it instead of joining it (the low volume is read at every key).
    // The focus may come back only once the window is active again after the message.
    if (out.text && out.focus == control) {
      if (auto* box = OwnChild<QLineEdit>(*window_, QString::fromStdString(control))) {
        box->selectAll();
        selectOnReturn_ = box;
      }
    }
  }

  FieldContext& Context() { return c_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Keys typed since the refusal mean the focus is back already. The box is compared as the
    // object it is: a box being destroyed still sends its last events, and is no line edit by then.
    if (watched == selectOnReturn_.data() && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress)) {
      if (auto* box = qobject_cast<QLineEdit*>(watched); box && event->type() == QEvent::FocusIn) box->selectAll();
      selectOnReturn_ = nullptr;
    }
    // Enter in a field reads it as leaving it would: the focus stays, the value is taken or refused.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      const std::string name = watched->objectName().toStdString();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && name != "txtLowVol") Commit(name);
    }
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      // The focus a refusal sends back passes through the field the user had moved on to: that
      // field was not left by the user, and reading it would refuse or take it unasked.
      const bool sentBack = why == Qt::OtherFocusReason && sentBackTo_ && QApplication::focusWidget() == sentBackTo_;
      if (sentBack) sentBackTo_ = nullptr;
      if (!sentBack && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) {
        const std::string name = watched->objectName().toStdString();
        // txtLowVol commits on its edits only.
        if (name != "txtLowVol") Commit(name);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  QTabWidget* tabs_;
  FieldContext c_;
  QPointer<QWidget> sentBackTo_;      // the field a refusal is sending the focus back to
  QPointer<QObject> selectOnReturn_;  // a refused box whose text is selected when the focus is back
};

}  // namespace

void ConnectHeaderFields(QWidget* window, QTabWidget* tabs, Session& s, MainGrids& grids, MainWindowPort& port,
                         Ui& ui) {
  auto* hub = new HeaderFieldHub(window, tabs, s, grids, port, ui);
  for (const char* name : kFocusFields) {
    if (QWidget* w = OwnControl(*window, name)) w->installEventFilter(hub);
  }
  for (const char* name : {"cmbDist", "cmbLatL", "cmbLifestyles"}) {
    QObject::connect(&RequiredChild<QComboBox>(*window, name), &QComboBox::currentIndexChanged, hub,
                     [hub, n = std::string(name)] { hub->Commit(n); });
  }
  QObject::connect(&RequiredChild<QLineEdit>(*window, "txtLowVol"), &QLineEdit::textEdited, hub,
                   [hub] { hub->Commit("txtLowVol"); });
  QObject::connect(&RequiredChild<QPushButton>(*window, "CmdChkWts"), &QPushButton::clicked, hub,
                   [hub] { CheckWeights(hub->Context()); });
  for (int i = 0; i < 2; ++i) {
    const QString button = QString("cmdSetFilePath_%1").arg(i);
    QObject::connect(&RequiredChild<QPushButton>(*window, button), &QPushButton::clicked, hub,
                     [hub, i] { hub->Apply("txtDefaultPath_" + std::to_string(i), SetFilePath(hub->Context(), i)); });
  }
}

}  // namespace tavri
