#include "imports/dbf_import.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/notice.h"
#include "base/number_format.h"
#include "imports/dbf_export.h"
#include "imports/dbf_table.h"
#include "base/codec.h"
#include "dbf_fixture.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "import_fixture.h"
#include "model/model_file.h"
#include "grids/column_rules.h"
#include "model/redim_model.h"
#include "support/row_array_rows.h"
#include "support/session_snapshot.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

std::string Cell(const Sheet& g, int c, int r) {
  const CellValue v = g.Value(c, r);
  if (v.type == ValueType::Number) return GeneralNumber(v.number);
  return std::string(v.text);
}

// Sector records: key, base population, longitude, latitude.
std::string SectorTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<RawDbfRecord> records;
  for (const auto& r : rows) records.push_back({r});
  return RawDbf({{"KEY", 'N', 8, 2}, {"POP", 'N', 6, 0}, {"LON", 'N', 10, 4}, {"LAT", 'N', 10, 4}}, records);
}

void PairSectorFields(ImportFixture& f) {
  f.Pair(1, 1);
  f.Pair(2, 4);
  f.Pair(3, kSecLongitudeCol);
  f.Pair(4, kSecLatitudeCol);
}

TEST(DbfImportTest, ATableFillsTheThreeListsForTheKind) {
  ImportFixture f;
  std::vector<RawDbfRecord> records;
  for (int r = 1; r <= 5; ++r) records.push_back({{std::to_string(r), "n" + std::to_string(r), "T"}});
  f.Open(kSectorImport, f.File("five.dbf", RawDbf({{"ID", 'N', 4}, {"NAME", 'C', 8}, {"OK", 'L', 1}}, records)));

  EXPECT_EQ(f.db.ImportKind, "sector");
  EXPECT_EQ(f.db.ImportColumnLimit, f.grids.spsector1.ColCount() + 2);
  EXPECT_EQ(f.db.ImportFieldCount, 3);
  EXPECT_EQ(f.db.ImportRecordCount, 5);
  EXPECT_EQ(f.db.lblModel, "model - sector");
  EXPECT_FALSE(f.s.run.GridEventsOn);
  EXPECT_EQ(f.s.run.DBaseFolder, f.dir.path());
  const Sheet& list = f.db.spDbase;
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Cell(list, 1, 0), "dBase head");
  EXPECT_EQ(Cell(list, 2, 0), "Model head");
  EXPECT_TRUE(list.ColHidden(3));
  EXPECT_EQ(Cell(list, 1, 2), "NAME");
  const Sheet& rec = f.db.spDB;
  ASSERT_EQ(rec.ColCount(), 3);
  ASSERT_EQ(rec.RowCount(), 5);
  EXPECT_EQ(Cell(rec, 3, 0), "OK");
  EXPECT_EQ(Cell(rec, 2, 5), "n5");
  EXPECT_EQ(Cell(rec, 3, 1), "True");
  const Sheet& model = f.db.spModel;
  ASSERT_EQ(model.RowCount(), f.grids.spsector1.ColCount());
  EXPECT_EQ(Cell(model, 1, 1), Cell(f.grids.spsector1, 1, 0));
  for (int m : {5, 9, 12, 13}) EXPECT_TRUE(model.RowHidden(m)) << m;
  for (int m : {1, 2, 3, 4, 31, 34}) EXPECT_FALSE(model.RowHidden(m)) << m;
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(DbfImportTest, FacilityListHidesItsFixedRowsAndKeepsTheWeights) {
  ImportFixture f;
  f.s.model.LifestyleWeights(1, 1, 1) = 77;
  f.Open(kFacilityImport, f.File("fac.dbf", MixedKindsDbf()));
  EXPECT_EQ(f.db.ImportColumnLimit, f.grids.spfacil1.ColCount());
  for (int m : {4, 5, 6, 7, 8, 10, 11, 12, 15, 16}) EXPECT_TRUE(f.db.spModel.RowHidden(m)) << m;
  for (int m : {1, 2, 3, 9, 13, 14, 17, 50}) EXPECT_FALSE(f.db.spModel.RowHidden(m)) << m;
  // Opening the window leaves the lifestyle weights alone.
  EXPECT_EQ(f.s.model.LifestyleWeights(1, 1, 1), 77);
}

TEST(DbfImportTest, AnUnreadableTableIsNamedAndChangesNothing) {
  ImportFixture f;
  f.Open(kSectorImport, f.File("five.dbf", SectorTable({{"1", "2", "3", "4"}})));
  const std::string bad = f.File("bad.dbf", "not a table at all, but longer than thirty-two bytes");
  f.ui.Answer(Answer::OK);
  f.Open(kFacilityImport, bad);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text,
            "The dBase table " + bad + " cannot be read.\rThe table's header is longer than the file.");
  EXPECT_TRUE(f.s.run.GridEventsOn);
  EXPECT_EQ(f.db.ImportFieldCount, 4);  // the lists of the table read before
  EXPECT_EQ(Cell(f.db.spDbase, 1, 1), "KEY");
}

TEST(DbfImportTest, ClicksPairMoveAndShareColumns) {
  ImportFixture f;
  f.Open(kSectorImport, f.File("t.dbf", SectorTable({{"1", "2", "3", "4"}})));
  DbImport& db = f.db;
  SpModelClick(db, 1, 2);  // no field clicked first
  EXPECT_TRUE(db.spModel.IsEmpty(2, 2));

  f.Pair(2, 3);
  f.Pair(2, 5);
  EXPECT_TRUE(db.spModel.IsEmpty(2, 3));
  EXPECT_TRUE(db.spModel.IsEmpty(3, 3));
  EXPECT_EQ(Cell(db.spDbase, 3, 2), "5");
  EXPECT_EQ(Cell(db.spDbase, 2, 2), Cell(f.grids.spsector1, 5, 0));
  EXPECT_EQ(Cell(db.spModel, 2, 5), "POP");

  f.Pair(1, 1);
  f.Pair(3, 1);
  EXPECT_EQ(Cell(db.spDbase, 3, 1), "1");
  EXPECT_EQ(Cell(db.spDbase, 3, 3), "1");
  EXPECT_EQ(Cell(db.spModel, 2, 1), "LON");
  EXPECT_EQ(Cell(db.spModel, 3, 1), "3");
}

TEST(DbfImportTest, TemplatesSaveOneNumberAFieldAndLoadWhatTheyCover) {
  ImportFixture f;
  std::vector<RawDbfField> five;
  for (const char* n : {"A", "B", "C", "D", "E"}) five.push_back({n, 'N', 4});
  f.Open(kFacilityImport, f.File("five.dbf", RawDbf(five, {{{"1", "2", "3", "4", "5"}}})));
  f.Pair(1, 1);
  f.Pair(3, 2);
  EXPECT_EQ(TemplateText(f.db), "1\r\n0\r\n2\r\n0\r\n0\r\n");

  ImportContext c = f.Ctx();
  f.ui.File(f.dir.File("Template1.fit"));
  CmdSaveT(c, f.db);
  EXPECT_EQ(f.dir.Read("Template1.fit"), "1\r\n0\r\n2\r\n0\r\n0\r\n");
  EXPECT_EQ(f.ui.fileDialogs.back().title, "Choose the directory you want and click on save");
  EXPECT_EQ(f.ui.fileDialogs.back().fileName, "Template1.fit");

  const std::string path = f.dir.File("t.fit");
  const std::string label = " Error in sub cmdLoadT in frmDB - Error # ";
  const int columns = f.db.spModel.RowCount();
  const struct {
    std::string bytes;
    std::string message;  // empty: none
    std::vector<std::string> paired;
  } cases[] = {
      {"1\r\n0\r\n2\r\n0\r\n0\r\n9\r\n", "", {"1", "", "2", "", ""}},
      // As a Windows editor saves it: with a byte order mark, which once made line 1 no number.
      {"\xEF\xBB\xBF"
       "1\r\n0\r\n2\r\n0\r\n0\r\n",
       "",
       {"1", "", "2", "", ""}},
      {std::string("\xFF\xFE"
                   "1\0\r\0\n\0",
                   8),
       label + " 321 was generated by Tavri\rInvalid file format: " + path +
           " is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text",
       {"", "", "", "", ""}},
      {"3,2\r\n",
       label + " 62 was generated by Tavri\rInput past end of file: the template " + path + " ends before field 3",
       {"3", "2", "", "", ""}},
      {"3\r\nabc\r\n9\r\n",
       label + " 13 was generated by Tavri\rType mismatch: line 2 of the template " + path,
       {"3", "", "", "", ""}},
      {"40000\r\n",
       label + " 6 was generated by Tavri\rOverflow: line 1 of the template " + path,
       {"", "", "", "", ""}},
      // A column beyond the grid (or before it) once paired the field with nothing.
      {"3\r\n0\r\n999\r\n",
       label + " 9 was generated by Tavri\rSubscript out of range: line 3 of the template " + path +
           " names column 999; the grid has " + std::to_string(columns),
       {"3", "", "", "", ""}},
      {"-2\r\n",
       label + " 9 was generated by Tavri\rSubscript out of range: line 1 of the template " + path +
           " names column -2; the grid has " + std::to_string(columns),
       {"", "", "", "", ""}},
  };
  for (const auto& k : cases) {
    for (int r = 1; r <= 5; ++r) f.db.spDbase.ClearCell(3, r);
    f.File("t.fit", k.bytes);
    f.ui.File(path);
    if (!k.message.empty()) f.ui.Answer(Answer::OK);
    CmdLoadT(c, f.db);
    std::vector<std::string> paired;
    for (int r = 1; r <= 5; ++r) paired.push_back(Cell(f.db.spDbase, 3, r));
    EXPECT_EQ(paired, k.paired) << k.bytes;
    if (!k.message.empty()) {
      EXPECT_EQ(f.ui.boxes.back().text, k.message);
      EXPECT_EQ(f.ui.boxes.back().title, "Error");
    }
  }
  // The last column the grid has is paired.
  for (int r = 1; r <= 5; ++r) f.db.spDbase.ClearCell(3, r);
  f.File("t.fit", "0\r\n" + std::to_string(columns) + "\r\n0\r\n0\r\n0\r\n");
  f.ui.File(path);
  CmdLoadT(c, f.db);
  EXPECT_EQ(Cell(f.db.spDbase, 3, 2), std::to_string(columns));
  EXPECT_EQ(Cell(f.db.spModel, 3, columns), "2");
  // A template that is not there names itself.
  f.ui.File(f.dir.File("gone.fit")).Answer(Answer::OK);
  CmdLoadT(c, f.db);
  EXPECT_EQ(f.ui.boxes.back().text, label + " 53 was generated by Tavri\rFile not found: " + f.dir.File("gone.fit"));
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(DbfImportTest, AddRefusesPairingsItCannotUse) {
  ImportFixture f;
  f.Open(kSectorImport, f.File("t.dbf", SectorTable({{"9", "2", "3", "4"}})));
  ImportContext c = f.Ctx();
  const struct {
    std::vector<std::string> col3;
    const char* message;
  } cases[] = {
      {{"", "4", "", ""}, "The database does not have the required map key field"},
      {{"1", "47", "", ""}, "Row 2 in the dBase grid has invalid information. "},
      {{"1", "-1", "", ""}, "Row 2 in the dBase grid has invalid information. "},
      {{"1", "", "x", ""}, "Column 3 in the dBase grid has invalid information. "},
  };
  for (const auto& k : cases) {
    for (int r = 1; r <= 4; ++r) f.db.spDbase.SetText(3, r, k.col3[static_cast<size_t>(r - 1)]);
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(CmdUpdate(c, f.db));
    EXPECT_EQ(f.ui.boxes.back().text, k.message);
  }
  EXPECT_EQ(f.s.model.Header.SectorCount, 3);
  EXPECT_FALSE(f.s.run.GridEventsOn);
}

TEST(DbfImportTest, AnEmptyGridTakesEveryRecordAndGrowsAfterTheQuestion) {
  ImportFixture f;
  f.s.model.Header.SectorCount = 0;
  ResizeSectorArrays(f.s, 10);
  LoadSecGrid(f.s, f.grids.spsector1, "Reg");
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 12; ++r) rows.push_back({std::to_string(100 + r), std::to_string(10 * r), "-95.5", "29.75"});
  f.Open(kSectorImport, f.File("twelve.dbf", SectorTable(rows)));
  PairSectorFields(f);
  ImportContext c = f.Ctx();
  f.ui.Answer(Answer::OK);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  EXPECT_EQ(f.ui.boxes[0].text,
            "The database has 12 sectors,  but the maximum is 10.  This program will increase the maximum unless you "
            "press cancel.");
  EXPECT_EQ(f.ui.boxes[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(f.s.model.Header.MaxSectors, 12);
  EXPECT_EQ(f.window.Text("txtMaxSec"), "12");
  EXPECT_EQ(f.s.model.Header.SectorCount, 12);
  const Sheet& g = f.grids.spsector1;
  ASSERT_EQ(g.RowCount(), 12);
  for (int r = 1; r <= 12; ++r) {
    EXPECT_EQ(Cell(g, kSecHiLiteCol, r), "0");
    EXPECT_EQ(Cell(g, kSecCurPopCol, r), Cell(g, 4, r));
  }
  EXPECT_EQ(f.s.model.Sectors[12].MapKey, 11200);
  EXPECT_EQ(f.s.model.Sectors[12].CurrentPop, 120);
  EXPECT_TRUE(f.s.run.GridEventsOn);
  EXPECT_FALSE(f.s.calc.MarketCalculated);
  EXPECT_TRUE(f.window.enabled["Form1.mnuCalc"]);
  EXPECT_TRUE(f.window.enabled["Form1.mnuFImpCor"]);
  EXPECT_EQ(f.window.tabs.back(), 2);
}

TEST(DbfImportTest, CancelOnTheFirstQuestionWritesNothing) {
  ImportFixture f;
  f.s.model.Header.SectorCount = 0;
  ResizeSectorArrays(f.s, 1);
  LoadSecGrid(f.s, f.grids.spsector1, "Reg");
  f.Open(kSectorImport, f.File("two.dbf", SectorTable({{"1", "1", "1", "1"}, {"2", "2", "2", "2"}})));
  PairSectorFields(f);
  ImportContext c = f.Ctx();
  f.ui.Answer(Answer::Cancel);
  EXPECT_FALSE(CmdUpdate(c, f.db));
  EXPECT_EQ(f.s.model.Header.MaxSectors, 1);
  EXPECT_EQ(f.grids.spsector1.RowCount(), 0);
}

// A table of many keys that are no numbers says so in ten boxes and one with the rest.
TEST(DbfImportTest, ManyBadKeysAreTenBoxesAndOneWithTheRest) {
  ImportFixture f;
  std::vector<std::vector<std::string>> records{{"2.5", "777", "-95", "29"}};
  for (int k = 1; k <= 13; ++k) records.push_back({"K" + std::to_string(k), "1", "1", "1"});
  f.Open(kSectorImport, f.File("t.dbf", SectorTable(records)));
  PairSectorFields(f);
  ImportContext c = f.Ctx();
  f.ui.AnswerAllWith(Answer::OK);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  const std::vector<std::string> texts = f.ui.Texts();
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0], "Database has a nonnumeric map key of K1 -- record ignored");
  EXPECT_EQ(texts[10], MoreNoticesText(3));
  EXPECT_NE(f.ui.boxes[10].details.find("nonnumeric map key of K13 -- record ignored"), std::string::npos);
  EXPECT_EQ(f.s.model.Sectors[2].CurrentPop, 777);
}

TEST(DbfImportTest, AFilledGridMatchesKeysAppendsTheRestAndSkipsBadKeys) {
  ImportFixture f;  // sector keys 1.50, 2.50, 3.50
  f.Open(kSectorImport, f.File("t.dbf", SectorTable({{"2.5", "777", "-95", "29"},
                                                     {"4.5", "444", "-96", "30"},
                                                     {"ABC", "1", "1", "1"},
                                                     {"0", "1", "1", "1"},
                                                     {"4.50", "555", "-97", "31"}})));
  PairSectorFields(f);
  ImportContext c = f.Ctx();
  f.ui.Answer(Answer::OK);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{"Database has a nonnumeric map key of ABC -- record ignored"}));
  const Sheet& g = f.grids.spsector1;
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(f.s.model.Sectors[2].MapKey, 250);
  EXPECT_EQ(f.s.model.Sectors[2].CurrentPop, 777);
  // The row appended for 4.5 takes part in the matching of the records after it.
  EXPECT_EQ(f.s.model.Sectors[4].MapKey, 450);
  EXPECT_EQ(f.s.model.Sectors[4].BasePop, 555);
  EXPECT_EQ(f.s.model.Header.SectorCount, 4);
}

// A record whose field its column refuses refuses the whole Add before anything is written: the
// file, the record, the field and the column's words; the model and the grid as they were.
TEST(DbfImportTest, AValueTheColumnRefusesRefusesTheWholeAdd) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    const char* said;  // after "t.dbf, "
  };
  const Case cases[] = {
      {"a latitude beyond 90 into a filled grid",
       {{"2.5", "777", "-95", "29"}, {"4.5", "444", "-96", "95"}},
       "record 2, field LAT: \"95\": Latitude is out of range (-90 to 90)."},
      {"a key beyond the key column's range",
       {{"200000", "1", "-95", "29"}},
       "record 1, field KEY: \"200000\": Key is out of range (0 to 99999.99)."},
      {"a longitude beyond 360 in a new row",
       {{"4.5", "1", "-400", "29"}},
       "record 1, field LON: \"-400\": Longitude is out of range (-360 to 360)."},
      {"letters for a latitude",
       {{"2.5", "1", "-95", "north"}},
       "record 1, field LAT: \"north\": Latitude must be a number (-90 to 90)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFixture f;  // sector keys 1.50, 2.50, 3.50
    f.Open(kSectorImport, f.File("t.dbf", SectorTable(c.rows)));
    PairSectorFields(f);
    const SessionSnapshot before = SessionSnapshot::Take(f.s);
    const std::string grid = f.grids.spsector1.CopyText(Block::All());
    ImportContext ctx = f.Ctx();
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(CmdUpdate(ctx, f.db));
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string("t.dbf, ") + c.said +
                                                     "  The dBase information has not been added to the model."});
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s), kSnapModel));
    EXPECT_EQ(f.grids.spsector1.CopyText(Block::All()), grid);
  }
}

// After a deleted record the record the window shows second is the table's third: both are said.
TEST(DbfImportTest, ARefusalAfterADeletedRecordNamesTheTablesOwnRecordToo) {
  ImportFixture f;  // sector keys 1.50, 2.50, 3.50
  const std::string table =
      RawDbf({{"KEY", 'N', 8, 2}, {"POP", 'N', 6, 0}, {"LON", 'N', 10, 4}, {"LAT", 'N', 10, 4}},
             {{{"2.5", "777", "-95", "29"}}, {{"3.5", "1", "-95", "29"}, true}, {{"4.5", "444", "-96", "95"}}});
  f.Open(kSectorImport, f.File("t.dbf", table));
  PairSectorFields(f);
  const SessionSnapshot before = SessionSnapshot::Take(f.s);
  ImportContext ctx = f.Ctx();
  f.ui.Answer(Answer::OK);
  EXPECT_FALSE(CmdUpdate(ctx, f.db));
  EXPECT_EQ(f.ui.Texts(),
            std::vector<std::string>{"t.dbf, record 2 (the table's record 3), field LAT: \"95\": Latitude "
                                     "is out of range (-90 to 90).  The dBase information has not been "
                                     "added to the model."});
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s), kSnapModel));
}

TEST(DbfImportTest, GrowthIsAskedOnceAndCancelStoresWhatWasWritten) {
  for (const bool ok : {true, false}) {
    ImportFixture f;  // 3 sectors, maximum 7
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 6; ++r) rows.push_back({std::to_string(10 + r), std::to_string(r), "-95", "29"});
    f.Open(kSectorImport, f.File("six.dbf", SectorTable(rows)));
    PairSectorFields(f);
    ImportContext c = f.Ctx();
    f.ui.Answer(ok ? Answer::OK : Answer::Cancel);
    if (!ok) f.ui.Answer(Answer::OK);
    EXPECT_EQ(CmdUpdate(c, f.db), ok);
    ASSERT_GE(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text,
              "The new sectors in the data base would bring you above the current maximum number of sectors.  This "
              "program will automatically increase the sector maximum unless you press cancel.");
    const ModelHeader& h = f.s.model.Header;
    if (ok) {
      EXPECT_EQ(f.ui.boxes.size(), 1u);
      EXPECT_EQ(h.MaxSectors, 9);
      EXPECT_EQ(h.SectorCount, 9);
    } else {
      EXPECT_EQ(f.ui.boxes[1].text,
                "Please note that 4 rows of dBase information have been used to update the sector grid");
      EXPECT_EQ(h.MaxSectors, 7);
      // The counts, the records and the grid agree.
      EXPECT_EQ(h.SectorCount, 7);
      EXPECT_EQ(f.grids.spsector1.RowCount(), 7);
      EXPECT_EQ(f.s.model.Sectors[7].MapKey, 1400);
      EXPECT_FALSE(f.s.run.GridEventsOn);
    }
    EXPECT_TRUE(f.ui.AllAnswersUsed());
  }
}

TEST(DbfImportTest, AfterTheQuestionTheMaximumGrowsOnceByTheRowsStillToCome) {
  ImportFixture f;  // sectors 1.50, 2.50, 3.50, maximum 7
  f.Open(kSectorImport, f.File("t.dbf", SectorTable({{"11", "1", "-95", "29"},
                                                     {"2.5", "2", "-95", "29"},  // matches a row
                                                     {"12", "3", "-95", "29"},
                                                     {"11", "4", "-95", "29"},  // the row 11 added
                                                     {"ABC", "5", "-95", "29"},
                                                     {"0", "6", "-95", "29"},
                                                     {"1", "7", "-95", "29"},    // a new key 1
                                                     {"13", "8", "-95", "29"},   // the grid is full now
                                                     {"1", "9", "-95", "29"},    // the row key 1 added
                                                     {"14", "10", "-95", "29"},  // the question
                                                     {"15", "12", "-95", "29"},
                                                     {"1", "13", "-95", "29"}})));
  PairSectorFields(f);
  ImportContext c = f.Ctx();
  f.ui.AnswerAllWith(Answer::OK);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  EXPECT_EQ(f.ui.Texts(),
            (std::vector<std::string>{
                "Database has a nonnumeric map key of ABC -- record ignored",
                "The new sectors in the data base would bring you above the current maximum number of sectors.  This "
                "program will automatically increase the sector maximum unless you press cancel."}));
  // The state growing one at a time reached, grown in one step.
  const ModelHeader& h = f.s.model.Header;
  EXPECT_EQ(h.SectorCount, 9);
  EXPECT_EQ(h.MaxSectors, 9);
  EXPECT_EQ(f.grids.spsector1.RowCount(), 9);
  EXPECT_EQ(f.window.textsSet, std::vector<std::string>{"txtMaxSec=9"});
  auto pop = [&](int32_t key) -> int {
    for (int i = 1; i <= h.SectorCount; ++i)
      if (f.s.model.Sectors[static_cast<size_t>(i)].MapKey == key)
        return f.s.model.Sectors[static_cast<size_t>(i)].BasePop;
    return -1;
  };
  EXPECT_EQ(pop(1100), 4);  // the second record of a new key filled the row the first added
  EXPECT_EQ(pop(100), 13);  // the row of key 1, matched by the records after it
  EXPECT_EQ(pop(1500), 12);
  // Progress went from 0 and ended.
  ASSERT_GE(f.ui.progress.size(), 2u);
  EXPECT_EQ(f.ui.progress.front(), 0);
  EXPECT_EQ(f.ui.progress.back(), -1);
}

TEST(DbfImportTest, CancellingALongAddKeepsWhatWasWritten) {
  for (const bool emptyGrid : {false, true}) {
    SCOPED_TRACE(emptyGrid ? "an empty grid" : "a grid with rows");
    ImportFixture f;  // 3 sectors, maximum 7
    if (emptyGrid) {
      f.s.model.Header.SectorCount = 0;
      LoadSecGrid(f.s, f.grids.spsector1, "Reg");
    }
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 6; ++r) rows.push_back({std::to_string(10 + r), std::to_string(r), "-95", "29"});
    f.Open(kSectorImport, f.File("six.dbf", SectorTable(rows)));
    PairSectorFields(f);
    ImportContext c = f.Ctx();
    f.ui.CancelAtCheck(3);
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(CmdUpdate(c, f.db));
    EXPECT_EQ(f.ui.Texts(),
              std::vector<std::string>{
                  "Please note that 2 rows of dBase information have been used to update the sector grid"});
    EXPECT_EQ(f.ui.progress, (std::vector<int>{0, 16, 33, -1}));
    const int rowsBefore = emptyGrid ? 0 : 3;
    EXPECT_EQ(f.s.model.Header.SectorCount, rowsBefore + 2);
    EXPECT_EQ(f.grids.spsector1.RowCount(), rowsBefore + 2);
    EXPECT_EQ(f.s.model.Sectors[static_cast<size_t>(rowsBefore + 2)].MapKey, 1200);
    EXPECT_TRUE(f.ui.AllAnswersUsed());
  }
}

// The model as Save Model As writes it: what an export, a report or a calculation would see.
std::string SavedModel(Session& s, const TempDir& dir, const std::string& name) {
  ScriptedUi quiet;
  EXPECT_TRUE(WriteData(s, quiet, dir.File(name))) << (quiet.boxes.empty() ? "" : quiet.boxes[0].text);
  return dir.Read(name);
}

// A GIS's facility table has no draw column: the grid's store refuses the new rows (zero draw),
// and a sector table without latitudes is refused the same way. The Add is all or nothing for the
// model; the rows stay in the grid, and once corrected there the grid's next store adds them.
TEST(DbfImportTest, ARefusedAddLeavesTheModelAsItWasAndTheRowsInTheGridToCorrect) {
  const std::string cafe = "Caf\xC3\xA9 M\xC3\xBCller";  // UTF-8, the table says no code page
  for (const bool facility : {true, false}) {
    SCOPED_TRACE(facility ? "facilities" : "sectors");
    ImportFixture f;
    std::vector<RawDbfRecord> records;
    for (int r = 1; r <= 6; ++r) {
      const std::string key = std::to_string(10 + r);
      if (facility)
        records.push_back({{key, r == 2 ? cafe : "Shop " + key, "-89.59", "-41.5", "1200", "1500"}});
      else
        records.push_back({{key, std::to_string(100 * r), "-95.5", "0"}});
    }
    const std::string table =
        facility ? RawDbf({{"KEY", 'N', 8, 2},
                           {"NAME", 'C', 20},
                           {"LONG", 'N', 10, 4},
                           {"LAT", 'N', 10, 4},
                           {"SALES", 'N', 8},
                           {"TOTAL", 'N', 8}},
                          records)
                 : RawDbf({{"KEY", 'N', 8, 2}, {"POP", 'N', 6, 0}, {"LON", 'N', 10, 4}, {"LAT", 'N', 10, 4}}, records);
    f.Open(facility ? kFacilityImport : kSectorImport, f.File("t.dbf", table));
    if (facility) {
      EXPECT_EQ(f.db.spDB.DisplayText(2, 2), "Caf\u00e9 M\u00fcller");  // the preview
      f.Pair(1, kFacKeyCol);
      f.Pair(2, kFacNameCol);
      f.Pair(3, kFacLongitudeCol);
      f.Pair(4, kFacLatitudeCol);
      f.Pair(5, kFacSalesAreaCol);
      f.Pair(6, kFacTotalAreaCol);
    } else {
      PairSectorFields(f);
    }
    const std::string before = SavedModel(f.s, f.dir, "before.bal");
    const ModelHeader header = f.s.model.Header;
    const std::vector<std::string> textsBefore = f.window.textsSet;
    Sheet& g = facility ? f.grids.spfacil1 : f.grids.spsector1;
    const int rowsBefore = g.RowCount();

    ImportContext c = f.Ctx();
    f.ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);  // the growth, the refusal, the Add's word
    EXPECT_TRUE(CmdUpdate(c, f.db));
    const std::string kept =
        std::string("The dBase information has not been added to the model.  Its rows stay in the ") +
        (facility ? "facility" : "sector") + " grid: correct them there and they are added when the grid is stored.";
    EXPECT_EQ(
        f.ui.Texts(),
        (std::vector<std::string>{
            facility ? "The new facilities in the data base would bring you above the current maximum number of "
                       "facilities.  This program will automatically increase the facility maximum unless you "
                       "press cancel."
                     : "The new sectors in the data base would bring you above the current maximum number of "
                       "sectors.  This program will automatically increase the sector maximum unless you press "
                       "cancel.",
            facility ? "Zero draw is not allowed - please change" : "zero latitude is not allowed - please change",
            // The refused row's record, and its field where the table gave the value.
            (facility ? "t.dbf, record 1: Zero draw is not allowed - please change.  "
                      : "t.dbf, record 1, field LAT: \"0\": zero latitude is not allowed - please change.  ") +
                kept}));
    EXPECT_TRUE(f.ui.AllAnswersUsed());
    EXPECT_EQ(f.s.model.Header, header);
    EXPECT_EQ(SavedModel(f.s, f.dir, "after.bal"), before);
    EXPECT_EQ(f.window.textsSet, textsBefore);  // the Header Info tab's maxima as they were
    ASSERT_EQ(g.RowCount(), rowsBefore + 6);
    EXPECT_TRUE(f.s.run.GridEventsOn);
    // The grid is marked to be stored before anything leaves it.
    bool& pending = facility ? f.s.grid.FacStorePending : f.s.grid.SecStorePending;
    EXPECT_TRUE(pending);
    EXPECT_FALSE(facility ? f.s.grid.SecStorePending : f.s.grid.FacStorePending);

    // Corrected in the grid, the rows join the model with the grid's next store, the maximum
    // grown to hold them.
    f.ui.TakeTexts();
    for (int r = rowsBefore + 1; r <= g.RowCount(); ++r) {
      if (facility) {
        g.SetText(kFacDrawCol, r, "2");
        g.SetText(kFacCurveCol, r, "1.5");
      } else {
        g.SetText(kSecLatitudeCol, r, "29.5");
      }
    }
    const bool stored =
        facility ? StoreFacGrid(f.s, g, f.grids.spSister, f.window, f.ui) : StoreSecGrid(f.s, g, f.window, f.ui);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(f.ui.TakeTexts().empty());
    EXPECT_FALSE(pending);
    const ModelHeader& h = f.s.model.Header;
    EXPECT_EQ(facility ? h.FacilityCount : h.SectorCount, rowsBefore + 6);
    const int maximum = std::max<int>(rowsBefore + 6, facility ? header.MaxFacilities : header.MaxSectors);
    EXPECT_EQ(facility ? h.MaxFacilities : h.MaxSectors, maximum);
    // The Header Info tab shows the maximum the store raised.
    ASSERT_GT(maximum, facility ? header.MaxFacilities : header.MaxSectors);
    EXPECT_EQ(f.window.Text(facility ? "txtMaxFac" : "txtMaxSec"), std::to_string(maximum));
    if (facility) {
      EXPECT_EQ(f.s.model.Facilities[5].MapKey, 1200);
      EXPECT_EQ(f.s.model.Facilities[5].Name.trimmed(), "Caf\u00e9 M\u00fcller");
      EXPECT_EQ(f.s.model.Facilities[5].DrawPct, 2.0f);
      EXPECT_EQ(g.DisplayText(kFacNameCol, 5), "Caf\u00e9 M\u00fcller");  // the grid
    } else {
      EXPECT_EQ(f.s.model.Sectors[9].MapKey, 1600);
      EXPECT_EQ(f.s.model.Sectors[9].BasePop, 600);
    }
    EXPECT_NE(SavedModel(f.s, f.dir, "mended.bal"), before);
  }
}

// A UTF-8 table (with a side file saying so, or without any word) names facilities and chains
// in letters Windows-1252 lacks: the Add says which record, field and letters cannot be kept, the
// grid shows what the model holds, and the model, its file and its dBase export hold the same.
// Letters Windows-1252 has go in and out as they are.
TEST(DbfImportTest, TextsWithLettersTheModelCannotHoldAreToldAndKeptWithQuestionMarks) {
  const std::string lodz = "\u0141\u00f3d\u017a \u015awie\u017ce";
  const std::string zabka = "\u017babka \u015al\u0105sk";
  const std::string cafe = "Caf\u00e9 M\u00fcller";
  const std::string nandu = "\u00d1and\u00fa";
  constexpr int kFacChainCol = kFacAddressCol + 8;  // after the address, quadrant, city, ... supplier
  for (const bool sideFile : {true, false}) {
    SCOPED_TRACE(sideFile ? "with a .cpg" : "without a .cpg");
    ImportFixture f;  // facility keys 1.25, 2.25, 3.25
    std::string table = RawDbf({{"KEY", 'N', 8, 2}, {"NAME", 'C', 24}, {"CHAIN", 'C', 24}},
                               {{{"1.25", lodz, zabka}}, {{"2.25", cafe, nandu}}});
    if (sideFile) {
      table[29] = static_cast<char>(0x57);  // the header says ANSI; the side file wins
      f.File("shops.cpg", "UTF-8");
    }
    f.Open(kFacilityImport, f.File("shops.dbf", table));
    f.Pair(1, kFacKeyCol);
    f.Pair(2, kFacNameCol);
    f.Pair(3, kFacChainCol);
    ImportContext c = f.Ctx();
    f.ui.Answer(Answer::OK);
    ASSERT_TRUE(CmdUpdate(c, f.db));
    EXPECT_EQ(f.ui.Texts(),
              (std::vector<std::string>{
                  "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as "
                  "\"?\".\nRecord 1, field NAME: \"" +
                  lodz +
                  "\" is stored as \"?\u00f3d? ?wie?e\" (no \"\u0141\", \"\u017a\", \"\u015a\", \"\u017c\").\n"
                  "Record 1, field CHAIN: \"" +
                  zabka + "\" is stored as \"?abka ?l?sk\" (no \"\u017b\", \"\u015a\", \"\u0105\")."}));
    EXPECT_TRUE(f.ui.AllAnswersUsed());

    const Model& m = f.s.model;
    const Sheet& g = f.grids.spfacil1;
    EXPECT_EQ(m.Facilities[1].Name.trimmed(), "?\u00f3d? ?wie?e");
    EXPECT_EQ(m.FacilityTexts[1].Chain.trimmed(), "?abka ?l?sk");
    EXPECT_EQ(m.Facilities[2].Name.trimmed(), cafe);
    EXPECT_EQ(m.FacilityTexts[2].Chain.trimmed(), nandu);
    EXPECT_EQ(Trim(g.DisplayText(kFacNameCol, 1)), "?\u00f3d? ?wie?e");
    EXPECT_EQ(Trim(g.DisplayText(kFacChainCol, 1)), "?abka ?l?sk");
    EXPECT_EQ(Trim(g.DisplayText(kFacNameCol, 2)), cafe);

    const std::string saved = SavedModel(f.s, f.dir, "after.bal");
    EXPECT_NE(saved.find("?\xF3"
                         "d? ?wie?e"),
              std::string::npos);
    EXPECT_NE(saved.find("Caf\xE9 M\xFCller"), std::string::npos);
    EXPECT_NE(saved.find("\xD1"
                         "and\xFA"),
              std::string::npos);

    f.ui.File(f.dir.File("out.dbf")).Answer(Answer::OK);
    MnuFExFaDbase(c);
    const DbfTable out = DbfReader::ReadFile(f.dir.File("out.dbf"));
    std::vector<std::string> names;
    for (int r = 1; r <= out.records; ++r) {
      for (int j = 1; j <= static_cast<int>(out.fields.size()); ++j) names.push_back(Trim(out.Value(r, j)));
    }
    for (const std::string& name : {std::string("?\u00f3d? ?wie?e"), std::string("?abka ?l?sk"), cafe, nandu})
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

TEST(DbfImportTest, AMatchedFacilityGetsItsSizeOrderAndHighlight) {
  ImportFixture f;  // facility keys 1.25, 2.25, 3.25
  f.s.model.Header.SizeBasis = 1;
  f.Open(kFacilityImport, f.File("fac.dbf", RawDbf({{"KEY", 'N', 8, 2}, {"SALES", 'N', 8}, {"TOTAL", 'N', 8}},
                                                   {{{"2.25", "4321", "9000"}}})));
  f.grids.spfacil1.SetText(kFacHiLiteCol, 2, "1");
  f.Pair(1, 1);
  f.Pair(2, kFacSalesAreaCol);
  f.Pair(3, kFacTotalAreaCol);
  ImportContext c = f.Ctx();
  ASSERT_TRUE(CmdUpdate(c, f.db));
  const Sheet& g = f.grids.spfacil1;
  EXPECT_EQ(Cell(g, kFacSizeCol, 2), "4321");
  EXPECT_EQ(Cell(g, kFacIndexCol, 2), "2");
  EXPECT_EQ(Cell(g, kFacHiLiteCol, 2), "0");
  EXPECT_EQ(f.s.model.Facilities[2].SalesArea, 4321);
  EXPECT_EQ(f.window.tabs.back(), 1);
}

// A sector table with a tract field: key, base population, longitude, latitude, tract.
std::string TractTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<RawDbfRecord> records;
  for (const auto& r : rows) records.push_back({r});
  return RawDbf(
      {{"KEY", 'N', 8, 2}, {"POP", 'C', 8, 0}, {"LON", 'N', 12, 6}, {"LAT", 'N', 12, 6}, {"TRACT", 'C', 14, 0}},
      records);
}

ImportFixture& EmptiedSectorGrid(ImportFixture& f) {
  f.s.model.Header.SectorCount = 0;
  ResizeSectorArrays(f.s, 10);
  LoadSecGrid(f.s, f.grids.spsector1, "Reg");
  return f;
}

// Every value is read once, by its column's rule, whether the grid had rows or none: a tract by
// the tract rule and then the column's range, a grouped number as the number it stands for; the
// grid shows what the model stores.
TEST(DbfImportTest, EveryValueIsReadByItsColumnsRuleAndShownAsStored) {
  const struct {
    const char* tract;
    double shown;  // the tract the grid shows after the Add
    bool cutNote;
  } cases[] = {
      {"36061014500", 360610145.00, false},
      {"4820131150", 482013115.0, false},
      {"482013115001", 482013115.00, true},
      {"1234567", 1234567, false},
  };
  for (const bool empty : {true, false}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.tract) + (empty ? " into an empty grid" : " into a grid with rows"));
      ImportFixture f;
      if (empty) EmptiedSectorGrid(f);
      f.Open(kSectorImport, f.File("t.dbf", TractTable({{"7", "1,500", "-89.701234", "29.75", k.tract}})));
      PairSectorFields(f);
      f.Pair(5, kSecTractCol);
      ImportContext c = f.Ctx();
      if (k.cutNote) f.ui.Answer(Answer::OK);
      ASSERT_TRUE(CmdUpdate(c, f.db));
      EXPECT_EQ(f.ui.Texts(),
                k.cutNote
                    ? std::vector<std::string>{"Note that the census tract number is too long and will be truncated"}
                    : std::vector<std::string>{});
      const Sheet& g = f.grids.spsector1;
      const int row = g.RowCount();
      const SectorRec& rec = f.s.model.Sectors[static_cast<size_t>(row)];
      EXPECT_EQ(rec.MapKey, 700);
      EXPECT_EQ(rec.BasePop, 1500);
      EXPECT_EQ(g.Number(kSecBasePopCol, row), 1500);
      EXPECT_NEAR(g.Number(kSecTractCol, row).value_or(-1), k.shown, 0.005);
      // The single-precision coordinate the model holds, not the table's digits.
      EXPECT_EQ(g.Number(kSecLongitudeCol, row), static_cast<double>(rec.X));
      EXPECT_NE(g.Number(kSecLongitudeCol, row), -89.701234);
    }
  }
}

// A value its column refuses refuses the Add alike into an empty grid and into one with rows,
// before anything is written: no value is repaired into the grid.
TEST(DbfImportTest, AnEmptyGridRefusesWhatAGridWithRowsRefuses) {
  const struct {
    std::vector<std::string> record;
    const char* said;  // after "t.dbf, "
  } cases[] = {
      {{"200000", "1", "-95", "29", ""}, "record 1, field KEY: \"200000\": Key is out of range (0 to 99999.99)."},
      {{"7", "40000", "-95", "29", ""}, "record 1, field POP: \"40000\": 6/07 Pop is out of range (0 to 32,767)."},
      {{"7", "many", "-95", "29", ""}, "record 1, field POP: \"many\": 6/07 Pop must be a number (0 to 32,767)."},
      {{"7", "1", "-95", "29", "1234567890.5"},
       "record 1, field TRACT: \"1234567890.5\": Tract is out of range (0 to "
       "999999999.99)."},
  };
  for (const bool empty : {true, false}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.said) + (empty ? " into an empty grid" : " into a grid with rows"));
      ImportFixture f;
      if (empty) EmptiedSectorGrid(f);
      f.Open(kSectorImport, f.File("t.dbf", TractTable({k.record})));
      PairSectorFields(f);
      f.Pair(5, kSecTractCol);
      const SessionSnapshot before = SessionSnapshot::Take(f.s);
      const std::string grid = f.grids.spsector1.CopyText(Block::All());
      ImportContext c = f.Ctx();
      f.ui.Answer(Answer::OK);
      EXPECT_FALSE(CmdUpdate(c, f.db));
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string("t.dbf, ") + k.said +
                                                       "  The dBase information has not been added to the model."});
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s), kSnapModel));
      EXPECT_EQ(f.grids.spsector1.CopyText(Block::All()), grid);
    }
  }
}

// Where one record of a table lands: a row the Add adds to an empty grid or to one with rows, or
// the row its key matches.
enum class Landing { EmptyGrid, NewRow, MatchedRow };

// The flags a grid value's change can clear, and whether the grids hold changes not stored.
std::string FlagsText(const Session& s) {
  const CalcState& c = s.calc;
  std::string out;
  for (const bool b : {c.DistancesCalculated, c.PullCalculated, c.MarketCalculated, c.CurPopCalculated,
                       s.grid.FacRowsChanged, s.grid.SecRowsChanged, s.run.GridChanged})
    out += b ? '1' : '0';
  return out;
}

// A record's value is taken or refused by its column's rule alike into an empty grid, into a grid
// with rows and into a row its key matches, facility and sector. Refused, the model (as saved),
// the grid and every flag are as they were; taken, the model holds what the same value written
// into the grid through the writer and stored holds, with the same flags cleared.
TEST(DbfImportTest, EveryValueIsTakenOrRefusedAsTheWriterTakesOrRefusesIt) {
  const struct {
    bool facility;
    int col;
    const char* value;
    const char* refused;  // the words after "t.dbf, record 1, field "; nullptr when taken ("@" is the key)
  } cases[] = {
      {true, kFacDrawCol, "150", "V: \"150\": draw is out of range (1 to 99)."},
      {true, kFacDrawCol, "", "V: A blank: draw is out of range (1 to 99)."},  // a blank is a 0
      {true, kFacCurveCol, "steep", "V: \"steep\": curve must be a number (1 to 99.99)."},
      {true, kFacSalesAreaCol, "2500",  // The total area, the first of the two areas the record gives.
       "F6: \"2000\": Facility @ has a sales area greater than the total area - error."},
      {true, kFacDrawCol, "25", nullptr},
      {true, kFacSalesAreaCol, "1,500", nullptr},
      {false, kSecPceCol, "0", "V: \"0\": PCE cannot be zero."},
      {false, kSecLatitudeCol, "95", "V: \"95\": Latitude is out of range (-90 to 90)."},
      {false, kSecBasePopCol, "many", "V: \"many\": 6/07 Pop must be a number (0 to 32,767)."},
      {false, kSecTractCol, "1234567890", nullptr},    // tenths: 123456789.0
      {false, kSecTractCol, "36061014500", nullptr},   // hundredths: 360610145.00
      {false, kSecTractCol, "482013115001", nullptr},  // cut to 11, with the note
      {false, kSecTractCol, "", nullptr},              // a blank is a 0
      {false, kSecPceCol, "12.5", nullptr},
  };
  for (const auto& k : cases) {
    for (const Landing landing : {Landing::EmptyGrid, Landing::NewRow, Landing::MatchedRow}) {
      const char* where[] = {"an empty grid", "a new row", "a matched row"};
      SCOPED_TRACE(std::string(k.facility ? "facility " : "sector ") + k.value + " into " +
                   where[static_cast<int>(landing)]);
      const std::string key = landing == Landing::MatchedRow ? (k.facility ? "2.25" : "2.5") : "7";
      const RecordGrid grid = k.facility ? RecordGrid::Facility : RecordGrid::Sector;
      // The record's fields and the columns they are paired with: the key, what a new row needs to
      // be stored (a draw, a curve, coordinates, a total area), then the value of the case.
      const int keyCol = k.facility ? kFacKeyCol : kSecKeyCol;
      std::vector<std::pair<int, std::string>> fields = {{keyCol, key},
                                                         {k.facility ? kFacLongitudeCol : kSecLongitudeCol, "-95.5"},
                                                         {k.facility ? kFacLatitudeCol : kSecLatitudeCol, "29.75"}};
      if (k.facility) {
        fields.insert(fields.end(), {{kFacDrawCol, "20"}, {kFacCurveCol, "1.5"}, {kFacTotalAreaCol, "2000"}});
      }
      fields.emplace_back(k.col, k.value);
      auto setUp = [&](ImportFixture& f) {
        if (landing == Landing::EmptyGrid && !k.facility) EmptiedSectorGrid(f);
        // A model without facilities has no sister pairs naming them.
        if (f.s.model.Header.FacilityCount == 0) f.s.model.Header.SisterPairCount = 0;
        f.s.model.Header.SizeBasis = 0;  // the total area, which every record gives
        CalcState& calc = f.s.calc;
        calc.DistancesCalculated = calc.PullCalculated = calc.MarketCalculated = calc.CurPopCalculated = true;
        f.s.grid.FacRowsChanged = f.s.grid.SecRowsChanged = f.s.run.GridChanged = false;
      };

      const int facilities = landing == Landing::EmptyGrid && k.facility ? 0 : 3;
      ImportFixture f(facilities);
      setUp(f);
      std::vector<RawDbfField> heads;
      RawDbfRecord record;
      for (size_t j = 0; j < fields.size(); ++j) {
        heads.push_back({j + 1 == fields.size() ? "V" : "F" + std::to_string(j + 1), 'C', 16});
        record.values.push_back(fields[j].second);
      }
      f.Open(k.facility ? kFacilityImport : kSectorImport, f.File("t.dbf", RawDbf(heads, {record})));
      for (size_t j = 0; j < fields.size(); ++j) f.Pair(static_cast<int>(j + 1), fields[j].first);
      Sheet& g = k.facility ? f.grids.spfacil1 : f.grids.spsector1;
      const std::string saved = SavedModel(f.s, f.dir, "before.bal");
      const SessionSnapshot before = SessionSnapshot::Take(f.s);
      const std::string shown = g.CopyText(Block::All());
      const bool cut = std::string_view(k.value).size() > 11;
      ImportContext c = f.Ctx();
      f.ui.AnswerAllWith(Answer::OK);
      const bool added = CmdUpdate(c, f.db);

      if (k.refused) {
        std::string words = k.refused;
        if (const size_t at = words.find('@'); at != std::string::npos) words.replace(at, 1, key);
        EXPECT_FALSE(added);
        EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"t.dbf, record 1, field " + words +
                                                         "  The dBase information has not been added to the model."});
        EXPECT_EQ(FirstDifference(before, SessionSnapshot::Take(f.s), kSnapModel | kSnapCalc), "");
        EXPECT_EQ(SavedModel(f.s, f.dir, "after.bal"), saved);
        EXPECT_EQ(g.CopyText(Block::All()), shown);
        // Opening the table cleared nothing either.
        EXPECT_EQ(FlagsText(f.s), "1111000");
        continue;
      }
      ASSERT_TRUE(added) << (f.ui.boxes.empty() ? "" : f.ui.boxes[0].text);
      EXPECT_EQ(f.ui.Texts(), cut ? std::vector<std::string>{"Note that the census tract number is too long and will "
                                                             "be truncated"}
                                  : std::vector<std::string>{});

      // The same values written through the writer into the grid as it was, and stored.
      ImportFixture w(facilities);
      setUp(w);
      SavedModel(w.s, w.dir, "before.bal");  // as the Add's model was saved before it
      Sheet& wg = k.facility ? w.grids.spfacil1 : w.grids.spsector1;
      const int row = landing == Landing::MatchedRow ? 2 : wg.RowCount() + 1;
      std::vector<CellEdit> edits;
      for (const auto& [col, value] : fields) {
        if (landing == Landing::MatchedRow && col == keyCol) continue;
        const std::string read = value.empty() ? "0" : value;  // as the Add reads a blank number
        edits.push_back({col, row, col == kSecTractCol && !k.facility ? CensusTractEntry(read).text : read, {}});
      }
      if (k.facility) {  // the Add's marks of every row it fills: its place and no highlight
        edits.push_back({kFacIndexCol, row, std::to_string(row), {}});
        edits.push_back({kFacHiLiteCol, row, "0", {}});
      }
      const int rows = landing == Landing::MatchedRow ? 0 : 1;
      ASSERT_FALSE(ApplyRowsAddedEdit(w.s, grid, wg, rows, edits).has_value());
      ASSERT_TRUE(k.facility ? StoreFacGrid(w.s, wg, w.grids.spSister, w.window, w.ui)
                             : StoreSecGrid(w.s, wg, w.window, w.ui));
      if (k.facility) {
        EXPECT_EQ(f.s.model.Facilities[static_cast<size_t>(row)], w.s.model.Facilities[static_cast<size_t>(row)]);
        EXPECT_EQ(f.s.model.FacilitySize[static_cast<size_t>(row)], w.s.model.FacilitySize[static_cast<size_t>(row)]);
      } else {
        EXPECT_EQ(f.s.model.Sectors[static_cast<size_t>(row)], w.s.model.Sectors[static_cast<size_t>(row)]);
      }
      EXPECT_EQ(f.s.model.Header, w.s.model.Header);
      const CalcState& a = f.s.calc;
      const CalcState& b = w.s.calc;
      EXPECT_EQ(a.DistancesCalculated, b.DistancesCalculated);
      EXPECT_EQ(a.PullCalculated, b.PullCalculated);
      EXPECT_EQ(a.MarketCalculated, b.MarketCalculated);
      EXPECT_EQ(a.CurPopCalculated, b.CurPopCalculated);
    }
  }
}

TEST(DbfImportTest, GrowingTheMaximaKeepsValuesAndEmptiesTheFacilityMatrices) {
  ImportFixture f;
  CalcState& calc = f.s.calc;
  calc.DistanceMatrix(1, 2) = 5;
  calc.DistancesCalculated = calc.MarketCalculated = calc.PullCalculated = true;
  ImportContext c = f.Ctx();
  const SectorRec third = f.s.model.Sectors[3];
  RedimSectorDB(c, 1);
  EXPECT_EQ(f.s.model.Header.MaxSectors, 8);
  EXPECT_EQ(f.window.Text("txtMaxSec"), "8");
  EXPECT_EQ(f.s.model.Header.SectorCount, 3);
  EXPECT_EQ(f.s.model.Sectors[3], third);
  EXPECT_TRUE(AllRows(SectorArrayRows(f.s), 8));
  EXPECT_EQ(calc.DistanceMatrix(1, 2), 5);
  EXPECT_TRUE(calc.DistancesCalculated);

  const FacilityRec second = f.s.model.Facilities[2];
  RedimFacilDB(c, 5);
  EXPECT_EQ(f.s.model.Header.MaxFacilities, 12);
  EXPECT_EQ(f.window.Text("txtMaxFac"), "12");
  EXPECT_EQ(f.s.model.Facilities[2], second);
  EXPECT_TRUE(AllRows(FacilityArrayRows(f.s), 12));
  EXPECT_EQ(calc.DistanceMatrix.rows(), 12u);
  EXPECT_EQ(calc.DistanceMatrix(1, 2), 0);
  EXPECT_FALSE(calc.DistancesCalculated);
  EXPECT_FALSE(calc.MarketCalculated);
  EXPECT_TRUE(calc.PullCalculated);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// Sector records as a GIS writes them with a code for the lifestyle segment: key, longitude,
// latitude and the code, some blank or not of the scheme.
TEST(DbfImportTest, ABlankOrInvalidLifestyleCodeTakesTheDefaultFromTheStore) {
  ImportFixture f;
  const std::string fallback = f.s.model.Lifestyle.DefaultSegmentCode;
  f.Open(kSectorImport,
         f.File("s1.dbf", RawDbf({{"KEY", 'N', 8, 2}, {"LON", 'N', 10, 4}, {"LAT", 'N', 10, 4}, {"LIFE", 'C', 2}},
                                 {{{"1.5", "-81", "41", ""}},
                                  {{"11", "-95.5", "29.75", "b2"}},
                                  {{"12", "-95.5", "29.75", "Z9"}},
                                  {{"13", "-95.5", "29.75", ""}}})));
  f.Pair(1, kSecKeyCol);
  f.Pair(2, kSecLongitudeCol);
  f.Pair(3, kSecLatitudeCol);
  f.Pair(4, kSecLifestyleCol);
  ImportContext c = f.Ctx();
  f.ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  const std::vector<std::string> texts = f.ui.Texts();
  // The store's words for each code it puts right: the matched sector, Z9 and the new blank.
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  for (const std::string& t : texts) {
    EXPECT_TRUE(t.starts_with("Invalid Lifestyle Segment ( ")) << t;
    EXPECT_TRUE(t.ends_with(" is being replaced by " + fallback)) << t;
  }
  const Model& m = f.s.model;
  ASSERT_EQ(m.Header.SectorCount, 6);
  EXPECT_EQ(m.Sectors[1].LifestyleCode.trimmed(), fallback);
  EXPECT_EQ(m.Sectors[4].LifestyleCode.trimmed(), "B2");
  EXPECT_EQ(m.Sectors[5].LifestyleCode.trimmed(), fallback);
  EXPECT_EQ(m.Sectors[6].LifestyleCode.trimmed(), fallback);
  EXPECT_EQ(f.grids.spsector1.DisplayText(kSecLifestyleCol, 5), fallback);  // the grid shows what is stored
}

// A logical field (T/Y ticked, F/N not, ? not set) into the fixed-float check box; a text that is
// no tick is refused in the check box's own words.
TEST(DbfImportTest, ALogicalFieldTicksTheFixedFloatBox) {
  ImportFixture f;
  f.Open(kSectorImport, f.File("fix.dbf", RawDbf({{"KEY", 'N', 8, 2}, {"FIX", 'L', 1}},
                                                 {{{"1.5", "F"}}, {{"2.5", "T"}}, {{"3.5", "?"}}})));
  f.Pair(1, kSecKeyCol);
  f.Pair(2, kSecFixedFloatCol);
  ImportContext c = f.Ctx();
  ASSERT_TRUE(CmdUpdate(c, f.db));
  EXPECT_TRUE(f.ui.Texts().empty());
  const Model& m = f.s.model;
  EXPECT_EQ(m.Sectors[1].FixedFloat, 0);  // was ticked
  EXPECT_NE(m.Sectors[2].FixedFloat, 0);  // was not
  EXPECT_EQ(m.Sectors[3].FixedFloat, 0);

  ImportFixture g;
  g.Open(kSectorImport, g.File("fix.dbf", RawDbf({{"KEY", 'N', 8, 2}, {"FIX", 'C', 5}}, {{{"1.5", "maybe"}}})));
  g.Pair(1, kSecKeyCol);
  g.Pair(2, kSecFixedFloatCol);
  ImportContext gc = g.Ctx();
  g.ui.Answer(Answer::OK);
  EXPECT_FALSE(CmdUpdate(gc, g.db));
  EXPECT_EQ(g.ui.Texts(), (std::vector<std::string>{"fix.dbf, record 1, field FIX: \"maybe\": fix flt must be 1 "
                                                    "(ticked) or 0 (not ticked).  The dBase information has not been "
                                                    "added to the model."}));
}

// dBase III's memo field with its .dbt, as the tables of that time hold comments.
TEST(DbfImportTest, AMemoFieldBringsItsTextsOrIsRefusedByName) {
  const RawMemo memo = Dbase3Memo({"North Lake"});
  const std::string table = RawDbf({{"KEY", 'N', 8, 2}, {"NOTE", 'M', 10}},
                                   {{{"1.25", MemoBlockDigits(memo.blocks[0])}}, {{"2.25", ""}}}, {0x83, 0});
  // The table opened and paired over a model whose first facility says "South Park".
  auto open = [&](ImportFixture& f) {
    SetFacilityComment(f.s.model.Facilities[1], "South Park");
    LoadFacGrid(f.s, f.grids.spfacil1, "Reg");
    f.Open(kFacilityImport, f.File("t.dbf", table));
    f.Pair(1, kFacKeyCol);
    f.Pair(2, kFacCommentCol);
    return f.Ctx();
  };
  ImportFixture f;
  f.File("t.dbt", memo.bytes);
  ImportContext c = open(f);
  ASSERT_TRUE(CmdUpdate(c, f.db));
  EXPECT_EQ(FacilityComment(f.s.model.Facilities[1]).trimmed(), "North Lake");
  EXPECT_EQ(FacilityComment(f.s.model.Facilities[2]).trimmed(), "");

  // Without its memo file the field is refused by name and nothing changes.
  ImportFixture g;
  ImportContext gc = open(g);
  g.ui.Answer(Answer::OK);
  EXPECT_FALSE(CmdUpdate(gc, g.db));
  EXPECT_EQ(g.ui.Texts(), (std::vector<std::string>{"t.dbf, field NOTE: its memo file t.dbt is missing.  The dBase "
                                                    "information has not been added to the model."}));
  EXPECT_EQ(FacilityComment(g.s.model.Facilities[1]).trimmed(), "South Park");
  EXPECT_EQ(Trim(g.grids.spfacil1.DisplayText(kFacCommentCol, 1)), "South Park");
  // Left unpaired, the field is no hindrance.
  g.db.spDbase.ClearCell(kPairRowCol, 2);
  EXPECT_TRUE(CmdUpdate(gc, g.db));
}

// Names pyshp wrote in cp850 without a .cpg, and names in DOS bytes beside a .cpg saying UTF-8:
// the Add is refused by field and record, saying why, and nothing changes; a .cpg naming the code
// page reads them.
TEST(DbfImportTest, TextsInACodePageTheTableDoesNotNameAreRefused) {
  const std::string table = RawDbf({{"KEY", 'N', 8, 2}, {"NAME", 'C', 16}},
                                   {{{"1.25", "Plain"}}, {{"2.25", "Caf\x82 M\x81ller"}}}, {0x03, 0});
  const struct {
    const char* what;
    const char* cpg;
    const char* said;  // after "t.dbf, field NAME: record 2 "
  } cases[] = {
      {"no code page named", nullptr,
       "holds the byte 0x81, which is no Windows-1252 text, and the table names no code page (a .cpg file beside it "
       "naming one would)"},
      {"a .cpg saying UTF-8", "UTF-8", "holds bytes that are no UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportFixture f;
    f.s.model.Facilities[1].Name.set("South Park");
    LoadFacGrid(f.s, f.grids.spfacil1, "Reg");
    if (c.cpg) f.File("t.cpg", c.cpg);
    f.Open(kFacilityImport, f.File("t.dbf", table));
    f.Pair(1, kFacKeyCol);
    f.Pair(2, kFacNameCol);
    const SessionSnapshot before = SessionSnapshot::Take(f.s);
    ImportContext ctx = f.Ctx();
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(CmdUpdate(ctx, f.db));
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string("t.dbf, field NAME: record 2 ") + c.said +
                                                     ".  The dBase information has not been added to the model."});
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s), kSnapModel));
  }
  ImportFixture f;
  f.File("t.cpg", "850");
  f.Open(kFacilityImport, f.File("t.dbf", table));
  f.Pair(1, kFacKeyCol);
  f.Pair(2, kFacNameCol);
  ImportContext ctx = f.Ctx();
  ASSERT_TRUE(CmdUpdate(ctx, f.db));
  EXPECT_EQ(f.s.model.Facilities[2].Name.trimmed(), "Caf\u00e9 M\u00fcller");
}

// Visual FoxPro's binary integer key and currency, read as the numbers they are.
TEST(DbfImportTest, VisualFoxProKeysAndCurrencyArriveAsTheirNumbers) {
  ImportFixture f;
  const std::string table =
      RawDbf({{"KEY", 'I', 4}, {"VOL", 'Y', 8, 4}, {"NAME", 'C', 10}, {"LON", 'B', 8}, {"LAT", 'B', 8}},
             {{{LittleEndian(101, 4), LittleEndian(123450000, 8), "Hundred", LittleEndian(0xC056200000000000, 8),
                LittleEndian(0x4044800000000000, 8)}},
              {{LittleEndian(12849, 4), LittleEndian(0, 8), "Big", LittleEndian(0xC056200000000000, 8),
                LittleEndian(0x4044800000000000, 8)}}},
             {0x30, 0x03});
  f.Open(kFacilityImport, f.File("vfp.dbf", table));
  EXPECT_EQ(f.db.spDB.DisplayText(1, 1), "101");
  EXPECT_EQ(f.db.spDB.DisplayText(1, 2), "12849");
  EXPECT_EQ(f.db.spDB.DisplayText(2, 1), "12345");
  f.Pair(1, kFacKeyCol);
  f.Pair(2, kFacObsVolCol);
  f.Pair(3, kFacNameCol);
  f.Pair(4, kFacLongitudeCol);
  f.Pair(5, kFacLatitudeCol);
  ImportContext c = f.Ctx();
  f.ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);
  CmdUpdate(c, f.db);
  Sheet& g = f.grids.spfacil1;
  ASSERT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.DisplayText(kFacKeyCol, 4), "101.00");
  EXPECT_EQ(g.DisplayText(kFacKeyCol, 5), "12849.00");
  EXPECT_EQ(g.DisplayText(kFacNameCol, 4), "Hundred");
  EXPECT_EQ(g.Number(kFacObsVolCol, 4), 12345);
  EXPECT_EQ(g.Number(kFacLongitudeCol, 4), -88.5);
  EXPECT_EQ(g.Number(kFacLatitudeCol, 5), 41);
}

}  // namespace
}  // namespace tavri
