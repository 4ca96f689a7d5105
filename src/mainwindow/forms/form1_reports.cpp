/*
 * Runs the report and print commands behind the report menus, the Report tab's buttons and the
 * site tab's Print. ConnectReportCommands makes the ReportPorts object and wires the controls; a
 * click then builds a context with ReportCtx and passes it to the command. The command reaches
 * back to the window and the printer through ReportPorts, and to the choosing dialogs through
 * callbacks. ReportCtx and ReloadSecRptColumns both use the ports object, so ConnectReportCommands
 * must run before either of them.
 */
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "base/progress_steps.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "mainwindow/forms/report_view_hold.h"
#include "mainwindow/forms/twips.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/facility/comp_info.h"
#include "reports/facility/growth_multi.h"
#include "reports/facility/projected_marketplace_commands.h"
#include "reports/facility/store_concentration.h"
#include "reports/facility_sales.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_chn.h"
#include "reports/forms/frm_impact.h"
#include "reports/forms/frm_nbhd.h"
#include "reports/forms/frm_multi_loc.h"
#include "reports/forms/frm_what_if.h"
#include "reports/grid_printing.h"
#include "reports/image_performance.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "reports/lifestyle/lifestyle_menu.h"
#include "model/lifestyle.h"
#include "reports/multiloc/multi_loc_dialog.h"
#include "reports/multiloc/multi_location.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_tab.h"
#include "reports/report_work.h"
#include "reports/sector/chain_share_by_sector.h"
#include "reports/sector/district_stores.h"
#include "reports/sector/district_summary.h"
#include "reports/sector/fac_sector_commands.h"
#include "reports/sector/trade_area_by_facility.h"
#include "reports/sector/forms/frm_sec_rpt.h"
#include "reports/sector/trade_area_by_sector.h"
#include "reports/sector/trade_area_by_tract.h"
#include "reports/sector/user_sector_report.h"
#include "reports/sector/nbhd_reports.h"
#include "reports/sector/sector_reports.h"
#include "reports/single/census_tract_reports.h"
#include "reports/single/correlation_report.h"
#include "reports/single/distance_to_competitors.h"
#include "reports/single/growth_pattern.h"
#include "reports/single/market_share_by_distance.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/quarters.h"
#include "reports/single/store_volume_by_sector.h"
#include "reports/single/what_if_report.h"
#include "reports/stores_in_operation.h"
#include "reports/summary/hand_overs.h"
#include "reports/summary/market_profile.h"
#include "reports/summary/totals.h"
#include "reports/whatif/basis_of_sales_report.h"
#include "reports/whatif/closed_store.h"
#include "reports/whatif/impact.h"
#include "session/session.h"
#include "ui/form_picture.h"
#include "ui/menu_action.h"
#include "ui/own_child.h"
#include "ui/qt_ui.h"
#include "ui/sheet_printer.h"

namespace tavri {

// The tab control, the ReDo button and the printer as the report commands see them.
class ReportPorts : public QObject, public ReportWindow, public ReportPrinter {
 public:
  // Being a QObject child of the window, the object is deleted with it and needs no delete of its
  // own.
  ReportPorts(Form1& window, Session& s, Progress& progress)
      : QObject(&window), window_(window), s_(s), progress_(progress) {}

  // Through the window, which gives a grid tab's grid the focus.
  void ShowTab(int tab) override { window_.ShowTab(tab); }
  int ShownTab() const override { return window_.ShownTab(); }
  void ShowMaximum(bool facilities, int16_t maximum) override { window_.ShowMaximum(facilities, maximum); }
  void SetReDoVisible(bool visible) override { RequiredChild<QPushButton>(window_, "cmdReDo").setVisible(visible); }

  // A sheet goes either into the open document or out as a print job of its own. True means
  // printed or cancelled, so a caller cannot tell the two apart from the result.
  bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
    // Within a document a cancel ends the whole document (PrintAsOneDocument catches it), and the
    // bar goes with the command, not with each of its sheets.
    if (document_) return document_->AddSheet(sheet, progress_);
    // Made after the document test, so it covers a single sheet's job only.
    const ProgressEnd end(progress_);
    // A print the user cancelled is no failure: nothing was printed and nothing needs saying.
    try {
      return tavri::PrintSheet(sheet, target, s_.env.today(), progress_);
    } catch (const WorkCancelled&) {
      return true;
    }
  }

  // Runs the caller's sections with document_ set, which makes PrintSheet and PrintWindowPicture
  // add to that document instead of starting jobs. The target given here serves the whole
  // document; the one passed with each section is then ignored.
  bool PrintAsOneDocument(const PrintChoice& target, const std::function<bool()>& sections) override {
    document_ = std::make_unique<PrintedDocument>(target, s_.env.today());
    bool printed = true;
    try {
      // Finish is reached only if the sections succeed: when they return false, the result is
      // false and the document is dropped unfinished.
      printed = sections() && document_->Finish();
    } catch (const WorkCancelled&) {
      printed = true;  // cancelled: nothing printed, a PDF target as it was, nothing to say
    }
    // Must be cleared before returning, or the next single sheet would be added to a document that
    // has ended.
    document_.reset();
    return printed;
  }

  bool PrintWindowPicture(const PrintChoice& target) override {
    // The window prints on white, then takes its own colour again.
    QPalette saved = window_.palette();
    QPalette white = saved;
    white.setColor(QPalette::Window, Qt::white);
    window_.setPalette(white);
    // repaint draws at once, where update would wait for the event loop and the picture could be
    // taken before the white is on screen.
    window_.repaint();
    const QImage picture = CaptureFormPic(window_.centralWidget());
    // The colours are put back before the picture is printed, so the window is not left white
    // during the job.
    window_.setPalette(saved);
    window_.repaint();
    if (document_) return document_->AddPicture(picture);
    return PrintPictureJob(picture, target);
  }

  // The user defined sector report's dialog, made when none is open, shown modeless in the mode.
  void ShowSecRpt(std::string_view mode) {
    // An open dialog is reused and only switched to the new mode; a closed one has cleared the
    // QPointer, so it is made again.
    if (!frmSecRpt_) {
      ReportContext ctx = window_.ReportCtx();
      // The dialog is modeless and outlives the local ctx above, so each report it creates gets a
      // context of its own instead of holding a reference to that one.
      auto create = [this](SecRptMode m, const SecRptChoices& choices) {
        ReportContext c = window_.ReportCtx();
        CreateSecRpt(c, m, choices);
      };
      frmSecRpt_ = new FrmSecRpt(s_, ctx.grids.spsector1, ctx.ui, create, &window_);
    }
    // A mode name that is not recognised falls back to the sector mode.
    frmSecRpt_->Open(SecRptModeOf(mode).value_or(SecRptMode::Sector));
  }
  void ReloadSecRptColumns() {
    // With no dialog open nothing needs reloading: the next one is built afresh.
    if (frmSecRpt_) frmSecRpt_->ReloadColumns();
  }

 private:
  Form1& window_;
  Session& s_;
  Progress& progress_;
  QPointer<FrmSecRpt> frmSecRpt_;              // discarded when it closes
  std::unique_ptr<PrintedDocument> document_;  // while the sections of one document print
};

namespace {

// The Report tab's buttons left of ReDo, left to right.
void AddReportTabButtons(QWidget& window, QWidget* reportPage) {
  struct Button {
    const char* name;
    const char* caption;
  };
  const Button buttons[] = {{"cmdDelCol", "Del Col"},
                            {"cmdPrint", "Print"},
                            {"cmdWriteToXLSFile", "Write to xls File"},
                            {"cmdWriteToTabFile", "Write to tab File"},
                            {"cmdAddCols", "Add blank columns"}};
  // Positions are in twips. A caption of more than 8 characters gets the wide button, and 60 is
  // the gap: Del Col starts at 120, Print at 120 + 1000 + 60 = 1180, the xls button at 2240, the
  // tab button at 4100 and the blank columns button at 5960.
  int left = 120;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(b.caption, reportPage);
    button->setObjectName(b.name);
    const int width = std::string_view(b.caption).size() > 8 ? 1800 : 1000;
    button->setGeometry(TwipsRect(&window, left, 120, width, 360));
    left += width + 60;
  }
  // ReDo must already exist. It moves to where the row ends, at 7820 twips with the five captions
  // above, and keeps its height on the page. A new or longer caption therefore shifts it without
  // further change.
  QPushButton& redo = RequiredChild<QPushButton>(window, "cmdReDo");
  redo.move(PxFromTwips(&window, left), redo.y());
}

}  // namespace

// Collects what a report command may need. The initialisers go by position, so their order must
// follow the fields of ReportContext. The ports object is passed twice, once as the report window
// and once as the printer. The dialogs are reached through callbacks, so building a context opens
// none of them; they capture this window and must not be called after it is gone.
ReportContext Form1::ReportCtx() {
  return ReportContext{
      session_,
      ui_,
      *pool_,
      *grids_,
      *reportPorts_,
      *reportPorts_,
      [this] { CheckLast(); },
      [this] { return ChooseNeighborhood(); },
      [this]() -> const Sheet* { return ChooseWhatIf(kWhatIfRunCaption); },
      [this](bool limits) { return RadiusRangeDialog()->Choose(limits); },
      [this] { ShowMultiLoc(); },
      [this](bool allowClosedStudy) { return FrmBasisOfSales::Choose(session_, ui_, allowClosedStudy, this); },
      [this] { return FrmImpact::Choose(session_, ui_, this); },
      [this](std::string_view mode) { reportPorts_->ShowSecRpt(mode); },
      [this] { return AskDistrictSummary(); },
      [this] {
        // The choice is read after the modal dialog has closed, from the dialog object itself,
        // which is kept.
        FrmChn* dialog = ChainDialog();
        dialog->exec();
        return dialog->ChosenChains();
      }};
}

// Shows the shared what-if dialog with the caller's caption on its run button. The sheet returned
// belongs to the dialog, so it is not the caller's to delete and its contents can change when the
// dialog is used again. Null means that no result was set.
const Sheet* Form1::ChooseWhatIf(std::string_view runCaption, QWidget* asker) {
  FrmWhatIf* dialog = WhatIfDialog();
  dialog->SetRunCaption(std::string(runCaption));
  // Cleared first, because a result left from an earlier run would otherwise count as this one's
  // if the user closes the dialog without running.
  session_.reports.WhatIfResult = 0;
  {
    // The inner block ends the hold as soon as the dialog closes. Without an asker the main window
    // stands in.
    const ShownOverAsker over(*dialog, asker ? asker : this);
    dialog->exec();
  }
  // The dialog is kept between uses, so a caption set for one caller must not stay for the next.
  dialog->SetRunCaption(std::string(kWhatIfRunCaption));
  return session_.reports.WhatIfResult ? &dialog->Tactics() : nullptr;
}

void Form1::ShowMultiLoc() {
  if (!frmMultiLoc_) frmMultiLoc_ = new FrmMultiLoc(session_, session_.multiLoc, ui_, this);
  // Set at every showing, not only when the dialog is made, because the model and its lifestyle
  // scheme can change while the dialog is kept.
  frmMultiLoc_->ShowLifestyleControls(LifestyleSchemeOn(session_.model.Header.LifestyleScheme));
  frmMultiLoc_->exec();
}

FrmChn* Form1::ChainDialog() {
  // Made on first use and kept until another model comes in, when the step added at the end of
  // ConnectReportCommands deletes it and clears the pointer. Callers should ask here each time and
  // not store the pointer.
  if (!frmChn_) frmChn_ = new FrmChn(session_, this);
  return frmChn_;
}

FrmWhatIf* Form1::WhatIfDialog() {
  if (!frmWhatIf_) frmWhatIf_ = new FrmWhatIf(session_, ui_, this);
  return frmWhatIf_;
}

FrmRadiusLSWtRange* Form1::RadiusRangeDialog() {
  if (!frmRadiusLSWtRange_) frmRadiusLSWtRange_ = new FrmRadiusLSWtRange(session_, ui_, this);
  return frmRadiusLSWtRange_;
}

std::optional<DistrictSumInput> Form1::AskDistrictSummary() {
  // This dialog is not made on demand: it is looked up by object name among the window's children
  // and has to be there already.
  return RequiredChild<FrmDistrictSumRpt>(*this, "FrmDistrictSumRpt").Ask();
}

bool Form1::ChooseNeighborhood() { return FrmNbhd::Choose(session_, ui_, this); }

// Meant to run once for a window: a second call would add another ports object, another row of
// buttons and second connections to the same items. The tab pages, the ReDo button and the menu
// items must exist by then, as they are looked up here by position or name.
void Form1::ConnectReportCommands() {
  reportPorts_ = new ReportPorts(*this, session_, ui_);

  QWidget* reportPage = tabdata_->widget(kTabReport);
  // Has to come before the connections below, which find these buttons by name.
  AddReportTabButtons(*this, reportPage);

  // The tab's own buttons: the display windows the main window owns have a "cmdPrint" too.
  auto onClick = [this, reportPage](const char* name, auto run) {
    connect(&RequiredChild<QPushButton>(*reportPage, name), &QPushButton::clicked, this, run);
  };
  onClick("cmdDelCol", [this] { CmdDelCol(session_, grids_->spReport); });
  onClick("cmdPrint", [this] {
    ReportContext ctx = ReportCtx();
    // The command runs inside the call, so capturing the local context by reference is sound.
    tavri::OutputReport(ctx, [&] { CmdPrint(ctx); });
  });
  onClick("cmdWriteToXLSFile", [this] {
    ReportContext ctx = ReportCtx();
    CmdWriteToXLSFile(ctx);
  });
  onClick("cmdWriteToTabFile", [this] {
    ReportContext ctx = ReportCtx();
    tavri::OutputReport(ctx, [&] { CmdWriteToTabFile(ctx); });
  });
  onClick("cmdAddCols", [this] { CmdAddCols(grids_->spReport); });
  onClick("cmdReDo", [this] {
    ReportContext ctx = ReportCtx();
    // The hold is declared before the rebuild starts and ends when the handler returns, so it
    // spans the whole of it.
    const ReportViewHold hold(*this);
    tavri::BuildReport(ctx, [&] { CmdReDo(ctx); });
  });
  // Commands that take nothing but their context, by menu item; the reports first, then the
  // printing commands, whose cancel leaves the Report tab as it is.
  using Command = void (*)(ReportContext&);
  struct Item {
    const char* name;
    Command command;
    // Chooses the wrapper for the command: OutputReport when true, BuildReport when left out.
    bool prints = false;
  };
  // A new report needs a line here and a menu item of the same name. The entries written as
  // lambdas capture nothing, so they convert to the plain function pointer that Command requires.
  const Item reports[] = {
      {"mnuRptStores", MnuRptStores},
      {"mnuRptListFacSales", MnuRptListFacSales},
      {"mnuRptMktShrByDist", MnuRptMktShrByDist},
      {"mnuRptMSVolDist", MnuRptMSVolDist},
      {"mnuRptImagePerform", MnuRptImagePerform},
      {"mnuRptFacMktShrBySec", MnuRptFacMktShrBySec},
      {"mnuRptFacilVolBySec", MnuRptFacilVolBySec},
      {"mnuRptFacDistToSec", MnuRptFacDistToSec},
      {"mnuRptFacVolMSbySector", MnuRptFacVolMSbySector},
      {"mnuRptStoreConcentration", MnuRptStoreConcentration},
      {"mnuRptCompInfoMK", MnuRptCompInfoMK},
      {"mnuRptCompInfoName", MnuRptCompInfoName},
      {"mnuRptProjMktSelFacil", MnuRptProjMktSelFacil},
      {"mnuRptProjMktMatrix", MnuRptProjMktMatrix},
      {"mnuRptGrowthMulti", MnuRptGrowthMulti},
      {"mnuRptGrowthPattern", MnuRptGrowthPattern},
      {"mnuRptGrowthTotalSales", MnuRptGrowthTotalSales},
      {"mnuRptQuarters", MnuRptQuarters},
      {"mnuRptSalesByCensusTract", MnuRptSalesByCensusTract},
      {"mnuRptStVolBySec", MnuRptStVolBySec},
      {"mnuRptStoreVolByCensusTract", MnuRptStoreVolByCensusTract},
      {"mnuRptDistComp", MnuRptDistComp},
      {"mnuRptDistCompOpen", MnuRptDistCompOpen},
      {"mnuRptDistCompWO", MnuRptDistCompWO},
      {"mnuRptTWhatIf", MnuRptTWhatIf},
      {"mnuRptChainMKtShrBySec", MnuRptChainMKtShrBySec},
      {"mnuRptMultiLoc", MnuRptMultiLoc},
      {"mnuRptBasisOfSales", MnuRptBasisOfSales},
      {"mnuRptClosedStore", MnuRptClosedStore},
      {"mnuRptImpact", MnuRptImpact},
      {"mnuRptTradeAreaDataSector", MnuRptTradeAreaDataSector},
      {"mnuRptSecCreate", MnuRptSecCreate},
      {"mnuRptTrdAreaDataByCensusTract", MnuRptTrdAreaDataByCensusTract},
      {"mnuRptNbhdChainVolBal", MnuRptNbhdChainVolBal},
      {"mnuRptDistrictStoresInOper", MnuRptDistrictStoresInOper},
      {"mnuRptDistrictSummary", MnuRptDistrictSummary},
      {"mnuRptSectorSummary", MnuRptSectorSummary},
      {"mnuRptSectorParam", MnuRptSectorParam},
      {"mnuRptCorr", MnuRptCorr},
      {"mnuRptChainSummary", [](ReportContext& c) { MnuRptChainSummary(c); }},
      {"mnuRptChainSummaryP", [](ReportContext& c) { MnuRptChainSummaryP(c); }},
      {"mnuRptNeighborhood", [](ReportContext& c) { MnuRptNeighborhood(c); }},
      {"mnuFprint", MnuFprint, true},
      {"mnuPrintNoSort", MenuPrint, true},
      {"mnuFPrintAllInput", MnuFPrintAllInput, true},
  };
  // Each runs as one piece of long work: its progress, its Cancel, nothing half-built left on show.
  for (const Item& item : reports) {
    // The command and the flag are copied into the handler because this table is local and gone by
    // the time of a click; a reference to item would dangle.
    ConnectMenuItem(*this, item.name, [this, command = item.command, prints = item.prints] {
      ReportContext ctx = ReportCtx();
      const auto run = [&] { command(ctx); };
      const ReportViewHold hold(*this);
      prints ? tavri::OutputReport(ctx, run) : tavri::BuildReport(ctx, run);
    });
  }
  // The menus that are control arrays (name_1 to name_count): one command takes the index.
  struct ItemArray {
    const char* name;
    int count;
    void (*command)(ReportContext&, int);
  };
  const ItemArray arrays[] = {
      {"mnuRptSum", 2, MnuRptSum},
      {"mnuRptMarketPro", 4, [](ReportContext& c, int index) { MnuRptMarketPro(c, index); }},
      {"mnuRptTradeAreaDataFacility", 2, MnuRptTradeAreaDataFacility},
      {"mnuRptByLifestyle", static_cast<int>(kLifestyleReports.size()), MnuRptByLifestyle},
  };
  for (const ItemArray& a : arrays) {
    // Indexes start at 1, in the item's name as in the command's argument: mnuRptSum with a count
    // of 2 connects mnuRptSum_1 and mnuRptSum_2, which call MnuRptSum with 1 and 2. The lifestyle
    // count comes from its table of reports, so each entry added there needs a menu item too.
    for (int index = 1; index <= a.count; ++index) {
      // The index is captured by value, so each item keeps its own number after the loop has moved
      // on.
      ConnectMenuItem(*this, std::string(a.name) + "_" + std::to_string(index), [this, command = a.command, index] {
        ReportContext ctx = ReportCtx();
        const ReportViewHold hold(*this);
        tavri::BuildReport(ctx, [&] { command(ctx, index); });
      });
    }
  }

  // The site tab's Print, under its grid's list.
  QWidget* sitePage = tabdata_->widget(kTabSiteEvaluation);
  auto* printSE = OwnChild<QPushButton>(*sitePage, "cmdPrintSE");
  // A button already on the page is kept and only connected; one is made and placed only when the
  // name is not found.
  if (!printSE) {
    printSE = new QPushButton("Print", sitePage);
    printSE->setObjectName("cmdPrintSE");
    printSE->setGeometry(TwipsRect(this, 5200, 420, 1000, 360));
  }
  connect(printSE, &QPushButton::clicked, this, [this] {
    ReportContext ctx = ReportCtx();
    CmdPrintSE(ctx);
  });

  // Another model gives the multi-location dialog its first-load values.
  AddMultiLocResetter(session_.modelReplaced, session_.multiLoc);

  // Another model unloads the chain dialog; its next show loads it again.
  session_.modelReplaced.Add(ModelReplacedStep::ChainDialog, [self = QPointer<Form1>(this)](Session&, MainWindowPort&) {
    // The step is held by the session's list, not by the window, so it can be called after the
    // window has gone; the QPointer is null by then.
    if (!self) return;
    delete self->frmChn_;
    // Cleared so that ChainDialog makes a new dialog for the new model instead of returning the
    // deleted one.
    self->frmChn_ = nullptr;
  });
}

void Form1::ReloadSecRptColumns() { reportPorts_->ReloadSecRptColumns(); }

}  // namespace tavri
