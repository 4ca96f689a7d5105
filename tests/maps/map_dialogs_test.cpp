// The market dialog, the two street-layer dialogs and the opening of a display with map, over
// plain controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "maps/layer_files.h"
#include "maps/map_market.h"
#include "maps/map_state.h"
#include "maps/street_display.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Keeps the last text set for each object so a test can read it back. The window name is dropped,
// so objects of the same name in two windows would share one entry.
class TextPort : public NullWindowPort {
 public:
  void SetText(std::string_view, std::string_view object, const std::string& text) override {
    texts[std::string(object)] = text;
  }
  std::map<std::string, std::string> texts;
};

// Everything a call to MapMarketContinue needs, built anew for each test. The context x is made
// from s, maps, ui and port, so it has to stay declared after them: members are initialised in
// declaration order.
struct MapMarketTest : ::testing::Test {
  MapMarketTest() { BuildSmallModel(s); }
  // Writes the street files of `market` for the layer codes given ("ltd.qxb", "hwy.qxm", ...).
  void Files(const std::string& folder, int market, std::initializer_list<std::string> names) {
    // Three digits with leading zeros, as in the names the dialog looks for: market 7 and
    // "ltd.qxb" give "M007_ltd.qxb". The folder must come with its closing "/", since the name is
    // appended straight to it.
    char m[8];
    std::snprintf(m, sizeof m, "%03d", market);
    std::filesystem::create_directories(dir.File(folder));
    // The content is a dummy "x"; these tests check which names are found and recorded, not the
    // streets in them.
    for (const std::string& n : names) dir.Write(folder + "M" + m + "_" + n, "x");
  }
  MapDialogStep Continue() { return MapMarketContinue(c, x); }
  ModelHeader& H() { return s.model.Header; }

  Session s;
  MapState maps;
  ScriptedUi ui;
  TextPort port;
  MapMarketContext x{s, maps, ui, port};
  MapMarketControls c;
  TempDir dir;
};

TEST_F(MapMarketTest, TheListsHoldTheMarketsAfterTheirBlankItem) {
  const auto first = MarketListItems(1);
  const auto second = MarketListItems(2);
  // 168 markets and the item before them, so an item's index is its market number. Only that item
  // 0 differs between the lists: blank for the first market, "000: None" for the second, which may
  // be left out.
  ASSERT_EQ(first.size(), 169u);
  EXPECT_EQ(first[0], "");
  EXPECT_EQ(second[0], "000: None");
  EXPECT_EQ(first[1], "001: Bakersfield, CA");
  EXPECT_EQ(first[155], "155: Virgina Beach, VA");
  EXPECT_EQ(second[168], "168: Puerto Rico");
  // The flag picks the extension, true for .qxb and false for .qxm; the layer number picks the
  // code, here 2 for hwy and 6 for wt.
  EXPECT_EQ(StreetFileName("/m/", 5, 2, true), "/m/M005_hwy.qxb");
  EXPECT_EQ(StreetFileName("/m/", 12, 6, false), "/m/M012_wt.qxm");
}

TEST_F(MapMarketTest, ContinueChecksInOrderWithTheirMessagesAndFocus) {
  struct Case {
    std::array<int, 4> markets;
    std::string path1;
    std::string message;
    std::string focus;
    // MultiMarket expected after the refusal, having been set to true before. It is still true
    // when the first market, its path or the sector name is refused, false when market 2 is, and
    // true again once market 2 has passed and market 3 or 4 fails.
    bool multi;
    std::string sector = "/s.dxf";
  };
  // 66 characters without a closing "/". It is refused although the message allows 66, because the
  // folder is stored with that "/" and would then take 67.
  const std::string longPath = "/" + std::string(65, 'a');
  // 1 + 62 + 4 = 67 characters, one over the limit.
  const std::string longSector = "/" + std::string(62, 's') + ".dxf";
  const std::vector<Case> cases{
      {{-1, -1, -1, -1}, "/m", "The market number for the first market must be between  1 and 168", "cmbMkt_1", true},
      {{0, 2, -1, -1}, "/m", "The market number for the first market must be between  1 and 168", "cmbMkt_1", true},
      {{1, -1, -1, -1},
       "  ",
       "A path for the map files for the first market is necessary to continue",
       "cmdSetFilePath_1",
       true},
      {{1, -1, -1, -1},
       longPath,
       "Your default file path is too long.  The max length is 66",
       "cmdSetFilePath_1",
       true},
      {{1, -1, -1, -1},
       "/m",
       "Your sector file name is too long.  The max length is 66",
       "txtSector",
       true,
       longSector},
      {{1, 0, 3, -1}, "/m", "Market 2 must be filled out before markets 3 or 4", "cmbMkt_2", false},
      {{1, -1, -1, 3}, "/m", "Market 2 must be filled out before markets 3 or 4", "cmbMkt_2", false},
      {{1, 1, -1, -1},
       "/m",
       "Market 2 is a duplicate of market 1.  Duplicate markets are not allowed",
       "cmbMkt_2",
       false},
      {{1, 2, 2, -1}, "/m", " Market 3 is a duplicate market.  Duplicate markets are not allowed.", "cmbMkt_3", true},
      {{1, 2, 3, 1}, "/m", " Market 4 is a duplicate market.  Duplicate markets are not allowed.", "cmbMkt_4", true},
      {{1, 2, 0, 4}, "/m", "Market 3 must be filled out before market4.", "cmbMkt_3", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    // The controls count markets from 1 and the case array from 0. All four are written on each
    // pass because c is shared by the cases and would otherwise carry over the previous choice.
    for (int n = 1; n <= 4; ++n) c.cmbMkt[static_cast<size_t>(n)] = k.markets[static_cast<size_t>(n - 1)];
    c.txtMapPath[1] = k.path1;
    c.txtSector = k.sector;
    // A marker value: a Continue that stored the market before finishing its checks would
    // overwrite the 77.
    H().MarketNumbers[1] = 77;
    s.run.MultiMarket = true;
    ui.AnswerAllWith(Answer::OK);
    const MapDialogStep step = Continue();
    EXPECT_FALSE(step.hide);
    EXPECT_EQ(step.focus, k.focus);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{k.message});
    // Nothing but MultiMarket changed.
    EXPECT_EQ(H().MarketNumbers[1], 77);
    EXPECT_EQ(s.run.MultiMarket, k.multi);
  }
  // The refused calls wrote no text to the window either.
  EXPECT_TRUE(port.texts.empty());
}

TEST_F(MapMarketTest, OneMarketRecordsItsFilesBinaryFirst) {
  // Layer 1 exists in both forms, layer 2 only as .qxm and layer 6 only as .qxb, which covers the
  // preference for .qxb and the fallback to .qxm.
  Files("a/", 7, {"ltd.qxb", "ltd.qxm", "hwy.qxm", "wt.qxb"});
  c.cmbMkt[1] = 7;
  // 0 is the "None" item and counts as no second market, so MultiMarket ends up false.
  c.cmbMkt[2] = 0;
  c.txtMapPath[1] = dir.File("a");  // no closing "/"
  c.txtSector = "  /nowhere/sectors.dxf ";
  // The per-market arrays of a layer count from 0, so index 2 belongs to market 3, while the
  // layers themselves count from 1.
  maps.Layers[3].Present[2] = true;  // a market chosen before and not now
  maps.Layers[3].File[2] = "/old/M009_maj.qxb";
  // Streets already read under another file name. Continue must clear Cached so that they are read
  // again, but leave Count alone.
  maps.Layers[1].Count = 10;
  maps.Layers[1].Cached[0] = true;
  const MapDialogStep step = Continue();
  EXPECT_TRUE(step.hide);
  EXPECT_FALSE(s.run.MultiMarket);
  EXPECT_TRUE(ui.boxes.empty());
  const std::string folder = dir.File("a/");
  EXPECT_EQ(H().MapFolder.trimmed(), folder);
  // The window shows the path as typed, without the "/" that the header's folder gained.
  EXPECT_EQ(port.texts["txtDefaultPath_1"], dir.File("a"));
  EXPECT_EQ(H().MarketNumbers[1], 7);
  EXPECT_EQ(H().LayerFiles[1].trimmed(), folder + "M007_ltd.qxb");
  EXPECT_EQ(H().LayerFiles[2].trimmed(), folder + "M007_hwy.qxm");
  EXPECT_EQ(H().LayerFiles[3].trimmed(), "");
  EXPECT_EQ(H().LayerFiles[6].trimmed(), folder + "M007_wt.qxb");
  // The sector name is stored without its surrounding blanks. Layer 7 is then marked present even
  // though no such file was created: for this layer a name is enough.
  EXPECT_EQ(H().LayerFiles[7].trimmed(), "/nowhere/sectors.dxf");
  for (int k : {1, 2, 6, 7}) EXPECT_EQ(H().LayerPresent[static_cast<size_t>(k)], -1) << k;
  for (int k : {3, 4, 5}) EXPECT_EQ(H().LayerPresent[static_cast<size_t>(k)], 0) << k;
  EXPECT_TRUE(maps.Layers[1].Present[0]);
  EXPECT_FALSE(maps.Layers[3].Present[0]);
  EXPECT_EQ(maps.Layers[3].File[0], "");
  EXPECT_TRUE(maps.Layers[7].Present[0]);
  // The market no longer chosen is forgotten; a layer whose files changed is read again, its
  // streets kept until then.
  EXPECT_FALSE(maps.Layers[3].Present[2]);
  EXPECT_EQ(maps.Layers[3].File[2], "");
  EXPECT_EQ(maps.Layers[1].Count, 10);
  EXPECT_FALSE(maps.Layers[1].Cached[0]);

  // The same choice again keeps the streets read meanwhile.
  maps.Layers[1].Count = 10;
  // Set again by hand, as if the streets had been read since. The file names now match the stored
  // ones, so the second Continue has no reason to clear it.
  maps.Layers[1].Cached[0] = true;
  EXPECT_TRUE(Continue().hide);
  EXPECT_EQ(maps.Layers[1].Count, 10);
  EXPECT_TRUE(maps.Layers[1].Cached[0]);
}

TEST_F(MapMarketTest, SeveralMarketsKeepTheirFoldersInTheSlots) {
  Files("a/", 1, {"ltd.qxb"});
  Files("b/", 2, {"hwy.qxm", "sr.qxb"});
  // Index 0 is not a market. Markets 1, 2 and 3 are chosen and the fourth is "None".
  c.cmbMkt = {-1, 1, 2, 3, 0};
  c.txtMapPath[1] = dir.File("a/");
  c.txtMapPath[2] = dir.File("b");
  c.txtMapPath[3] = dir.File("c/");  // no files there
  ui.AnswerAllWith(Answer::OK);
  EXPECT_TRUE(Continue().hide);
  EXPECT_TRUE(s.run.MultiMarket);
  // A market without files only brings a warning and does not keep the dialog open, but its number
  // is stored as 0 and its folder is left blank.
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"Warning There are no map files for market 3 in Path " + dir.File("c/")});
  EXPECT_EQ(
      (std::array<int16_t, 4>{H().MarketNumbers[1], H().MarketNumbers[2], H().MarketNumbers[3], H().MarketNumbers[4]}),
      (std::array<int16_t, 4>{1, 2, 0, 0}));
  // With several markets, LayerFiles no longer names one street file per layer: slots 1 to 3 hold
  // the folders of those markets, as typed. The street files themselves are found in maps.Layers.
  EXPECT_EQ(H().LayerFiles[1].trimmed(), dir.File("a/"));
  EXPECT_EQ(H().LayerFiles[2].trimmed(), dir.File("b"));
  EXPECT_EQ(H().LayerFiles[3].trimmed(), "");
  EXPECT_EQ(H().LayerFiles[5].trimmed(), "");
  // LayerPresent is set when at least one market has the layer: 1 comes from market 1, and 2 and 4
  // from market 2.
  for (int k : {1, 2, 4}) EXPECT_EQ(H().LayerPresent[static_cast<size_t>(k)], -1) << k;
  // The "/" missing from the typed folder "b" is added when the file name is built.
  EXPECT_EQ(maps.Layers[4].File[1], dir.File("b/M002_sr.qxb"));
  EXPECT_TRUE(maps.Layers[4].Present[1]);
  EXPECT_FALSE(maps.Layers[4].Present[0]);

  // A later market without a path stops Continue there, what was stored before staying.
  c.txtMapPath[3] = " ";
  EXPECT_EQ(Continue().focus, "cmdSetFilePath_3");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The number 3 market has a market number but no path"});
  EXPECT_EQ(H().MarketNumbers[2], 2);
}

TEST_F(MapMarketTest, NoFilesWarnsAndGoesOn) {
  c.cmbMkt[1] = 12;
  c.txtMapPath[1] = dir.File("empty/");
  ui.AnswerAllWith(Answer::OK);
  EXPECT_TRUE(Continue().hide);
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"Warning There are no map files for market 12 in Path " + dir.File("empty/")});
  // The dialog closes, yet market 12 is not recorded because nothing was found for it.
  EXPECT_EQ(H().MarketNumbers[1], 0);
}

TEST_F(MapMarketTest, ActivateResetsOddNumbersAndFillsThePathsInTheirOrder) {
  s.sys.SysSettings.SysMapFolder.set("/sys/maps/");
  // 200 lies above the last market and -3 below the first; both are reset to 0 in the header
  // itself, not just in the controls.
  H().MarketNumbers[1] = 200;
  H().MarketNumbers[2] = -3;
  MapMarketActivate(c, x);
  EXPECT_EQ(H().MarketNumbers[1], 0);
  EXPECT_EQ(H().MarketNumbers[2], 0);
  EXPECT_EQ(c.cmbMkt[1], -1);
  // With no market chosen the path stays blank, even though a system folder is set.
  EXPECT_EQ(c.txtMapPath[1], "");

  H().MarketNumbers[1] = 5;
  H().MarketNumbers[2] = 6;
  MapMarketActivate(c, x);
  EXPECT_EQ(c.cmbMkt[1], 5);
  // The system folder is the last resort, used while the model has no folder of its own.
  EXPECT_EQ(c.txtMapPath[1], "/sys/maps/");
  H().MapFolder.set("/model/maps/");
  H().LayerFiles[2].set("/second/");
  MapMarketActivate(c, x);
  // MultiMarket is still off, so LayerFiles[2] is not taken as a folder: in that mode the slot
  // belongs to the file of layer 2. Once the flag is on, the same slot supplies the second
  // market's path.
  EXPECT_EQ(c.txtMapPath[2], "/model/maps/");
  s.run.MultiMarket = true;
  MapMarketActivate(c, x);
  EXPECT_EQ(c.txtMapPath[2], "/second/");
  EXPECT_EQ(c.txtMapPath[1], "/model/maps/");

  H().LayerFiles[7].set("/s/sec.dxf");
  MapMarketLoad(c, x);
  EXPECT_EQ(c.txtSector, "/s/sec.dxf");
  EXPECT_EQ(maps.Layers[7].File[0], "/s/sec.dxf");
}

TEST_F(MapMarketTest, SetPathAndSelectSectorFileTakeWhatWasPicked) {
  H().MapFolder.set("/start/");
  c.txtMapPath[1] = "/old/";
  // Answers are handed out in this order, one per MapMarketSetPath call: cancelled, the root, a
  // folder lacking its "/", one of 67 characters, and one already complete.
  ui.Folder(std::nullopt).Folder("/").Folder("/picked").Folder("/" + std::string(66, 'x')).Folder("/two/");
  ui.AnswerAllWith(Answer::OK);
  EXPECT_EQ(MapMarketSetPath(c, 1, x).focus, "");
  // A cancelled choice clears the old path instead of keeping it, and picking the root does the
  // same.
  EXPECT_EQ(c.txtMapPath[1], "");
  MapMarketSetPath(c, 1, x);
  EXPECT_EQ(c.txtMapPath[1], "");
  MapMarketSetPath(c, 1, x);
  EXPECT_EQ(c.txtMapPath[1], "/picked/");
  EXPECT_EQ(H().MapFolder.trimmed(), "/picked/");
  EXPECT_EQ(MapMarketSetPath(c, 2, x).focus, "cmdSetFilePath_2");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Your default file path is too long.  The max length is 66"});
  EXPECT_EQ(c.txtMapPath[2], "");
  MapMarketSetPath(c, 2, x);
  EXPECT_EQ(c.txtMapPath[2], "/two/");
  // Only the path of market 1 is copied to the header's MapFolder; setting market 2 leaves it
  // alone.
  EXPECT_EQ(H().MapFolder.trimmed(), "/picked/");

  c.txtSector = "/keep.dxf";
  // A name the header's field cannot hold whole is said and the one in the box kept; 66 fit.
  const std::string fits = "/" + std::string(61, 'f') + ".dxf";
  // Cancelled, empty, 67 characters and 66 characters. Unlike the folder choice, the first three
  // leave the box as it was, and only the too long name brings a message.
  ui.File(std::nullopt).File("").File("/" + fits).File(fits);
  MapMarketSelectSector(c, x);
  MapMarketSelectSector(c, x);
  EXPECT_EQ(c.txtSector, "/keep.dxf");
  EXPECT_TRUE(ui.TakeTexts().empty());
  MapMarketSelectSector(c, x);
  EXPECT_EQ(c.txtSector, "/keep.dxf");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Your sector file name is too long.  The max length is 66"});
  MapMarketSelectSector(c, x);
  EXPECT_EQ(c.txtSector, fits);
  ASSERT_EQ(ui.fileDialogs.size(), 4u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Select Sector Map File");
  EXPECT_EQ(ui.fileDialogs[0].filter, "dxf files (*.dxf)|*.dxf| All files (*.*)|*.*");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/picked/");
  MapMarketCancel(maps);
  EXPECT_TRUE(maps.MapDialogCancelled);
}

// Shared by the dialog for one market (c), where each layer has its own file, and the dialog for
// several (m), which only offers the layers already found.
struct LayerFilesTest : ::testing::Test {
  LayerFilesTest() { BuildSmallModel(s); }
  Session s;
  MapState maps;
  ScriptedUi ui;
  LayerFileControls c;
  MultiLayerControls m;
};

TEST_F(LayerFilesTest, ActivateShowsTheStoredFilesAndTheirFolder) {
  ModelHeader& h = s.model.Header;
  h.LayerFiles[2].set("/maps/a/M001_hwy.qxb");
  h.LayerFiles[3].set("/maps/b/M001_maj.qxm");
  maps.Layers[3].Use = true;
  maps.Layers[2].Use = false;
  // A stale tick: Activate has to overwrite it from the Use flag of layer 5.
  c.yes[5] = true;
  LayerFilesLoad(c, maps);
  EXPECT_EQ(c.txtPrintMin, "100");
  EXPECT_EQ(maps.StreetCutoff, 100);
  LayerFilesActivate(c, s, maps);
  EXPECT_EQ(c.txtMapFile[1], "");
  EXPECT_EQ(c.txtMapFile[2], "/maps/a/M001_hwy.qxb");
  EXPECT_FALSE(c.yes[2]);
  EXPECT_TRUE(c.yes[3]);
  EXPECT_FALSE(c.yes[5]);
  // The two stored files lie in different folders; the one of the lower layer is taken as the
  // starting folder for the file dialog.
  EXPECT_EQ(c.MapBase, "/maps/a/");

  // The cancelled choice leaves the box of layer 1 alone. Layer 7 is the sector layer, so its
  // dialog offers only .dxf files.
  ui.File(std::nullopt).File("/other/x.qxb").File("/z/sec.dxf");
  LayerFilesSetFile(c, 1, s, ui);
  EXPECT_EQ(c.txtMapFile[1], "");
  LayerFilesSetFile(c, 1, s, ui);
  EXPECT_EQ(c.txtMapFile[1], "/other/x.qxb");
  LayerFilesSetFile(c, 7, s, ui);
  ASSERT_EQ(ui.fileDialogs.size(), 3u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Open Map File");
  EXPECT_EQ(ui.fileDialogs[0].filter, "qxb files (*.qxb)|*.qxb |qxm files (*.qxm)|*.qxm");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/maps/a/");
  EXPECT_EQ(ui.fileDialogs[2].filter, "dxf files (*.dxf)|*.dxf");
  // Picking files elsewhere does not move the starting folder.
  EXPECT_EQ(c.MapBase, "/maps/a/");
}

TEST_F(LayerFilesTest, SaveRereadsTheStreetsOfChangedFilesAndStopsAtAYesWithoutFile) {
  ModelHeader& h = s.model.Header;
  h.LayerFiles[1].set("/m/M001_ltd.qxb");
  h.LayerFiles[2].set("/m/M001_hwy.qxb");
  LayerFilesActivate(c, s, maps);
  for (int k : {1, 2}) {
    maps.Layers[static_cast<size_t>(k)].Count = 50;
    maps.Layers[static_cast<size_t>(k)].Cached = {true, true, false, false};
  }
  c.txtMapFile[2] = "/m/M001_hwy.qxm";
  // 83 characters, more than the header field holds. The name is cut to 66, and the layer must
  // record the cut name too, or the two would differ.
  c.txtMapFile[3] = "/m/" + std::string(80, 'n');
  // Indexed by layer, with index 0 unused. Layer 4 is requested without a file, which is where
  // Save has to stop.
  c.yes = {false, true, true, false, true, false, false, false};
  ui.AnswerAllWith(Answer::OK);
  EXPECT_FALSE(LayerFilesSave(c, s, maps, ui));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have a file for layer 4 before you request layer 4"});
  // Layers 1-3 stored: 1 unchanged keeps its streets, 2 and 3 changed: read again at the next
  // drawing, their streets kept until then.
  EXPECT_EQ(maps.Layers[1].Count, 50);
  EXPECT_TRUE(maps.Layers[1].Cached[1]);
  EXPECT_EQ(maps.Layers[2].Count, 50);
  EXPECT_EQ(maps.Layers[2].Cached, (std::array<bool, 4>{}));
  EXPECT_EQ(h.LayerFiles[2].trimmed(), "/m/M001_hwy.qxm");
  EXPECT_EQ(h.LayerFiles[3].trimmed().size(), 66u);
  EXPECT_EQ(maps.Layers[3].File[0], h.LayerFiles[3].trimmed());
  EXPECT_TRUE(maps.Layers[1].Use && maps.Layers[2].Use && !maps.Layers[3].Use);
  // Present and Use are separate: layer 3 has a file and counts as present although its answer is
  // No.
  EXPECT_EQ(h.LayerPresent[3], -1);

  maps.MapDialogCancelled = true;
  c.yes[4] = false;
  EXPECT_TRUE(LayerFilesSave(c, s, maps, ui));
  // A successful Save also clears a cancel left over from before; otherwise the caller would still
  // see the dialog as cancelled.
  EXPECT_FALSE(maps.MapDialogCancelled);
  EXPECT_EQ(h.LayerPresent[4], 0);
  EXPECT_FALSE(maps.Layers[4].Present[0]);
  EXPECT_TRUE(maps.Layers[5].Use == false);
}

TEST_F(LayerFilesTest, SeveralMarketsMarkTheLayersFoundAndKeepTheirOptions) {
  ModelHeader& h = s.model.Header;
  h.LayerPresent[1] = -1;
  h.LayerPresent[6] = 1;  // any value but 0 counts
  MultiLayersLoad(m, maps);
  MultiLayersActivate(m, s);
  EXPECT_TRUE(m.check[1]);
  EXPECT_FALSE(m.check[2]);
  EXPECT_TRUE(m.check[6]);
  m.yes[1] = true;
  // Layer 2 was not found for any market, so requesting it makes Save refuse and name the layer.
  m.yes[2] = true;
  ui.AnswerAllWith(Answer::OK);
  EXPECT_FALSE(MultiLayersSave(m, maps, ui));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have a file for layer 2 before you request layer 2"});
  m.yes[2] = false;
  maps.MapDialogCancelled = true;
  EXPECT_TRUE(MultiLayersSave(m, maps, ui));
  EXPECT_TRUE(maps.Layers[1].Use);
  EXPECT_FALSE(maps.MapDialogCancelled);
  MultiLayersActivate(m, s);
  // Activating the dialog again refreshes the marks of the layers found but does not reset the
  // options chosen.
  EXPECT_TRUE(m.yes[1]);
}

TEST_F(LayerFilesTest, TheCutoffFollowsEveryKeystroke) {
  ui.AnswerAllWith(Answer::OK);
  // The return value is the text the box should show: the typed text when it is a number,
  // otherwise "100", with the cutoff set to match.
  EXPECT_EQ(CutoffChanged("3", maps, ui), "3");
  EXPECT_EQ(maps.StreetCutoff, 3);
  EXPECT_EQ(CutoffChanged("35", maps, ui), "35");
  EXPECT_EQ(maps.StreetCutoff, 35);
  EXPECT_EQ(CutoffChanged("", maps, ui), "100");
  EXPECT_EQ(maps.StreetCutoff, 100);
  EXPECT_EQ(CutoffChanged("2x", maps, ui), "100");
  // Two messages for four calls, so valid numbers pass silently. An empty box is spelled out as "A
  // blank" in the message.
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"A blank is not a number the minimum distance must be a number",
                                                      "2x is not a number the minimum distance must be a number"}));
  CutoffChanged("20", maps, ui);
  LayerDialogCancel(maps);
  EXPECT_TRUE(maps.MapDialogCancelled);
  // Cancelling does not bring back the earlier cutoff, since each keystroke has already been
  // stored.
  EXPECT_EQ(maps.StreetCutoff, 20);
}

// The dialogs of the opening, played by the test.
class PlayedDialogs : public StreetLayerDialogs {
 public:
  PlayedDialogs(Session& s, MapState& maps) : s_(s), maps_(maps) {}
  // Leaves behind what ChooseStreetLayers reads afterwards: whether there are several markets,
  // which picks the layer dialog, and whether the user cancelled.
  void ShowMarketDialog() override {
    log += "market ";
    s_.run.MultiMarket = marketMulti;
    maps_.MapDialogCancelled = cancelMarket;
  }
  void ShowLayerDialog(bool multi) override {
    log += multi ? "multi" : "single";
    maps_.MapDialogCancelled = cancelLayers;
  }
  bool marketMulti = false, cancelMarket = false, cancelLayers = false;
  // The dialogs in the order shown. "market " alone means that the layer dialog never came up.
  std::string log;

 private:
  Session& s_;
  MapState& maps_;
};

TEST(StreetDisplayTest, TheOpeningShowsTheDialogsInTurnAndStopsWhenOneIsCancelled) {
  Session s;
  MapState maps;
  struct Case {
    bool multi, cancelMarket, cancelLayers;
    std::string log;
    bool opens;
  };
  for (const Case& k :
       {Case{false, false, false, "market single", true}, Case{true, false, false, "market multi", true},
        Case{false, true, false, "market ", false}, Case{true, false, true, "market multi", false}}) {
    PlayedDialogs d(s, maps);
    d.marketMulti = k.multi;
    d.cancelMarket = k.cancelMarket;
    d.cancelLayers = k.cancelLayers;
    // A cancel left from an earlier opening. It must not stop this one, so the flag may only be
    // looked at after a dialog has been shown.
    maps.MapDialogCancelled = true;
    EXPECT_EQ(ChooseStreetLayers(s, maps, d), k.opens);
    EXPECT_EQ(d.log, k.log);
  }

  MapFlags f;
  f.SisBarsOn = false;
  // ThematicMode and GridOn start opposite to what is expected, so the call has to change both.
  f.ThematicMode = true;
  f.GridOn = false;
  SetPathWithMapFlags(f);
  EXPECT_TRUE(f.WithMap && f.GridOn && f.BarriersOn && f.FacMKOn && f.SecMKOn);
  EXPECT_FALSE(f.SisBarsOn || f.ThematicMode || f.SectorSelectionMode);

  ScriptedUi ui;
  s.model.Header.Coordinates = kCoordinatesPlanar;
  ui.AnswerAllWith(Answer::OK);
  EXPECT_FALSE(CheckLatLongForMaps(s, ui));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kLatLongNeededMessage});
  s.model.Header.Coordinates = 2;
  EXPECT_TRUE(CheckLatLongForMaps(s, ui));
}

TEST(StreetDisplayTest, ReadingAModelForgetsTheStreetsAndOpeningOneEmptiesTheLayers) {
  Session s;
  MapState maps;
  NullWindowPort port;
  // The later Run calls are not given maps; the resets reach it through this registration, so it
  // has to exist whenever a step runs.
  RegisterStreetLayerResets(s.modelReplaced, maps);
  maps.Layers[1].Use = true;
  maps.Layers[1].Count = 3;
  maps.Layers[1].X.assign(4, 1.0f);
  maps.Layers[1].Cached = {true, true, true, true};
  maps.Layers[2].Use = true;
  maps.Layers[2].Count = 2;
  maps.Layers[2].X.assign(3, 1.0f);
  maps.Layers[3].Use = true;
  // Layers with streets are emptied and switched off, their arrays included. Layer 3 has a Count
  // of 0 and is passed over, which is why its Use survives.
  s.modelReplaced.Run(ModelReplacedStep::Layers, s, port);
  EXPECT_EQ(maps.Layers[1].Count, 0);
  EXPECT_EQ(maps.Layers[1].Capacity, 0);
  EXPECT_FALSE(maps.Layers[1].Use);
  EXPECT_TRUE(maps.Layers[1].X.empty());
  EXPECT_TRUE(maps.Layers[3].Use);  // held nothing

  // Filled again so that the Loaded step has something to forget; it must clear the count and the
  // cached marks of all markets, hence the check on the last slot.
  maps.Layers[2].Count = 2;
  maps.Layers[2].Cached[3] = true;
  s.modelReplaced.Run(ModelReplacedStep::Loaded, s, port);
  EXPECT_EQ(maps.Layers[2].Count, 0);
  EXPECT_FALSE(maps.Layers[2].Cached[3]);
}

}  // namespace
}  // namespace tavri
