/*
 * Checks the fixed 4144-byte system file, which holds a header record followed by a settings
 * record that starts at byte 1024. Encoding and decoding are tested on byte vectors first, then
 * loading and writing on files in a temporary folder. A refused load must leave its target
 * untouched, which the refusal cases check by filling the target beforehand. The last test ties
 * the file made by the build to the defaults in the code.
 */
#include "model/system_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/records.h"
#include "model/model.h"
#include "model_file_fixture.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// 4144 random bytes whose maxima are in range, so the file is accepted.
std::vector<uint8_t> RandomSystemFile(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(kSystemFileSize);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  // Each offset is the low byte of a little-endian 16-bit maximum. Clearing the top two bits of
  // the high byte keeps the value from being negative.
  for (size_t off : {28, 38, 46, 54, 62, 70, 78, 346, 376}) bytes[off + 1] &= 0x3F;  // 0..16383
  // A set lowest bit makes the value odd and so never 0, without pushing it past 16383.
  bytes[28] |= 1;  // facilities and sectors at least 1
  bytes[38] |= 1;
  return bytes;
}

TEST(SystemFile, EveryByteSurvivesReadAndWrite) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::vector<uint8_t> bytes = RandomSystemFile(seed);
    SysFileRead read = DecodeSystemFile(bytes);
    ASSERT_TRUE(read.ok()) << seed;
    // Bytes are compared rather than fields, so random bits in float fields, and any stretch
    // outside the named fields, must come back unchanged too.
    EXPECT_EQ(EncodeSystemFile(read.SysHeader, read.SysSettings), bytes) << seed;
  }
}

TEST(SystemFile, SettingsFieldsStandAtTheirOffsets) {
  SysSettings s;
  s.LowDraw = 1.5f;
  s.MarketShareCutoff = 0.25f;
  s.IncludeAddresses = 1;
  s.SysMapFolder.set("maps/");
  s.DistancesStored = -1;
  s.DefaultFilePath.set("data/");
  s.CorvellReportOption = 1;
  s.DefaultExtraColumnNames[1].set("Income");
  s.DefaultExtraColumnNames[10].set("Last column!");
  std::vector<uint8_t> file = EncodeSystemFile(DefaultSysHeader(), s);
  // The offsets below are relative to the settings record, so r + 1198 is byte 2222 of the file.
  const uint8_t* r = file.data() + 1024;
  EXPECT_EQ(std::bit_cast<float>(LoadU32LE(r + 0)), 1.5f);
  EXPECT_EQ(std::bit_cast<float>(LoadU32LE(r + 4)), 0.25f);
  EXPECT_EQ(LoadU16LE(r + 10), 1);
  EXPECT_EQ(std::string(r + 92, r + 97), "maps/");
  EXPECT_EQ(static_cast<int16_t>(LoadU16LE(r + 1198)), -1);
  EXPECT_EQ(std::string(r + 1246, r + 1251), "data/");
  EXPECT_EQ(LoadU16LE(r + 1444), 1);
  // Names take 12 bytes each, padded with spaces, and count from 1: name 10 starts 9 * 12 = 108
  // bytes after name 1 and fills its field exactly.
  EXPECT_EQ(std::string(r + 1446, r + 1458), "Income      ");
  EXPECT_EQ(std::string(r + 1446 + 108, r + 1566), "Last column!");
  EXPECT_EQ(std::string(file.begin(), file.begin() + 26), "QXM VMZ LB : TAVRI 2007** ");
}

// The test framework builds a new fixture object for each test, so each one starts with its own
// folder.
class SystemFileOnDisk : public testing::Test {
 protected:
  TempDir dir;
};

TEST_F(SystemFileOnDisk, WriteKeepsTheTailOfALongerFile) {
  std::vector<uint8_t> old = RandomSystemFile(7);
  // Growing to 5000 adds 856 bytes of 0xAB behind the 4144 of the system file, which makes a
  // touched tail visible.
  old.resize(5000, 0xAB);
  WriteBytes(dir.File("Tavri.sys"), old);
  WriteSystemFile(dir.File("Tavri.sys"), DefaultSysHeader(), DefaultSysSettings());
  std::vector<uint8_t> now = FileBytes(dir.File("Tavri.sys"));
  ASSERT_EQ(now.size(), 5000u);
  EXPECT_EQ(std::vector<uint8_t>(now.begin(), now.begin() + 4144),
            EncodeSystemFile(DefaultSysHeader(), DefaultSysSettings()));
  EXPECT_EQ(std::vector<uint8_t>(now.begin() + 4144, now.end()), std::vector<uint8_t>(856, 0xAB));

  WriteSystemFile(dir.File("new.sys"), DefaultSysHeader(), DefaultSysSettings());
  EXPECT_EQ(FileBytes(dir.File("new.sys")).size(), 4144u);
}

TEST_F(SystemFileOnDisk, LoadSetsTheRecordsAndThePaths) {
  std::vector<uint8_t> bytes = RandomSystemFile(11);
  WriteBytes(dir.File("alt.sys"), bytes);
  SystemFile sys;
  ASSERT_TRUE(LoadSystemFile(sys, dir.File("alt.sys")).ok());
  EXPECT_EQ(EncodeSystemFile(sys.SysHeader, sys.SysSettings), bytes);
  EXPECT_EQ(sys.SysFilePath, dir.File("alt.sys"));
  EXPECT_EQ(sys.SysFolder, dir.path());
  // The forecast path is derived from the folder of the loaded file, not from its name.
  EXPECT_EQ(sys.ForecastFilePath, dir.File("fcst.txt"));
}

// One way to spoil an acceptable file and the refusal it must cause. Offset 0 is taken as the mark
// for cutting, so a case cannot set the value at the very start of the file.
struct RefusalCase {
  const char* name;
  size_t offset;  // of the 16-bit value to set, or 0 to cut the file to `value` bytes
  int16_t value;
  SysFileError error;
  const char* text;  // after the path
};
TAVRI_CASE_PRINTS_ITS_NAME(RefusalCase)

class SystemFileRefusal : public SystemFileOnDisk, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SystemFileRefusal, LeavesBothRecordsAsTheyWere) {
  const RefusalCase& c = GetParam();
  std::vector<uint8_t> bytes = RandomSystemFile(5);
  if (c.offset == 0) {
    bytes.resize(static_cast<size_t>(c.value));
  } else {
    StoreU16LE(bytes.data() + c.offset, static_cast<uint16_t>(c.value));
  }
  WriteBytes(dir.File("bad.sys"), bytes);

  SystemFile sys;
  // The records and the path get known values first, so that a load that stored something before
  // refusing would show.
  sys.SysHeader = DefaultSysHeader();
  sys.SysSettings = DefaultSysSettings();
  sys.SysFilePath = "/program/Tavri.sys";
  SysFileRead read = LoadSystemFile(sys, dir.File("bad.sys"));
  EXPECT_EQ(read.error, c.error);
  EXPECT_EQ(SysFileErrorText(dir.File("bad.sys"), read), dir.File("bad.sys") + c.text);
  EXPECT_TRUE(sys.SysHeader == DefaultSysHeader());
  EXPECT_TRUE(sys.SysSettings == DefaultSysSettings());
  EXPECT_EQ(sys.SysFilePath, "/program/Tavri.sys");
}

// The cases sit at or near the edges of what is accepted: 4143 is one byte short, and 0 is refused
// for facilities, while barriers may be 0 and are tried with -1. The sites case uses -32768, the
// smallest 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Files, SystemFileRefusal,
    testing::Values(
        RefusalCase{"Empty", 0, 0, SysFileError::TooShort,
                    " is not a system file: it holds 0 bytes, fewer than the 4144 of a system file."},
        RefusalCase{"OneByteShort", 0, 4143, SysFileError::TooShort,
                    " is not a system file: it holds 4143 bytes, fewer than the 4144 of a system file."},
        RefusalCase{"NoFacilities", 28, 0, SysFileError::BadMaximum,
                    " is not a usable system file: its maximum number of facilities is 0, outside 1 to 32767."},
        RefusalCase{"NegativeSectors", 38, -5, SysFileError::BadMaximum,
                    " is not a usable system file: its maximum number of sectors is -5, outside 1 to 32767."},
        RefusalCase{"NegativeBarriers", 46, -1, SysFileError::BadMaximum,
                    " is not a usable system file: its maximum number of barriers is -1, outside 0 to 32767."},
        RefusalCase{"NegativeSites", 376, -32768, SysFileError::BadMaximum,
                    " is not a usable system file: its maximum number of sites is -32768, outside 0 to 32767."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SystemFileOnDisk, MissingFileIsUnreadable) {
  SysFileRead read = ReadSystemFile(dir.File("none.sys"));
  EXPECT_EQ(read.error, SysFileError::Unreadable);
  // Error number 53 is the one that the report editor shows as File not found.
  EXPECT_EQ(read.errorNumber, 53);
}

// The file the build places beside the program.
TEST(DefaultSystemFile, IsWrittenByTheBuild) {
  std::vector<uint8_t> bytes = FileBytes(TAVRI_DEFAULT_SYS_PATH);
  ASSERT_EQ(bytes.size(), 4144u);
  // Byte 24 is the second asterisk of the 26-character tag.
  EXPECT_EQ(bytes[24], '*');
  SysFileRead read = DecodeSystemFile(bytes);
  ASSERT_TRUE(read.ok());
  const ModelHeader& h = read.SysHeader;
  // Comparing with the defaults alone would still pass if both changed together; the literal
  // values below pin them.
  EXPECT_TRUE(h == DefaultSysHeader());
  EXPECT_TRUE(read.SysSettings == DefaultSysSettings());
  EXPECT_EQ(h.Tag.str(), "QXM VMZ LB : TAVRI 2007** ");
  EXPECT_EQ(h.FormatVersion, 9);
  EXPECT_EQ(h.Release, 3);
  EXPECT_EQ(h.MaxFacilities, 500);
  EXPECT_EQ(h.MaxSectors, 5000);
  EXPECT_EQ(h.MaxSurveys, 50);
  EXPECT_EQ(h.MaxSisterPairs, 100);
  EXPECT_EQ(h.MaxSites, 50);
  EXPECT_EQ(h.Coordinates, kCoordinatesLatLong);
  EXPECT_EQ(h.FitTolerance, 0.005f);
  EXPECT_EQ(h.VocabularySet, 1);
  EXPECT_EQ(h.IpaWeights[5], 20);
  // An unset text field reads back as spaces over its full width, not as an empty string.
  EXPECT_EQ(h.Location.str(), std::string(32, ' '));
  EXPECT_EQ(read.SysSettings.DefaultFilePath.str(), std::string(66, ' '));
}

}  // namespace
}  // namespace tavri
