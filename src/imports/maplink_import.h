// File > Import: the MapLink facility, sector and trade-area imports and the MapInfo barrier
// import.
//
// Design note: each command sizes and fills a staging copy of the arrays it replaces (the
// facility or sector arrays through RedimFacil or RedimSector, a barrier array, or copies of the
// sectors and their demographics for a trade area) and moves it into the model only when the
// whole file was read. Cancel, a failed read or a file over a maximum leave the model, its counts
// and every grid as they were.
#pragma once

namespace tavri {

struct ImportContext;
struct Session;
class Sheet;
class Ui;

// The four commands' dialog filters; the barrier filter has no blank before "All Files".
inline constexpr const char* kMapLinkFilter =
    " Text Files (*.txt)|*.txt| All Files (*.*)|*.*| Balance files (*.bal)|*.bal| Tactic files (*.p*)|*.p*";
inline constexpr const char* kBarrierFilter =
    " Text Files (*.txt)|*.txt|All Files (*.*)|*.*| Balance files (*.bal)|*.bal| Tactic files (*.p*)|*.p*";

void MnuFImpFacMapLink(ImportContext& c);
void MnuFImpSecMapLink(ImportContext& c);
void MnuFImpTAMaplink(ImportContext& c);
void MnuFImpBarmapInfo(ImportContext& c);

// The trade-area figures of every sector into the row that shows it (the grid's own record of
// each row's sector), then columns 2, 3 and 15 to 25 fitted to their widest text.
void LoadTA2SecGrid(const Session& s, Sheet& spsector1, Ui& ui);

}  // namespace tavri
