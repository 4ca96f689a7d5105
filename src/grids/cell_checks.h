// What happens when a person changes one cell of the facility, sector, override, survey or
// sister-pair grid: the staleness flags the edit clears, the columns kept in step with it, and the
// checks that can be made on one cell. Rows as a whole are checked by the stores.
//
// A failed check shows its message, may put a value back and sets CellErrorPending, which makes
// the grid refuse the next move out of a cell once (the leave-cell handlers of the edit cycle).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavri {

struct Session;
class Sheet;
class Ui;

// The stored form of a key typed into a cell: the cell's single-precision value times 100,
// taken to the nearest whole number, a half to the even one. Nothing for an empty cell, a text
// that is no number or a key beyond the 32-bit range.
std::optional<int32_t> TypedKey(const Sheet& g, int c, int r);
// The first facility (sector) record with that key, 0 for none.
int FindFacilityByKey(const Session& s, int32_t key);
int FindSectorByKey(const Session& s, int32_t key);

// The message for an entry a number cell refused (nothing where a value is required, a text that
// is no number, a number outside the column's bounds, a fraction where it takes whole numbers):
// the column's heading and its range.
std::string RefusedEntryMessage(const Sheet& g, int c, int r, std::string_view entry);

// spfacil1. Runs AdjustDotValue on spcorr when a draw change is to rescale a survey.
void FacilityCellChanged(Session& s, Sheet& spfacil1, Sheet& spcorr, Ui& ui, int c, int r);
// spsector1.
void SectorCellChanged(Session& s, Sheet& spsector1, Ui& ui, int c, int r);

// A lifestyle segment code as typed, by the scheme in force: the text the cell takes and the
// message of a refused code (empty when accepted).
struct LifestyleCodeCheck {
  std::string cell;
  std::string message;
};
LifestyleCodeCheck CheckLifestyleCode(const Session& s, std::string_view typed);

// spCurOvr, spImgOvr, spRadOvr.
void OverrideCellChanged(Session& s, Sheet& grid, Ui& ui, int c, int r);
// The survey grid's sector and the sister grid's facility cells: the refusal of an entry that
// names no sector (facility) of the model, in the grid's words ("12.5 is not a valid sector id",
// "abc is not a valid facility id"; an emptied cell reads as ""), or nothing when it names one.
std::optional<std::string> KeyEntryRefusal(const Session& s, std::string_view entry, bool sector);
// The override grids' facility (sector) cells: the refusal of an entry that is neither the key of
// one of the model's facilities (sectors) nor a group reference beginning "FG" ("SG"), in the
// grid's words ("999 is not a valid sector id", "S1 is not a valid sector id or sector group").
std::optional<std::string> OverrideKeyRefusal(const Session& s, std::string_view entry, bool facility);
// spcorr.
void SurveyCellChanged(Session& s, Sheet& spcorr, Ui& ui, int c, int r);
// spSister.
void SisterCellChanged(Session& s, Sheet& spSister, Ui& ui, int c, int r);
// txtNotInc of the survey tab: a cell of the survey grid as far as GridChanged goes.
void NotIncChanged(Session& s);

}  // namespace tavri
