#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "grids/main_grids.h"
#include "imports/forms/frm_db.h"
#include "imports/forms/frm_imp_cor.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_dp.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/frm_target_float.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "ui/own_child.h"
#include "mainwindow/forms/frm_new_model.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/new_model.h"
#include "mainwindow/open_model.h"
#include "mainwindow/quit.h"
#include "mainwindow/save_model.h"
#include "mainwindow/tab_change.h"
#include "model/forecast_file.h"
#include "session/recent_models.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

namespace {

QColor Colour(Rgb c) { return QColor(c.r, c.g, c.b); }

// The tab control, focus and mode colours of the main window for the model commands.
class Form1ModelView : public QObject, public ModelWindowView {
 public:
  explicit Form1ModelView(Form1* form) : QObject(form), form_(form) {}
  void ShowTab(int tab) override { form_->Tabs()->setCurrentIndex(tab); }
  void FocusControl(std::string_view name) override {
    if (auto* w = OwnControl(*form_, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))))
      w->setFocus();
  }
  void SetModeColours(Rgb button, Rgb tabCaptions) override {
    if (auto* mode = OwnChild<QPushButton>(*form_, "cmdMode")) {
      QPalette pal = mode->palette();
      pal.setColor(QPalette::Button, Colour(button));
      mode->setPalette(pal);
    }
    QTabBar* bar = form_->Tabs()->tabBar();
    for (int t = 0; t < bar->count(); ++t) bar->setTabTextColor(t, Colour(tabCaptions));
  }

 private:
  Form1* form_;
};

QString FieldText(const Form1* form, const char* name) {
  auto* e = OwnChild<QLineEdit>(*form, name);
  return e ? e->text() : QString();
}

}  // namespace

void Form1::ConnectFileMenu() {
  modelView_ = new Form1ModelView(this);
  frmNewModel_ = new FrmNewModel(this, ui_, [this](const std::string& facilities, const std::string& sectors) {
    ModelCommandContext c = FileContext();
    const NewModelOutcome out = AcceptNewModel(c, facilities, sectors);
    if (!out.failed) ModelCameIn();
    return out;
  });
  frmNewModel_->hide();
  // The new model opens on Header Info with the focus in its first box once the dialog has gone:
  // the field month list stands on Project Info, a page not shown, where keys typed would change
  // the month unseen.
  connect(frmNewModel_, &QDialog::accepted, this, [this] { modelView_->FocusControl(kHeaderInfoFirstBox); });

  auto on = [this](const char* name, void (Form1::*command)()) {
    ConnectMenuItem(*this, name, [this, command] { (this->*command)(); });
  };
  on("mnuFOpenFile", &Form1::OpenModelFile);
  on("mnuFSavMod", &Form1::SaveModel);
  on("mnuFsaveas", &Form1::SaveModelAs);
  on("mnuFNewModel", &Form1::NewModel);
  // "Auto Save" stays hidden and disabled, and its command does nothing.
  ConnectMenuItem(*this, "mnuFAutoSave", [] {});
  // The forecast grid's last edit goes into the strategies before they are written.
  ConnectMenuItem(*this, "mnuFSavFcst", [this] {
    CheckLast();
    if (!session_.run.AbortFlag) SaveForecastInfo(session_, ui_);
  });
  connect(&RequiredChild<QPushButton>(*this, "cmdMode"), &QPushButton::clicked, this, [this] { ModeButtonClick(); });
  // Items 1 and 2 of the recent list are made as the list grows: their clicks are taken from the
  // menu by name.
  const QString prefix =
      QString::fromUtf8(kRecentItemName.data(), static_cast<qsizetype>(kRecentItemName.size())) + "_";
  connect(fileMenu_, &QMenu::triggered, this, [this, prefix](QAction* a) {
    const QString name = a->objectName();
    if (!name.startsWith(prefix)) return;
    bool ok = false;
    const int index = name.mid(prefix.size()).toInt(&ok);
    if (ok) OpenRecentModel(index);
  });
}

ModelCommandContext Form1::FileContext() {
  return ModelCommandContext{session_,
                             ui_,
                             *this,
                             *grids_,
                             *modelView_,
                             [this] { CheckLast(); },
                             [this] { static_cast<FrmDG*>(Window("FrmDG"))->SettleGroupInHand(); }};
}

void Form1::ForgetModelDialogs(bool modeSwitch) {
  auto shown = [](QWidget* w) { return w && w->isVisible(); };
  if (shown(frmTargetFloat_)) frmTargetFloat_->CancelRelease();
  if (shown(frmImpCor_)) frmImpCor_->Cancel();
  if (shown(frmNewCorr_)) frmNewCorr_->Cancel();
  if (shown(frmNewSite_)) frmNewSite_->Cancel();
  if (shown(frmXtraSecCol_)) frmXtraSecCol_->hide();
  if (shown(frmDB_)) {
    if (modeSwitch)
      frmDB_->Exit();
    else
      frmDB_->hide();
  }
}

void Form1::ModelCameIn() {
  CloseFIWindowOfOtherMode();
  ReloadSecRptColumns();
}

void Form1::ExtraSectorColumnsChanged() {
  ReloadSecRptColumns();
  // The Path window draws again at once: its sector labels offer the columns on show.
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  if (dp->isVisible()) dp->Run([] {});
}

void Form1::OpenModelFile() {
  ModelCommandContext c = FileContext();
  tavri::OpenModelFile(c);
  ModelCameIn();
}

void Form1::OpenRecentModel(int index) {
  ModelCommandContext c = FileContext();
  tavri::OpenRecentModel(c, index);
  ModelCameIn();
}

void Form1::SaveModel() {
  ModelCommandContext c = FileContext();
  tavri::SaveModel(c);
}

void Form1::SaveModelAs() {
  ModelCommandContext c = FileContext();
  tavri::SaveModelAs(c);
}

void Form1::NewModel() {
  ModelCommandContext c = FileContext();
  if (!BeginNewModel(c)) return;
  frmNewModel_->SetMaxima(FieldText(this, "txtMaxFac"), FieldText(this, "txtMaxSec"));
  frmNewModel_->open();
}

void Form1::ModeButtonClick() {
  ModelCommandContext c = FileContext();
  if (tavri::ModeButtonClick(c)) ModelCameIn();
}

ModelSavers Form1::FileSavers() {
  return ModelSavers{[this] { SaveModel(); }, [this] { SaveModelAs(); }};
}

}  // namespace tavri
