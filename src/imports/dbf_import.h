// The dBase import: the three Import > dBase commands, the import window frmDB's lists and
// clicks, its pairing templates, Exit, and Add with the value checks and the growth of the maxima.
//
// Design note: frmDB is modeless. The menu command fills DbImport (the window's lists and the
// whole table as texts) and the window shows it; nothing of the table reaches the model before
// Add, which writes the paired fields into the facility or sector grid and stores that grid with
// its own checks. While the window is open GridEventsOn is false, and the window keeps the two
// grids from taking typed edits (an edit would show there without reaching the model).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"

namespace tavri {

struct Session;
struct ImportContext;
struct DbfTable;

inline constexpr std::string_view kFacilityImport = "facility";
inline constexpr std::string_view kSectorImport = "sector";
// Said when a person types, double-clicks or pastes into the facility or sector grid while the
// import window is open: the grids show the model the import pairs its table with, and take
// no edit until the window is closed.
inline constexpr const char* kGridHeldByImport =
    "The facility and sector grids cannot be changed while the dBase import window is open - "
    "add the dBase data or exit that window first";

// The columns of the two pairing lists spDbase and spModel: a name, the name it is paired with,
// and (hidden) the row of that partner in the other list.
inline constexpr int kPairNameCol = 1;
inline constexpr int kPairPartnerCol = 2;
inline constexpr int kPairRowCol = 3;

// The import state and frmDB's lists, kept between imports; each table read refills them.
struct DbImport {
  std::string ImportKind;  // "facility" or "sector"
  int16_t ImportColumnLimit = 0;
  int16_t ImportFieldCount = 0;
  int16_t ImportRecordCount = 0;
  Sheet spDbase;  // one row per field: name, paired grid heading, paired column (hidden)
  Sheet spModel;  // one row per grid column: heading, paired field name, paired field row (hidden)
  Sheet spDB;     // one column per field, one row per record, every value as text
  bool connectOn = false;
  int16_t DBcol = 0;
  std::string DBtext;
  std::string lblModel;  // "model - facility" or "model - sector"
  std::string FileName;  // of the table read, as the Add's refusals name it
  // By field from 0: why the table's values of that field cannot be read ("" when they can); an
  // Add that pairs such a field is refused, naming it.
  std::vector<std::string> FieldRefusals;
  std::vector<int> TableRecords;  // by record row from 0: its own number in the table

  bool IsFacility() const { return ImportKind == kFacilityImport; }
};

// ---- The menu commands. True when frmDB is filled and must be shown.
bool MnuFImpFacDB3(ImportContext& c, DbImport& db);
bool MnuFImpSecDB3(ImportContext& c, DbImport& db);
bool MnuFImpTADB3(ImportContext& c, DbImport& db);

// The table at path into the window's lists for the kind in force. A table that cannot be read
// shows a message naming the file and the reason and gives false; the lists stay as they were.
bool ReadDB(ImportContext& c, DbImport& db, const std::string& path);
// The lists from a table already read (ReadDB's second half).
void FillImportLists(const Session& s, const Sheet& target, DbImport& db, const DbfTable& table);

// ---- frmDB's events
void SpDbaseClick(DbImport& db, int col, int row);
void SpModelClick(DbImport& db, int col, int row);
void FrmDBActivate(DbImport& db);
// Exit: nothing reaches the model; GridEventsOn back on. The window hides itself.
void CmdExit(ImportContext& c, DbImport& db);
void CmdSaveT(ImportContext& c, DbImport& db);
void CmdLoadT(ImportContext& c, DbImport& db);
// A template's text: one line per field row, the paired column or 0, CR LF.
std::string TemplateText(const DbImport& db);
// Pairs the rows a template names, in order; raises RuntimeError at the first number missing,
// unreadable or naming a column the grid does not have, its description naming the template
// (`name`) and the line (the rows before it keep their pairing).
void ApplyTemplate(DbImport& db, std::string_view bytes, const std::string& name);

// Add: true when the Add completed, so that the window hides; false leaves it open.
bool CmdUpdate(ImportContext& c, DbImport& db);

// ---- The growth of the maxima that Add uses.
// Raise the maximum by inc, keeping every value, and show it on the Header Info tab. The facility
// growth also empties the four matrices and clears DistancesCalculated and MarketCalculated.
void RedimSectorDB(ImportContext& c, int16_t inc);
void RedimFacilDB(ImportContext& c, int16_t inc);

// Facility imports into no model: empty override, survey and sister arrays at their maxima.
void EmptyFacilityImportArrays(Session& s);

}  // namespace tavri
