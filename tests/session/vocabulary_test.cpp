/*
 * Checks the two sets of words used for the program's captions, and the control texts built from
 * them. Single texts are looked up with TextOf and compared for set 1 and set 2; the last test
 * walks both lists in step, so it also depends on their order.
 */
#include "session/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace tavri {
namespace {

std::string TextOf(const std::vector<ControlText>& texts, std::string_view object, int index = 0) {
  for (const ControlText& t : texts)
    if (t.object == object && t.index == index) return t.text;
  return "<none>";
}

TEST(VocabularyTest, WordsOfBothSets) {
  VocabularyWords one = MakeVocabularyWords(1);
  EXPECT_EQ(one.DrawWord, "Draw ");
  EXPECT_EQ(one.PceWordDotted, "P.C.E.");
  VocabularyWords two = MakeVocabularyWords(2);
  EXPECT_EQ(two.ImageWord, "Flavor");
  EXPECT_EQ(two.DrawWordLower, "% expl");
  EXPECT_EQ(two.FloatWord, "Noise");
  EXPECT_EQ(two.PceWordLower, "pcw");
  // Numbers other than 1 and 2, tried here on both sides, fall back to the first set.
  EXPECT_EQ(MakeVocabularyWords(0), one);
  EXPECT_EQ(MakeVocabularyWords(3), one);
}

TEST(VocabularyTest, TextsBuiltFromTheWords) {
  auto one = VocabularyTexts(1);
  auto two = VocabularyTexts(2);
  // Two blanks follow Draw, because the word of the first set ends in a blank itself.
  EXPECT_EQ(TextOf(one, "lblproj_7"), "Low Draw  (for reports)*");
  EXPECT_EQ(TextOf(two, "lblproj_7"), "Low % Expl (for reports)*");
  EXPECT_EQ(TextOf(one, "lblhead_7"), "Region PCE");
  EXPECT_EQ(TextOf(two, "lbltot_14"), "sum of pop * pcw * leakage/100 for each sector");
  EXPECT_EQ(TextOf(one, "spfacil1", 9), "draw");
  EXPECT_EQ(TextOf(two, "spImgOvr", 3), "Flavor Override");
  EXPECT_EQ(TextOf(two, "spCurOvr", 3), "Norm Override");
  EXPECT_EQ(TextOf(two, "spsector1", 8), "PCW");
}

TEST(VocabularyTest, DirectTextsSpotChecks) {
  auto one = VocabularyTexts(1);
  auto two = VocabularyTexts(2);
  EXPECT_EQ(TextOf(one, "mnuCalcImage"), "&Image");
  EXPECT_EQ(TextOf(two, "mnuCalcImage"), "Flavor");
  EXPECT_EQ(TextOf(one, "mnuRptImagePerform"), "Image Performance &Alignment");
  EXPECT_EQ(TextOf(two, "tabdata", 5), "Flavor Override");
  EXPECT_EQ(TextOf(two, "mnuDisPSpce"), "&P. C. W.");
  EXPECT_EQ(TextOf(two, "cmdAdjustFloat"), "Adjust Noise");
  EXPECT_EQ(TextOf(one, "spsector1", 12), "float amt");
  EXPECT_EQ(TextOf(one, "mnuCalcFltNbhdLog"), "<none>");
}

TEST(VocabularyTest, BothSetsNameTheSameTargets) {
  auto one = VocabularyTexts(1);
  auto two = VocabularyTexts(2);
  // This must stop the test on a mismatch, since the loop indexes both lists by the size of the
  // first.
  ASSERT_EQ(one.size(), two.size());
  std::set<std::tuple<std::string_view, std::string, int>> targets;
  for (size_t k = 0; k < one.size(); ++k) {
    EXPECT_EQ(one[k].window, two[k].window);
    EXPECT_EQ(one[k].object, two[k].object);
    EXPECT_EQ(one[k].index, two[k].index);
    // The insert fails on a repeated window, object and index, which would give one control two
    // texts.
    EXPECT_TRUE(targets.insert({one[k].window, one[k].object, one[k].index}).second) << one[k].object;
  }
  EXPECT_EQ(one.size(), 46u);
}

}  // namespace
}  // namespace tavri
