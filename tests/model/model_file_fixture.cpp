/*
 * Builds the in-memory models that the model file tests save and read, and makes damaged copies of
 * a written file. SizeModel sets the environment, stores the header and sizes the arrays;
 * BuildFixtureModel settles the counts before that call and fills the records after it. FileHeader
 * and PatchFileHeader are a pair for editing the header of written bytes: the caller sees plain
 * facility and sector counts, the bytes hold biased ones. The two damage walks draw on one list of
 * positions and hand each damaged copy to the caller's check until a fatal failure.
 */
#include "model_file_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/file_helpers.h"
#include "base/records.h"
#include "calc/sister_pairs.h"
#include "model/model_file.h"
#include "model/redim_model.h"
#include "model/system_file.h"
#include "support/temp_dir.h"

namespace tavri {

namespace {

// mktime takes the fields as local time. Noon keeps the calendar day clear of clock changes near
// midnight, and -1 lets the library settle daylight saving, so the day given is the day read back
// in the same time zone.
void SetFileDate(const std::string& path, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  if (::utime(path.c_str(), &times) != 0) throw std::runtime_error("utime failed");
}

// Byte 9 of the tag, T or B, carries the mode, and SizeModel derives ModelKind from it. The maxima
// leave spare slots, such as 5 for 3 facilities and 6 for 4 sectors. Tests rely on exact values
// here: OldTextsPos 777, for one, turns up at byte 34 of an empty model's file.
ModelHeader FixtureHeader(bool tactics, int16_t scheme) {
  ModelHeader h = DefaultSysHeader();
  h.Tag.set(tactics ? "QXM VMZ LT : TAVRI 2007**" : "QXM VMZ LB : TAVRI 2007**");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  h.MaxFacilities = 5;
  h.MaxSectors = 6;
  h.MaxBarriers = 3;
  h.MaxCurveOverrides = 2;
  h.MaxImageOverrides = 2;
  h.MaxRadiusOverrides = 2;
  h.MaxSurveys = 1;
  h.MaxSisterPairs = 3;
  h.MaxSites = 2;
  h.Coordinates = kCoordinatesPlanar;
  h.MapScale = 2.5f;
  h.LifestyleScheme = scheme;
  h.ExtraColumnCount = 2;
  h.OldTextsPos = 777;
  h.GeneralGroupPos = 555;
  h.ProjectNumber.set("P-17");
  h.Location.set("Riverside");
  h.Analyst.set("K. Moss");
  h.Client.set("Northgate Foods");
  h.MapFolder.set("maps/");
  h.PriceWeight = 90;
  h.MonthsToMarket = tactics ? 18 : 0;
  h.RatingsScale = 10;
  h.MarketNumbers[1] = 12;
  h.Reserved308 = {1, 2, 3, 4, 5, 6};
  h.Reserved986.set("reserved bytes stay");
  return h;
}

// The order matters: the header has to be in the session before RedimModel, which is given nothing
// but the session to size from, and the texts can be set once their arrays have a size.
void SizeModel(Session& s, const TempDir& dir, const ModelHeader& h) {
  SetFileTestEnvironment(s, dir);
  s.model.Header = h;
  s.run.ModelKind = h.Tag.bytes()[9] == 'T' ? "Tactics" : "Balance";
  Model& m = s.model;
  SetLifestyleDims(m.Lifestyle, h.LifestyleScheme, m.Header.LifestyleDim1, m.Header.LifestyleDim2);
  RedimModel(s);
  for (auto& d : m.FacilityGroupDefs) d.set("");
  for (auto& d : m.SectorGroupDefs) d.set("");
  for (size_t k = 1; k <= m.ModelHistory.size(); ++k) m.ModelHistory[k].set("history line " + std::to_string(k));
  for (size_t k = 1; k <= m.ExtraSecColNames.size(); ++k)
    m.ExtraSecColNames[k].set(k <= 2 ? "Extra " + std::to_string(k) : "");
}

}  // namespace

void SetFileTestEnvironment(Session& s, const TempDir& dir) {
  s.env.today = FixedClock(Date{2010, 4, 27});
  s.env.programPath = dir.File("tavri.exe");
  // A second call for the same folder, as when a test reads back what it saved, finds the program
  // there and leaves its date alone, so both sessions stamp the same program date.
  if (!FileExists(s.env.programPath)) {
    dir.Write("tavri.exe", "program");
    SetFileDate(s.env.programPath, 2008, 3, 9);
  }
  s.env.memoryLimit = 256ull << 20;
  s.sys.SysHeader = DefaultSysHeader();
  s.sys.SysSettings = DefaultSysSettings();
  s.sys.SysFolder = dir.path();
  s.sys.SysFilePath = dir.File("Tavri.sys");
  s.sys.ForecastFilePath = dir.File("fcst.txt");
}

void BuildEmptyModel(Session& s, const TempDir& dir) { SizeModel(s, dir, FixtureHeader(false, 1)); }

void BuildFixtureModel(Session& s, const TempDir& dir, FixtureOptions options) {
  // SizeModel copies this header into the session, so the counts have to be set before that call.
  ModelHeader h = FixtureHeader(options.tactics, options.scheme);
  h.SectorCount = 4;
  h.FacilityCount = 3;
  h.BarrierCount = 2;
  h.RadiusOverrideCount = 1;
  h.CurveOverrideCount = 2;
  h.ImageOverrideCount = 1;
  h.SisterPairCount = 2;
  h.SurveyCount = 1;
  h.SiteCount = 1;
  SizeModel(s, dir, h);
  Model& m = s.model;
  const bool twoDigit = options.scheme >= 2;

  // The keys come out as 125, 225, 325 and 425, already in rising order, and the overrides and
  // survey rows below refer to them. The largest population is 1200 x 4 = 4800, well within 16
  // bits.
  for (size_t i = 1; i <= 4; ++i) {
    SectorRec& sec = m.Sectors[i];
    const float k = static_cast<float>(i);
    sec.MapKey = static_cast<int32_t>(i * 100 + 25);
    sec.X = 10 + k;
    sec.Y = 20 - k;
    sec.BasePop = static_cast<int16_t>(1000 * i);
    sec.CurrentPop = sec.BasePop;
    sec.BasePce = 40 + k;
    sec.Pce = 41 + k;
    sec.BaseFloatPct = 5 + k;
    sec.FloatPct = 6 + k;
    sec.SecondPop = static_cast<int16_t>(1100 * i);
    sec.ThirdPop = static_cast<int16_t>(1200 * i);
    sec.Area = 0.5f * k;
    sec.Comment.set("sector " + std::to_string(i));
    sec.OtherPct = static_cast<int16_t>(i);
    sec.FixedFloat = i == 2 ? 1 : 0;
    sec.CensusTract = 100.5f + k;
    sec.County = static_cast<int16_t>(30 + i);
    sec.NatProp = 1.25f;
    sec.HiLite = i == 3 ? 1 : 0;
    sec.State = 6;
    sec.PopLimit = 9000;
    sec.Radius = 0.75f;
    // Below scheme 2 a code is a letter and a digit: sector 1 gets 'A' + 1 = B, so B3, which is
    // segment (2, 3). From scheme 2 up it is two digits, 41 for sector 1.
    sec.LifestyleCode.set(twoDigit ? "4" + std::to_string(i) : std::string(1, static_cast<char>('A' + i)) + "3");
    sec.Reserved90.set("rv");
    SectorDemo& d = m.SectorDemos[i];
    d.CensusPop = static_cast<int16_t>(900 * i);
    d.WhitePct = 600;
    d.BlackPct = static_cast<int16_t>(100 + i);
    d.HouseholdSize = 250;
    d.MedianIncome = static_cast<int32_t>(40000 + i);
    // Column c of sector k holds 10k + c, so column 1 of sector 2 is 21; the columns without a
    // name stay 0.
    for (size_t c = 1; c <= 10; ++c) m.ExtraSecCols[i].Values[c] = c <= 2 ? k * 10 + static_cast<float>(c) : 0;
  }

  const char* names[] = {"Northgate", "Corner Mart", "Valley Fresh"};
  // The keys 1050, 2050 and 3050 are repeated in the overrides, sister pairs, survey and group
  // definition below, so a change here has to be carried there.
  for (size_t f = 1; f <= 3; ++f) {
    FacilityRec& r = m.Facilities[f];
    const float k = static_cast<float>(f);
    r.MapKey = static_cast<int32_t>(f * 1000 + 50);
    r.X = 11 + k;
    r.Y = 19 - k;
    r.SalesArea = static_cast<int32_t>(20000 + f);
    r.TotalArea = static_cast<int32_t>(30000 + f);
    r.ObservedVolume = 100000 * k;
    r.DrawPct = 80 + k;
    // A Balance save copies DrawPct over BaseDraw, so any other value would not survive the round
    // trip.
    r.BaseDraw = r.DrawPct;
    r.Image = 1 + k / 10;
    r.Curve = 2;
    r.Radius = 1.5f;
    r.Name.set(names[f - 1]);
    SplitCrossStreet(FixedText<kCrossStreetWidth>("Main St and Long Avenue " + std::to_string(f)), r);
    SetFacilityComment(r, "comment " + std::to_string(f));
    r.Hours.set("7-11");
    r.Rating1 = 3;
    r.Rating5 = 5;
    r.Rating4 = 4;
    r.StoreClass = 1;
    r.ImageRank = static_cast<int16_t>(f);
    r.Reserved264 = {7, 9};
    m.CrossStreet[f] = JoinCrossStreet(r);
    // Closed is a flag in memory: the areas of facility 2 stay positive here, and the save writes
    // them negated.
    m.ClosedFlag[f] = f == 2;
    m.FacilitySize[f] = static_cast<float>(r.SalesArea);
    FacilityText& t = m.FacilityTexts[f];
    t.Address.set(std::to_string(f) + " Market Road");
    t.City.set("Riverside");
    t.State.set("CA");
    t.Chain.set(f == 3 ? "Northgate" : names[f - 1]);
    t.FacilityType.set(f == 2 ? "PRICE" : "STD");
    t.Age = static_cast<int16_t>(5 + f);
    t.QxcId.set("Q" + std::to_string(f));
    for (int a = 1; a <= m.Lifestyle.LifestyleDims.first; ++a) {
      for (int b = 1; b <= m.Lifestyle.LifestyleDims.second; ++b) {
        // The remainder plus 1 lies in 1-300, the range a save accepts: (1, 1, 1) gives 1 + 21 =
        // 22 and (15, 8, 3) gives 1 + 162 = 163. Steps of 7, 3 and 11 make neighbours differ along
        // each index.
        m.LifestyleWeights(a, b, f) = static_cast<int16_t>(1 + (a * 7 + b * 3 + static_cast<int>(f) * 11) % 300);
      }
    }
  }

  s.calc.DistancesCalculated = true;
  s.calc.MarketCalculated = true;
  for (size_t f = 1; f <= 3; ++f) {
    s.calc.FacilityVolume[f] = 50000.5f * static_cast<float>(f);
    for (size_t j = 1; j <= 4; ++j) s.calc.DistanceMatrix(f, j) = static_cast<float>(f) + static_cast<float>(j) / 8;
  }

  for (size_t i = 1; i <= 2; ++i) {
    BarrierRec& b = m.Barriers[i];
    b.BarrierKey = static_cast<int32_t>(i * 100);
    b.X1 = 1;
    b.Y1 = static_cast<float>(i);
    b.X2 = 5;
    b.Y2 = static_cast<float>(i) + 3;
    b.Weight1 = 1;
    b.Weight2 = 2;
    b.CrossX[1] = 3;
    b.CrossY[1] = 2;
    b.CrossCount = 1;
    b.Description.set("river " + std::to_string(i));
  }
  m.RadiusOverrides[1] = OverrideRec{1050, 125, 2.5f};
  m.CurveOverrides[1] = OverrideRec{1050, 225, 1.75f};
  m.CurveOverrides[2] = OverrideRec{2050, 125, 1.5f};
  m.ImageOverrides[1] = OverrideRec{3050, 425, 0.8f};

  m.SisterPairs[1] = SisterPair{100, 1050, 3050, 1.25f, 1.5f};
  m.SisterPairs[2] = SisterPair{200, 1050, 2050, 1.1f, 1.2f};
  for (size_t i = 1; i <= 2; ++i) {
    BarrierRec& bar = m.SisterBarriers[i];
    bar.BarrierKey = m.SisterPairs[i].PairKey;
    bar.X1 = 13;
    bar.Y1 = 17;
    bar.X2 = 14;
    bar.Y2 = 16 + static_cast<float>(i);
    bar.CrossCount = i == 2 ? 1 : 0;  // the pair with the closed facility is suspended
    m.SisterMember[1] = m.SisterMember[2] = m.SisterMember[3] = true;
  }

  // The bars as every read builds them again.
  if (!BuildSisBarriers(m, s.calc).empty()) throw std::logic_error("fixture sister pairs are invalid");
  // Set again after BuildSisBarriers, which was handed s.calc: the fixture has to end with both
  // flags true, and a save without DistancesCalculated leaves the distances out.
  s.calc.DistancesCalculated = true;
  s.calc.MarketCalculated = true;

  SurveyRec& survey = m.Surveys[1];
  survey.FacilityKey = 1050;
  survey.ColumnCount = 3;
  survey.RowCount = 2;
  survey.ExcludedVolume = 1500;
  survey.Rows[1] = SurveyRow{125, 40, 22.5f};
  survey.Rows[2] = SurveyRow{225, 12, 19.25f};

  m.FacilityGroupDefs[2].set("1050-2050,Northgate");
  m.SectorGroupDefs[1].set("*");

  SiteEval& site = m.SiteEvals[1];
  site.SiteName.set("SITE-A");
  site.TrafficYear.set("2009");
  for (size_t k = 1; k <= kSiteTextCount; ++k) site.Texts[k].set("site text " + std::to_string(k));
  site.Analysis.set("A corner lot with good access.");
  site.ReservedText.set("");
}

// Of the stored fields, just the two counts are turned back. Positions keep their offsets, so a
// caller subtracts the matching vesk offset itself.
ModelHeader FileHeader(std::span<const uint8_t> file) {
  ModelHeader h;
  Decode(RecordReader(file, 0), h);
  h.FacilityCount = vesk::UnbiasCount(h.FacilityCount, vesk::kFacilityCountBias);
  h.SectorCount = vesk::UnbiasCount(h.SectorCount, vesk::kSectorCountBias);
  return h;
}

// Biases a copy, so the caller's header stays plain. The vector must already hold a full header.
// Changing a count does not move the positions or renew the check value; they are written as the
// caller passes them.
void PatchFileHeader(std::vector<uint8_t>& file, const ModelHeader& header) {
  ModelHeader stored = header;
  stored.FacilityCount = vesk::BiasCount(header.FacilityCount, vesk::kFacilityCountBias);
  stored.SectorCount = vesk::BiasCount(header.SectorCount, vesk::kSectorCountBias);
  RecordWriter w(file, 0);
  Encode(w, stored);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// The sanitizer and fuzz builds define TAVRI_FULL_DAMAGE_WALK; TAVRI_FULL_DAMAGE_WALK=1 in the
// environment asks for the full walk in any build.
bool FullDamageWalk() {
#ifdef TAVRI_FULL_DAMAGE_WALK
  return true;
#else
  const char* env = std::getenv("TAVRI_FULL_DAMAGE_WALK");
  return env != nullptr && std::string(env) == "1";
#endif
}

constexpr size_t kStratumBytes = 8;
// XOR masks for all bits, the top bit and the lowest bit. None is 0, so the byte really changes.
constexpr uint8_t kFlips[] = {0xFF, 0x80, 0x01};

// The positions a walk damages, each with the index of its stratum (its own position in a full
// walk). A sample splits the file into strata of kStratumBytes that never cross the start of a
// section, so every section is damaged, and takes one position in each; the place inside the
// stratum moves on from one stratum to the next (3 is prime to 8), so every place in a record
// comes up. The last byte is always taken.
std::vector<std::pair<size_t, size_t>> DamagedPositions(size_t size, std::vector<size_t> starts) {
  std::vector<std::pair<size_t, size_t>> at;
  if (FullDamageWalk()) {
    for (size_t n = 0; n < size; ++n) at.emplace_back(n, n);
    return at;
  }
  // With 0 and size added, the starts bound every range. For size 20 and starts {10} the strata
  // begin at 0, 8, 10 and 18, and the positions are 0, 8 + 3 % 2 = 9, 10 + 6 % 8 = 16 and 18 + 9 %
  // 2 = 19.
  starts.push_back(0);
  starts.push_back(size);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  size_t k = 0;
  for (size_t i = 0; i + 1 < starts.size() && starts[i] < size; ++i) {
    const size_t end = std::min(starts[i + 1], size);
    for (size_t from = starts[i]; from < end; from += kStratumBytes, ++k) {
      // The modulus is the stratum's real length, so one cut short by the next section still gets
      // a position inside it.
      at.emplace_back(from + (k * 3) % std::min(kStratumBytes, end - from), k);
    }
  }
  if (size > 0 && at.back().first != size - 1) at.emplace_back(size - 1, k);
  return at;
}

}  // namespace

void ForEachCut(const std::vector<uint8_t>& original, const DamagedFileCheck& check,
                const std::vector<size_t>& sectionStarts) {
  for (const auto& [n, stratum] : DamagedPositions(original.size(), sectionStarts)) {
    // n is below the original size, so the copy is shorter than the file; n = 0 gives an empty
    // one.
    std::vector<uint8_t> cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n));
    check(cut, "cut at " + std::to_string(n));
    // A fatal assertion in check returns from the check alone, so the walk has to look for it
    // here.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

void ForEachChangedByte(const std::vector<uint8_t>& original, const DamagedFileCheck& check,
                        const std::vector<size_t>& sectionStarts) {
  const bool full = FullDamageWalk();
  std::vector<uint8_t> bytes = original;
  for (const auto& [at, stratum] : DamagedPositions(original.size(), sectionStarts)) {
    for (size_t f = 0; f < std::size(kFlips); ++f) {
      // A sample changes each position one way, the three ways taking turns.
      if (!full && f != stratum % std::size(kFlips)) continue;
      // The mask is applied to the original value, so changes don't pile up, and the byte is
      // restored before the walk moves on.
      bytes[at] = original[at] ^ kFlips[f];
      check(bytes, "byte " + std::to_string(at) + " ^ " + std::to_string(kFlips[f]));
      if (::testing::Test::HasFatalFailure()) return;
    }
    bytes[at] = original[at];
  }
}

// Absent sections hold a sentinel or 0, which lands below 1024 and is dropped: -2 - 517 = -519 for
// the sectors. The subtraction is done in 64 bits, so it can't overflow. The weights and extra
// columns behind the history have no position of their own; sampling strata run on through them
// from the history's start.
std::vector<size_t> SectionStarts(const ModelHeader& h) {
  std::vector<size_t> starts = {ModelHeader::kSize};
  auto add = [&](int64_t plain) {
    if (plain >= static_cast<int64_t>(ModelHeader::kSize)) starts.push_back(static_cast<size_t>(plain));
  };
  add(int64_t{h.SectorPos} - vesk::kSectorPosOffset);
  add(int64_t{h.FacilityPos} - vesk::kFacilityPosOffset);
  add(int64_t{h.DistancesPos} - vesk::kDistancesPosOffset);
  add(int64_t{h.BarrierPos} - vesk::kBarrierPosOffset);
  add(int64_t{h.VolumesPos} - vesk::kVolumesPosOffset);
  add(h.RadiusOverridePos);
  add(h.CurveOverridePos);
  add(h.ImageOverridePos);
  add(int64_t{h.SisterPairPos} - vesk::kSisterPairPosOffset);
  add(h.SurveyPos);
  add(int64_t{h.FacilityGroupPos} - vesk::kFacilityGroupPosOffset);
  add(int64_t{h.SectorGroupPos} - vesk::kSectorGroupPosOffset);
  add(h.SitePos);
  add(h.HistoryPos);
  return starts;
}

}  // namespace tavri
