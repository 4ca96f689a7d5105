// Writes the seed corpora of the fuzz targets: make_fuzz_seed <folder> makes <folder>/<target>/
// for each target. The model files are written by the program's own writer (the test fixture's
// model with every section, a Tactics one, an empty one and a small sample market) and by the
// older layout's test builder under each stamp variant; the other seeds are small valid inputs.
// fuzz/corpus/ holds what this writes; run it again when a format changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "dbf_fixture.h"
#include "imports/dbf_export.h"
#include "legacy_model_builder.h"
#include "maplink_files.h"
#include "maps/street_file_writer.h"
#include "base/number_format.h"
#include "model/forecast_file.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "output/ss7_file.h"
#include "model_file_fixture.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/temp_dir.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const void* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
void Write(const std::string& path, const std::vector<uint8_t>& bytes) { Write(path, bytes.data(), bytes.size()); }
void Write(const std::string& path, std::string_view text) { Write(path, text.data(), text.size()); }
// Choice bytes, then text.
void Write(const std::string& path, std::vector<uint8_t> choices, std::string_view text) {
  choices.insert(choices.end(), text.begin(), text.end());
  Write(path, choices);
}

std::string Folder(const std::string& root, const char* target) {
  const std::string f = root + target + "/";
  std::filesystem::create_directories(f);
  return f;
}

void ModelFiles(const std::string& out) {
  using namespace tavri;
  TempDir dir;
  Session full;
  BuildFixtureModel(full, dir);
  Write(out + "fixture.bal", EncodeModelFile(full, MakeSaveStamp(full.env)));
  Session tactics;
  BuildFixtureModel(tactics, dir, {.tactics = true, .scheme = 3});
  Write(out + "tactics.p1", EncodeModelFile(tactics, MakeSaveStamp(tactics.env)));
  Session empty;
  BuildEmptyModel(empty, dir);
  Write(out + "empty.bal", EncodeModelFile(empty, MakeSaveStamp(empty.env)));
  Session sample;
  MakeSampleMarket({.facilities = 10, .sectors = 16}, sample);
  Write(out + "sample.bal", EncodeModelFile(sample, MakeSaveStamp(full.env)));
  // The older layout under each stamp variant (years and releases on both sides of the rules),
  // and a tag without a mode letter.
  struct Stamp {
    const char* year;
    int16_t version, release;
    bool olderGroups;
  };
  for (const Stamp& st :
       {Stamp{"1999", 1, 1, true}, Stamp{"2001", 1, 2, true}, Stamp{"2001", 1, 3, true}, Stamp{"2002", 1, 2, true},
        Stamp{"2002", 1, 4, false}, Stamp{"2002", 1, 6, false}, Stamp{"2004", 1, 1, false}}) {
    LegacyModel m = SmallLegacyModel();
    SetLegacyStamp(m.header, st.year, st.version, st.release);
    m.olderGroups = st.olderGroups;
    Write(out + "older-" + st.year + "-" + std::to_string(st.version) + "-" + std::to_string(st.release) + ".bal",
          m.File().Build());
  }
  LegacyModel noMode = SmallLegacyModel();
  noMode.header.Tag.bytes()[9] = 'x';
  Write(out + "older-no-mode.bal", noMode.File().Build());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavri;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seed <folder>\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  ModelFiles(Folder(root, "model_file_fuzz"));

  // Street files of the small model's extent (it lies round 0..100), in both forms.
  const std::vector<StreetPolyline> streets{{{10, 10}, {20, 20}, {500, 500}, {30, 30}}, {{40, 40}}, {{50, 5}, {60, 6}}};
  Write(Folder(root, "street_binary_fuzz") + "streets.qxb", EncodeBinaryStreets(streets, {.leadingSeparators = 1}));
  const std::string dxf = Folder(root, "street_dxf_fuzz");
  Write(dxf + "streets.qxm", EncodeDxfStreets(streets));
  Write(dxf + "bare.dxf", EncodeDxfStreets(streets, {.crlf = false, .header = false, .seqend = false}));

  // dBase tables: the exports of a small model, and hand-made bytes with every field kind, a
  // deleted record and a text field wider than 255.
  const std::string dbf = Folder(root, "dbf_reader_fuzz");
  Session small;
  BuildSmallModel(small);
  Write(dbf + "facilities.dbf",
        BuildDbfTable(FacilityDbfExport(), 3, [&](int r, std::vector<DbfValue>& v) { FacilityDbfRow(small, r, v); }));
  Write(dbf + "sectors.dbf",
        BuildDbfTable(SectorDbfExport(), 3, [&](int r, std::vector<DbfValue>& v) { SectorDbfRow(small, r, v); }));
  Write(dbf + "mixed.dbf", MixedKindsDbf());
  Write(dbf + "wide.dbf", RawDbf({{"NOTE", 'C', 300}, {"N", 'F', 6, 2}}, {{{"x", "1.50"}}, {{"", ""}, true}}));

  // MapLink and MapInfo files, the first byte choosing the reader: the small model's facility and
  // sector lists, a trade-area report and a barrier file with crosspoints.
  const std::string maplink = Folder(root, "maplink_fuzz");
  Write(maplink + "facilities.txt", {0}, FacilityMapLinkFile(small));
  Write(maplink + "sectors.txt", {1}, SectorMapLinkFile(small));
  const TradeAreaLine line{"1.5", "12.5", "1234", "20.5", "1.5",  "12.3", "3",
                           "4.5", "5.25", "25",   "12",   "2.65", "45678"};
  Write(maplink + "tradearea.txt", {14}, TradeAreaReport({line, line}));
  Write(maplink + "barriers.txt", {3}, "BARRIERS\r\n1,0,0,1,1\r\n\"2\",1.5,2,3,4\r\nPOINTS\r\n1,5,5\r\n2,6,6\r\n");

  const std::string sys = Folder(root, "system_file_fuzz");
  Write(sys + "default.sys", EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings()));

  const std::string fcst = Folder(root, "forecast_file_fuzz");
  ForecastTable table;
  const std::vector<ForecastStrategy> builtIn = BuiltInForecasts();
  for (size_t k = 0; k < builtIn.size(); ++k) table[k + 1] = builtIn[k];
  Write(fcst + "fcst.txt", ForecastFileText(table, static_cast<int16_t>(builtIn.size())));

  const std::string fi = Folder(root, "fi_file_fuzz");
  Write(fi + "balance.FI", "$ Trade area\r\nB1 \r\nB5 12 *\r\n\r\nB4 SG2 FG1\r\n");
  Write(fi + "tactics.FI", "T1 \nO 12\nM 6\nF * 2.5\nRF 10\nT17 1205,1,{x}");

  const std::string ss7 = Folder(root, "ss7_file_fuzz");
  Ss7Document doc;
  doc.rows = {Ss7Row::Plain("Title", true), Ss7Row::Plain("body\twith tab"), Ss7Row::Plain("")};
  doc.rows[1].align = HAlign::Right;
  doc.rows[1].borderTop = BorderLine::Thin;
  doc.rows[1].back = Rgb{240, 240, 240};
  doc.rows[2].pageBreak = true;
  doc.rows[2].height = 1925;
  doc.rows[2].picture = true;
  doc.rows[2].pictureBytes = std::string("BM\x00\x01photo", 9);
  doc.rows[2].pictureWidth = 40;
  doc.rows[2].pictureHeight = 30;
  doc.print.headerCode = "/c/fb1Riverton C://data/n/r/date/n";
  doc.print.footerCode = "/lPage /p/n";
  Write(ss7 + "report.SS7", EncodeSs7(doc));
  Write(ss7 + "version1.SS7",
        "TavriPro formatted report\nversion\t1\nmargins\t-1\t-1\t-1\t-1\norientation\tportrait\n"
        "options\t0\t0\t0\t0\t0\t1\t0\t0\nrange\tall\t-1\t-1\t-1\t-1\t1\t1\t1\n"
        "footer\t0\tleft\ttext\t0\t0\t0\t0\t0\tArial\tPage \nfooter\t0\tright\tpage\t0\t0\t0\t0\t0\t\t\n"
        "rows\t3\nrow\t1\tMarket Totals\nrow\t0\t\nrow\t0\t  Sales\\t1,234  back\\\\slash\nend\n");

  const std::string prj = Folder(root, "project_file_fuzz");
  Write(prj + "market.prj",
        "a,b,c,d,e,\"  Springfield \"\r\ng,h,i\r\n1,2,3,4,1990,1993,1998,1,2,3,4,5,6,7,\"x\",3,2005\r\n"
        "\"junk\",1\r\n[Model]\r\n\"  BAL \",\" P-42 \",\"ignored\"\r\n[Item Counts]\r\n2,2,1,0,0,1,0,0\r\n"
        "[Stores]\r\n"
        "12.5,0,0,40.1,-80.2,25000,0,100000,0,1.5,80,90,0,0,0,0,0,0,\"Store Number One Long\"\r\n"
        "13,0,0,40.3,-80.4,30000,0,150000,0,2,75,110,0,0,0,0,0,0,Second\r\n"
        "[Sectors]\r\n1,0,0,1200,9000.5,4.5,0,0,0,1300,1400,0,40.0,-80.0,0,0,0,0,0,0,0,0,0,\"a\"\r\n"
        "2.25,0,0,800,8000,0,0,0,0,900,950,0,40.5,-80.5,0,0,0,0,0,0,0,0,0,b\r\n"
        "[Barriers]\r\n7,1,2,3,4,0,0\r\n1,3,5.5,6.5\r\n\"stuff\"\r\n[Manual Curves]\r\n12,2,1.75\r\n");

  const std::string names = Folder(root, "lifestyle_names_fuzz");
  Write(names + "letters", {1}, "\"Urban Elite\"\r\n\"Young Families\",Retirees\r\n\"\"\r\nRural");
  Write(names + "digits", {2}, "Name 00\r\nName 01\r\nName 02\r\n");

  // Grid choices: the edit-cycle table's row (0 facilities, 1 sectors, 2 barriers, 3-5 overrides,
  // 6 sister pairs, 7 history, 8-9 groups, 10 survey, 11 sites, 13 forecasts), column, row.
  const std::string paste = Folder(root, "grid_paste_fuzz");
  Write(paste + "facilities", {0, 2, 1}, "Shop\t12\r\nOther\t-3.5\r\n");
  Write(paste + "sectors", {1, 0, 2}, "9.5\t1e3\t\t7\r\n");
  Write(paste + "barriers", {2, 0, 0}, "1\t2\t3\t4\t5\r\n");
  Write(paste + "overrides", {3, 0, 0}, "1.25\t3.5\t.5\r\n99\t1\t2\r\n");
  Write(paste + "groups", {8, 0, 0}, "1.25,2.25\r\nFG1\r\n");
  Write(paste + "forecasts", {13, 1, 0}, "1\t2\t3\r\n");

  const std::string typed = Folder(root, "typed_cell_fuzz");
  Write(typed + "key", {0, 0, 0, 1}, "12.75");
  Write(typed + "draw", {0, 8, 1, 2}, "1e39");
  Write(typed + "sector", {1, 3, 0, 1}, "-0.5");
  Write(typed + "override", {4, 2, 0, 1}, " 3.25E+1 ");
  Write(typed + "sister", {6, 2, 0, 1}, "2.5");

  // The shipped FI examples and a few rows of each kind; the first byte: 0 Balance, 1 Tactics.
  const std::string run = Folder(root, "fi_run_fuzz");
  Write(run + "balance.FI", {0}, ReadText(std::string(TAVRI_SOURCE_DIR) + "/data/examples/balance.FI"));
  Write(run + "tactics.FI", {1}, ReadText(std::string(TAVRI_SOURCE_DIR) + "/data/examples/tactics.FI"));
  Write(run + "balance-short.FI", {0}, "$ Trade area\r\nB1 *\r\nB5 2 1\r\nB7 1\r\nB20 1.5\r\nB4 SG1 FG1\r\n");
  Write(run + "tactics-short.FI", {1}, "T1\r\nC 1\r\nT5\r\nM 6\r\nF * 2.5\r\nRF 10\r\nO 1\r\nT7 1 1\r\n");

  // A page limit, then the report.
  const std::string text = Folder(root, "report_text_fuzz");
  Write(text + "bold.txt", {200}, "$ Market Totals\r\n  Sales   1,234\r\n$\r\n$Second table\r\n  $5 is money\r\n");
  Write(text + "riverton.txt", {2},
        ReadText(std::string(TAVRI_SOURCE_DIR) + "/tests/writer/golden/balance_riverton_bold.txt"));

  // The scheme, then one weight a segment.
  const std::string weights = Folder(root, "lifestyle_weights_fuzz");
  for (int16_t scheme = 0; scheme < 4; ++scheme) {
    LifestyleState ls;
    SetLifestyleDims(ls, scheme);
    std::string values;
    for (int k = 0; k < ls.LifestyleDims.first * ls.LifestyleDims.second; ++k)
      values += std::to_string(1 + k * 7 % 300) + (k % 5 == 4 ? "\r\n" : k % 2 == 0 ? "," : " ");
    Write(weights + "scheme" + std::to_string(scheme) + ".txt", {static_cast<uint8_t>(scheme)}, values);
  }

  // The kind (even: facility; 2 and 3 run Add after the template), then one column a field.
  const std::string tmpl = Folder(root, "dbf_template_fuzz");
  Write(tmpl + "facility.fit", {2}, "1\r\n2\r\n17\r\n18\r\n19\r\n0\r\n9\r\n35\r\n");
  Write(tmpl + "sector.sit", {3}, "1\r\n0\r\n31\r\n32\r\n0\r\n4\r\n10\r\n0\r\n");
  Write(tmpl + "beyond.fit", {0}, "1,2\r\n99\r\n");

  // The facility (its index in the sample market), then sector id and customer pairs.
  Session market;
  MakeSampleMarket({.facilities = 10, .sectors = 16}, market);
  std::string pairs;
  for (int i = 1; i <= 4 && i <= market.model.Header.SectorCount; ++i)
    pairs += MapKeyText(market.model.Sectors[static_cast<size_t>(i)].MapKey) + " " + std::to_string(40 * i) + "\r\n";
  const std::string survey = Folder(root, "survey_import_fuzz");
  Write(survey + "pairs.txt", {0}, pairs + "999.5, 3\r\n0 0\r\n");
  Write(survey + "commas.txt", {1}, pairs.substr(0, pairs.find('\n') + 1) + "\r\n,\r\n");
  return 0;
}
