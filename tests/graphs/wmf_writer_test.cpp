/*
 * Checks the metafile writer at byte level, through an outside converter and on a failed write.
 * SmallBars supplies the chart, ChartMetafile turns it into bytes in memory, and
 * WriteChartMetafile puts it on disk. The first test walks the records by their own sizes and
 * compares what it finds with the totals announced in the header.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/runtime_error.h"
#include "graphs/wmf_writer.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Reads a 16-bit value, low byte first. There is no bounds check, so at + 1 must lie inside the
// vector.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// The low word comes first. The high word is widened to unsigned before the shift because 0x9AC6
// << 16 would not fit a signed int.
uint32_t Dword(const std::vector<uint8_t>& b, size_t at) {
  return Word(b, at) | (static_cast<uint32_t>(Word(b, at + 2)) << 16);
}

ChartArea SmallBars() {
  ChartArea g("Graph1");
  g.type = ChartType::Bar;
  g.style = 1;
  g.title = "Market Shares by Chain   6/2009";
  g.SetNumPoints(3);
  for (int i = 1; i <= 3; ++i) {
    g.SetValue(i, static_cast<float>(i * 10));
    g.SetLabel(i, std::to_string(i * 10) + ".  Chain " + std::to_string(i));
  }
  return g;
}

TEST(WmfWriter, PlaceableHeaderAndRecordWalk) {
  const std::vector<uint8_t> b = ChartMetafile(SmallBars(), 640, 480, {});
  // Stops the test here on a short result, since the fixed offsets read below reach byte 59.
  ASSERT_GT(b.size(), 60u);
  // Placeable header: key, handle, box 0,0,640,480, 96 units per inch, reserved, checksum.
  EXPECT_EQ(Dword(b, 0), 0x9AC6CDD7u);
  EXPECT_EQ(Word(b, 4), 0);
  EXPECT_EQ(Word(b, 6), 0);
  EXPECT_EQ(Word(b, 8), 0);
  EXPECT_EQ(Word(b, 10), 640);
  EXPECT_EQ(Word(b, 12), 480);
  EXPECT_EQ(Word(b, 14), 96);
  EXPECT_EQ(Dword(b, 16), 0u);
  uint16_t checksum = 0;
  // The checksum is the exclusive or of the ten words before it, bytes 0 to 19.
  for (size_t at = 0; at < 20; at += 2) checksum ^= Word(b, at);
  EXPECT_EQ(Word(b, 20), checksum);
  // Metafile header: in memory, 9 words, version 3.0, size in words.
  EXPECT_EQ(Word(b, 22), 1);
  EXPECT_EQ(Word(b, 24), 9);
  EXPECT_EQ(Word(b, 26), 0x0300);
  // The size is counted in 16-bit words and leaves out the 22 bytes of the placeable header.
  EXPECT_EQ(Dword(b, 28) * 2, b.size() - 22);
  const uint16_t objects = Word(b, 32);
  const uint32_t maxRecord = Dword(b, 34);
  EXPECT_EQ(Word(b, 38), 0);

  // The records tile the rest and end with the end record.
  std::map<uint16_t, int> functions;
  std::vector<uint16_t> order;
  uint32_t largest = 0;
  // The records start after 22 bytes of placeable header and 18 bytes (9 words) of metafile
  // header.
  size_t at = 40;
  uint16_t last = 0xFFFF;
  while (at < b.size()) {
    const uint32_t size = Dword(b, at);
    // A record needs at least two words of size and one of function number. A size of 0 would also
    // keep the loop from advancing.
    ASSERT_GE(size, 3u);
    last = Word(b, at + 4);
    ++functions[last];
    order.push_back(last);
    largest = std::max(largest, size);
    // This record selects an object by index, which must be below the object count in the header.
    if (last == 0x012D) {
      EXPECT_LT(Word(b, at + 6), objects);
    }
    at += size * 2;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(last, 0);
  EXPECT_EQ(largest, maxRecord);
  // Window origin and extent, transparent text, top-left aligned text come first.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], 0x020B);
  EXPECT_EQ(order[1], 0x020C);
  // The first record takes 10 bytes, so the second starts at 50 and its parameters follow 6 bytes
  // of size and function number.
  EXPECT_EQ(Word(b, 40 + 10 + 6), 480);  // extent: height, then width
  EXPECT_EQ(Word(b, 40 + 10 + 8), 640);
  EXPECT_EQ(order[2], 0x0102);
  EXPECT_EQ(order[3], 0x012E);
  for (uint16_t f : {0x02FA, 0x02FC, 0x02FB, 0x012D, 0x01F0, 0x0324, 0x0325, 0x0521, 0x0209}) {
    EXPECT_GT(functions[f], 0) << std::hex << f;
  }
}

TEST(WmfWriter, AnIndependentReaderRendersTheFile) {
  // The converter is an optional tool, so a machine without it skips the test instead of failing.
  if (std::system("command -v wmf2svg > /dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
  TempDir dir;
  ChartArea g = SmallBars();
  g.rotation = 30;
  WriteChartMetafile(dir.File("chart.wmf"), g, 640, 480, {});
  const std::string cmd = "wmf2svg -o '" + dir.File("chart.svg") + "' '" + dir.File("chart.wmf") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string svg = dir.Read("chart.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Chain 2"), std::string::npos);
  EXPECT_NE(svg.find("polygon"), std::string::npos);
}

TEST(WmfWriter, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  dir.Write("chart.wmf", "old");
  // The target folder does not exist, so the write must end in a RuntimeError rather than pass
  // silently.
  EXPECT_THROW(WriteChartMetafile(dir.File("missing/chart.wmf"), SmallBars(), 100, 100, {}), RuntimeError);
  EXPECT_EQ(dir.Read("chart.wmf"), "old");
}

}  // namespace
}  // namespace tavri
