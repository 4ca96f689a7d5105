// The inventory of every entry box of every window and dialog the program opens: each box's name
// and rule, checked against the boxes the windows really hold (a box added to a window, or a window
// added to the program, fails here until its rows are written), and a table that types into the
// boxes what a hurried user types and sends it off with Enter, Tab and OK.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "form1_fixture.h"
#include "graphs/forms/frm_dirt_value.h"
#include "graphs/forms/frm_graph.h"
#include "graphs/forms/frm_theme_facil.h"
#include "grids/site_commands.h"
#include "grids/survey_commands.h"
#include "grids/forms/frm_2col_sort.h"
#include "imports/forms/frm_db.h"
#include "imports/forms/frm_imp_cor.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "mainwindow/forms/frm_new_corr.h"
#include "mainwindow/forms/frm_new_model.h"
#include "mainwindow/forms/frm_new_site.h"
#include "mainwindow/forms/frm_splash.h"
#include "mainwindow/forms/frm_sub_mod_fac.h"
#include "mainwindow/forms/frm_target_float.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "mainwindow/header_fields.h"
#include "maps/forms/frm_bar_id.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "maps/forms/frm_ring_group.h"
#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "maps/forms/street_layer_dialogs.h"
#include "output/forms/frm_format_report.h"
#include "output/forms/frm_headerfooter.h"
#include "output/forms/frm_pagesetup.h"
#include "output/forms/frm_print_dlg.h"
#include "output/forms/frm_spread_preview.h"
#include "output/format_report.h"
#include "output/print_preview.h"
#include "output/output_state.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_chn.h"
#include "reports/forms/frm_impact.h"
#include "reports/forms/frm_multi_loc.h"
#include "reports/forms/frm_nbhd.h"
#include "reports/forms/frm_what_if.h"
#include "reports/lifestyle/forms/frm_life_style.h"
#include "reports/lifestyle/forms/frm_ls_profile.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "reports/lifestyle/lifestyle_profile.h"
#include "reports/sector/forms/frm_sec_rpt.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "ui/entry_boxes.h"

namespace tavri {
namespace {

struct EntryInventory : Form1Fixture {
  EntryInventory() {
    LoadSampleMarket();
    SetUpFormatGrid(formatGrid);
    form->resize(1280, 1000);
  }
  Sheet formatGrid;
  OutputState output;
  PaperSize paper;
  LifestyleProfile profile;
  bool thematic = false;
};

using Make = std::function<QWidget*(EntryInventory&)>;

template <typename D>
Make Dialog() {
  return [](EntryInventory& t) -> QWidget* { return new D(t.s, t.ui, t.form.get()); };
}

// Every window class of the program and how the test opens it.
std::map<std::string, Make> Windows() {
  return {
      {"Form1", [](EntryInventory& t) -> QWidget* { return t.form.get(); }},
      {"FrmDO", [](EntryInventory& t) { return t.form->Window("FrmDO"); }},
      {"FrmDCO", [](EntryInventory& t) { return t.form->Window("FrmDCO"); }},
      {"FrmDG", [](EntryInventory& t) { return t.form->Window("FrmDG"); }},
      {"FrmDP", [](EntryInventory& t) { return t.form->Window("FrmDP"); }},
      {"FrmDMS", [](EntryInventory& t) { return t.form->Window("FrmDMS"); }},
      {"FrmFIBal", [](EntryInventory& t) { return t.form->Window("frmFIBal"); }},
      {"FrmFITac", [](EntryInventory& t) { return t.form->Window("frmFITac"); }},
      {"FrmDistrictSumRpt", [](EntryInventory& t) { return t.form->Window("FrmDistrictSumRpt"); }},
      {"FrmStatus", [](EntryInventory& t) { return t.form->Window("FrmStatus"); }},
      {"FrmSplash", [](EntryInventory& t) -> QWidget* { return new FrmSplash(t.form.get()); }},
      {"FrmNewModel", [](EntryInventory& t) -> QWidget* { return t.form->NewModelDialog(); }},
      {"FrmNewCorr", [](EntryInventory& t) -> QWidget* { return t.form->NewCorrDialog(); }},
      {"FrmNewSite", [](EntryInventory& t) -> QWidget* { return t.form->NewSiteDialog(); }},
      {"FrmTargetFloat", [](EntryInventory& t) -> QWidget* { return t.form->TargetFloatDialog(); }},
      {"FrmSubModFac", [](EntryInventory& t) -> QWidget* { return t.form->SubModFacDialog(); }},
      {"FrmXtraSecCol", [](EntryInventory& t) -> QWidget* { return t.form->XtraSecColDialog(); }},
      {"Frm2ColSort", [](EntryInventory& t) -> QWidget* { return t.form->TwoColSortDialog(); }},
      {"FrmImpCor", [](EntryInventory& t) -> QWidget* { return t.form->ImpCorDialog(); }},
      {"FrmDB", [](EntryInventory& t) -> QWidget* { return t.form->DBaseWindow(); }},
      {"FrmChn", [](EntryInventory& t) -> QWidget* { return t.form->ChainDialog(); }},
      {"FrmWhatIf", [](EntryInventory& t) -> QWidget* { return t.form->WhatIfDialog(); }},
      {"FrmRadiusLSWtRange", [](EntryInventory& t) -> QWidget* { return t.form->RadiusRangeDialog(); }},
      {"FrmGraph", [](EntryInventory& t) -> QWidget* { return t.form->GraphWindow(); }},
      {"FrmDirtValue", [](EntryInventory& t) -> QWidget* { return t.form->DirtValueWindow(); }},
      {"FrmLifeStyle",
       [](EntryInventory& t) -> QWidget* {
         return new FrmLifeStyle(t.s, t.ui, t.form->Grids().spfacil1, t.form.get());
       }},
      {"FrmLSProfile",
       [](EntryInventory& t) -> QWidget* { return new FrmLSProfile(t.profile, t.thematic, t.ui, {}, t.form.get()); }},
      {"FrmThemeFacil", Dialog<FrmThemeFacil>()},
      {"FrmThematic", [](EntryInventory& t) -> QWidget* { return new FrmThematic(t.s, t.s.maps, t.ui, t.form.get()); }},
      {"FrmShowSelSec",
       [](EntryInventory& t) -> QWidget* { return new FrmShowSelSec(t.s, t.s.maps, t.ui, t.form.get()); }},
      {"FrmRingGroup",
       [](EntryInventory& t) -> QWidget* { return new FrmRingGroup(t.s, t.form->Grids(), t.ui, t.form.get()); }},
      {"FrmBarID", Dialog<FrmBarID>()},
      {"FrmChgFacSec", Dialog<FrmChgFacSec>()},
      {"FrmMapMkt",
       [](EntryInventory& t) -> QWidget* { return new FrmMapMkt(t.s, t.s.maps, t.ui, *t.form, t.form.get()); }},
      {"FrmMap", [](EntryInventory& t) -> QWidget* { return new FrmMap(t.s, t.s.maps, t.ui, t.form.get()); }},
      {"FrmMultiMap", [](EntryInventory& t) -> QWidget* { return new FrmMultiMap(t.s, t.s.maps, t.ui, t.form.get()); }},
      {"FrmSecRpt",
       [](EntryInventory& t) -> QWidget* {
         return new FrmSecRpt(t.s, t.form->Grids().spsector1, t.ui, {}, t.form.get());
       }},
      {"FrmImpact", Dialog<FrmImpact>()},
      {"FrmBasisOfSales",
       [](EntryInventory& t) -> QWidget* { return new FrmBasisOfSales(t.s, t.ui, false, t.form.get()); }},
      {"FrmMultiLoc",
       [](EntryInventory& t) -> QWidget* { return new FrmMultiLoc(t.s, t.s.multiLoc, t.ui, t.form.get()); }},
      {"FrmNbhd", Dialog<FrmNbhd>()},
      {"FrmPagesetup",
       [](EntryInventory& t) -> QWidget* {
         return new FrmPagesetup(t.formatGrid, t.output, t.paper, t.ui, {}, {}, t.form.get());
       }},
      {"FrmPrintDlg",
       [](EntryInventory& t) -> QWidget* { return new FrmPrintDlg(t.formatGrid.Print(), t.ui, {}, t.form.get()); }},
      {"FrmHeaderfooter",
       [](EntryInventory& t) -> QWidget* { return new FrmHeaderfooter(t.ui, t.formatGrid, t.form.get()); }},
      {"FrmFormatReport",
       [](EntryInventory& t) -> QWidget* {
         return new FrmFormatReport(t.form.get(), FormatReportHost{t.s, t.ui, [] { return nullptr; }});
       }},
      {"FrmSpreadPreview",
       [](EntryInventory& t) -> QWidget* {
         return new FrmSpreadPreview(t.formatGrid, t.paper, 0, t.s.env.programFolder, FixedClock(Date{2026, 12, 24}),
                                     {}, t.form.get());
       }},
  };
}

// Window classes that are no window of their own (a base, or a widget inside a window), or that
// another test binary opens, with why.
const std::map<std::string, std::string> kNotWindows{
    {"ChartWidget", "the chart inside the graph window"},
    {"MapPictureWidget", "the picture inside every map window"},
    {"MapWindowForm", "the base of the map windows"},
    {"LayerDialogBase", "the base of the street layer dialogs"},
    {"FrmFI", "the base of the report writer windows"},
    {"FrmGE", "the globe window, a web page without an entry box of the program's (its own test binary)"},
};

// A box of a window: a line edit standing alone (not a spin box's or a list's own editor, not a
// grid cell's editor), a spin box, or a list one may type into.
std::vector<QWidget*> EntryBoxesOf(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      QWidget* p = edit->parentWidget();
      bool inner = false;
      for (; p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || p->inherits("QAbstractItemView"))
          inner = true;
      if (!inner) out.push_back(w);
    } else {
      auto* list = qobject_cast<QComboBox*>(w);
      if (qobject_cast<QAbstractSpinBox*>(w) || (list && list->isEditable())) out.push_back(w);
    }
  }
  return out;
}

// How a window reads a box. A box read through the window's EntryBoxes names the rule constant
// it is read by; a box no rule reads says which of the two kinds it is and why.
enum class Read {
  ByRule,    // through EntryBoxes, by the rule named
  FreeText,  // a line edit taking any text the record's field keeps: a title, a name, a file
  List,      // an editable list whose text names entries of the model
  OwnCode,   // read by the window's own code: only in the windows of kReadByHand
};

// The windows whose boxes are still read by their own code, each until it reads them through
// EntryBoxes. Every window reads its boxes through EntryBoxes now, so the list is empty: a box read
// by hand fails anywhere, and a window put on the list with no such box fails too.
const std::set<std::string> kReadByHand{};

struct InventoryRow {
  const char* window;  // the window's class
  const char* box;     // the box's objectName
  Read read;
  const EntryRule* rule;  // Read::ByRule: the rule the box is wired to
  const char* what;       // what the box takes; for a box no rule reads, why
};

// clang-format off
// One row a box, window by window: a table read down its columns.
const std::vector<InventoryRow> kInventory{
      {"Form1", "txtTrafYear", Read::ByRule, &kTrafficYearRule, "traffic count year: text, at most 4 characters"},
      {"Form1", "txtNotInc", Read::ByRule, &kJudgedByCommand, "survey volume not included: hidden in every mode, read by the survey command"},
      {"Form1", "txtProjBillNo", Read::ByRule, HeaderBoxRule("txtProjBillNo"), "project bill number: text, at most 22 characters"},
      {"Form1", "txtLocation", Read::ByRule, HeaderBoxRule("txtLocation"), "project location: text, at most 32 characters"},
      {"Form1", "txtAnalyst", Read::ByRule, HeaderBoxRule("txtAnalyst"), "analyst: text, at most 32 characters"},
      {"Form1", "txtClient", Read::ByRule, HeaderBoxRule("txtClient"), "client: text, at most 32 characters"},
      {"Form1", "txtFldYr", Read::ByRule, &kJudgedByCommand, "field year: a number"},
      {"Form1", "txtCensus", Read::ByRule, HeaderBoxRule("txtCensus"), "census year: a whole number"},
      {"Form1", "txtMktYear", Read::ByRule, &kJudgedByCommand, "market year: 1950 to 2100"},
      {"Form1", "txtLowDraw", Read::ByRule, &kJudgedByCommand, "low draw: a number"},
      {"Form1", "txtMScut", Read::ByRule, &kJudgedByCommand, "market share cutoff: a number"},
      {"Form1", "txtLowVol", Read::ByRule, HeaderBoxRule("txtLowVol"), "low volume: a number"},
      {"Form1", "txtDefaultPath_0", Read::ByRule, &kJudgedByCommand, "default model folder: text, at most 66 characters"},
      {"Form1", "txtDefaultPath_1", Read::ByRule, &kJudgedByCommand, "default map folder: text, at most 66 characters"},
      {"Form1", "txtPrcAdj", Read::ByRule, &kJudgedByCommand, "price adjustment: a number"},
      {"Form1", "txtIPAwt_1", Read::ByRule, &kJudgedByCommand, "IPA weight: a whole number, refused is 1"},
      {"Form1", "txtIPAwt_2", Read::ByRule, &kJudgedByCommand, "IPA weight: a whole number, refused is 1"},
      {"Form1", "txtIPAwt_3", Read::ByRule, &kJudgedByCommand, "IPA weight: a whole number, refused is 1"},
      {"Form1", "txtIPAwt_4", Read::ByRule, &kJudgedByCommand, "IPA weight: a whole number, refused is 1"},
      {"Form1", "txtIPAwt_5", Read::ByRule, &kJudgedByCommand, "IPA weight: a whole number, refused is 1"},
      {"Form1", "txtInflation", Read::ByRule, HeaderBoxRule("txtInflation"), "inflation: a number"},
      {"Form1", "txtRgnPCE", Read::ByRule, &kJudgedByCommand, "region PCE: a number, emptied is 0"},
      {"Form1", "txtRgnHHS", Read::ByRule, &kJudgedByCommand, "region household size: a number"},
      {"Form1", "txtRgnHHI", Read::ByRule, &kJudgedByCommand, "region household income: a number"},
      {"Form1", "txtScale", Read::ByRule, HeaderBoxRule("txtScale"), "map scale: a positive number (x,y coordinates)"},
      {"Form1", "txtLowImg", Read::ByRule, HeaderBoxRule("txtLowImg"), "lowest image: a number"},
      {"Form1", "txtHiImg", Read::ByRule, HeaderBoxRule("txtHiImg"), "highest image: a number"},
      {"Form1", "txtTolerance", Read::ByRule, HeaderBoxRule("txtTolerance"), "fit tolerance: a number"},
      {"Form1", "txtRadius", Read::ByRule, &kJudgedByCommand, "default radius: a number"},
      {"Form1", "txtMaxDist", Read::ByRule, &kJudgedByCommand, "maximum distance: 5 to 1000, 0 for 100"},
      {"Form1", "txtMaxFIPages", Read::ByRule, &kJudgedByCommand, "report writer pages: 1 to 32000, refused is 200"},
      {"Form1", "txtMaxFac", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxSec", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxBar", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxCOV", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxIOV", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxROV", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxCor", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxSis", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"Form1", "txtMaxSite", Read::ByRule, &kJudgedByCommand, "maximum number of records: a whole number, not below the records held"},
      {"FrmBasisOfSales", "txtFacil", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmBasisOfSales", "txtReplace", Read::ByRule, &kJudgedByCommand, "replacement facility map key"},
      {"FrmBasisOfSales", "txtRelate", Read::ByRule, &kJudgedByCommand, "related facility map key"},
      {"FrmChgFacSec", "txtCurve", Read::ByRule, &kJudgedByCommand, "curve: the facility grid column's rule"},
      {"FrmChgFacSec", "txtDraw", Read::ByRule, &kJudgedByCommand, "draw %: the facility grid column's rule"},
      {"FrmChgFacSec", "txtRadius", Read::ByRule, &kJudgedByCommand, "radius: the grid column's rule"},
      {"FrmDCO", "txtFac_0", Read::ByRule, &kJudgedByCommand, "first facility map key"},
      {"FrmDCO", "txtFac_1", Read::ByRule, &kJudgedByCommand, "second facility map key"},
      {"FrmDCO", "txtMScut", Read::ByRule, &kJudgedByCommand, "market share cutoff: 0.0 to 99.9"},
      {"FrmDMS", "txtMScut", Read::ByRule, &kJudgedByCommand, "market share cutoff: a number, 0.0 to 99.9 for shares"},
      {"FrmDMS", "txtFacSec", Read::ByRule, &kJudgedByCommand, "facility or sector map key"},
      {"FrmDP", "txtFacil", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmDP", "txtSector", Read::ByRule, &kJudgedByCommand, "sector map key"},
      {"FrmDistrictSumRpt", "txtFacNum", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmDistrictSumRpt", "txtSecGrp", Read::ByRule, &kJudgedByCommand, "sector designation"},
      {"FrmDistrictSumRpt", "txtFacGrp", Read::ByRule, &kJudgedByCommand, "facility designation"},
      {"FrmDistrictSumRpt", "txtYrDif", Read::ByRule, &kJudgedByCommand, "years between: a number"},
      {"FrmDistrictSumRpt", "txtFacIndex", Read::ByRule, &kJudgedByCommand, "facility index: written by the check, never shown"},
      {"FrmGraph", "txtFacil", Read::ByRule, &kJudgedByCommand, "facility map key, or 0 for the four parameters: Enter and Tab hand it to the chart"},
      {"FrmImpCor", "txtID", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmImpCor", "txtFile", Read::ByRule, &kJudgedByCommand, "survey file: text"},
      {"FrmImpCor", "txtVol", Read::ByRule, &kJudgedByCommand, "volume not included: a number"},
      {"FrmImpact", "txtFacil_1", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmImpact", "txtFacil_2", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmImpact", "txtFacil_3", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmImpact", "txtFacil_4", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmLSProfile", "txtGT_0", Read::ByRule, &kJudgedByCommand, "lifestyle range: a number"},
      {"FrmLSProfile", "txtGT_1", Read::ByRule, &kJudgedByCommand, "lifestyle range: a number"},
      {"FrmLSProfile", "txtGT_2", Read::ByRule, &kJudgedByCommand, "lifestyle range: a number"},
      {"FrmMap", "txtMapFile_0", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_1", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_2", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_3", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_4", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_5", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtMapFile_6", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMap", "txtPrintMin", Read::ByRule, &kCheckedAsTyped, "minimum distance: a number, checked as typed"},
      {"FrmMapMkt", "txtMapPath_1", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMapMkt", "txtMapPath_2", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMapMkt", "txtMapPath_3", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMapMkt", "txtMapPath_4", Read::FreeText, nullptr, "street layer file: text"},
      {"FrmMapMkt", "txtSector", Read::FreeText, nullptr, "sector file: text"},
      {"FrmMultiLoc", "txtSpcDist", Read::ByRule, &kJudgedByCommand, "spacing distance: a number"},
      {"FrmMultiLoc", "txtBorExc", Read::ByRule, &kJudgedByCommand, "border exclusion: a number"},
      {"FrmMultiLoc", "txtExcDist", Read::ByRule, &kJudgedByCommand, "exclusion distance: a number"},
      {"FrmMultiLoc", "txtGrp", Read::ByRule, &kJudgedByCommand, "sector designation"},
      {"FrmMultiLoc", "txtDraw", Read::ByRule, &kJudgedByCommand, "draw %: a number"},
      {"FrmMultiLoc", "txtImage", Read::ByRule, &kJudgedByCommand, "image: a number"},
      {"FrmMultiLoc", "txtCurve", Read::ByRule, &kJudgedByCommand, "curve: a number"},
      {"FrmMultiLoc", "txtRadius", Read::ByRule, &kJudgedByCommand, "radius: a number"},
      {"FrmMultiLoc", "txtSize", Read::ByRule, &kJudgedByCommand, "size: a number"},
      {"FrmMultiLoc", "txtLSfacil", Read::ByRule, &kJudgedByCommand, "lifestyle facility map key"},
      {"FrmMultiLoc", "cmbChain", Read::ByRule, &kJudgedByCommand, "chain: the name of an open facility's chain"},
      {"FrmMultiLoc", "txtCurAdd", Read::ByRule, &kJudgedByCommand, "curve added: a number"},
      {"FrmMultiLoc", "cmbChain2", Read::ByRule, &kJudgedByCommand, "chain: the name of an open facility's chain"},
      {"FrmMultiLoc", "txtImgAdd", Read::ByRule, &kJudgedByCommand, "image added: a number"},
      {"FrmMultiLoc", "txtMax", Read::ByRule, &kJudgedByCommand, "number of locations: a whole number"},
      {"FrmMultiLoc", "txtStartFacil", Read::ByRule, &kJudgedByCommand, "first new facility map key"},
      {"FrmMultiMap", "txtPrintMin", Read::ByRule, &kCheckedAsTyped, "minimum distance: a number, checked as typed"},
      {"FrmNbhd", "CmbSec", Read::List, nullptr, "sector designation"},
      {"FrmNbhd", "cmbFac", Read::List, nullptr, "facility designation"},
      {"FrmNewCorr", "txtFacID", Read::ByRule, &kNewCorrFacIdRule, "facility map key, read on leaving it, on Enter and on OK"},
      {"FrmNewCorr", "txtNumSec", Read::ByRule, &kNewCorrNumSecRule, "number of sectors: a whole number, read on leaving it, on Enter and on OK"},
      {"FrmNewCorr", "txtNonCorrAmt", Read::ByRule, &kJudgedByCommand, "volume not included: a number (hidden)"},
      {"FrmNewModel", "txtFacMax", Read::ByRule, &kJudgedByCommand, "maximum facilities: a whole number above 0"},
      {"FrmNewModel", "txtSecMax", Read::ByRule, &kJudgedByCommand, "maximum sectors: a whole number above 0"},
      {"FrmNewSite", "txtSite", Read::ByRule, &kJudgedByCommand, "site ID: text no other site has"},
      {"FrmNewSite", "txtYear", Read::ByRule, &kJudgedByCommand, "traffic count year: text"},
      {"FrmPagesetup", "pagemargin_0", Read::ByRule, &kMarginRules[0], "Left margin: a number (0.00 to 9.99)"},
      {"FrmPagesetup", "pagemargin_1", Read::ByRule, &kMarginRules[1], "Right margin: a number (0.00 to 9.99)"},
      {"FrmPagesetup", "pagemargin_2", Read::ByRule, &kMarginRules[2], "Top margin: a number (0.00 to 9.99)"},
      {"FrmPagesetup", "pagemargin_3", Read::ByRule, &kMarginRules[3], "Bottom margin: a number (0.00 to 9.99)"},
      {"FrmPrintDlg", "Text1_0", Read::ByRule, &kPageBoxRules[0], "first page: a page number, 1 after any other key"},
      {"FrmPrintDlg", "Text1_1", Read::ByRule, &kPageBoxRules[1], "last page: a page number, 1 after any other key"},
      {"FrmRadiusLSWtRange", "txtFac", Read::ByRule, &kJudgedByCommand, "factor designation"},
      {"FrmRadiusLSWtRange", "txtRadius", Read::ByRule, &kJudgedByCommand, "radius: a number"},
      {"FrmRadiusLSWtRange", "TxtLo", Read::ByRule, &kJudgedByCommand, "lowest weight: a number"},
      {"FrmRadiusLSWtRange", "txtHi", Read::ByRule, &kJudgedByCommand, "highest weight: a number"},
      {"FrmRingGroup", "txtFacil", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmRingGroup", "txtRingCnt", Read::ByRule, &kJudgedByCommand, "number of rings: 1 to 75"},
      {"FrmRingGroup", "txtInterval", Read::ByRule, &kJudgedByCommand, "ring interval: a number"},
      {"FrmSecRpt", "txtTitle", Read::FreeText, nullptr, "report title: text"},
      {"FrmShowSelSec", "txtValue", Read::ByRule, &kCheckedAsTyped, "value: a number, checked as typed"},
      {"FrmSubModFac", "txtSubFac", Read::ByRule, &kJudgedByCommand, "facility designation, or MS Cutoff 0 to 100, or a volume cutoff"},
      {"FrmTargetFloat", "txtFacil", Read::ByRule, &kJudgedByCommand, "facility map key of an open facility"},
      {"FrmTargetFloat", "txtRelease", Read::ByRule, &kJudgedByCommand, "percent released: above 0, below 100"},
      {"FrmTargetFloat", "txtDistance", Read::ByRule, &kJudgedByCommand, "distance: above 0, below 10"},
      {"FrmThematic", "txtGT_0", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThematic", "txtGT_1", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThematic", "txtGT_2", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThematic", "txtGT_3", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThemeFacil", "txtRadius", Read::ByRule, &kJudgedByCommand, "radius: a number"},
      {"FrmThemeFacil", "txtGT_1", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThemeFacil", "txtGT_2", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmThemeFacil", "txtGT_3", Read::ByRule, &kJudgedByCommand, "range: a number"},
      {"FrmWhatIf", "txtFacility", Read::ByRule, &kJudgedByCommand, "facility map key"},
      {"FrmWhatIf", "txtNumOfTac", Read::ByRule, &kJudgedByCommand, "number of tactics: 1 to 99"},
      {"FrmXtraSecCol", "txtXColCnt", Read::ByRule, &kJudgedByCommand, "number of extra columns: 0 to 10"},
      {"FrmXtraSecCol", "txtColName_1", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_2", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_3", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_4", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_5", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_6", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_7", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_8", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_9", Read::FreeText, nullptr, "extra column name: text"},
      {"FrmXtraSecCol", "txtColName_10", Read::FreeText, nullptr, "extra column name: text"},
};
// clang-format on

// What is wrong with the rows of one window against the boxes it really holds: a box without its
// row; a row that names a rule the box is not wired to; a box wired to a rule its row does not
// name; a row of a kind its box is not (a list that is no editable list, free text that is no
// line edit); a row that gives no reason; a box read by hand in a window not in `byHand`, and a
// window of `byHand` that reads no box by hand any more. `met` gathers the rows that found their box.
std::vector<std::string> InventoryFaults(const std::string& cls, QWidget* window,
                                         const std::map<std::string, const InventoryRow*>& rows,
                                         const std::set<std::string>& byHand, std::set<std::string>& met) {
  std::vector<std::string> faults;
  bool readByHand = false;
  for (QWidget* box : EntryBoxesOf(window)) {
    const std::string key = cls + "." + box->objectName().toStdString();
    met.insert(key);
    const auto row = rows.find(key);
    if (row == rows.end()) {
      faults.push_back(key + ": a box without its row");
      continue;
    }
    const InventoryRow& r = *row->second;
    auto* edit = qobject_cast<QLineEdit*>(box);
    auto* list = qobject_cast<QComboBox*>(box);
    const EntryRule* wired = edit ? EntryBoxes::RuleOf(edit) : list ? EntryBoxes::RuleOf(list->lineEdit()) : nullptr;
    if (!*r.what) faults.push_back(key + ": no reason given");
    switch (r.read) {
      case Read::ByRule:
        if (!r.rule)
          faults.push_back(key + ": read by a rule, but the row names none");
        else if (wired != r.rule)
          faults.push_back(key + ": not wired to the rule its row names");
        continue;
      case Read::FreeText:
        if (!edit) faults.push_back(key + ": free text, but no line edit");
        break;
      case Read::List:
        if (!list) faults.push_back(key + ": a list, but no editable list");
        break;
      case Read::OwnCode:
        readByHand = true;
        if (!byHand.count(cls)) faults.push_back(key + ": read by the window's own code, not through EntryBoxes");
        break;
    }
    if (r.rule)
      faults.push_back(key + ": names a rule, but says no rule reads it");
    else if (wired)
      faults.push_back(key + ": read by a rule its row does not name");
  }
  if (byHand.count(cls) && !readByHand) faults.push_back(cls + ": reads no box by hand, off the list with it");
  return faults;
}

// The window classes the program declares: every class of a forms folder (or the main window's)
// that derives from a Qt window class or one of the program's window bases.
std::set<std::string> DeclaredWindowClasses() {
  std::set<std::string> out;
  const QRegularExpression declared(
      R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|QWidget|QMainWindow|FrmFI|MapWindowForm|LayerDialogBase)\b)");
  QDirIterator it(QStringLiteral(TAVRI_SOURCE_DIR), {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.contains("/forms/")) continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = declared.globalMatch(text); m.hasNext();) out.insert(m.next().captured(1).toStdString());
  }
  return out;
}

// Every window class is opened here (or said to be no window), every box of every window has its
// row, and every row a box: a window or a box added later fails here until its rows are written.
// A row that names a rule holds the box to being wired to that very rule.
TEST_F(EntryInventory, EveryBoxOfEveryWindowHasItsRowAndRule) {
  const std::map<std::string, Make> windows = Windows();
  const std::set<std::string> declared = DeclaredWindowClasses();
  ASSERT_GT(declared.size(), 30u) << "the window classes were not found under " << TAVRI_SOURCE_DIR;
  for (const std::string& c : declared)
    EXPECT_TRUE(windows.count(c) || kNotWindows.count(c)) << c << ": a window class the inventory does not open";

  std::map<std::string, const InventoryRow*> rows;
  for (const InventoryRow& r : kInventory)
    EXPECT_TRUE(rows.emplace(std::string(r.window) + "." + r.box, &r).second) << r.window << "." << r.box << " twice";
  std::set<std::string> met;
  for (const auto& [cls, make] : windows) {
    QWidget* window = make(*this);
    ASSERT_NE(window, nullptr) << cls;
    for (const std::string& fault : InventoryFaults(cls, window, rows, kReadByHand, met)) ADD_FAILURE() << fault;
  }
  for (const InventoryRow& r : kInventory) {
    const std::string key = std::string(r.window) + "." + r.box;
    EXPECT_TRUE(met.count(key)) << key << ": a row without its box";
  }
}

// The check itself, on probe windows: a box with no row, a row naming a rule the box is not wired
// to (a new box given a row and no rule in the code), a box wired to a rule its row does not name,
// a row of a kind its box is not, a row that gives no reason and a box read by hand in a window
// not on the list all fail; so does a window on the list that reads no box by hand. A box wired to
// the rule its row names, free text and a list with their reasons pass.
TEST(EntryInventoryCheck, FailsOnABoxWithoutTheRuleItsRowNames) {
  QDialog probe;
  ScriptedUi ui;
  auto* boxes = new EntryBoxes(&probe, ui);
  auto box = [&probe](const char* name) {
    auto* b = new QLineEdit(&probe);
    b->setObjectName(name);
    return b;
  };
  auto list = [&probe](const char* name) {
    auto* l = new QComboBox(&probe);
    l->setEditable(true);
    l->setObjectName(name);
    return l;
  };
  box("txtNoRow");
  box("txtNoRule");
  boxes->Add(box("txtOtherRule"), kMarginRules[1]);
  boxes->Add(box("txtRuled"), kMarginRules[0]);
  boxes->Add(box("txtUnnamed"), kMarginRules[0]);
  boxes->Add(list("cmbRuled")->lineEdit(), kJudgedByCommand);
  box("txtNoReason");
  box("txtByHand");
  box("txtFree");
  list("cmbList");
  box("txtNotAList");
  list("cmbNotText");
  box("txtFreeNamingARule");
  const std::vector<InventoryRow> table{
      {"Probe", "txtNoRule", Read::ByRule, &kMarginRules[0], "a number"},
      {"Probe", "txtOtherRule", Read::ByRule, &kMarginRules[0], "Left margin"},
      {"Probe", "txtRuled", Read::ByRule, &kMarginRules[0], "Left margin"},
      {"Probe", "txtUnnamed", Read::FreeText, nullptr, "a number"},
      {"Probe", "cmbRuled", Read::ByRule, &kJudgedByCommand, "a chain"},
      {"Probe", "txtNoReason", Read::FreeText, nullptr, ""},
      {"Probe", "txtByHand", Read::OwnCode, nullptr, "a number"},
      {"Probe", "txtFree", Read::FreeText, nullptr, "a title"},
      {"Probe", "cmbList", Read::List, nullptr, "a chain"},
      {"Probe", "txtNotAList", Read::List, nullptr, "a chain"},
      {"Probe", "cmbNotText", Read::FreeText, nullptr, "a title"},
      {"Probe", "txtFreeNamingARule", Read::FreeText, &kMarginRules[0], "a title"},
  };
  std::map<std::string, const InventoryRow*> rows;
  for (const InventoryRow& r : table) rows.emplace(std::string(r.window) + "." + r.box, &r);
  std::set<std::string> met;
  EXPECT_EQ(InventoryFaults("Probe", &probe, rows, {"Other"}, met),
            (std::vector<std::string>{
                "Probe.txtNoRow: a box without its row",
                "Probe.txtNoRule: not wired to the rule its row names",
                "Probe.txtOtherRule: not wired to the rule its row names",
                "Probe.txtUnnamed: read by a rule its row does not name",
                "Probe.txtNoReason: no reason given",
                "Probe.txtByHand: read by the window's own code, not through EntryBoxes",
                "Probe.txtNotAList: a list, but no editable list",
                "Probe.cmbNotText: free text, but no line edit",
                "Probe.txtFreeNamingARule: names a rule, but says no rule reads it",
            }));
  EXPECT_EQ(met.size(), table.size() + 1);

  // On the list, a box read by hand passes; a window of the list with none left fails.
  QDialog byHand;
  box("txtNoRow")->setParent(&byHand);
  const InventoryRow handRow{"Hand", "txtNoRow", Read::OwnCode, nullptr, "a number"};
  const InventoryRow freeRow{"Hand", "txtNoRow", Read::FreeText, nullptr, "a title"};
  met.clear();
  EXPECT_EQ(InventoryFaults("Hand", &byHand, {{"Hand.txtNoRow", &handRow}}, {"Hand"}, met), std::vector<std::string>{});
  EXPECT_EQ(InventoryFaults("Hand", &byHand, {{"Hand.txtNoRow", &freeRow}}, {"Hand"}, met),
            std::vector<std::string>{"Hand: reads no box by hand, off the list with it"});
}

// What a hurried user types into a box read through its rule, sent off with Enter, with Tab and with
// a click on OK alike: a refusal says so in its words, keeps the focus in the box, shows the value in
// force again and changes nothing; what is taken is taken. Escape then leaves without a change.
struct TypedRow {
  const char* box;
  const char* typed;    // as the keys type it (a masked box drops what its mask does not take)
  const char* message;  // empty: taken
};

TEST_F(EntryInventory, APageMarginIsReadAlikeOnEnterTabAndOk) {
  const std::vector<TypedRow> rows{
      {"pagemargin_0", "", "A blank: Left margin must be a number (0.00 to 9.99)"},
      {"pagemargin_1", "ab", "A blank: Right margin must be a number (0.00 to 9.99)"},
      {"pagemargin_1", "9.99",
       "Left 0.50 and right 9.99 leave less than an inch of the 8.50 inch page: together the two margins must be "
       "7.50 or less"},
      {"pagemargin_3", "9.6",
       "Top 0.50 and bottom 9.60 leave less than an inch of the 11.00 inch page: together the two margins must be "
       "10.00 or less"},
      {"pagemargin_2", "-1", ""},  // the mask takes no sign: 1.
      {"pagemargin_2", "0", ""},
      {"pagemargin_0", "1.25", ""},
  };
  enum class Off { Enter, Tab, Ok };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const TypedRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " +
                   (off == Off::Enter ? "Enter"
                    : off == Off::Tab ? "Tab"
                                      : "OK"));
      formatGrid.Print() = PrintSettings{};
      const PrintSettings before = formatGrid.Print();
      // The dialog deletes itself when it closes.
      QPointer<FrmPagesetup> d = new FrmPagesetup(formatGrid, output, paper, ui, {}, {}, form.get());
      auto settle = [] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      };
      d->show();
      d->activateWindow();
      settle();
      QPointer<QLineEdit> box = d->findChild<QLineEdit*>(r.box);
      ASSERT_TRUE(box);
      const QString inForce = box->text();
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClicks(box, r.typed);
      ui.boxes.clear();
      if (off == Off::Enter)
        QTest::keyClick(box, Qt::Key_Return);
      else if (off == Off::Tab)
        QTest::keyClick(box, Qt::Key_Tab);
      else
        d->findChild<QPushButton*>("Command2_0")->click();
      settle();
      if (*r.message) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, r.message);
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), inForce);
        EXPECT_EQ(box->selectedText(), inForce);
        EXPECT_EQ(formatGrid.Print(), before);
      } else {
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(d && d->isVisible(), off == Off::Tab);
        if (off != Off::Tab) {
          EXPECT_NE(formatGrid.Print(), before);
        }
      }
      if (d && d->isVisible()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(!d || !d->isVisible());
        EXPECT_EQ(formatGrid.Print(), before);
      }
      delete d;
    }
  }
}

// The Setup dialog opens with the focus in its first margin, and a refusal of the margins together
// leaves Cancel free: it closes the dialog with nothing judged and nothing changed.
TEST_F(EntryInventory, PageSetupCancelAfterARefusalLeavesWithoutAWord) {
  ui.AnswerAllWith(Answer::OK);
  formatGrid.Print() = PrintSettings{};
  const PrintSettings before = formatGrid.Print();
  QPointer<FrmPagesetup> d = new FrmPagesetup(formatGrid, output, paper, ui, {}, {}, form.get());
  d->show();
  QApplication::setActiveWindow(d);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>("pagemargin_0"));
  for (const char* name : {"pagemargin_2", "pagemargin_3"}) {
    auto* box = d->findChild<QLineEdit*>(name);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "500");
  }
  d->findChild<QRadioButton*>("porientation_1")->setChecked(true);
  QTest::mouseClick(d->findChild<QPushButton*>("Command2_0"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(ui.boxes.size(), 1u);
  QTest::mouseClick(d->findChild<QPushButton*>("Command2_1"), Qt::LeftButton);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(!d || !d->isVisible());
  EXPECT_EQ(formatGrid.Print(), before);
  delete d;
}

// Enter in "Number of Sectors" reads the number typed there, as leaving the box would.
TEST_F(EntryInventory, AddNewSurveyTakesTheNumberOfSectorsOnEnter) {
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  s.model.Header.MaxSurveys = static_cast<int16_t>(s.model.Header.SurveyCount + 5);
  s.model.Surveys = Vec1<SurveyRec>(static_cast<size_t>(s.model.Header.MaxSurveys));
  const int16_t surveys = s.model.Header.SurveyCount;
  FrmNewCorr* d = form->NewCorrDialog();
  d->ShowWithFocus();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  const QString key = QString::number(s.model.Facilities[1].MapKey / 100.0);
  QTest::keyClicks(QApplication::focusWidget(), key);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  auto* sectors = d->findChild<QLineEdit*>("txtNumSec");
  ASSERT_EQ(QApplication::focusWidget(), sectors);
  QTest::keyClicks(sectors, "30");
  QTest::keyClick(sectors, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_EQ(s.model.Header.SurveyCount, surveys + 1);

  // Letters there are refused on Enter as on leaving the box, and nothing is added.
  d->ShowWithFocus();
  QApplication::processEvents();
  d->findChild<QLineEdit*>("txtFacID")->setText(key);
  sectors->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(sectors, "3x");
  QTest::keyClick(sectors, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{" Please enter the number of sectors with customer survey info (1-150)"});
  EXPECT_EQ(QApplication::focusWidget(), sectors);
  EXPECT_EQ(s.model.Header.SurveyCount, surveys + 1);
}

// After Retry the emptied box has the focus, so what is typed next goes there; the labels show whole.
TEST_F(EntryInventory, ReleaseTargetedFloatRetryPutsTheFocusInTheEmptiedBox) {
  form->show();
  QApplication::processEvents();
  s.run.ModelKind = "Tactics";
  FrmTargetFloat* d = form->TargetFloatDialog();
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  for (const char* name : {"lblFacil", "lblRelease", "lblDistance"}) {
    auto* label = d->findChild<QLabel*>(name);
    ASSERT_TRUE(label);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
  }
  EXPECT_EQ(d->findChild<QLabel*>("lblDistance")->text().toStdString(), "Max Dist for Max Release:");
  const std::vector<float> floats = [&] {
    std::vector<float> v;
    for (int16_t j = 1; j <= s.model.Header.SectorCount; ++j)
      v.push_back(s.model.Sectors[static_cast<size_t>(j)].FloatPct);
    return v;
  }();
  int16_t open = 1;
  while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  d->findChild<QLineEdit*>("txtFacil")
      ->setText(QString::number(s.model.Facilities[static_cast<size_t>(open)].MapKey / 100.0));
  d->findChild<QLineEdit*>("txtRelease")->setText("150");
  auto* distance = d->findChild<QLineEdit*>("txtDistance");
  distance->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(distance, "2");
  ui.Answer(Answer::Retry);
  QTest::keyClick(distance, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Percent released must be between 0 and 100"});
  auto* release = d->findChild<QLineEdit*>("txtRelease");
  EXPECT_EQ(QApplication::focusWidget(), release);
  EXPECT_EQ(release->text().toStdString(), "");
  QTest::keyClicks(QApplication::focusWidget(), "50");
  EXPECT_EQ(release->text().toStdString(), "50");
  EXPECT_EQ(distance->text().toStdString(), "2");
  for (int16_t j = 1; j <= s.model.Header.SectorCount; ++j)
    EXPECT_EQ(s.model.Sectors[static_cast<size_t>(j)].FloatPct, floats[static_cast<size_t>(j - 1)]) << j;
}

// Choosing a cutoff option puts the focus in the cutoff box; what it refuses keeps the box and the
// focus, and the words name the value and the range.
TEST_F(EntryInventory, CreateSubModelCutoffBoxTakesWhatIsTypedAfterChoosingAnOption) {
  form->show();
  QApplication::processEvents();
  FrmSubModFac* d = form->SubModFacDialog();
  d->Clear();
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  auto* cutoff = d->findChild<QLineEdit*>("txtSubFac");
  ui.AnswerAllWith(Answer::OK);
  struct Case {
    const char* option;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"OptFac_2", "150", "\"150\": MS Cutoff is out of range (0 to 100)"},
      {"OptFac_2", "", " The MS Cutoff must be numeric - not a blank"},
      {"OptFac_2", "abc", " The MS Cutoff must be numeric - not abc"},
      {"OptFac_3", "", " The Volume Cutoff must be numeric - not a blank"},
      {"OptFac_1", "", "You must enter selected facilities or a facility group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.typed);
    d->findChild<QRadioButton*>(c.option)->click();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), cutoff);
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), cutoff);
    EXPECT_EQ(cutoff->text().toStdString(), c.typed);
    EXPECT_EQ(d->Result().designation, "");
  }
  d->findChild<QRadioButton*>("OptFac_2")->click();
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(d->Result().designation, "MS");
  EXPECT_EQ(d->Result().marketShareCutoff, 5.0f);
}

}  // namespace
}  // namespace tavri
