// Printing the main window's tabs other than the report: File > Print and Print w/o Sort
// (MenuPrint), File > Print All Input, and the site tab's Print. Grids print through the sheet
// printer with a section title as page header; Header Info, Project Info and Market Totals print
// as a picture of the main window fitted to the page.
#pragma once

#include <string>

namespace tavri {

struct ReportContext;
struct MainGrids;
struct VocabularyWords;
class Sheet;

// The page header of a grid tab; empty for a tab without a grid of its own.
std::string SectionTitle(int tab, const VocabularyWords& words);
// The grid a tab prints: the survey tab always prints its survey grid, whichever of its controls
// has the focus. Nothing for the picture tabs and the Report tab.
Sheet* PrintedGridOfTab(MainGrids& grids, int tab);
bool IsPictureTab(int tab);

// mnuFprint: the last edit committed first; nothing prints when that fails.
void MnuFprint(ReportContext& ctx);
// mnuPrintNoSort and the body of mnuFprint: the tab on show as the grid shows it.
void MenuPrint(ReportContext& ctx);
// mnuFPrintAllInput: tabs 0 to 10, those without data skipped.
void MnuFPrintAllInput(ReportContext& ctx);
// cmdPrintSE: the site grid.
void CmdPrintSE(ReportContext& ctx);

}  // namespace tavri
