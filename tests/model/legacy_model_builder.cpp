/*
 * Builds the bytes of a model file in the older layout for tests, from parts that can be altered,
 * removed or misplaced before the file is made. A LegacyModel holds its records as plain lists;
 * File() turns them into a builder with matching header counts and one part per section, and
 * Build() lays the parts out behind the header and writes their positions into it. Changes to a
 * single part therefore belong between File() and Build(). SmallLegacyModel() supplies a small
 * filled model whose records refer to each other by key.
 */
#include "legacy_model_builder.h"

#include <algorithm>
#include <stdexcept>

#include "base/records.h"
#include "model/system_file.h"

namespace tavri {

namespace {

// The group sections open with a two-byte size word, the other sections that have one with four
// bytes. A wrong width here would shift the whole body of the section.
bool Is16BitSizeWord(LegacySection s) {
  switch (s) {
    case LegacySection::OlderFacilityGroups:
    case LegacySection::OlderSectorGroups:
    case LegacySection::GeneralGroups:
    case LegacySection::FacilityGroups:
    case LegacySection::SectorGroups: return true;
    default: return false;
  }
}

// Parts placed beyond this are only pointed at.
constexpr int64_t kFarthestWritten = 1 << 24;

// Gives the bytes in front of a part's body. A size word set on the part wins over the expected
// one, which lets a test write a wrong or different size; a section with neither starts directly
// with its body.
std::vector<uint8_t> Opening(const LegacyPart& p) {
  std::vector<uint8_t> out;
  std::optional<int32_t> word = p.sizeWord ? p.sizeWord : LegacyExpectedSizeWord(p.section);
  if (!word) return out;
  if (Is16BitSizeWord(p.section)) {
    out.resize(2);
    StoreU16LE(out.data(), static_cast<uint16_t>(*word));
  } else {
    out.resize(4);
    StoreU32LE(out.data(), static_cast<uint32_t>(*word));
  }
  return out;
}

// The length is taken from Opening() so that the positions worked out in Starts() agree with the
// bytes Build() writes.
size_t PartLength(const LegacyPart& p) { return Opening(p).size() + p.body.size(); }

}  // namespace

// Gives the offset in the header of the 32-bit field that holds a section's position. The older
// and newer group sections share the fields at 86 and 90, so if a builder held both kinds, the
// part added later would set the position.
size_t LegacyPositionOffset(LegacySection s) {
  switch (s) {
    case LegacySection::Volumes: return 320;
    case LegacySection::Distances: return 324;
    case LegacySection::Facilities: return 34;
    case LegacySection::Sectors: return 42;
    case LegacySection::Barriers: return 50;
    case LegacySection::CurveOverrides: return 58;
    case LegacySection::ImageOverrides: return 66;
    case LegacySection::RadiusOverrides: return 74;
    case LegacySection::SisterPairs: return 350;
    case LegacySection::Surveys: return 82;
    case LegacySection::OlderFacilityGroups:
    case LegacySection::FacilityGroups: return 86;
    case LegacySection::OlderSectorGroups:
    case LegacySection::SectorGroups: return 90;
    case LegacySection::GeneralGroups: return 94;
    case LegacySection::OldTexts: return 316;
    case LegacySection::History: return 328;
    case LegacySection::SectorDemos: return 354;
    case LegacySection::FacilityTexts: return 466;
    case LegacySection::Sites: return 472;
  }
  throw std::logic_error("unknown section");
}

// Gives the size word a regular file carries at the start of the section. Volumes, distances, old
// texts and history have none, and nullopt makes Opening() write nothing for them.
std::optional<int32_t> LegacyExpectedSizeWord(LegacySection s) {
  switch (s) {
    case LegacySection::Facilities: return 266;
    case LegacySection::Sectors: return 92;
    case LegacySection::Barriers: return 150;
    case LegacySection::CurveOverrides:
    case LegacySection::ImageOverrides:
    case LegacySection::RadiusOverrides: return 12;
    case LegacySection::SisterPairs: return 20;
    case LegacySection::Surveys: return 6012;
    case LegacySection::OlderFacilityGroups:
    case LegacySection::OlderSectorGroups:
    case LegacySection::GeneralGroups: return 1800;
    case LegacySection::FacilityGroups:
    case LegacySection::SectorGroups: return 500;
    case LegacySection::SectorDemos: return 20;
    case LegacySection::FacilityTexts: return 166;
    case LegacySection::Sites: return 2228;
    case LegacySection::Volumes:
    case LegacySection::Distances:
    case LegacySection::OldTexts:
    case LegacySection::History: return std::nullopt;
  }
  throw std::logic_error("unknown section");
}

// The reference points into the parts vector, so it is valid until the next Add() or Remove(). Set
// the size word or position through it at once, or fetch the part again with Part().
LegacyPart& LegacyFileBuilder::Add(LegacySection section, std::vector<uint8_t> body) {
  parts.push_back(LegacyPart{section, std::move(body), std::nullopt, std::nullopt});
  return parts.back();
}

// Returns the first part of that section and throws if there is none, so a misspelt test setup
// stops instead of changing nothing.
LegacyPart& LegacyFileBuilder::Part(LegacySection section) {
  for (auto& p : parts) {
    if (p.section == section) return p;
  }
  throw std::logic_error("no such part");
}

bool LegacyFileBuilder::Has(LegacySection section) const {
  return std::any_of(parts.begin(), parts.end(), [&](const LegacyPart& p) { return p.section == section; });
}

// The parts behind a removed one move up, because positions are worked out afresh from the list in
// Starts().
void LegacyFileBuilder::Remove(LegacySection section) {
  std::erase_if(parts, [&](const LegacyPart& p) { return p.section == section; });
}

// Parts follow each other directly behind the header, in the order they were added. In the small
// model three volumes take 12 bytes, so the distances start at kSize + 12, and their nine values
// of 4 bytes put the facilities at kSize + 48.
std::vector<int64_t> LegacyFileBuilder::Starts() const {
  std::vector<int64_t> starts;
  int64_t next = ModelHeader::kSize;
  for (const auto& p : parts) {
    // A part placed by hand leaves the others where they were.
    const int64_t start = p.at ? *p.at : next;
    starts.push_back(start);
    if (!p.at) next = start + static_cast<int64_t>(PartLength(p));
  }
  return starts;
}

int64_t LegacyFileBuilder::PositionOf(LegacySection section) const {
  std::vector<int64_t> starts = Starts();
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k].section == section) return starts[k];
  }
  throw std::logic_error("no such part");
}

// Writes the header, then the positions, then the parts. The positions have to come after Encode,
// which fills the same fields with the values held in the header record.
std::vector<uint8_t> LegacyFileBuilder::Build() const {
  std::vector<uint8_t> file(ModelHeader::kSize);
  RecordWriter header(file);
  Encode(header, this->header);
  const std::vector<int64_t> starts = Starts();
  for (size_t k = 0; k < parts.size(); ++k) {
    const LegacyPart& p = parts[k];
    // The position is written even for a part that the next loop skips, which is how a header
    // comes to point outside the file.
    RecordWriter(file).SetI32(LegacyPositionOffset(p.section), static_cast<int32_t>(starts[k]));
  }
  for (size_t k = 0; k < parts.size(); ++k) {
    const LegacyPart& p = parts[k];
    if (starts[k] < 0 || starts[k] > kFarthestWritten) continue;
    std::vector<uint8_t> bytes = Opening(p);
    bytes.insert(bytes.end(), p.body.begin(), p.body.end());
    const size_t start = static_cast<size_t>(starts[k]);
    // The file grows but is not shortened here. A gap before a part placed further on is filled
    // with zeros, and a part placed over another one overwrites it.
    if (file.size() < start + bytes.size()) file.resize(start + bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return file;
}

std::vector<uint8_t> ShortSurveyBytes(const std::vector<SurveyRec>& surveys) {
  std::vector<uint8_t> out;
  for (const SurveyRec& s : surveys) {
    auto bytes = EncodeRecord(s);
    // Keeps the first 1812 bytes of each encoded record. File() sets the same number as the size
    // word, and the two have to change together.
    out.insert(out.end(), bytes.begin(), bytes.begin() + 1812);
  }
  return out;
}

std::vector<uint8_t> FloatBytes(const std::vector<float>& values) {
  ByteBuffer b;
  for (float v : values) b.AppendF32(v);
  return b.take();
}

std::vector<uint8_t> TextBytes(size_t width, const std::vector<std::string>& texts) {
  ByteBuffer b;
  for (const std::string& t : texts) b.AppendText(width, t);
  return b.take();
}

void SetLegacyStamp(ModelHeader& h, std::string_view year, int16_t version, int16_t release) {
  // Bytes 19 to 22 of the tag hold the year, as in the tag set by SmallLegacyModel(). A year of
  // fewer than four characters is filled up with blanks, so "98" is stored as "98" and two blanks.
  for (size_t k = 0; k < 4; ++k) h.Tag.bytes()[19 + k] = static_cast<uint8_t>(k < year.size() ? year[k] : ' ');
  h.FormatVersion = version;
  h.Release = release;
}

// Works on a copy of the header, so the model stays unchanged and can give several files. The
// counts come from the lists and replace what a test put in the model's header; to write a wrong
// count, change the builder's header afterwards.
LegacyFileBuilder LegacyModel::File() const {
  LegacyFileBuilder b;
  b.header = header;
  ModelHeader& h = b.header;
  auto count = [](size_t n) { return static_cast<int16_t>(n); };
  h.FacilityCount = count(facilities.size());
  h.SectorCount = count(sectors.size());
  h.BarrierCount = count(barriers.size());
  h.CurveOverrideCount = count(curveOverrides.size());
  h.ImageOverrideCount = count(imageOverrides.size());
  h.RadiusOverrideCount = count(radiusOverrides.size());
  h.SisterPairCount = count(sisterPairs.size());
  h.SurveyCount = count(surveys.size());
  h.SiteCount = count(sites.size());
  // With the older groups these two counts keep whatever the model's header holds, as that layout
  // has a fixed nine texts per section.
  if (!olderGroups) {
    h.FacilityGroupCount = count(facilityGroups.size());
    h.SectorGroupCount = count(sectorGroups.size());
  }
  // Absent sections: positions the reader takes as "none".
  h.VolumesPos = 0;
  h.DistancesPos = 0;
  h.SectorPos = 0;

  if (!volumes.empty()) b.Add(LegacySection::Volumes, FloatBytes(volumes));
  if (!distances.empty()) b.Add(LegacySection::Distances, FloatBytes(distances));
  if (!facilities.empty()) b.Add(LegacySection::Facilities, RecordBytes(facilities));
  if (!sectors.empty()) b.Add(LegacySection::Sectors, RecordBytes(sectors));
  if (!barriers.empty()) b.Add(LegacySection::Barriers, RecordBytes(barriers));
  if (!curveOverrides.empty()) b.Add(LegacySection::CurveOverrides, RecordBytes(curveOverrides));
  if (!imageOverrides.empty()) b.Add(LegacySection::ImageOverrides, RecordBytes(imageOverrides));
  if (!radiusOverrides.empty()) b.Add(LegacySection::RadiusOverrides, RecordBytes(radiusOverrides));
  // The bars follow the pairs in the same section and no count of their own is written to the
  // header here. Without pairs the section is left out, and the bars with it.
  if (!sisterPairs.empty()) {
    std::vector<uint8_t> body = RecordBytes(sisterPairs);
    std::vector<uint8_t> bars = RecordBytes(sisterBars);
    body.insert(body.end(), bars.begin(), bars.end());
    b.Add(LegacySection::SisterPairs, std::move(body));
  }
  if (!surveys.empty()) {
    if (shortSurveys) {
      // The shortened records need the matching size word; with the expected 6012 it would not
      // describe the body.
      b.Add(LegacySection::Surveys, ShortSurveyBytes(surveys)).sizeWord = 1812;
    } else {
      b.Add(LegacySection::Surveys, RecordBytes(surveys));
    }
  }
  if (olderGroups) {
    // Brings a list to exactly nine texts, with empty ones added or extra ones cut off. Nine texts
    // of 200 bytes make 1800, the size word of these sections.
    auto nine = [](std::vector<std::string> texts) {
      texts.resize(9);
      return TextBytes(200, texts);
    };
    b.Add(LegacySection::OlderFacilityGroups, nine(facilityGroups));
    b.Add(LegacySection::OlderSectorGroups, nine(sectorGroups));
    b.Add(LegacySection::GeneralGroups, nine(generalGroups));
  } else {
    if (!facilityGroups.empty()) b.Add(LegacySection::FacilityGroups, TextBytes(500, facilityGroups));
    if (!sectorGroups.empty()) b.Add(LegacySection::SectorGroups, TextBytes(500, sectorGroups));
  }
  b.Add(LegacySection::OldTexts, TextBytes(62, {"old 1", "old 2", "old 3", "old 4", "old 5"}));
  std::vector<std::string> lines = history;
  // The history section has a fixed length of 32 lines of 64 bytes, 2048 in all, so short lists
  // are filled up with empty lines. Like the old texts before it, it is written even when the
  // model has nothing for it.
  lines.resize(32);
  b.Add(LegacySection::History, TextBytes(64, lines));
  if (!demos.empty()) b.Add(LegacySection::SectorDemos, RecordBytes(demos));
  if (!facilityTexts.empty()) b.Add(LegacySection::FacilityTexts, RecordBytes(facilityTexts));
  if (!sites.empty()) b.Add(LegacySection::Sites, RecordBytes(sites));
  return b;
}

LegacyModel SmallLegacyModel() {
  LegacyModel m;
  ModelHeader& h = m.header;
  // The defaults replace the whole header, so this has to come before the settings that follow.
  h = DefaultSysHeader();
  h.Tag.set("QXM VMZ LB : TAVRI 2004**");
  SetLegacyStamp(h, "2004", 1, 1);
  h.FormatWord.clear();
  // The maxima leave room for the three facilities and three sectors added below; raise them when
  // adding more records than they allow.
  h.MaxFacilities = 4;
  h.MaxSectors = 4;
  h.MaxBarriers = 2;
  h.MaxCurveOverrides = 2;
  h.MaxImageOverrides = 2;
  h.MaxRadiusOverrides = 2;
  h.MaxSurveys = 1;
  h.MaxSisterPairs = 3;
  h.MaxSites = 2;
  h.Coordinates = kCoordinatesPlanar;
  h.MapScale = 2;
  h.SizeBasis = 0;
  h.RatingsKind = 3;
  h.MaxPullDistance = 250;
  h.VolumePeriod = 1;
  h.Location.set("Old Town");
  h.SaveDate.set("3/1/04");
  h.ProgramDate.set("2/2/04");
  h.WriterName.set("oldprog");
  h.LayerPresent[1] = 1;
  h.LayerFiles[1].set("streets.map");
  h.MarketNumbers[1] = 7;
  h.MarketNumbers[2] = 8;
  h.IpaWeights[1] = 40;
  h.IpaWeights[2] = 30;
  h.IpaWeights[3] = 10;
  h.IpaWeights[4] = 10;
  h.IpaWeights[5] = 10;
  h.ExtraColumnCount = 3;
  h.LifestyleScheme = 2;
  h.MaxFIPages = 50;

  const char* names[] = {"Corner Mart", "Valley Fresh", "Northgate"};
  for (int f = 1; f <= 3; ++f) {
    FacilityRec r;
    // Keys are stored in hundredths, so the facilities are 1050, 2050 and 3050, that is 10.5, 20.5
    // and 30.5. The overrides, the sister pair, the survey and the facility group below use these
    // numbers and have to follow a change here.
    r.MapKey = 1000 * f + 50;
    r.X = 10.0f + static_cast<float>(f);
    r.Y = 20.0f - static_cast<float>(f);
    r.SalesArea = 20000 + f;
    r.TotalArea = 30000 + f;
    r.ObservedVolume = 1000.0f * static_cast<float>(f);
    r.DrawPct = 80;
    r.BaseDraw = 0.5f;
    r.Image = 100;
    r.Curve = 2;
    r.Radius = 1.5f;
    r.Name.set(names[f - 1]);
    SplitCrossStreet(FixedText<kCrossStreetWidth>("Main Street and Long Avenue " + std::to_string(f)), r);
    SetFacilityComment(r, "note " + std::to_string(f));
    r.HiLite = 1;
    if (f == 3) {  // closed: both areas stored negated
      r.SalesArea = -r.SalesArea;
      r.TotalArea = -r.TotalArea;
    }
    m.facilities.push_back(r);

    FacilityText t;
    t.Address.set(std::to_string(f) + " Market Road");
    t.City.set("Old Town");
    // The second facility has an empty chain name, so the model covers both a filled and an empty
    // field.
    t.Chain.set(f == 2 ? "" : "Chain " + std::to_string(f));
    t.Age = static_cast<int16_t>(f);
    m.facilityTexts.push_back(t);
  }
  for (int i = 1; i <= 3; ++i) {
    SectorRec s;
    // Gives the keys 125, 225 and 325, which the overrides and the survey rows refer to.
    s.MapKey = 100 * i + 25;
    s.X = 10.5f + static_cast<float>(i);
    s.Y = 19.5f - static_cast<float>(i);
    s.BasePop = static_cast<int16_t>(1000 * i);
    s.CurrentPop = static_cast<int16_t>(1000 * i + 7);
    s.Pce = 40;
    s.FloatPct = 5;
    s.Comment.set("sector " + std::to_string(i));
    s.OtherPct = 11;
    s.FixedFloat = 1;
    s.CollegePct = 12;
    s.MilitaryPct = 13;
    s.CensusTract = 101.5f;
    s.HiLite = 1;
    s.LifestyleCode.set("ZZ");
    m.sectors.push_back(s);

    SectorDemo d;
    d.CensusPop = static_cast<int16_t>(900 * i);
    d.WhitePct = static_cast<int16_t>(600 + i);
    d.MedianIncome = 40000 + i;
    m.demos.push_back(d);
  }
  m.volumes = {1500.5f, 2500.5f, 3500.5f};
  for (int f = 1; f <= 3; ++f) {
    // The values run through the sectors for one facility before the next: 1.125, 1.25, 1.375,
    // then 2.125 and so on. Eighths are exact in a float, and the nine values all differ, so
    // swapped rows and columns would show.
    for (int i = 1; i <= 3; ++i) m.distances.push_back(static_cast<float>(f) + static_cast<float>(i) / 8);
  }
  BarrierRec bar;
  bar.BarrierKey = 100;
  bar.X1 = 1;
  bar.Y1 = 1;
  bar.X2 = 5;
  bar.Y2 = 4;
  bar.Weight1 = 1;
  bar.Weight2 = 2;
  bar.Description.set("river");
  m.barriers.push_back(bar);
  // Each override names a facility and then a sector: this one joins facility 1050 with sector
  // 125, the next two the second and third of each.
  m.curveOverrides.push_back(OverrideRec{1050, 125, 1.75f});
  m.imageOverrides.push_back(OverrideRec{2050, 225, 0.8f});
  m.radiusOverrides.push_back(OverrideRec{3050, 325, 2.5f});
  m.sisterPairs.push_back(SisterPair{100, 1050, 2050, 1.25f, 1.5f});
  BarrierRec sisterBar;
  // Carries the same key, 100, as the sister pair it is stored with.
  sisterBar.BarrierKey = 100;
  sisterBar.Description.set("stored bar");
  m.sisterBars.push_back(sisterBar);

  SurveyRec survey;
  survey.FacilityKey = 1050;
  survey.ColumnCount = 3;
  // The row count has to match the rows filled below, which start at index 1.
  survey.RowCount = 2;
  survey.ExcludedVolume = 150;
  survey.Rows[1] = SurveyRow{125, 40, 22.5f};
  survey.Rows[2] = SurveyRow{225, 12, 19.25f};
  m.surveys.push_back(survey);

  // A group's number is its place in the list counted from 1, so the empty text makes group 1
  // blank and puts the range in group 2.
  m.facilityGroups = {"", "1050-2050"};
  m.sectorGroups = {"*"};
  for (int k = 1; k <= 32; ++k) m.history.push_back("history line " + std::to_string(k));

  SiteEval site;
  site.SiteName.set("SITE-A");
  site.TrafficYear.set("2003");
  site.Texts[1].set("site text");
  site.Analysis.set("A corner lot.");
  m.sites.push_back(site);
  return m;
}

}  // namespace tavri
