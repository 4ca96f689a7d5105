// The system file of defaults (Tavri.sys): a ModelHeader followed by the SysSettings record,
// 4144 bytes, no signature. Every reserved range is kept byte for byte, so a file read and
// written back changes only the fields the program sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/array1.h"
#include "base/codec.h"
#include "base/records.h"
#include "model/model_header.h"

namespace tavri {

// Record 2 of the system file: the values that live only there.
struct SysSettings {
  static constexpr size_t kSize = 3120;

  float LowDraw = 0;
  float MarketShareCutoff = 0;
  std::array<uint8_t, 2> Reserved8{};
  int16_t IncludeAddresses = 0;  // 0 No, 1 Yes
  std::array<uint8_t, 14> Reserved12{};
  FixedText<66> Reserved26;
  FixedText<66> SysMapFolder;
  FixedText<1040> Reserved158;
  int16_t DistancesStored = 0;  // -1 when the last model read held distances, else 0
  std::array<uint8_t, 2> Reserved1200{};
  std::array<uint8_t, 18> Reserved1202{};
  FixedText<14> Reserved1220;
  FixedText<6> Reserved1234;
  std::array<uint8_t, 6> Reserved1240{};
  FixedText<66> DefaultFilePath;
  FixedText<66> Reserved1312;
  FixedText<66> Reserved1378;
  int16_t CorvellReportOption = 0;
  Array1<FixedText<12>, 10> DefaultExtraColumnNames;
  FixedText<1554> Reserved1566;

  friend bool operator==(const SysSettings&, const SysSettings&) = default;
};

void Decode(const RecordReader& r, SysSettings& s);
void Encode(RecordWriter& w, const SysSettings& s);

inline constexpr size_t kSystemFileSize = ModelHeader::kSize + SysSettings::kSize;  // 4144

// The tag every system file this program writes carries; its 25th character "*" marks the
// current layout.
inline constexpr const char* kSystemFileTag = "QXM VMZ LB : TAVRI 2007**";

// Why a file was refused as a system file.
enum class SysFileError {
  None,
  Unreadable,  // the file could not be opened or read (errorNumber says why)
  TooShort,    // fewer than 4144 bytes
  BadMaximum,  // a maximum outside 1-32767 (facilities, sectors) or 0-32767 (the others)
};

struct SysFileRead {
  SysFileError error = SysFileError::None;
  int errorNumber = 0;    // Unreadable: the run-time error number
  std::string detail;     // Unreadable: its description; BadMaximum: which maximum
  int64_t value = 0;      // TooShort: the file's size; BadMaximum: the value found
  ModelHeader SysHeader;  // valid only without an error
  tavri::SysSettings SysSettings;

  bool ok() const { return error == SysFileError::None; }
};

// The two records from the first 4144 bytes; anything after them is ignored.
SysFileRead DecodeSystemFile(std::span<const uint8_t> bytes);
SysFileRead ReadSystemFile(const std::string& path);
// A message for a refused file, naming it and the reason.
std::string SysFileErrorText(const std::string& path, const SysFileRead& read);

struct SystemFile;
// Reads the file into sys and points SysFilePath, SysFolder and ForecastFilePath at it. A refused
// file leaves sys as it was; the result says why.
SysFileRead LoadSystemFile(SystemFile& sys, const std::string& path);
// SysFilePath := path, SysFolder := its folder ("/" at the end; empty without one),
// ForecastFilePath := SysFolder + "fcst.txt".
void SetSystemFilePaths(SystemFile& sys, const std::string& path);

std::vector<uint8_t> EncodeSystemFile(const ModelHeader& header, const SysSettings& settings);
// Writes both records from the start of the file. A longer existing file keeps the bytes after
// them. Failures raise RuntimeError and leave the old file as it was.
void WriteSystemFile(const std::string& path, const ModelHeader& header, const SysSettings& settings);

// The Tavri.sys that ships beside the program: maxima 500 facilities, 5,000 sectors, 500
// barriers, 1,000 per override kind, 50 surveys, 100 sister pairs and 50 sites; miles, square
// feet, sales area as the size, latitude/longitude; field date January 2020, census 2020,
// population dates 1 and 3 years on; radius 1, image limits 10 and 1,000, tolerance .005;
// ratings kind 1-Grocery on a scale of 5; vocabulary set 1; IPA weights 20 each; every other
// number 0, every text blank, the reserved bytes 0.
ModelHeader DefaultSysHeader();
SysSettings DefaultSysSettings();

}  // namespace tavri
