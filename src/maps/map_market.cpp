/*
 * Runs the market dialog's commands on a struct of control values, without a window. Load and
 * Activate fill the controls from the model's header, the path and sector commands change them,
 * and Continue checks them, searches each market's folder for street files and writes the result
 * to the header and the street layers' table. The header's LayerFiles entries change meaning with
 * the MultiMarket flag: with one market they name a file per layer, with several the first four
 * hold the markets' folders. Activate relies on that flag to read back what Continue stored.
 */
#include "maps/map_market.h"

#include <cstdio>
#include <optional>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/ui.h"
#include "maps/map_state.h"
#include "maps/street_layers.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

// One market a line, as the list is read and amended (clang-format would pack it into columns).
// clang-format off
const std::array<std::string_view, kMarketListCount> kMarketList{
    "001: Bakersfield, CA",
    "002: Redding, CA",
    "003: Eugene, OR",
    "004: Flagstaff, AZ",
    "005: Fresno, CA",
    "006: Las Vegas, NV",
    "007: Los Angeles, CA",
    "008: Medford, OR",
    "009: Stockton, CA",
    "010: Phoenix, AZ",
    "011: Portland, OR",
    "012: Reno, NV",
    "013: Riverside, CA",
    "014: Sacramento, CA",
    "015: Salt Lake City, UT",
    "016: San Diego, CA",
    "017: San Francisco, CA",
    "018: San Jose, CA",
    "019: Santa Barbara, CA",
    "020: Yuma, AZ",
    "021: Billings, MT",
    "022: Boise, ID",
    "023: Casper, WY",
    "024: Colorado Springs, CO",
    "025: Denver, CO",
    "026: Great Falls, MT",
    "027: Idaho Falls, ID",
    "028: Seattle, WA",
    "029: Spokane, WA",
    "030: Tacoma, WA",
    "031: Yakima, WA",
    "032: Abilene, TX",
    "033: Albuquerque, NM",
    "034: Amarillo, TX",
    "035: Austin, TX",
    "036: Beaumont, TX",
    "037: College Station, TX",
    "038: Corpus Christi, TX",
    "039: Dallas, TX",
    "040: El Paso, TX",
    "041: Fort Smith, AR",
    "042: Houston, TX",
    "043: Shreveport, LA",
    "044: Lubbock, TX",
    "045: Odessa, TX",
    "046: Oklahoma City, OK",
    "047: Laredo, TX",
    "048: San Antonio, TX",
    "049: Texarkana, TX",
    "050: Tulsa, OK",
    "051: Tyler, TX",
    "052: Victoria, TX",
    "053: Waco, TX",
    "054: Wichita Falls, TX",
    "055: Bismarck, ND",
    "056: Cedar Rapids, IA",
    "057: Columbia, MO",
    "058: Des Moines, IA",
    "059: Duluth, MN",
    "060: Fargo, ND",
    "061: Poplar Bluff, MO",
    "062: Joplin, MO",
    "063: Kansas City, MO",
    "064: Lincoln, NE",
    "065: Minneapolis, MN",
    "066: Omaha, NE",
    "067: Quincy, IL",
    "068: Rapid City, SD",
    "069: Rochester, MN",
    "070: Sioux City, IA",
    "071: Sioux Falls, SD",
    "072: Springfield, MO",
    "073: St. Cloud, MN",
    "074: Topeka, KS",
    "075: Wichita, KS",
    "076: Albany, GA",
    "077: Asheville, NC",
    "078: Athens, GA",
    "079: Atlanta, GA",
    "080: Baton Rouge, LA",
    "081: Birmingham, AL",
    "082: Charleston, SC",
    "083: Charlotte, NC",
    "084: Chattanooga, TN",
    "085: Columbia, SC",
    "086: Columbus, GA",
    "087: Tupelo, MS",
    "088: Jacksonville, FL",
    "089: Greensboro, NC",
    "090: Greenville, NC",
    "091: Greenville, MS",
    "092: Huntsville, AL",
    "093: Jackson, MS",
    "094: Jackson, TN",
    "095: Johnson City, TN",
    "096: Knoxville, TN",
    "097: Little Rock, AR",
    "098: Macon, GA",
    "099: Memphis, TN",
    "100: Miami, FL",
    "101: Mobile, AL",
    "102: Monroe, LA",
    "103: Montgomery, AL",
    "104: Nashville, TN",
    "105: New Orleans, LA",
    "106: Orlando, FL",
    "107: Tallahassee, FL",
    "108: Raleigh, NC",
    "109: Savannah, GA",
    "110: Tampa, FL",
    "111: Wilmington, NC",
    "112: Champaign, IL",
    "113: Charleston, WV",
    "114: Chicago, IL",
    "115: Cincinnati, OH",
    "116: Cleveland, OH",
    "117: Columbus, OH",
    "118: Dayton, OH",
    "119: Springfield, IL",
    "120: Detroit, MI",
    "121: Eau Claire, WI",
    "122: Escanaba, MI",
    "123: Evansville, IN",
    "124: Fort Wayne, IN",
    "125: Grand Rapids, MI",
    "126: Indianapolis, IN",
    "127: Lexington, KY",
    "128: Louisville, KY",
    "129: Madison, WI",
    "130: Milwaukee, WI",
    "131: Cape Girardeau, MO",
    "132: Peoria, IL",
    "133: Rockford, IL",
    "134: South Bend, IN",
    "135: St. Louis, MO",
    "136: Toledo, OH",
    "137: Traverse City, MI",
    "138: Green Bay, WI",
    "139: Wheeling, WV",
    "140: Albany, NY",
    "141: Allentown, PA",
    "142: Baltimore, MD",
    "143: Bangor, ME",
    "144: Beckley, WV",
    "145: Williamsport, PA",
    "146: Buffalo, NY",
    "147: Burlington, VT",
    "148: Richmond, VA",
    "149: Morgantown, WV",
    "150: Harrisonburg, VA",
    "151: Lancaster, PA",
    "152: Altoona, PA",
    "153: New York, NY",
    "154: Newark, NJ",
    "155: Virgina Beach, VA",
    "156: Manchester, NH",
    "157: Philadelphia, PA",
    "158: Pittsburgh, PA",
    "159: Portland, ME",
    "160: Providence, RI",
    "161: Roanoke, VA",
    "162: Boston, MA",
    "163: Hartford, CT",
    "164: Syracuse, NY",
    "165: Washington, DC",
    "166: Anchorage, AK",
    "167: Honolulu, HI",
    "168: Puerto Rico"};
// clang-format on

std::vector<std::string> MarketListItems(int n) {
  std::vector<std::string> items;
  items.reserve(kMarketListCount + 1);
  // The extra first item pushes the markets to indexes 1 to 168, so a list index can be used as a
  // market number without conversion.
  items.emplace_back(n == 1 ? "" : "000: None");
  for (std::string_view m : kMarketList) items.emplace_back(m);
  return items;
}

// Market 7 gives "M007_" followed by the layer's code and the extension. The layer must be at
// least 1, as it is turned into a zero-based index, and the folder is joined on as it stands, so
// it must already end in its separator.
std::string StreetFileName(const std::string& folder, int market, int layer, bool binary) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", market);
  return folder + "M" + number + "_" + std::string(kStreetLayerCodes[static_cast<size_t>(layer - 1)]) +
         (binary ? ".qxb" : ".qxm");
}

namespace {

// A folder as the names are built from it: trimmed, ending in "/".
std::string WithSeparator(std::string_view folder) {
  // An empty folder would come out as "/", the root, so Continue refuses blank paths before it
  // gets here. A folder that already ends in "/" is not given a second one.
  std::string f = Trim(folder);
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

bool Blank(std::string_view text) { return Trim(text).empty(); }

// The folder the file dialogs start in: the map folder, else the data folder.
std::string StartFolder(const Session& s) {
  std::string f = Trim(s.model.Header.MapFolder.trimmed());
  if (f.empty()) f = Trim(s.sys.SysSettings.DefaultFilePath.trimmed());
  return f;
}

// Length is counted in Windows-1252 bytes with the closing "/" included: 65 plain letters without
// a slash just fit, 66 do not.
bool FolderTooLong(const std::string& folder) { return EncodeCp1252(WithSeparator(folder)).size() > kMapFolderMax; }

std::string TooLongMessage() {
  return "Your default file path is too long.  The max length is " + std::to_string(kMapFolderMax);
}

// The sector file's name goes into a header field as long as the folder's.
bool SectorFileTooLong(const std::string& file) { return EncodeCp1252(Trim(file)).size() > kMapFolderMax; }

std::string SectorFileTooLongMessage() {
  return "Your sector file name is too long.  The max length is " + std::to_string(kMapFolderMax);
}

// None means that neither file is there, which the search accepts; Failed means that a check ended
// in some other error, which stops Continue.
enum class Seek { Found, None, Failed };

// Layer `layer` of market `market` in `folder`: the .qxb file, else the .qxm one.
Seek SeekLayer(const std::string& folder, int market, int layer, std::string& file, Ui& ui) {
  // The .qxb name is tried first, so it wins when both files are in the folder.
  for (bool binary : {true, false}) {
    file = StreetFileName(folder, market, layer, binary);
    int16_t err = 0;
    CheckForFile(file, err, ui);
    if (err == 0) return Seek::Found;
    // Error 53 is taken as the file being absent and lets the loop try the next extension; any
    // other error ends the search at once.
    if (err != 53) return Seek::Failed;
  }
  // The last name tried is wiped, so that a layer without a file is recorded with an empty name.
  file.clear();
  return Seek::None;
}

std::string NoFilesWarning(int market, const std::string& path) {
  return "Warning There are no map files for market " + std::to_string(market) + " in Path " + path;
}

}  // namespace

void MapMarketLoad(MapMarketControls& c, MapMarketContext& x) {
  c.txtSector = x.s.model.Header.LayerFiles[7].trimmed();
  // Layer 7 is the sector layer, and its one file sits in slot 0 whichever markets are chosen.
  x.maps.Layers[7].File[0] = c.txtSector;
}

void MapMarketActivate(MapMarketControls& c, MapMarketContext& x) {
  ModelHeader& h = x.s.model.Header;
  for (int n = 1; n <= 4; ++n) {
    // This is a reference into the header, so an out-of-range number is reset in the model too,
    // not just in the dialog.
    int16_t& number = h.MarketNumbers[static_cast<size_t>(n)];
    if (number < 0 || number > kMarketListCount) number = 0;
    const auto i = static_cast<size_t>(n);
    if (number == 0) {
      c.txtMapPath[i].clear();
      c.cmbMkt[i] = -1;
      continue;
    }
    c.cmbMkt[i] = number;
    const std::string slot = h.LayerFiles[i].trimmed();
    // These slots hold folders only after a run with several markets. With a single market they
    // hold layer file names, which must not be shown as paths, so the map folder is used, then the
    // system's.
    if (x.s.run.MultiMarket && !Blank(slot))
      c.txtMapPath[i] = slot;
    else if (!Blank(h.MapFolder.trimmed()))
      c.txtMapPath[i] = h.MapFolder.trimmed();
    else
      c.txtMapPath[i] = x.s.sys.SysSettings.SysMapFolder.trimmed();
  }
}

MapDialogStep MapMarketSetPath(MapMarketControls& c, int n, MapMarketContext& x) {
  if (n < 1 || n > 4) return {};
  const auto i = static_cast<size_t>(n);
  // The box is emptied before the dialog opens, so a cancelled or refused choice leaves it blank
  // rather than showing the former folder.
  c.txtMapPath[i].clear();
  const std::optional<std::string> folder = x.ui.FolderDialog(kSetPathTitle, StartFolder(x.s));
  if (!folder) return {};
  // The root alone, like any name under two characters, is no market folder.
  if (folder->size() < 2) return {};
  const std::string f = WithSeparator(*folder);
  const std::string button = "cmdSetFilePath_" + std::to_string(n);
  if (FolderTooLong(f)) {
    x.ui.MsgBox(TooLongMessage());
    return {false, button};
  }
  c.txtMapPath[i] = f;
  // Only the first market's folder is kept as the model's map folder; those of the others reach
  // the header in Continue.
  if (n == 1) x.s.model.Header.MapFolder.set(f);
  return {};
}

void MapMarketSelectSector(MapMarketControls& c, MapMarketContext& x) {
  FileDialogRequest r;
  r.kind = FileDialogKind::Open;
  r.title = kSectorFileTitle;
  r.filter = kSectorFileFilter;
  r.filterIndex = 1;
  r.initialFolder = StartFolder(x.s);
  const std::optional<std::string> file = x.ui.FileDialog(r);
  // Cancelling, or a name that is too long, leaves the earlier sector file in the box. The header
  // is not touched until Continue.
  if (!file || file->empty()) return;
  if (SectorFileTooLong(*file)) {
    x.ui.MsgBox(SectorFileTooLongMessage());
    return;
  }
  c.txtSector = *file;
}

// Works in stages: the checks come first and a refusal there leaves the header and layers alone;
// then the header's market and layer entries are cleared and refilled from the search. Every exit
// after the clearing must go through settle, so that the street layers match the files now
// recorded.
MapDialogStep MapMarketContinue(MapMarketControls& c, MapMarketContext& x) {
  ModelHeader& h = x.s.model.Header;
  MapState& maps = x.maps;
  Ui& ui = x.ui;
  bool& multi = x.s.run.MultiMarket;
  // Anything below 1 counts as not chosen: -1 is no selection and 0 is the "None" item.
  const int m1 = c.cmbMkt[1], m2 = c.cmbMkt[2], m3 = c.cmbMkt[3], m4 = c.cmbMkt[4];
  const auto refuse = [&](const std::string& text, std::string focus) {
    ui.MsgBox(text);
    return MapDialogStep{false, std::move(focus)};
  };
  if (m1 < 1 || m1 > kMarketListCount)
    return refuse("The market number for the first market must be between  1 and " + std::to_string(kMarketListCount),
                  "cmbMkt_1");
  if (Blank(c.txtMapPath[1]))
    return refuse("A path for the map files for the first market is necessary to continue", "cmdSetFilePath_1");
  // A longer folder would lose its end in the header's field, and every name built from it.
  if (FolderTooLong(c.txtMapPath[1])) return refuse(TooLongMessage(), "cmdSetFilePath_1");
  if (SectorFileTooLong(c.txtSector)) return refuse(SectorFileTooLongMessage(), "txtSector");
  multi = false;
  if (m2 < 1 && (m3 >= 1 || m4 >= 1)) return refuse("Market 2 must be filled out before markets 3 or 4", "cmbMkt_2");
  if (m2 >= 1 && m2 == m1)
    return refuse("Market 2 is a duplicate of market 1.  Duplicate markets are not allowed", "cmbMkt_2");
  // Market 2 alone decides this, because the checks around it refuse a market 3 or 4 without a
  // market 2.
  if (m2 >= 1) multi = true;
  if (m3 >= 1 && (m3 == m1 || m3 == m2))
    return refuse(" Market 3 is a duplicate market.  Duplicate markets are not allowed.", "cmbMkt_3");
  if (m4 >= 1 && (m4 == m1 || m4 == m2 || m4 == m3))
    return refuse(" Market 4 is a duplicate market.  Duplicate markets are not allowed.", "cmbMkt_4");
  // With gaps refused here, the loop over markets 2 to 4 further down can stop at the first one
  // not chosen.
  if (m3 < 1 && m4 >= 1) return refuse("Market 3 must be filled out before market4.", "cmbMkt_3");

  // What the street layers held before, so that a layer whose files change is read again and
  // the markets not chosen now are forgotten, whichever way Continue ends.
  std::array<std::array<std::string, kStreetMarketCount>, kStreetLayerCount + 1> files;
  std::array<std::array<bool, kStreetMarketCount>, kStreetLayerCount + 1> present{};
  // The copy has to be taken before the search, which overwrites File and Present in place.
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    files[static_cast<size_t>(k)] = maps.Layers[static_cast<size_t>(k)].File;
    present[static_cast<size_t>(k)] = maps.Layers[static_cast<size_t>(k)].Present;
  }
  // Slots count from 0, so market n uses slot n - 1. The first market is always searched; the
  // others are marked when their turn comes.
  std::array<bool, kStreetMarketCount> processed{true, false, false, false};
  const auto settle = [&] {
    for (int k = 1; k <= kStreetLayerCount; ++k) {
      StreetLayer& L = maps.Layers[static_cast<size_t>(k)];
      // Slots not reached are emptied first, so dropping a market counts as a change. If market 2
      // had files last time and is now "None", slot 1 becomes empty, differs from the copy, and
      // the layer is set aside.
      for (size_t m = 1; m < kStreetMarketCount; ++m) {
        if (processed[m]) continue;
        L.File[m].clear();
        L.Present[m] = false;
      }
      // A layer whose names and flags all match the copy is left alone; otherwise the old values
      // are handed over along with the layer.
      if (L.File != files[static_cast<size_t>(k)] || L.Present != present[static_cast<size_t>(k)])
        SetStreetsAside(L, files[static_cast<size_t>(k)], present[static_cast<size_t>(k)]);
    }
  };
  // Ends Continue after a failed check with the dialog still open and the focus unchanged.
  const auto stop = [&] {
    settle();
    return MapDialogStep{};
  };

  // Old entries go before the search because it only adds to them: a layer's present flag is set
  // when a file is found and not cleared when one is missing.
  for (int n = 1; n <= 4; ++n) h.MarketNumbers[static_cast<size_t>(n)] = 0;
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    h.LayerPresent[static_cast<size_t>(k)] = 0;
    h.LayerFiles[static_cast<size_t>(k)].set("");
  }
  h.MapFolder.set(c.txtMapPath[1]);
  x.port.SetText(kMainWindow, "txtDefaultPath_1", c.txtMapPath[1]);

  // One market's six layers; false when a check failed (it has said why).
  const auto seekMarket = [&](const std::string& folder, int market, size_t slotMarket, bool& any) {
    any = false;
    for (int k = 1; k <= 6; ++k) {
      const auto ki = static_cast<size_t>(k);
      StreetLayer& L = maps.Layers[ki];
      std::string file;
      const Seek found = SeekLayer(folder, market, k, file, ui);
      L.File[slotMarket] = file;
      if (found == Seek::Failed) return false;
      L.Present[slotMarket] = found == Seek::Found;
      if (found == Seek::Found) {
        any = true;
        // The flag covers all markets together: one market with a file for this layer is enough to
        // set it.
        h.LayerPresent[ki] = -1;
      }
      // With several markets these entries are needed for the folders, so file names go in only
      // for a single market.
      if (slotMarket == 0 && !multi) h.LayerFiles[ki].set(file);
    }
    return true;
  };

  const std::string folder1 = WithSeparator(h.MapFolder.trimmed());
  // The header now holds the folder with its closing "/", the same form the file names were built
  // from.
  h.MapFolder.set(folder1);
  bool any = false;
  if (!seekMarket(folder1, m1, 0, any)) return stop();
  // A market without files does not stop the dialog: its number stays 0 in the header, the warning
  // is shown, and the work goes on.
  if (any)
    h.MarketNumbers[1] = static_cast<int16_t>(m1);
  else
    ui.MsgBox(NoFilesWarning(m1, c.txtMapPath[1]));

  StreetLayer& sector = maps.Layers[7];
  // The sector file is recorded under the name in the box, trimmed; a blank box clears all traces
  // of layer 7 from the header and slot 0.
  if (const std::string t = Trim(c.txtSector); !t.empty()) {
    h.LayerFiles[7].set(t);
    sector.File[0] = t;
    sector.Present[0] = true;
    h.LayerPresent[7] = -1;
  } else {
    h.LayerFiles[7].set("");
    sector.File[0].clear();
    sector.Present[0] = false;
    h.LayerPresent[7] = 0;
  }

  if (multi) {
    // Entry 1 takes the first market's folder and entries 2 to 4 take the others, which is where
    // Activate looks for them.
    h.LayerFiles[1].set(h.MapFolder.str());
    for (int n = 2; n <= 4; ++n) {
      const auto ni = static_cast<size_t>(n);
      const int m = c.cmbMkt[ni];
      if (m < 1) break;
      if (Blank(c.txtMapPath[ni])) {
        ui.MsgBox("The number " + std::to_string(n) + " market has a market number but no path");
        // By now the first market is already recorded, so the layers are settled before the dialog
        // goes back to the missing path.
        settle();
        return {false, "cmdSetFilePath_" + std::to_string(n)};
      }
      // Marked before the search, so that settle keeps whatever the search has written to this
      // slot, even if it fails partway.
      processed[ni - 1] = true;
      if (!seekMarket(WithSeparator(c.txtMapPath[ni]), m, ni - 1, any)) return stop();
      if (any) {
        h.MarketNumbers[ni] = static_cast<int16_t>(m);
        h.LayerFiles[ni].set(c.txtMapPath[ni]);
      } else {
        ui.MsgBox(NoFilesWarning(m, c.txtMapPath[ni]));
      }
    }
  }
  // Must come after the last search, since only then is it known which slots were used and which
  // layers changed.
  settle();
  return {true, {}};
}

// Sets only the flag; paths already put into the header by Set Path are not taken back.
void MapMarketCancel(MapState& maps) { maps.MapDialogCancelled = true; }

}  // namespace tavri
