/*
 * Checks how a session's arrays are sized from the maxima in the model header, and how the
 * facility and sector arrays are resized with their contents kept. The typical test builds a small
 * session, sizes it with RedimModel, puts marks into the arrays, runs the operation under test and
 * looks at which marks are left. A lost mark shows a rebuilt array, a surviving one an array left
 * alone or copied over. Failures are told apart by their error number and must change nothing, so
 * the checks of maxima and memory have to come before the first write.
 */
#include "model/redim_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/runtime_error.h"
#include "model/lifestyle.h"

#include "support/case_names.h"
namespace tavri {
namespace {

// Runs f and turns the outcome into a number that a test can compare: the number of the
// RuntimeError it threw, or 0 when it returned normally. An exception of another type is not
// caught here and fails the test by itself. A result of f is dropped, so f may be a plain element
// access.
template <class F>
int ErrorNumberOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// A session whose header asks for small arrays of every kind, with a modest memory limit so
// that a mistake cannot take the machine's memory.
Session SmallModel() {
  Session s;
  s.env.memoryLimit = uint64_t{256} << 20;
  ModelHeader& h = s.model.Header;
  // Facilities and sectors get different maxima, 3 and 4, so that a matrix with its two sides
  // swapped shows up. The three kinds of override have 5, 6 and 7 for the same reason. Tests
  // further down rely on these numbers, for instance on (3, 4) being the last matrix element.
  h.MaxFacilities = 3;
  h.MaxSectors = 4;
  h.MaxBarriers = 2;
  h.MaxCurveOverrides = 5;
  h.MaxImageOverrides = 6;
  h.MaxRadiusOverrides = 7;
  h.MaxSurveys = 2;
  h.MaxSisterPairs = 3;
  h.MaxSites = 2;
  return s;
}

// Puts a mark into element 1 (or (1, 1)) of every sized array.
void MarkEveryArray(Session& s) {
  // The arrays must have been sized before this runs, with a maximum of at least 1 for each of
  // them. The values differ from what a fresh element holds, otherwise a cleared array could not
  // be told from a kept one.
  Model& m = s.model;
  m.Facilities[1].MapKey = 100;
  m.Facilities[1].Name.set("Corner");
  m.FacilityTexts[1].City.set("Springfield");
  m.FacilityOrder[1] = 3;
  m.FacilitySize[1] = 12.5f;
  m.CrossStreet[1].set("Main");
  m.SisterMember[1] = true;
  m.ClosedFlag[1] = true;
  m.FacilityScratch[1] = 1.5f;
  m.LifestyleWeights(1, 1, 1) = 100;
  m.Sectors[1].MapKey = 200;
  m.SectorDemos[1].CensusPop = 50;
  m.ExtraSecCols[1].Values[1] = 2.5f;
  m.SectorOrder[1] = 4;
  m.SectorScratch[1] = 3.5f;
  m.SectorShowFlags[1] = -1;
  m.Lifestyle.SectorSegmentIndex[1] = SegmentPair{2, 3};
  m.Barriers[1].BarrierKey = 300;
  m.CurveOverrides[1].Value = 1.5f;
  m.ImageOverrides[1].Value = 2.5f;
  m.RadiusOverrides[1].Value = 3.5f;
  m.Surveys[1].RowCount = 7;
  m.SisterPairs[1].PairKey = 400;
  m.SisterBarriers[1].CrossCount = 1;
  m.SiteEvals[1].SiteName.set("Site A");
  s.calc.FacilityVolume[1] = 9.5f;
  s.calc.SectorDemand[1] = 8.5f;
  s.calc.TotalPull[1] = 7.5f;
  s.calc.DistanceMatrix(1, 1) = 1.25f;
  s.calc.PullMatrix(1, 1) = 2.25f;
  s.calc.SalesMatrix(1, 1) = 3.25f;
  s.calc.ShareMatrix(1, 1) = 4.25f;
  s.selection.FacilityList[1] = 2;
  s.selection.SectorList[1] = 3;
}

TEST(RedimModelTest, SizesEveryArrayFromTheMaxima) {
  Session s = SmallModel();
  RedimModel(s);
  const Model& m = s.model;
  // These arrays have one element per facility, so MaxFacilities alone sets their size. They are
  // spread over the model, the calculation results and the selection, which RedimModel has to keep
  // in step.
  for (size_t n : {m.Facilities.size(), m.FacilityTexts.size(), m.FacilityOrder.size(), m.FacilitySize.size(),
                   m.CrossStreet.size(), m.SisterMember.size(), m.ClosedFlag.size(), m.FacilityScratch.size(),
                   s.calc.FacilityVolume.size(), s.selection.FacilityList.size()}) {
    EXPECT_EQ(n, 3u);
  }
  for (size_t n : {m.Sectors.size(), m.SectorDemos.size(), m.ExtraSecCols.size(), m.SectorOrder.size(),
                   m.SectorScratch.size(), m.SectorShowFlags.size(), m.Lifestyle.SectorSegmentIndex.size(),
                   s.calc.SectorDemand.size(), s.calc.TotalPull.size(), s.selection.SectorList.size()}) {
    EXPECT_EQ(n, 4u);
  }
  // Rows are facilities and columns are sectors, so each matrix takes its shape from two maxima.
  for (const Matrix1<float>* a :
       {&s.calc.DistanceMatrix, &s.calc.PullMatrix, &s.calc.SalesMatrix, &s.calc.ShareMatrix}) {
    EXPECT_EQ(a->rows(), 3u);
    EXPECT_EQ(a->cols(), 4u);
  }
  EXPECT_EQ(m.Barriers.size(), 2u);
  EXPECT_EQ(m.CurveOverrides.size(), 5u);
  EXPECT_EQ(m.ImageOverrides.size(), 6u);
  EXPECT_EQ(m.RadiusOverrides.size(), 7u);
  EXPECT_EQ(m.Surveys.size(), 2u);
  EXPECT_EQ(m.SisterPairs.size(), 3u);
  // The sister barriers have no maximum of their own: there is one for each sister pair, so they
  // follow MaxSisterPairs.
  EXPECT_EQ(m.SisterBarriers.size(), 3u);
  EXPECT_EQ(m.SiteEvals.size(), 2u);
  // The scheme of a fresh session is scheme 0: 15 x 8 segments.
  EXPECT_EQ(m.LifestyleWeights.firstCount(), 15u);
  EXPECT_EQ(m.LifestyleWeights.secondCount(), 8u);
  EXPECT_EQ(m.LifestyleWeights.facilities(), 3u);
}

TEST(RedimModelTest, LifestyleWeightsFollowTheDimsAsTheyStand) {
  Session s = SmallModel();
  // Scheme 3 gives 9 x 10 segments while scheme 0, which the header names on the next line, gives
  // 15 x 8. The two disagree on purpose, so the sizes below show which one was used.
  SetLifestyleDims(s.model.Lifestyle, int16_t{3});
  s.model.Header.LifestyleScheme = 0;  // the header's scheme is not what sizes the weights
  RedimModel(s);
  EXPECT_EQ(s.model.LifestyleWeights.firstCount(), 9u);
  EXPECT_EQ(s.model.LifestyleWeights.secondCount(), 10u);
  EXPECT_EQ(s.model.LifestyleWeights.facilities(), 3u);
  // With 9 first segments, index 10 is the first one out of range. Under 15 x 8 it would have been
  // valid, so this also shows that the index check uses the new dims.
  EXPECT_EQ(ErrorNumberOf([&] { s.model.LifestyleWeights(10, 1, 1); }), kErrSubscript);
}

TEST(RedimModelTest, EveryArrayComesBackEmpty) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  // Set beforehand so that the checks at the end can see them being cleared.
  s.run.FacColumnSorted = true;
  s.run.SecColumnSorted = true;
  // The maxima are the same as in the first call, so no size changes. The arrays must be emptied
  // all the same, and a shortcut that skips arrays of the right size would leave the marks in
  // place.
  RedimModel(s);

  const Model& m = s.model;
  EXPECT_EQ(m.Facilities[1], FacilityRec{});
  EXPECT_TRUE(m.Facilities[1].Name.isNull());  // texts are NUL, which a save writes as 0 bytes
  EXPECT_TRUE(m.FacilityTexts[1].City.isNull());
  EXPECT_TRUE(m.CrossStreet[1].isNull());
  EXPECT_EQ(m.FacilityOrder[1], 0);
  EXPECT_EQ(m.FacilitySize[1], 0.0f);
  EXPECT_FALSE(m.SisterMember[1]);
  EXPECT_FALSE(m.ClosedFlag[1]);
  EXPECT_EQ(m.FacilityScratch[1], 0.0f);
  EXPECT_EQ(m.LifestyleWeights(1, 1, 1), 0);
  EXPECT_EQ(m.Sectors[1], SectorRec{});
  EXPECT_EQ(m.SectorDemos[1], SectorDemo{});
  EXPECT_EQ(m.ExtraSecCols[1], ExtraSecCols{});
  EXPECT_EQ(m.SectorOrder[1], 0);
  EXPECT_EQ(m.SectorScratch[1], 0.0f);
  EXPECT_EQ(m.SectorShowFlags[1], 0);
  EXPECT_EQ(m.Lifestyle.SectorSegmentIndex[1], SegmentPair{});
  EXPECT_EQ(m.Barriers[1], BarrierRec{});
  EXPECT_EQ(m.CurveOverrides[1], OverrideRec{});
  EXPECT_EQ(m.ImageOverrides[1], OverrideRec{});
  EXPECT_EQ(m.RadiusOverrides[1], OverrideRec{});
  EXPECT_EQ(m.Surveys[1], SurveyRec{});
  EXPECT_EQ(m.SisterPairs[1], SisterPair{});
  EXPECT_EQ(m.SisterBarriers[1], BarrierRec{});
  EXPECT_TRUE(m.SiteEvals[1].SiteName.isNull());
  EXPECT_EQ(s.calc.FacilityVolume[1], 0.0f);
  EXPECT_EQ(s.calc.SectorDemand[1], 0.0f);
  EXPECT_EQ(s.calc.TotalPull[1], 0.0f);
  EXPECT_EQ(s.calc.DistanceMatrix(1, 1), 0.0f);
  EXPECT_EQ(s.calc.PullMatrix(1, 1), 0.0f);
  EXPECT_EQ(s.calc.SalesMatrix(1, 1), 0.0f);
  EXPECT_EQ(s.calc.ShareMatrix(1, 1), 0.0f);
  EXPECT_EQ(s.selection.FacilityList[1], 0);
  EXPECT_EQ(s.selection.SectorList[1], 0);
  EXPECT_FALSE(s.run.FacColumnSorted);
  EXPECT_FALSE(s.run.SecColumnSorted);
}

TEST(RedimModelTest, LeavesFlagsAndFixedTablesAlone) {
  Session s = SmallModel();
  // RedimModel zeroes the matrices but does not reset these flags, so a caller has to see to them.
  // For the distances RepairHeaderAfterRedim does it, which is one reason for it to run after the
  // redim.
  s.calc.DistancesCalculated = true;
  s.calc.PullCalculated = true;
  s.calc.MarketCalculated = true;
  s.calc.CurPopCalculated = true;
  s.model.FacilityGroupDefs[75].set("1-5");
  s.model.SectorGroupDefs[1].set("*");
  s.model.ModelHistory[32].set("created");
  s.model.Forecasts[20].Name.set("stable");
  s.model.Forecasts[20].Years = 3;
  s.model.ForecastCount = 20;
  s.model.ExtraSecColNames[10].set("Income");
  // A full copy taken after the tables were filled, so the comparisons cover each whole table and
  // not just the elements written above.
  const Model before = s.model;

  RedimModel(s);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.calc.CurPopCalculated);
  EXPECT_EQ(s.model.FacilityGroupDefs, before.FacilityGroupDefs);
  EXPECT_EQ(s.model.SectorGroupDefs, before.SectorGroupDefs);
  EXPECT_EQ(s.model.ModelHistory, before.ModelHistory);
  EXPECT_EQ(s.model.Forecasts, before.Forecasts);
  EXPECT_EQ(s.model.ForecastCount, 20);
  EXPECT_EQ(s.model.ExtraSecColNames, before.ExtraSecColNames);
}

TEST(RedimModelTest, AMaximumOfZeroKeepsThatArrayAsItIs) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  ModelHeader& h = s.model.Header;
  // Only these maxima may be 0. A zero for facilities or sectors is refused, as the bad maximum
  // cases show, so those two stay at 3 and 4 here.
  h.MaxBarriers = 0;
  h.MaxCurveOverrides = 0;
  h.MaxImageOverrides = 0;
  h.MaxRadiusOverrides = 0;
  h.MaxSurveys = 0;
  h.MaxSisterPairs = 0;
  h.MaxSites = 0;
  RedimModel(s);

  const Model& m = s.model;
  EXPECT_EQ(m.Barriers.size(), 2u);
  EXPECT_EQ(m.Barriers[1].BarrierKey, 300);
  EXPECT_EQ(m.CurveOverrides[1].Value, 1.5f);
  EXPECT_EQ(m.ImageOverrides[1].Value, 2.5f);
  EXPECT_EQ(m.RadiusOverrides[1].Value, 3.5f);
  EXPECT_EQ(m.Surveys.size(), 2u);
  EXPECT_EQ(m.Surveys[1].RowCount, 7);
  EXPECT_EQ(m.SisterPairs[1].PairKey, 400);
  // The sister barriers are kept together with the sister pairs, since both hang on
  // MaxSisterPairs.
  EXPECT_EQ(m.SisterBarriers[1].CrossCount, 1);
  EXPECT_EQ(m.SiteEvals[1].SiteName.trimmed(), "Site A");
}

TEST(RedimModelTest, SurveyCountAboveTheMaximumRaisesTheMaximumFirst) {
  Session s = SmallModel();
  s.model.Header.MaxSurveys = 2;
  // The count is larger than the maximum of 2, so the maximum becomes 5 before the array is sized.
  // Sizing first would leave room for only 2 of the 5 surveys.
  s.model.Header.SurveyCount = 5;
  RedimModel(s);
  EXPECT_EQ(s.model.Header.MaxSurveys, 5);
  EXPECT_EQ(s.model.Surveys.size(), 5u);

  // Even from a maximum of 0, which alone would have kept the old array.
  s.model.Header.MaxSurveys = 0;
  s.model.Header.SurveyCount = 1;
  RedimModel(s);
  EXPECT_EQ(s.model.Header.MaxSurveys, 1);
  // The array had 5 elements from the first call, so a size of 1 shows that it was rebuilt and not
  // kept.
  EXPECT_EQ(s.model.Surveys.size(), 1u);
}

TEST(RedimModelTest, MatricesRunFacilityIndexFastest) {
  Session s = SmallModel();
  RedimModel(s);
  for (Matrix1<float>* a : {&s.calc.DistanceMatrix, &s.calc.PullMatrix, &s.calc.SalesMatrix, &s.calc.ShareMatrix}) {
    // With 3 rows, element (f, s) lies at (f - 1) + 3 * (s - 1) from the start. That gives 1 for
    // (2, 1), 3 for (1, 2) and 2 + 9 = 11 for (3, 4), the last of the 12 elements. Code that reads
    // the raw block depends on this order.
    EXPECT_EQ(&(*a)(2, 1), a->raw() + 1);
    EXPECT_EQ(&(*a)(1, 2), a->raw() + 3);
    EXPECT_EQ(&(*a)(3, 4), a->raw() + 11);
  }
}

struct BadMaximumCase {
  // Becomes part of the test's name, so it must be unique within the suite and hold only
  // characters that GoogleTest allows there.
  const char* name;
  // Applied to the header of a session that is already sized and marked, so the bad value is met
  // by arrays with contents to lose.
  std::function<void(ModelHeader&)> set;
};
TAVRI_CASE_PRINTS_ITS_NAME(BadMaximumCase)

class RedimModelBadMaximumTest : public ::testing::TestWithParam<BadMaximumCase> {};

// The arrays, the header and the sorted flags stay as they were.
TEST_P(RedimModelBadMaximumTest, RaisesSubscriptAndChangesNothing) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  s.run.FacColumnSorted = true;
  s.model.Header.SurveyCount = 9;  // would raise MaxSurveys
  GetParam().set(s.model.Header);
  // Copied after the bad value went in, so the comparison expects that value to be still there,
  // and MaxSurveys not to have been raised to 9.
  const ModelHeader header = s.model.Header;

  EXPECT_EQ(ErrorNumberOf([&] { RedimModel(s); }), kErrSubscript);
  EXPECT_EQ(s.model.Header, header);
  EXPECT_EQ(s.model.Facilities.size(), 3u);
  EXPECT_EQ(s.model.Facilities[1].MapKey, 100);
  EXPECT_EQ(s.model.Sectors[1].MapKey, 200);
  EXPECT_EQ(s.calc.DistanceMatrix(1, 1), 1.25f);
  EXPECT_EQ(s.model.Surveys.size(), 2u);
  EXPECT_TRUE(s.run.FacColumnSorted);
}

// Facilities and sectors are refused at 0 as well as below it. The other maxima are refused only
// below 0, because 0 tells RedimModel to keep the array.
INSTANTIATE_TEST_SUITE_P(
    Maxima, RedimModelBadMaximumTest,
    ::testing::Values(BadMaximumCase{"NoFacilities", [](ModelHeader& h) { h.MaxFacilities = 0; }},
                      BadMaximumCase{"NoSectors", [](ModelHeader& h) { h.MaxSectors = 0; }},
                      BadMaximumCase{"NegativeFacilities", [](ModelHeader& h) { h.MaxFacilities = -1; }},
                      BadMaximumCase{"NegativeBarriers", [](ModelHeader& h) { h.MaxBarriers = -1; }},
                      BadMaximumCase{"NegativeCurveOverrides", [](ModelHeader& h) { h.MaxCurveOverrides = -3; }},
                      BadMaximumCase{"NegativeImageOverrides", [](ModelHeader& h) { h.MaxImageOverrides = -3; }},
                      BadMaximumCase{"NegativeRadiusOverrides", [](ModelHeader& h) { h.MaxRadiusOverrides = -3; }},
                      BadMaximumCase{"NegativeSurveys",
                                     [](ModelHeader& h) {
                                       // The count must go down too. With the 9 set by the test
                                       // the maximum would be raised from -2 to 9 and the negative
                                       // value would never be seen, whereas -5 is below -2 and
                                       // raises nothing.
                                       h.MaxSurveys = -2;
                                       h.SurveyCount = -5;
                                     }},
                      BadMaximumCase{"NegativeSisterPairs", [](ModelHeader& h) { h.MaxSisterPairs = -32768; }},
                      BadMaximumCase{"NegativeSites", [](ModelHeader& h) { h.MaxSites = -1; }}),
    [](const ::testing::TestParamInfo<BadMaximumCase>& info) { return std::string(info.param.name); });

TEST(RedimModelTest, AboveTheMemoryLimitNothingChanges) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  s.run.SecColumnSorted = true;
  ModelHeader& h = s.model.Header;
  h.MaxFacilities = 200;
  h.MaxSectors = 300;
  h.SurveyCount = 4;
  const ModelHeader header = h;

  // Asked after the new maxima are in the header, since the estimate is worked out from them.
  uint64_t needed = RedimModelBytes(s);
  // 4 matrices of 200 x 300 floats at least.
  EXPECT_GT(needed, uint64_t{4} * 4 * 200 * 300);
  // One byte too little is refused, and further down exactly the needed amount is accepted, so the
  // limit itself still counts as within bounds.
  s.env.memoryLimit = needed - 1;
  EXPECT_EQ(ErrorNumberOf([&] { RedimModel(s); }), kErrOutOfMemory);
  EXPECT_EQ(s.model.Header, header);  // MaxSurveys not raised either
  EXPECT_EQ(s.model.Facilities.size(), 3u);
  EXPECT_EQ(s.model.Facilities[1].MapKey, 100);
  EXPECT_EQ(s.model.LifestyleWeights(1, 1, 1), 100);
  EXPECT_EQ(s.calc.ShareMatrix.rows(), 3u);
  EXPECT_EQ(s.calc.ShareMatrix(1, 1), 4.25f);
  EXPECT_EQ(s.model.Surveys.size(), 2u);
  EXPECT_TRUE(s.run.SecColumnSorted);

  // The same session is used again after the refusal, which shows that a failed call leaves it fit
  // for another try.
  s.env.memoryLimit = needed;
  RedimModel(s);
  EXPECT_EQ(s.calc.ShareMatrix.rows(), 200u);
  EXPECT_EQ(s.calc.ShareMatrix.cols(), 300u);
  EXPECT_EQ(s.model.Header.MaxSurveys, 4);
}

// The largest maxima a header can hold are refused by the estimate, before any allocation.
TEST(RedimModelTest, HugeMaximaAreRefusedBeforeAllocating) {
  Session s = SmallModel();
  // One matrix would have 32767 * 32767, about 1.07 billion, floats, and the four together need
  // about 17 billion bytes against a limit of 1 GiB. The product does not fit in 32 bits, so the
  // estimate has to be made in 64.
  s.model.Header.MaxFacilities = 32767;
  s.model.Header.MaxSectors = 32767;
  s.env.memoryLimit = uint64_t{1} << 30;
  EXPECT_EQ(ErrorNumberOf([&] { RedimModel(s); }), kErrOutOfMemory);
  // This session was never sized before, so an empty array means that nothing was allocated.
  EXPECT_TRUE(s.model.Facilities.empty());
}

TEST(RedimModelTest, MemoryLimitDefaultsToTheMachine) {
  Environment env;
  EXPECT_GT(DefaultMemoryLimit(), uint64_t{0});
  EXPECT_EQ(MemoryLimit(env), DefaultMemoryLimit());
  // A limit set in the environment takes the place of the machine's default, even one as small as
  // this.
  env.memoryLimit = 12345;
  EXPECT_EQ(MemoryLimit(env), 12345u);
}

TEST(ResizeFacilityArraysTest, KeepsTheContentsOfTheFacilitiesThatRemain) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  s.model.Facilities[3].MapKey = 333;
  s.model.LifestyleWeights(15, 8, 3) = 250;
  // The last element is the hard one to keep. It lies at 2 + 3 * 3 = 11 with 3 rows but at 2 + 5 *
  // 3 = 17 with 5, so the matrix must be copied element by element. Merely lengthening the block
  // would leave the value at (2, 3).
  s.calc.DistanceMatrix(3, 4) = 34.0f;
  s.model.Header.FacilityCount = 3;

  ResizeFacilityArrays(s, 5);
  const Model& m = s.model;
  EXPECT_EQ(m.Header.MaxFacilities, 5);
  EXPECT_EQ(m.Header.FacilityCount, 3);
  EXPECT_EQ(m.Facilities.size(), 5u);
  EXPECT_EQ(m.Facilities[1].Name.trimmed(), "Corner");
  EXPECT_EQ(m.Facilities[3].MapKey, 333);
  EXPECT_EQ(m.Facilities[5], FacilityRec{});
  EXPECT_EQ(m.FacilityTexts[1].City.trimmed(), "Springfield");
  EXPECT_EQ(m.FacilityOrder[1], 3);
  EXPECT_EQ(m.FacilitySize[1], 12.5f);
  EXPECT_EQ(m.CrossStreet[1].trimmed(), "Main");
  EXPECT_TRUE(m.SisterMember[1]);
  EXPECT_TRUE(m.ClosedFlag[1]);
  EXPECT_EQ(m.FacilityScratch[1], 1.5f);
  EXPECT_EQ(s.calc.FacilityVolume[1], 9.5f);
  EXPECT_EQ(s.selection.FacilityList[1], 2);
  EXPECT_EQ(m.LifestyleWeights.facilities(), 5u);
  EXPECT_EQ(m.LifestyleWeights(1, 1, 1), 100);
  EXPECT_EQ(m.LifestyleWeights(15, 8, 3), 250);
  EXPECT_EQ(m.LifestyleWeights(15, 8, 5), 0);
  EXPECT_EQ(s.calc.DistanceMatrix.rows(), 5u);
  EXPECT_EQ(s.calc.DistanceMatrix.cols(), 4u);
  EXPECT_EQ(s.calc.DistanceMatrix(1, 1), 1.25f);
  EXPECT_EQ(s.calc.DistanceMatrix(3, 4), 34.0f);
  EXPECT_EQ(s.calc.DistanceMatrix(5, 4), 0.0f);
  EXPECT_EQ(s.calc.ShareMatrix(1, 1), 4.25f);

  // Shrinking drops facilities from the end, so element 1 still has its marks.
  ResizeFacilityArrays(s, 1);
  EXPECT_EQ(s.model.Facilities.size(), 1u);
  EXPECT_EQ(s.model.Facilities[1].MapKey, 100);
  EXPECT_EQ(s.calc.PullMatrix.rows(), 1u);
  EXPECT_EQ(s.calc.PullMatrix(1, 1), 2.25f);
  // The sector side is not touched.
  EXPECT_EQ(s.model.Sectors.size(), 4u);
  EXPECT_EQ(s.model.Sectors[1].MapKey, 200);
}

TEST(ResizeSectorArraysTest, KeepsTheContentsOfTheSectorsThatRemain) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);
  // More sectors only add columns at the end of the block, so with 3 rows (3, 4) stays at offset
  // 11.
  s.calc.SalesMatrix(3, 4) = 34.0f;

  ResizeSectorArrays(s, 6);
  const Model& m = s.model;
  EXPECT_EQ(m.Header.MaxSectors, 6);
  EXPECT_EQ(m.Sectors.size(), 6u);
  EXPECT_EQ(m.Sectors[1].MapKey, 200);
  EXPECT_EQ(m.Sectors[6], SectorRec{});
  EXPECT_EQ(m.SectorDemos[1].CensusPop, 50);
  EXPECT_EQ(m.ExtraSecCols[1].Values[1], 2.5f);
  EXPECT_EQ(m.SectorOrder[1], 4);
  EXPECT_EQ(m.SectorScratch[1], 3.5f);
  EXPECT_EQ(m.SectorShowFlags[1], -1);
  EXPECT_EQ(m.Lifestyle.SectorSegmentIndex[1], (SegmentPair{2, 3}));
  EXPECT_EQ(m.Lifestyle.SectorSegmentIndex.size(), 6u);
  EXPECT_EQ(s.calc.SectorDemand[1], 8.5f);
  EXPECT_EQ(s.calc.TotalPull[1], 7.5f);
  EXPECT_EQ(s.selection.SectorList[1], 3);
  EXPECT_EQ(s.calc.SalesMatrix.rows(), 3u);
  EXPECT_EQ(s.calc.SalesMatrix.cols(), 6u);
  EXPECT_EQ(s.calc.SalesMatrix(3, 4), 34.0f);
  EXPECT_EQ(s.calc.SalesMatrix(3, 6), 0.0f);
  EXPECT_EQ(s.model.Facilities.size(), 3u);
}

TEST(ResizeArraysTest, FailuresChangeNothing) {
  Session s = SmallModel();
  RedimModel(s);
  MarkEveryArray(s);

  EXPECT_EQ(ErrorNumberOf([&] { ResizeFacilityArrays(s, 0); }), kErrSubscript);
  EXPECT_EQ(ErrorNumberOf([&] { ResizeSectorArrays(s, -4); }), kErrSubscript);
  // Too small for either request: one matrix of 30000 x 4 floats takes 480000 bytes, and one of 3
  // x 30000 takes 360000.
  s.env.memoryLimit = 100000;
  EXPECT_EQ(ErrorNumberOf([&] { ResizeFacilityArrays(s, 30000); }), kErrOutOfMemory);
  EXPECT_EQ(ErrorNumberOf([&] { ResizeSectorArrays(s, 30000); }), kErrOutOfMemory);

  // The maxima must not be written before the resize is sure to succeed, or the header would no
  // longer match the arrays.
  EXPECT_EQ(s.model.Header.MaxFacilities, 3);
  EXPECT_EQ(s.model.Header.MaxSectors, 4);
  EXPECT_EQ(s.model.Facilities.size(), 3u);
  EXPECT_EQ(s.model.Sectors.size(), 4u);
  EXPECT_EQ(s.calc.DistanceMatrix.rows(), 3u);
  EXPECT_EQ(s.calc.DistanceMatrix.cols(), 4u);
  EXPECT_EQ(s.calc.DistanceMatrix(1, 1), 1.25f);
}

}  // namespace
}  // namespace tavri
