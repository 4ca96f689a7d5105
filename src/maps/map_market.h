// The market dialog (frmMapMkt) without its window: up to four markets, the folder of each
// market's street files and a sector-boundary file. Continue checks the choice, looks for each
// market's six street files, and records what it found in the model's header and the street
// layers' table. The window gathers the controls into MapMarketControls and shows the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MainWindowPort;

inline constexpr int kMarketListCount = 168;
// "001: Bakersfield, CA" .. "168: Puerto Rico"; the list index of an item is its market number.
extern const std::array<std::string_view, kMarketListCount> kMarketList;
// The items of cmbMkt(n), n = 1..4: the blank item ("" for the first market, "000: None" for
// the others), then the 168 markets.
std::vector<std::string> MarketListItems(int n);

// The street file of market `market` and layer 1..6 in `folder` (ending in "/"), .qxb or .qxm.
std::string StreetFileName(const std::string& folder, int market, int layer, bool binary);

inline constexpr const char* kSetPathTitle = "Choose the directory you want and click on save";
inline constexpr const char* kSectorFileTitle = "Select Sector Map File";
inline constexpr const char* kSectorFileFilter = "dxf files (*.dxf)|*.dxf| All files (*.*)|*.*";
// A market folder, with its closing "/", fits the header's 66-character field.
inline constexpr size_t kMapFolderMax = 66;

// frmMapMkt's controls, index 1..4 (0 unused).
struct MapMarketControls {
  std::array<int, 5> cmbMkt{-1, -1, -1, -1, -1};  // list index; -1 nothing chosen
  std::array<std::string, 5> txtMapPath;
  std::string txtSector;
};

struct MapMarketContext {
  Session& s;
  MapState& maps;
  Ui& ui;
  MainWindowPort& port;
};

// Where a command leaves the dialog: open (with the control to focus, or none) or hidden.
struct MapDialogStep {
  bool hide = false;
  std::string focus;  // "cmbMkt_2", "cmdSetFilePath_1", ...; empty: unchanged
};

// Load: the sector file from the header (the lists are MarketListItems).
void MapMarketLoad(MapMarketControls& c, MapMarketContext& x);
// Activate: market numbers outside 0-168 reset; each chosen market's list and folder.
void MapMarketActivate(MapMarketControls& c, MapMarketContext& x);
// Set Path for market n: the folder picked, with its "/"; the first market's also into the header.
MapDialogStep MapMarketSetPath(MapMarketControls& c, int n, MapMarketContext& x);
// Select Sector File.
void MapMarketSelectSector(MapMarketControls& c, MapMarketContext& x);
// Continue: the checks in order, then the files of each market recorded.
MapDialogStep MapMarketContinue(MapMarketControls& c, MapMarketContext& x);
// Cancel and the close box.
void MapMarketCancel(MapState& maps);

}  // namespace tavri
