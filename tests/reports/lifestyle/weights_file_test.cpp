/*
 * Checks how a text of lifestyle weights becomes one whole number per segment of a scheme, first
 * from bytes in memory and then from a path on disk. The scheme is set up as dimensions alone, and
 * these decide how many values the parser takes. Each result carries an error number, a
 * description and the values, and a failed read is expected to hand back no values.
 */
#include "reports/lifestyle/weights_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "model/lifestyle.h"
#include "support/pipe_in_place.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

LifestyleState Scheme(int16_t scheme) {
  LifestyleState ls;
  SetLifestyleDims(ls, scheme);
  return ls;
}

// n weights as the editor writes them: one per line, CR LF.
std::string EditorFile(int n, int first = 1) {
  // With first at 1 the values begin at 2, so in these files a weight differs from its index and a
  // shift by one place shows. The remainder keeps them from 1 to 300: i = 298 gives 300 and i =
  // 299 gives 1.
  std::string out;
  for (int i = 0; i < n; ++i) out += std::to_string((first + i) % 300 + 1) + "\r\n";
  return out;
}

TEST(WeightsFile, ReadsTheEditorsFileInSegmentOrder) {
  const LifestyleState letters = Scheme(1);
  const WeightsFileRead r = ParseLifestyleWeights(EditorFile(120), letters);
  ASSERT_EQ(r.error, 0) << r.description;
  ASSERT_EQ(r.values.size(), 120u);
  // Index 8 is B1, so a letter has eight segments; the 15 letters A to O make 120, with O8 at 14 *
  // 8 + 7 = 119.
  EXPECT_EQ(r.values[0], 2);      // A1
  EXPECT_EQ(r.values[8], 10);     // B1
  EXPECT_EQ(r.values[119], 121);  // O8
}

TEST(WeightsFile, ATwoDigitSchemeTakesTheFirstNinetyOfALetterFile) {
  const WeightsFileRead r = ParseLifestyleWeights(EditorFile(120), Scheme(3));
  ASSERT_EQ(r.error, 0);
  ASSERT_EQ(r.values.size(), 90u);
  EXPECT_EQ(r.values[89], 91);
}

struct Case {
  const char* name;
  std::string bytes;
  int error;
  const char* description;  // empty: not checked
};

TEST(WeightsFile, SeparatorsAndBadValues) {
  std::string commas, blanks, mixed;
  for (int i = 1; i <= 90; ++i) {
    // Every ninth number is followed by a comma and a line feed, so a run of separators has to
    // count as one.
    commas += std::to_string(100 + i) + (i % 9 == 0 ? ",\n" : ",");
    blanks += std::to_string(100 + i) + (i % 10 == 0 ? "\n" : "  ");
    mixed += std::to_string(100 + i) + (i % 3 == 0 ? " , " : (i % 3 == 1 ? "\t" : "\r"));
  }
  // Reading stops after 90 weights, so what follows the last one is not judged. Segments count
  // from 00, which is why 89 weights end before segment 89. The binary case gives its length, 6,
  // because the literal begins with a zero byte that would otherwise end the string at once.
  const Case cases[] = {
      {"commas", commas, 0, ""},
      {"blanks", blanks, 0, ""},
      {"mixed", mixed, 0, ""},
      {"extra values ignored", commas + "999,abc\n", 0, ""},
      {"short", EditorFile(89), 62, "The file ends before the weight of segment 89"},
      {"empty", "", 62, "The file ends before the weight of segment 00"},
      {"fraction", "100\r\n12.5\r\n" + EditorFile(88), 13,
       "The weight of segment 01 is not a whole number from 1 to 300"},
      {"zero", "0\r\n" + EditorFile(89), 13, "The weight of segment 00 is not a whole number from 1 to 300"},
      {"301", EditorFile(10) + "301\r\n" + EditorFile(79), 13,
       "The weight of segment 10 is not a whole number from 1 to 300"},
      {"text", EditorFile(5) + "1O0\r\n" + EditorFile(84), 13,
       "The weight of segment 05 is not a whole number from 1 to 300"},
      {"binary", std::string("\x00\xff\x7f\x01,\x80", 6) + EditorFile(90), 13, ""},
  };
  const LifestyleState digits = Scheme(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeightsFileRead r = ParseLifestyleWeights(c.bytes, digits);
    EXPECT_EQ(r.error, c.error) << r.description;
    if (c.error == 0) {
      ASSERT_EQ(r.values.size(), 90u);
      EXPECT_EQ(r.values[0], 101);
      EXPECT_EQ(r.values[89], 190);
    } else {
      EXPECT_TRUE(r.values.empty()) << "a failed read hands back nothing";
      if (*c.description) {
        EXPECT_EQ(r.description, c.description);
      }
    }
  }
}

TEST(WeightsFile, FromAFileAndAMissingFile) {
  TempDir dir;
  dir.Write("w.txt", EditorFile(120));
  const WeightsFileRead good = ReadLifestyleWeights(dir.File("w.txt"), Scheme(1));
  EXPECT_EQ(good.error, 0);
  EXPECT_EQ(good.values.size(), 120u);
  const WeightsFileRead missing = ReadLifestyleWeights(dir.File("none.txt"), Scheme(1));
  EXPECT_EQ(missing.error, 53);
  EXPECT_TRUE(missing.values.empty());
  EXPECT_FALSE(missing.description.empty());
}

// A named pipe in place of the file is refused at once, with what a folder gets.
TEST(WeightsFile, APipeIsRefusedAsAFolder) {
  TempDir dir;
  const std::string folder = dir.File("in.txt");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const WeightsFileRead refused = ReadLifestyleWeights(folder, Scheme(1));
  EXPECT_NE(refused.error, 0);
  PipeInPlace pipe(dir.File("pipe.txt"));
  WeightsFileRead read;
  // Opening a pipe that has no writer can block, so the read runs under a helper that checks that
  // it returns.
  EXPECT_TRUE(pipe.ReturnsAtOnce([&] { read = ReadLifestyleWeights(pipe.path(), Scheme(1)); }));
  EXPECT_EQ(read.error, refused.error);
  EXPECT_EQ(read.description, refused.description);
  EXPECT_TRUE(read.values.empty());
}

}  // namespace
}  // namespace tavri
