// The survey tab (11) and the site tab (12): their buttons, the focus and choice events of their
// lists, the traffic-count year box, and the two modeless dialogs that add surveys and sites.
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "grids/main_grids.h"
#include "grids/site_commands.h"
#include "grids/survey_commands.h"
#include "mainwindow/forms/form1.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"

namespace tavri {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The focus comes or goes between controls of the program: not to a menu or another window.
bool ControlFocus(const QEvent* e, QEvent::Type type) {
  if (e->type() != type) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

template <class W>
W* Child(QWidget* page, const char* name) {
  return OwnChild<W>(*page, name);
}

QPushButton* Button(QWidget* page, const char* name, const char* caption) {
  auto* b = Child<QPushButton>(page, name);
  if (!b) {
    b = new QPushButton(caption, page);
    b->setObjectName(name);
  }
  return b;
}

void Bold(QWidget* w) {
  if (!w) return;
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

// Left to right from `left` twips at `top` twips, each control as wide as its text needs.
// A tab's controls in the order Tab reaches them, its grid last: once in the grid Tab walks its
// cells and the tab keys change the tab, so a control after the grid would never be reached.
void TabWalk(std::initializer_list<QWidget*> controls) {
  QWidget* before = nullptr;
  for (QWidget* w : controls) {
    if (!w) continue;
    if (before) QWidget::setTabOrder(before, w);
    before = w;
  }
}

void Line(QWidget* form, int left, int top, std::initializer_list<QWidget*> controls) {
  int x = PxFromTwips(form, left);
  const int y = PxFromTwips(form, top);
  const int gap = PxFromTwips(form, 120);
  for (QWidget* w : controls) {
    if (!w) continue;
    const QSize size = w->sizeHint().expandedTo(w->size());
    w->setGeometry(x, y, size.width(), size.height());
    x += size.width() + gap;
  }
}

}  // namespace

SurveyTabInput Form1::ReadSurveyTab() const {
  SurveyTabInput in;
  if (auto* list = OwnChild<QComboBox>(*this, "cmbFac")) {
    in.chosen = list->currentIndex();
    in.itemText = list->currentText().toStdString();
  }
  if (auto* e = OwnChild<QLineEdit>(*this, "txtNotInc")) in.notIncluded = e->text().toStdString();
  return in;
}

SiteTabInput Form1::ReadSiteTab() const {
  SiteTabInput in;
  if (auto* list = OwnChild<QComboBox>(*this, "cmbSite")) {
    in.chosen = list->currentIndex();
    in.itemText = list->currentText().toStdString();
  }
  if (auto* e = OwnChild<QLineEdit>(*this, "txtTrafYear")) in.trafficYear = e->text().toStdString();
  return in;
}

// What the survey and site commands ask of the window, and the lists' and year box's focus events.
class SurveySiteHub : public QObject, public SurveySiteWindow {
 public:
  explicit SurveySiteHub(Form1* form) : QObject(form), form_(form) {}

  void ShowTab(int tab) override { form_->ShowTab(tab); }
  int ShownTab() const override { return form_->ShownTab(); }
  void ShowMaximum(bool facilities, int16_t maximum) override { form_->ShowMaximum(facilities, maximum); }

  std::vector<std::string> ListItems(std::string_view list) const override {
    std::vector<std::string> items;
    if (auto* c = OwnChild<QComboBox>(*form_, Q(list))) {
      for (int k = 0; k < c->count(); ++k) items.push_back(c->itemText(k).toStdString());
    }
    return items;
  }

  SurveyTabInput SurveyTab() const override { return form_->ReadSurveyTab(); }
  SiteTabInput SiteTab() const override { return form_->ReadSiteTab(); }

  void FocusControl(std::string_view control) override {
    if (auto* w = OwnControl(*form_, Q(control))) w->setFocus(Qt::OtherFocusReason);
  }

  void BringToFront() override {
    form_->raise();
    form_->activateWindow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QString name = watched->objectName();
    if (name == "cmbFac" && ControlFocus(e, QEvent::FocusIn)) {
      SurveySiteContext c = form_->SurveySiteCtx();
      CmbFacGotFocus(c);
    } else if (name == "cmbSite" && ControlFocus(e, QEvent::FocusIn)) {
      SurveySiteContext c = form_->SurveySiteCtx();
      CmbSiteGotFocus(c);
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  Form1* form_;
};

SurveySiteContext Form1::SurveySiteCtx() { return {session_, *grids_, *this, *surveySiteHub_, ui_}; }

FrmNewCorr* Form1::NewCorrDialog() {
  if (!frmNewCorr_) {
    frmNewCorr_ = new FrmNewCorr(
        this, ui_, session_.mainEdit,
        [this](NewCorrFields& f) {
          SurveySiteContext c = SurveySiteCtx();
          return NewCorrOK(c, f);
        },
        [this](NewCorrFields& f) {
          SurveySiteContext c = SurveySiteCtx();
          NewCorrCancel(c, f);
        });
  }
  return frmNewCorr_;
}

FrmNewSite* Form1::NewSiteDialog() {
  if (!frmNewSite_) {
    frmNewSite_ = new FrmNewSite(
        this, ui_, session_.mainEdit,
        [this](NewSiteFields& f) {
          SurveySiteContext c = SurveySiteCtx();
          return NewSiteOK(c, f);
        },
        [this] {
          SurveySiteContext c = SurveySiteCtx();
          NewSiteCancel(c);
        });
  }
  return frmNewSite_;
}

void Form1::ConnectSurveySiteTabs() {
  surveySiteHub_ = new SurveySiteHub(this);

  // Survey tab: "Facility", the list and the add and delete buttons on the first line; the
  // dot-value buttons on the second (beside the hidden volume box).
  QWidget* survey = tabdata_->widget(kTabSurvey);
  auto* lblcor0 = Child<QLabel>(survey, "lblcor_0");
  if (!lblcor0) {
    lblcor0 = new QLabel("Facility", survey);
    lblcor0->setObjectName("lblcor_0");
  }
  Bold(lblcor0);
  auto* cmbFac = Child<QComboBox>(survey, "cmbFac");
  cmbFac->setEditable(false);
  cmbFac->setMinimumWidth(PxFromTwips(this, 1800));
  auto* cmdNewCorr = Button(survey, "cmdNewCorr", "Add new survey");
  auto* cmdDelCorr = Button(survey, "cmdDelCorr", "Delete current survey");
  auto* cmdCalc = Button(survey, "cmdCalcDotValue", "Calculate avg  purchase/customer (dot value)");
  auto* cmdAdjust = Button(survey, "cmdAdjustDotValue", "Adjust avg purchase/ customer (dot value)");
  Line(this, 120, 120, {lblcor0, cmbFac, cmdNewCorr, cmdDelCorr});
  Line(this, 120, 480, {cmdCalc, cmdAdjust});
  if (auto* notInc = Child<QLineEdit>(survey, "txtNotInc"); notInc && cmdAdjust) {
    notInc->move(cmdAdjust->geometry().right() + PxFromTwips(this, 240), notInc->y());
  }
  // The note and the grid stand below the buttons however tall the style makes them, so that
  // no button covers the note's first line.
  int below = cmdCalc->geometry().bottom() + PxFromTwips(this, 60);
  for (const char* name : {"lblcor_2", "spcorr"}) {
    QWidget* w = survey->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    if (!w) continue;
    if (w->y() < below) w->move(w->x(), below);
    below = w->geometry().bottom() + PxFromTwips(this, 60);
  }

  // Site tab: the list and the year under their labels, then the add, delete and print buttons.
  QWidget* site = tabdata_->widget(kTabSiteEvaluation);
  Bold(Child<QLabel>(site, "lblhead_29"));
  Bold(Child<QLabel>(site, "lblhead_30"));
  auto* cmbSite = Child<QComboBox>(site, "cmbSite");
  cmbSite->setEditable(false);
  auto* txtTrafYear = Child<QLineEdit>(site, "txtTrafYear");
  auto* cmdAddSite = Button(site, "cmdAddSite", "Add New Site");
  // Sites are never deleted: the button is there but does nothing, so it shows disabled.
  auto* cmdDelSite = Button(site, "cmdDelSite", "Delete Current Site");
  cmdDelSite->setEnabled(false);
  // The report commands own Print; it joins the line when it is there.
  auto* cmdPrintSE = Child<QPushButton>(site, "cmdPrintSE");
  const int buttonsLeft = txtTrafYear ? txtTrafYear->geometry().right() + PxFromTwips(this, 240) : 0;
  int x = buttonsLeft;
  for (QPushButton* b : {cmdAddSite, cmdDelSite, cmdPrintSE}) {
    if (!b) continue;
    const QSize size = b->sizeHint().expandedTo(QSize(PxFromTwips(this, 1000), 0));
    b->setGeometry(x, txtTrafYear ? txtTrafYear->y() : 0, size.width(), size.height());
    x += size.width() + PxFromTwips(this, 120);
  }

  TabWalk({cmbFac, cmdNewCorr, cmdDelCorr, cmdCalc, cmdAdjust, Child<QLineEdit>(survey, "txtNotInc"),
           Child<QWidget>(survey, "spcorr")});
  TabWalk({cmbSite, txtTrafYear, cmdAddSite, cmdDelSite, cmdPrintSE, Child<QWidget>(site, "spSite")});

  cmbFac->installEventFilter(surveySiteHub_);
  cmbSite->installEventFilter(surveySiteHub_);
  headerBoxes_->AddJudged(txtTrafYear, kTrafficYearRule, [this](const std::string&) {
    SurveySiteContext c = SurveySiteCtx();
    CommitTrafficYear(c.s, c.port, c.ui, ReadSiteTab());
    return true;
  });

  auto run = [this](void (*command)(SurveySiteContext&)) {
    return [this, command] {
      SurveySiteContext c = SurveySiteCtx();
      command(c);
    };
  };
  connect(cmbFac, &QComboBox::activated, surveySiteHub_, [this](int index) {
    SurveySiteContext c = SurveySiteCtx();
    CmbFacChosen(c, index);
  });
  connect(cmbSite, &QComboBox::activated, surveySiteHub_, [this](int index) {
    SurveySiteContext c = SurveySiteCtx();
    CmbSiteChosen(c, index);
  });
  connect(cmdNewCorr, &QPushButton::clicked, surveySiteHub_, [this] {
    SurveySiteContext c = SurveySiteCtx();
    if (CmdNewCorr(c) == AddCommand::ShowDialog) NewCorrDialog()->ShowWithFocus();
  });
  connect(cmdDelCorr, &QPushButton::clicked, surveySiteHub_, run(&CmdDelCorr));
  connect(cmdCalc, &QPushButton::clicked, surveySiteHub_, run(&CmdCalcDotValue));
  connect(cmdAdjust, &QPushButton::clicked, surveySiteHub_, run(&CmdAdjustDotValue));
  connect(cmdAddSite, &QPushButton::clicked, surveySiteHub_, [this] {
    SurveySiteContext c = SurveySiteCtx();
    if (CmdAddSite(c) == AddCommand::ShowDialog) NewSiteDialog()->ShowWithFocus();
  });

  // The correlation report follows the surveys of each model that comes in.
  session_.modelReplaced.Add(ModelReplacedStep::PreviousCleared,
                             [](Session& s, MainWindowPort& port) { EnableCorrReport(s, port, false); });
  session_.modelReplaced.Add(ModelReplacedStep::Loaded,
                             [](Session& s, MainWindowPort& port) { ShowCorrReportForModel(s, port); });
}

}  // namespace tavri
