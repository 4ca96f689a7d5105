/*
 * Converts the system file between its bytes on disk and a pair of records, the header and the
 * settings, and supplies default values for both. Reading goes from the whole file through a size
 * check, decoding and a test of the maxima, and only an accepted result is copied into the
 * caller's state. Refusals travel as an error code with details, which a separate function turns
 * into a message. Writing encodes both records into one buffer and replaces the file in a single
 * step.
 */
#include "model/system_file.h"

#include <algorithm>
#include <utility>

#include "base/file_helpers.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "model/model.h"
#include "model/record_fields.h"

namespace tavri {

namespace {

// The one table of offsets for the settings record, used by Decode, Encode and the compile-time
// check, so reading and writing cannot drift apart. Each offset is the previous one plus that
// field's width: Reserved12 starts at 12 and holds 14 bytes, so Reserved26 follows at 26. The last
// field starts at 1566 and its 1554 bytes end at 3120, which is kSize. A field that changes width
// moves every offset after it.
template <class S, class F>
constexpr void SettingsFields(S& s, F&& f) {
  f(0, s.LowDraw);
  f(4, s.MarketShareCutoff);
  f(8, s.Reserved8);
  f(10, s.IncludeAddresses);
  f(12, s.Reserved12);
  f(26, s.Reserved26);
  f(92, s.SysMapFolder);
  f(158, s.Reserved158);
  f(1198, s.DistancesStored);
  f(1200, s.Reserved1200);
  f(1202, s.Reserved1202);
  f(1220, s.Reserved1220);
  f(1234, s.Reserved1234);
  f(1240, s.Reserved1240);
  f(1246, s.DefaultFilePath);
  f(1312, s.Reserved1312);
  f(1378, s.Reserved1378);
  f(1444, s.CorvellReportOption);
  f(1446, s.DefaultExtraColumnNames);
  f(1566, s.Reserved1566);
}

constexpr auto kVisit = [](auto& rec, auto&& f) { SettingsFields(rec, f); };
static_assert(record_fields::FieldsTile<SysSettings>(kVisit));

// A header maximum with the smallest value accepted for it. The wording in what ends up in the
// refusal message, and SysFileErrorText also compares it to pick the range it prints.
struct MaximumRule {
  const char* what;
  int16_t ModelHeader::*field;
  int16_t lowest;
};

constexpr MaximumRule kMaximumRules[] = {
    {"facilities", &ModelHeader::MaxFacilities, 1},
    {"sectors", &ModelHeader::MaxSectors, 1},
    {"barriers", &ModelHeader::MaxBarriers, 0},
    {"curve overrides", &ModelHeader::MaxCurveOverrides, 0},
    {"image overrides", &ModelHeader::MaxImageOverrides, 0},
    {"radius overrides", &ModelHeader::MaxRadiusOverrides, 0},
    {"customer surveys", &ModelHeader::MaxSurveys, 0},
    {"sister pairs", &ModelHeader::MaxSisterPairs, 0},
    {"sites", &ModelHeader::MaxSites, 0},
};

void Blank(auto& text) { text.set(""); }

}  // namespace

void Decode(const RecordReader& r, SysSettings& s) {
  record_fields::RequireRecord(r, SysSettings::kSize);
  SettingsFields(s, [&](size_t off, auto& v) { record_fields::Get(r, off, v); });
}

void Encode(RecordWriter& w, const SysSettings& s) {
  record_fields::RequireRecord(w, SysSettings::kSize);
  SettingsFields(s, [&](size_t off, const auto& v) { record_fields::Put(w, off, v); });
}

SysFileRead DecodeSystemFile(std::span<const uint8_t> bytes) {
  SysFileRead read;
  // Checked before any decoding, since the second record is read from ModelHeader::kSize onwards
  // and needs the full length.
  if (bytes.size() < kSystemFileSize) {
    read.error = SysFileError::TooShort;
    read.value = static_cast<int64_t>(bytes.size());
    return read;
  }
  ModelHeader header;
  SysSettings settings;
  Decode(RecordReader(bytes, 0), header);
  Decode(RecordReader(bytes, ModelHeader::kSize), settings);
  // Every model sizes its arrays from these: a foreign file must not reach RedimModel.
  for (const MaximumRule& rule : kMaximumRules) {
    int16_t v = header.*rule.field;
    // Only the lower bound is tested, because an int16_t cannot exceed 32767. The first rule
    // broken ends the check, so a file with 0 facilities and -1 sites is reported for its
    // facilities alone.
    if (v < rule.lowest) {
      read.error = SysFileError::BadMaximum;
      read.detail = rule.what;
      read.value = v;
      return read;
    }
  }
  // Filled in only once every maximum has passed; a refused result keeps default records.
  read.SysHeader = header;
  read.SysSettings = settings;
  return read;
}

SysFileRead ReadSystemFile(const std::string& path) {
  std::string bytes;
  // A RuntimeError from reading becomes a result value, so callers handle an unreadable file the
  // same way as a malformed one.
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    SysFileRead read;
    read.error = SysFileError::Unreadable;
    read.errorNumber = e.number();
    read.detail = e.description();
    return read;
  }
  return DecodeSystemFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string SysFileErrorText(const std::string& path, const SysFileRead& read) {
  switch (read.error) {
    case SysFileError::None: return {};
    case SysFileError::Unreadable: return "The system file " + path + " could not be read: " + read.detail;
    case SysFileError::TooShort:
      return path + " is not a system file: it holds " + std::to_string(read.value) + " bytes, fewer than the " +
             std::to_string(kSystemFileSize) + " of a system file.";
    case SysFileError::BadMaximum: {
      // These two words must match the entries in kMaximumRules exactly; otherwise the message
      // would give a range starting at 0 for a maximum that must be at least 1.
      const char* range = read.detail == "facilities" || read.detail == "sectors" ? "1 to 32767" : "0 to 32767";
      return path + " is not a usable system file: its maximum number of " + read.detail + " is " +
             std::to_string(read.value) + ", outside " + range + ".";
    }
  }
  return {};
}

SysFileRead LoadSystemFile(SystemFile& sys, const std::string& path) {
  SysFileRead read = ReadSystemFile(path);
  // Returning before the first assignment is what keeps sys, paths included, unchanged on a
  // refusal.
  if (!read.ok()) return read;
  sys.SysHeader = read.SysHeader;
  sys.SysSettings = read.SysSettings;
  SetSystemFilePaths(sys, path);
  return read;
}

void SetSystemFilePaths(SystemFile& sys, const std::string& path) {
  sys.SysFilePath = path;
  sys.SysFolder = FolderOf(path);
  // Plain joining works because SysFolder ends in "/" or is empty: "data/Tavri.sys" gives
  // "data/fcst.txt", and a bare "Tavri.sys" gives "fcst.txt".
  sys.ForecastFilePath = sys.SysFolder + "fcst.txt";
}

std::vector<uint8_t> EncodeSystemFile(const ModelHeader& header, const SysSettings& settings) {
  std::vector<uint8_t> bytes(kSystemFileSize);
  RecordWriter hw(bytes, 0);
  Encode(hw, header);
  RecordWriter sw(bytes, ModelHeader::kSize);
  Encode(sw, settings);
  return bytes;
}

void WriteSystemFile(const std::string& path, const ModelHeader& header, const SysSettings& settings) {
  std::vector<uint8_t> bytes = EncodeSystemFile(header, settings);
  std::string tail;
  if (FileExists(path)) {
    std::string old = ReadWholeFile(path);
    // With an old file of 5000 bytes, the 856 after the two records are carried over. They have to
    // be read before the save below replaces the file, and a failed read raises before anything is
    // written.
    if (old.size() > kSystemFileSize) tail = old.substr(kSystemFileSize);
  }
  SaveFileAtomic(path, [&](ByteSink& sink) {
    sink.Write(bytes.data(), bytes.size());
    if (!tail.empty()) sink.Write(tail.data(), tail.size());
  });
}

// Every maximum set here satisfies kMaximumRules, so a file encoded from these defaults is
// accepted when read back. Fields not assigned keep the initial values ModelHeader gives them.
ModelHeader DefaultSysHeader() {
  ModelHeader h;
  h.Tag.set(kSystemFileTag);
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  h.MaxFacilities = 500;
  h.MaxSectors = 5000;
  h.MaxBarriers = 500;
  h.MaxCurveOverrides = 1000;
  h.MaxImageOverrides = 1000;
  h.MaxRadiusOverrides = 1000;
  h.MaxSurveys = 50;
  h.MaxSisterPairs = 100;
  h.MaxSites = 50;
  h.DistanceUnit = kDistanceMiles;
  h.DistanceFactor = 1;
  h.AreaUnit = kAreaSquareFeet;
  h.AreaFactor = 1;
  h.SizeBasis = 1;
  h.Coordinates = kCoordinatesLatLong;
  h.MapScale = 1;
  // The field month counts from 0, so this is January.
  h.FieldMonth = 0;
  h.FieldYear = 2020;
  h.CensusYear = 2020;
  h.SecondPopYears = 1;
  h.ThirdPopYears = 3;
  h.DefaultRadius = 1;
  h.LowImage = 10;
  h.HighImage = 1000;
  h.FitTolerance = 0.005f;
  h.RatingsKind = 1;
  h.RatingsScale = 5;
  h.VocabularySet = 1;
  h.IpaWeights.fill(20);
  Blank(h.ProjectNumber);
  Blank(h.Location);
  Blank(h.Analyst);
  Blank(h.Client);
  Blank(h.ProgramDate);
  Blank(h.SaveDate);
  Blank(h.WriterName);
  Blank(h.MapFolder);
  for (auto& f : h.LayerFiles) Blank(f);
  Blank(h.FormatWord);
  return h;
}

SysSettings DefaultSysSettings() {
  SysSettings s;
  Blank(s.SysMapFolder);
  Blank(s.DefaultFilePath);
  for (auto& n : s.DefaultExtraColumnNames) Blank(n);
  return s;
}

}  // namespace tavri
