/*
 * Prints the input grids and window pictures of the main window, one tab at a time or all input as
 * one document. Every command first gets a PrintChoice from the printer dialog and stops if there
 * is none. A tab is either a picture, printed from the window as shown, or a grid from
 * PrintedGridOfTab whose own print settings are filled in before it goes to the printer. Those
 * settings stay with the grid, so each command sets what it depends on.
 */
#include "reports/grid_printing.h"

#include "base/codec.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/sheet_pages.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_tab.h"
#include "session/session.h"

namespace tavri {

namespace {

HeaderFooter TitleHeader(const std::string& title) {
  HeaderFooterLine line;
  line.center = {HeaderFooterRun::Text(title)};
  return HeaderFooter{{line}};
}

// The settings every printed input grid shares; the range is the caller's.
void InputGridSettings(PrintSettings& ps, const std::string& title, const std::string& modelPath, bool landscape) {
  ps.usedRangeOnly = true;
  ps.header = TitleHeader(title);
  ps.footer = ModelFooter(modelPath);
  ps.shadows = false;
  // The callers print the sheet once per copy in a loop; a count here as well would multiply, 3
  // copies becoming 9.
  ps.copies = 1;
  // Landscape turns smartFit off, while the default orientation leaves it on.
  if (landscape) {
    ps.orientation = PrintOrientation::Landscape;
    ps.smartFit = false;
  } else {
    ps.orientation = PrintOrientation::Default;
    ps.smartFit = true;
  }
}

void PrintFailed(ReportContext& ctx, const char* prefix, const char* title) {
  // Printer failures come back as a plain false, so each one is reported with the same error
  // number and text; only the prefix and title tell the commands apart.
  ctx.ui.MsgBox(TrappedErrorText(prefix, kErrPrinter, kErrPrinterText), MsgButtons::OK, title);
}

}  // namespace

// The curve and image titles follow the session's vocabulary: a CurveWord of "Norm" gives "Norm
// Override Data". A tab without a title here yields an empty string.
std::string SectionTitle(int tab, const VocabularyWords& words) {
  switch (tab) {
    case kTabFacilities: return "Facility Data";
    case kTabSectors: return "Sector Data";
    case kTabBarriers: return "Barrier Data";
    case kTabCurveOverrides: return words.CurveWord + " Override Data";
    case kTabImageOverrides: return words.ImageWord + " Override Data";
    case kTabRadiusOverrides: return "Radius Override Data";
    case kTabSisterPairs: return "Sister Store Data";
    case kTabFacilityGroups: return "Facility Groups";
    case kTabSectorGroups: return "Sector Groups";
    case kTabSurvey: return "Customer Survey";
    case kTabSiteEvaluation: return " ";
    case kTabForecast: return "Forecast Strategies";
    default: return {};
  }
}

bool IsPictureTab(int tab) { return tab == kTabHeaderInfo || tab == kTabProjectInfo || tab == kTabMarketTotals; }

// Returns null for picture tabs and for tabs with no grid to print. MenuPrint tests for that;
// MnuFPrintAllInput asks only for tabs that are not pictures and uses the pointer directly.
Sheet* PrintedGridOfTab(MainGrids& grids, int tab) {
  switch (tab) {
    case kTabFacilities: return &grids.spfacil1;
    case kTabSectors: return &grids.spsector1;
    case kTabBarriers: return &grids.spbarr;
    case kTabCurveOverrides: return &grids.spCurOvr;
    case kTabImageOverrides: return &grids.spImgOvr;
    case kTabRadiusOverrides: return &grids.spRadOvr;
    case kTabSisterPairs: return &grids.spSister;
    case kTabFacilityGroups: return &grids.spfacgrp;
    case kTabSectorGroups: return &grids.spsecgrp;
    case kTabSurvey: return &grids.spcorr;
    case kTabSiteEvaluation: return &grids.spSite;
    case kTabForecast: return &grids.spForecast;
    default: return nullptr;
  }
}

void MnuFprint(ReportContext& ctx) {
  // Cleared first, so that an abort from an earlier command does not stop this one; after
  // checkLast, a set flag means this print must not go ahead.
  ctx.s.run.AbortFlag = false;
  if (ctx.checkLast) ctx.checkLast();
  if (ctx.s.run.AbortFlag) return;
  MenuPrint(ctx);
}

void MenuPrint(ReportContext& ctx) {
  Session& s = ctx.s;
  const int tab = ctx.window.ShownTab();
  // The report tab has its own print command, so it leaves before the dialog is opened here.
  if (tab == kTabReport) {
    CmdPrint(ctx);
    return;
  }
  const bool picture = IsPictureTab(tab);
  const bool block = HasBlock(s.block);
  PrintDialogRequest rq;
  rq.hidePrintToFile = true;
  // Selection is offered only for a grid with a marked block, since a window picture has no cells
  // to choose from.
  rq.selection = picture || !block ? SelectionChoice::Off : SelectionChoice::Chosen;
  Sheet* grid = picture ? nullptr : PrintedGridOfTab(ctx.grids, tab);
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(ctx.ui, rq, s.paper);
  if (!choice) return;
  // A count of 0 or less still prints once.
  const int copies = std::max(1, choice->copies);
  if (picture) {
    for (int k = 0; k < copies; ++k) {
      if (!ctx.printer.PrintWindowPicture(*choice)) {
        PrintFailed(ctx, " MenuPrint - Error # ", "Error");
        return;
      }
    }
    return;
  }
  if (!grid) {
    PrintFailed(ctx, " MenuPrint - Error # ", "Error");
    return;
  }
  PrintSettings& ps = grid->Print();
  // The block is printed only if one is marked and the dialog's answer is not All; without a
  // block, the whole grid is printed whatever was answered.
  if (choice->range == PrintDialogRange::All || !block) {
    ps.range = PrintRange::All;
  } else {
    ps.range = PrintRange::Block;
    ps.block = BlockOf(s.block);
  }
  InputGridSettings(ps, SectionTitle(tab, s.run.Vocabulary), s.run.ModelPath, choice->landscape);
  // The site grid prints without its headings.
  const bool site = tab == kTabSiteEvaluation;
  // Both flags are kept as they were, because the settings belong to the grid and would otherwise
  // stay changed after this print.
  const bool colHeaders = ps.colHeaders;
  const bool rowHeaders = ps.rowHeaders;
  if (site) ps.colHeaders = ps.rowHeaders = false;
  for (int k = 0; k < copies; ++k) {
    if (!ctx.printer.PrintSheet(*grid, *choice)) {
      PrintFailed(ctx, " MenuPrint - Error # ", "Error");
      return;  // as the system leaves them after an error: headings stay off
    }
  }
  if (site) {
    ps.colHeaders = colHeaders;
    ps.rowHeaders = rowHeaders;
  }
}

// Prints each input section that has data, in tab order, after a single printer dialog. The window
// is switched to each tab in turn and returns to the header tab only when everything was printed.
void MnuFPrintAllInput(ReportContext& ctx) {
  Session& s = ctx.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  // Looks at the definition at index 1 alone: if nothing is left after cutting at the NUL and
  // trimming, the group section is skipped.
  auto groupDefined = [](const auto& defs) { return !Trim(CutAtNul(defs[1].str())).empty(); };
  // Indexed by tab number, so the order must follow the tab constants. The two fixed 1s are
  // sections that are printed whatever the model holds.
  const int counts[kTabSectorGroups + 1] = {1,
                                            h.FacilityCount,
                                            h.SectorCount,
                                            h.BarrierCount,
                                            h.CurveOverrideCount,
                                            h.ImageOverrideCount,
                                            h.RadiusOverrideCount,
                                            h.SisterPairCount,
                                            1,
                                            groupDefined(m.FacilityGroupDefs) ? 1 : 0,
                                            groupDefined(m.SectorGroupDefs) ? 1 : 0};
  PrintDialogRequest rq;
  rq.hidePrintToFile = true;
  rq.selection = SelectionChoice::Off;
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(ctx.ui, rq, s.paper);
  if (!choice) return;
  const int copies = std::max(1, choice->copies);
  // One bar over every section: each grid's own pages move it within its section.
  int64_t jobs = 0;
  // Counts one job per copy of each printed section, matching the Advance after each print. With 2
  // copies and a model that has only facilities and sectors, four sections give 8 jobs.
  for (int tab = kTabHeaderInfo; tab <= kTabSectorGroups; ++tab) jobs += counts[tab] > 0 ? copies : 0;
  // One document: printed to a file, each section would otherwise replace the one before.
  auto sections = [&] {
    ProgressSteps steps(ctx.ui, jobs);
    for (int tab = kTabHeaderInfo; tab <= kTabSectorGroups; ++tab) {
      if (counts[tab] <= 0) continue;
      // A picture is taken of the window as it stands, so the right tab must be in front before
      // printing.
      ctx.window.ShowTab(tab);
      for (int k = 0; k < copies; ++k) {
        bool ok = false;
        if (IsPictureTab(tab)) {
          ok = ctx.printer.PrintWindowPicture(*choice);
        } else {
          Sheet* grid = PrintedGridOfTab(ctx.grids, tab);
          // The range stays as the last MenuPrint of this grid left it.
          InputGridSettings(grid->Print(), SectionTitle(tab, s.run.Vocabulary), s.run.ModelPath, false);
          ok = ctx.printer.PrintSheet(*grid, *choice);
        }
        // The first failure ends the whole document, and the tab that failed stays in front.
        if (!ok) return false;
        steps.Advance();
      }
    }
    return true;
  };
  if (!ctx.printer.PrintAsOneDocument(*choice, sections)) {
    PrintFailed(ctx, " MenuPrintAll - Error # ", "Error");
    return;
  }
  ctx.window.ShowTab(kTabHeaderInfo);
}

// Prints the site evaluation grid with its own layout instead of the one in InputGridSettings. The
// copies are handed to the sheet's settings, so PrintSheet is called just once.
void CmdPrintSE(ReportContext& ctx) {
  Session& s = ctx.s;
  Sheet& sheet = ctx.grids.spSite;
  PrintSettings& ps = sheet.Print();
  const bool block = HasBlock(s.block);
  PrintDialogRequest rq;
  rq.hidePrintToFile = true;
  if (block) {
    rq.selection = SelectionChoice::Chosen;
    // Set before the dialog, so a cancelled print leaves the block stored but the range unchanged.
    ps.block = BlockOf(s.block);
  }
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(ctx.ui, rq, s.paper);
  if (!choice) return;
  ps.usedRangeOnly = true;
  ps.range = choice->range == PrintDialogRange::All || !block ? PrintRange::All : PrintRange::Block;
  ps.copies = std::max(1, choice->copies);
  ps.marginLeft = 900;
  ps.gridLines = false;
  ps.colHeaders = false;
  ps.rowHeaders = false;
  ps.border = false;
  ps.color = true;
  ps.smartFit = false;
  // MenuPrint gives this same grid a title header, which would stay in its settings if it were not
  // emptied here.
  ps.header = {};
  HeaderFooterLine line;
  line.right = {HeaderFooterRun::PageNumber()};
  ps.footer = HeaderFooter{{line}};
  if (!ctx.printer.PrintSheet(sheet, *choice)) {
    PrintFailed(ctx, " Print site evaluation- Error # ", "Error in cmdPrintSE_Click ");
  }
}

}  // namespace tavri
