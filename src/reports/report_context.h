// What a report command works with: the session, the ports, the main window's grids, the tab
// control with the ReDo button, the printer, and the window's commit of the last edit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ui.h"
#include "reports/lifestyle/radius_ls_wt_range.h"
#include "reports/whatif/what_if_dialogs.h"
#include "reports/district_sum_input.h"

namespace tavri {

struct Session;
struct MainGrids;
class Sheet;
class WorkerPool;
class ReportWindow;

// Printing as the window does it. Failures come back as false; the commands turn them into their
// own messages.
class ReportPrinter {
 public:
  virtual ~ReportPrinter() = default;
  // The sheet's pages as its print settings say, on the chosen printer or into the PDF file.
  virtual bool PrintSheet(const Sheet& sheet, const PrintChoice& target) = 0;
  // One print job: a picture of the main window's client area fitted to one page.
  virtual bool PrintWindowPicture(const PrintChoice& target) = 0;
  // What `sections` prints through the two above goes into one document, in order: one job, one
  // PDF file. False when a section or the document failed. A printer that keeps no document
  // prints each section as a job of its own.
  virtual bool PrintAsOneDocument(const PrintChoice& target, const std::function<bool()>& sections) {
    (void)target;
    return sections();
  }
};

struct ReportContext {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  MainGrids& grids;
  ReportWindow& window;
  ReportPrinter& printer;
  std::function<void()> checkLast{};  // may be empty where nothing can be pending
  // FrmNbhd loaded afresh and shown modal: true when sectors and facilities were chosen (the four
  // neighbourhood values of Session::reports and the SelectionList hold them). May be empty.
  std::function<bool()> chooseNeighborhood{};
  // FrmWhatIf shown modal: its tactics grid when "Run Report" closed it (WhatIfFacility holds the
  // facility), nothing after "Cancel". May be empty.
  std::function<const Sheet*()> whatIfDialog{};
  // FrmRadiusLSWtRange shown modal, its two limit boxes shown or hidden: the texts of its boxes
  // once it has closed (the radius empty after Cancel). May be empty.
  std::function<RadiusRangeTexts(bool limitsShown)> radiusRangeDialog{};
  // frmMultiLoc shown modal; its OK and Cancel leave their answer in Session::multiLoc. May be
  // empty (the search then takes the dialog as cancelled).
  std::function<void()> multiLocDialog{};
  // FrmBasisOfSales (with AllowClosedStudy as given) and frmImpact loaded afresh and shown modal,
  // their boxes empty: the choice when OK accepted it (the related stores in the SelectionList),
  // nothing after Cancel. May be empty.
  std::function<std::optional<BasisChoice>(bool allowClosedStudy)> basisOfSalesDialog{};
  std::function<std::optional<ImpactTactic>()> impactDialog{};
  // frmSecRpt shown modeless in the mode the code names ("S4" or "LS5"), made first when it is not
  // open; the command goes on at once. May be empty.
  std::function<void(std::string_view mode)> showSecRpt{};
  // FrmDistrictSumRpt shown modal: its fields when "Create Report" closed it with every check
  // passed, nothing after "Cancel" or the close box (AbortFlag set). May be empty.
  std::function<std::optional<DistrictSumInput>()> districtSummaryDialog{};
  // FrmChn shown modal: the entries of its lstChainOut once it has closed ("*" first for all
  // chains; none when the move button emptied it). May be empty: all chains.
  std::function<std::vector<std::string>()> chooseChains{};
};

}  // namespace tavri
