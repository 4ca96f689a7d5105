/*
 * Builds a complete, invented market in a session from a seed and two sizes. MakeSampleMarket
 * resets the session, fills the header and sizes the grids, then writes sectors, facilities,
 * barriers, pairs, volumes, float, overrides, surveys, sites and groups, in an order where later
 * steps read what earlier ones stored. One UniformDraw is passed by reference through these steps,
 * so adding, removing or moving a single draw changes the records made after it. Model grids are
 * filled from index 1, while the SectorPlace and FacilityPlace vectors that carry unrounded
 * positions between steps start at 0.
 */
#include "sample/sample_market.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_helpers.h"
#include "base/uniform_draw.h"
#include "calc/float_calibration.h"
#include "calc/market_totals.h"
#include "calc/sister_pairs.h"
#include "model/field_bounds.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "session/session.h"

namespace tavri {

namespace {

// The town: about 12 by 12 miles. Positions are drawn in unit coordinates (0..1 west to east and
// south to north) and turned into degrees with six decimals, the grids' coordinate decimals.
constexpr double kWest = -89.80;
constexpr double kSouth = 42.98;
constexpr double kWidth = 0.24;
constexpr double kHeight = 0.18;
constexpr double kMilesPerUnitX = 12.1;  // 0.24 degrees of longitude at 43 N
constexpr double kMilesPerUnitY = 12.4;  // 0.18 degrees of latitude
constexpr double kDowntownU = 0.55;
constexpr double kDowntownV = 0.50;

// Chosen so that draws within a range keep their decimals and whole fields stay whole.
double Fixed(double x, int places) {
  // Rounds halves upward, also for negative x, because of floor(x + 0.5). Fixed(2.345678, 2) gives
  // floor(234.5678 + 0.5) / 100 = 2.35.
  double scale = 1;
  for (int k = 0; k < places; ++k) scale *= 10;
  return std::floor(x * scale + 0.5) / scale;
}
// Narrowing to float comes after the rounding, so the result is the float nearest to the decimal
// value. Near 89 degrees neighbouring floats lie about 0.0000076 apart, which limits the sixth
// decimal of a longitude.
float FixedF(double x, int places) { return static_cast<float>(Fixed(x, places)); }
int Whole(double x) { return static_cast<int>(std::floor(x + 0.5)); }
// The result is used directly as an array index, so n must be the size of the table being read and
// must not be 0.
size_t Pick(UniformDraw& draw, size_t n) { return static_cast<size_t>(draw.Int(static_cast<int>(n))); }

float Lon(double u) { return FixedF(kWest + kWidth * u, 6); }
float Lat(double v) { return FixedF(kSouth + kHeight * v, 6); }
// Inverse of Lon, used to get a store's position back from its record. The float rounding costs
// well under a hundredth of a mile.
double UnitOfLon(float x) { return (static_cast<double>(x) - kWest) / kWidth; }
double UnitOfLat(float y) { return (static_cast<double>(y) - kSouth) / kHeight; }

// Distance in miles between two points given in unit coordinates.
double Miles(double u1, double v1, double u2, double v2) {
  const double dx = (u1 - u2) * kMilesPerUnitX, dy = (v1 - v2) * kMilesPerUnitY;
  return std::sqrt(dx * dx + dy * dy);
}
// The result is in unit coordinates, not miles: 0.12 is roughly a mile and a half. The thresholds
// on d in MakeSectors and the 0.15 in MakeGroups are in this unit.
double FromDowntown(double u, double v) {
  const double du = u - kDowntownU, dv = v - kDowntownV;
  return std::sqrt(du * du + dv * dv);
}

struct Point {
  double u, v;
};

// The river runs south to north just west of downtown; the highway east to west across it. Both
// reach past the town's edge, so that no route goes round them inside the market.
constexpr std::array<Point, 7> kRiver{
    {{0.41, -0.03}, {0.37, 0.16}, {0.44, 0.33}, {0.39, 0.50}, {0.46, 0.68}, {0.42, 0.85}, {0.47, 1.03}}};
// One entry for each stretch between consecutive river points, so this array must stay one shorter
// than kRiver. MakeBarriers turns each number into that many crosspoints; kInterchanges pairs with
// kHighway in the same way.
constexpr std::array<int, 6> kBridges{1, 1, 2, 1, 1, 1};
constexpr std::array<Point, 6> kHighway{
    {{-0.03, 0.60}, {0.18, 0.58}, {0.36, 0.57}, {0.55, 0.55}, {0.74, 0.53}, {1.03, 0.51}}};
constexpr std::array<int, 5> kInterchanges{1, 2, 2, 1, 1};

// Interpolates along the stretch that contains v; this needs the river's points in rising v. For v
// = 0.245, halfway between 0.16 and 0.33, u is halfway between 0.37 and 0.44, so 0.405. A v
// outside the river's ends extends the first or last stretch, which is why the last one is taken
// without a test of its upper end.
double RiverUAt(double v) {
  for (size_t k = 1; k < kRiver.size(); ++k) {
    const Point& a = kRiver[k - 1];
    const Point& b = kRiver[k];
    if (v <= b.v || k + 1 == kRiver.size()) return a.u + (b.u - a.u) * (v - a.v) / (b.v - a.v);
  }
  return kRiver.back().u;
}

// Template for the stores of one chain. MakeFacilities draws sales area between salesLo and
// salesHi, centres image on 100 plus imageBias, and numbers the stores after shortName. The
// position in kChains matters: ClosedStore, MakeGroups and the warehouse rule in MakeFacilities
// refer to chains by index.
struct Chain {
  const char* name;  // the chain field, 16 characters at most
  const char* shortName;
  const char* facilityType;
  const char* supplier;
  const char* hours;
  int16_t storeClass;
  double salesLo, salesHi;
  double imageBias;
  double radius;      // 0: the model's default radius
  int incomeProfile;  // +1 draws from well-off segments, -1 from thrifty ones, 0 neutral
};

// The first chain is the study's own; Pennywise is the price store.
constexpr std::array<Chain, 7> kChains{{
    {"Harvest Table", "Harvest", "SUP", "Prairie Grocers", "6am-11pm", 1, 28000, 42000, 3, 0, 1},
    {"Corner Grocer", "Corner", "CONV", "Prairie Grocers", "7am-10pm", 1, 12000, 20000, -4, 0, 0},
    {"Pennywise Foods", "Pennywise", "PRICE", "Valley Wholesale", "24 hours", 1, 30000, 48000, 0, 3, -1},
    {"Greenleaf Market", "Greenleaf", "NAT", "Greenleaf Supply", "8am-9pm", 3, 15000, 25000, 2, 0, 1},
    {"Big Barrel", "Big Barrel", "WHSE", "Valley Wholesale", "9am-9pm", 2, 45000, 60000, -2, 3.5, -1},
    {"Mapleton Foods", "Mapleton", "SUP", "Northland Dist", "7am-10pm", 1, 22000, 32000, 0, 0, 0},
    {"Northstar Foods", "Northstar", "SUP", "Northland Dist", "6am-midnight", 1, 25000, 38000, 1, 0, 0},
}};
// Facility k (from 0) belongs to chain kChainPattern[k % 20]: 5, 4, 3, 3, 2, 2 and 1 in 20.
constexpr std::array<int, 20> kChainPattern{0, 1, 2, 0, 3, 1, 4, 0, 2, 5, 1, 0, 3, 6, 2, 1, 0, 4, 5, 3};

constexpr std::array<const char*, 16> kStreets{
    "Main St",      "Oak Ave",     "River Rd", "Mill St",  "Prairie Ave", "Elm St",     "Lincoln Ave", "Market St",
    "Hillcrest Dr", "Lakeview Rd", "Cedar St", "Park Ave", "Church St",   "Highway 12", "County Rd K", "Granite Ave"};
constexpr std::array<const char*, 6> kCenters{"Riverside Plaza", "Mill Pond Center", "Prairie Commons",
                                              "Oak Park Square", "Northgate Mall",   "Eastwood Center"};
constexpr std::array<const char*, 9> kNeighbours{"Pharmacy",       "Bank",        "Hardware store",
                                                 "Video rental",   "Dry cleaner", "Fast food",
                                                 "Discount store", "Post office", "Liquor store"};

// Sector number s has the key 100 + s. Records store it times 100 (10100 for the first sector),
// while group definitions use the plain key.
constexpr int kFirstSectorKey = 101;

// Runs before RedimModel, so the capacities are in place when the grids are sized. The later steps
// must fit in them: 12 barriers, 8 curve overrides, 4 image and 4 radius overrides, 2 surveys and
// 2 sites are written.
void SetHeader(ModelHeader& h, int facilities, int sectors) {
  h.Tag.set("QXM VMZ LB : TAVRI 2007** ");
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  // Room to add stores, sectors and records without changing the capacity first.
  h.MaxFacilities = static_cast<int16_t>(facilities + std::max(10, facilities / 4));
  // 250 sectors give 250 + max(25, 25) = 275, and 40 facilities give 40 + 10 = 50. At the upper
  // limit of 2000 the results are 2200 and 2500, still well within int16_t.
  h.MaxSectors = static_cast<int16_t>(sectors + std::max(25, sectors / 10));
  h.MaxBarriers = 20;
  h.MaxCurveOverrides = 20;
  h.MaxImageOverrides = 20;
  h.MaxRadiusOverrides = 20;
  h.MaxSurveys = 5;
  // MakeSisterPairs stops at this number, however many close stores it finds.
  h.MaxSisterPairs = 10;
  h.MaxSites = 5;
  h.ProjectNumber.set("RVT-2007-01");
  h.Location.set("Riverton (sample market)");
  h.Analyst.set("Sample Analyst");
  h.Client.set("Harvest Table Stores");
  h.FieldMonth = 5;  // June
  h.FieldYear = 2007;
  h.CensusYear = 2000;
  h.SecondPopYears = 3;
  h.ThirdPopYears = 8;
  h.DistanceUnit = kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  h.SizeBasis = 1;
  h.DistanceFactor = 1;
  h.AreaFactor = 1;
  h.MaxFIPages = 200;
  h.DefaultRadius = 2.5f;
  h.InflationPct = 2.5f;
  h.MapScale = 1;
  h.HighImage = 300;
  h.LowImage = 10;
  h.LifestyleScheme = 1;
  // Must agree with the two values MakeSectors writes for each sector and the two column names set
  // at the end of MakeSampleMarket.
  h.ExtraColumnCount = 2;
  h.FitTolerance = 0.005f;
  h.RatingsScale = 5;
  h.VolumePeriod = 0;  // weekly
  h.DefaultStoreClass = 1;
  h.Coordinates = kCoordinatesLatLong;
  h.MarketNumbers[1] = kSampleStreetMarket;
  h.MaxPullDistance = 0;
  h.RatingsKind = 1;
  h.VocabularySet = 1;
  h.LowVolume = 150000;
  h.PriceWeight = 100;
  // Five equal weights that add up to 100, stored from index 1.
  for (size_t k = 1; k <= 5; ++k) h.IpaWeights[k] = 20;
  h.FormatWord.set("Vesk");
}

struct SectorPlace {
  double u, v;
};

// Lays the sectors out on a near-square grid, row by row from the south-west, and fills each
// record from its distance to downtown and its side of the river. Returns the unrounded positions;
// element k belongs to sector k + 1.
std::vector<SectorPlace> MakeSectors(Model& m, int count, UniformDraw& draw) {
  std::vector<SectorPlace> places;
  int cols = 1;
  while (cols * cols < count) ++cols;
  // Rounds up so that a partly filled last row is counted. For 250 sectors cols is 16, as 15 * 15
  // is too few, and rows is (250 + 15) / 16 = 16, the northernmost holding 10 sectors.
  const int rows = (count + cols - 1) / cols;
  const int tractCols = (cols + 1) / 2;
  for (int i = 0; i < count; ++i) {
    const int row = i / cols, col = i % cols;
    const size_t s = static_cast<size_t>(i + 1);
    // The shift of at most 0.3 of a cell from its centre looks irregular but keeps each sector
    // inside its own cell, so no two can coincide.
    const double u = (col + 0.5 + draw.Range(-0.3, 0.3)) / cols;
    const double v = (row + 0.5 + draw.Range(-0.3, 0.3)) / rows;
    places.push_back({u, v});
    const double d = FromDowntown(u, v);
    const bool east = u > RiverUAt(v);

    SectorRec& r = m.Sectors[s];
    r.MapKey = (kFirstSectorKey + i) * 100;
    r.X = Lon(u);
    r.Y = Lat(v);
    // Population thins out from downtown: the factor is 1.3 at the centre and about 0.56 in the
    // farthest corner. The largest base, 1800 * 1.3 = 2340, stays far below the int16_t limit even
    // after both growth steps.
    r.BasePop = static_cast<int16_t>(std::max(150, Whole(draw.Range(400, 1800) * (1.3 - d))));
    r.CurrentPop = r.BasePop;
    // The second and third populations grow from the previous one, never from a fresh draw, so the
    // three figures do not decrease.
    r.SecondPop = static_cast<int16_t>(Whole(r.BasePop * draw.Range(1.0, 1.05)));
    r.ThirdPop = static_cast<int16_t>(Whole(r.SecondPop * draw.Range(1.01, 1.06)));
    // Income falls with distance and is higher east of the river. At d = 0.2 on the east side,
    // before noise, it is 38000 + 44000 + 9000 = 91000, which makes Pce 26 + 18.2 = 44.2 before
    // its own noise.
    const double income = 38000 + 55000 * (1 - d) + (east ? 9000 : 0) + draw.Range(-8000, 8000);
    const int32_t medianIncome = Whole(income / 100) * 100;
    r.Pce = FixedF(26 + medianIncome / 5000.0 + draw.Range(-2, 2), 2);
    r.BasePce = r.Pce;
    // The town's area shared evenly, give or take 20 %: 12.1 * 12.4 / 250 is about 0.6 square
    // miles. The areas are drawn separately and need not add up to the town exactly.
    r.Area = FixedF(kMilesPerUnitX * kMilesPerUnitY / count * draw.Range(0.8, 1.2), 2);
    // The first test that holds wins, so the order counts: a sector near both downtown and the
    // river is "Downtown", and one north of 0.75 is "North Hills" on either bank.
    const char* place = d < 0.12                            ? "Downtown"
                        : std::fabs(u - RiverUAt(v)) < 0.05 ? "Riverside"
                        : v > 0.75                          ? "North Hills"
                        : v < 0.25                          ? "South Park"
                        : east                              ? "East Side"
                                                            : "West Bank";
    r.Comment.set(place);
    r.OtherPct = static_cast<int16_t>(Whole(draw.Range(5, 40)));
    r.FixedFloat = 0;
    r.CollegePct = static_cast<int16_t>(Whole(draw.Range(10, 60) * (d < 0.2 ? 3 : 1)));
    r.MilitaryPct = static_cast<int16_t>(Whole(draw.Range(0, 12)));
    // Census tracts of four sectors each, numbered with a two-digit suffix as the bureau does.
    const int tract = (row / 2) * tractCols + col / 2 + 1;
    // Each two-by-two block of cells is one tract, and the suffix 1 to 4 is the place within it.
    // With tractCols 8, row 3 and col 5 give tract 1 * 8 + 2 + 1 = 11 and suffix 2 + 1 + 1 = 4,
    // stored as 11.04.
    const int suffix = (row % 2) * 2 + col % 2 + 1;
    r.CensusTract = FixedF(tract + suffix / 100.0, 2);
    r.County = 77;
    r.NatProp = FixedF(draw.Range(0.9, 1.1), 3);
    r.HiLite = 0;
    r.State = 19;
    // Growth at the edge of town stops where the land runs out.
    r.PopLimit = d > 0.5 ? static_cast<int16_t>(Whole(r.ThirdPop * 1.15)) : int16_t{0};
    // Only the outermost sectors, towards the corners of town, get a radius of their own, wider
    // than the 2.5 set as default in the header.
    r.Radius = d > 0.6 ? 3.0f : 0.0f;
    // Segments by income (A the most well-off) and household size.
    SectorDemo& demo = m.SectorDemos[s];
    demo.HouseholdSize = static_cast<int16_t>(Whole(draw.Range(190, 310)));
    // An income of 91000 gives 24000 / 6000 = 4, so segment 5. The clamp holds the result to 1..15
    // for incomes beyond either end.
    const int first = 1 + std::clamp((115000 - medianIncome) / 6000, 0, 14);
    // A size of 250 gives 60 / 15 = 4, so segment 5. The top size of 310 would give 8 and is
    // clamped to 7, which keeps the index within 1..8.
    const int second = 1 + std::clamp((demo.HouseholdSize - 190) / 15, 0, 7);
    r.LifestyleCode.set(MakeLifestyleCode(m.Lifestyle, first, second));
    // The same pair is stored as code text in the record and as indexes here; a change to one must
    // be made to both.
    m.Lifestyle.SectorSegmentIndex[s] = SegmentPair{static_cast<int16_t>(first), static_cast<int16_t>(second)};

    demo.CensusPop = static_cast<int16_t>(Whole(r.BasePop * draw.Range(0.93, 0.99)));
    demo.WhitePct = static_cast<int16_t>(Whole(draw.Range(550, 850)));
    demo.BlackPct = static_cast<int16_t>(Whole(draw.Range(20, 100)));
    demo.AsianPct = static_cast<int16_t>(Whole(draw.Range(10, 50)));
    demo.HispanicPct = static_cast<int16_t>(Whole(draw.Range(20, 150)));
    demo.Under18Pct = static_cast<int16_t>(Whole(draw.Range(180, 300)));
    demo.Over65Pct = static_cast<int16_t>(Whole(draw.Range(80, 200)));
    demo.MedianIncome = medianIncome;

    ExtraSecCols& extra = m.ExtraSecCols[s];
    // The share added for closeness falls from 30 downtown to nothing at distance 1; the min keeps
    // it from going negative.
    extra.Values[1] = FixedF(draw.Range(10, 35) + 30 * (1 - std::min(d, 1.0)), 1);  // renters %
    extra.Values[2] = FixedF(12 + 25 * d + draw.Range(-3, 3), 1);                   // commute minutes
  }
  // Handed on to MakeSurvey and MakeGroups, which measure from these positions rather than from
  // the rounded coordinates.
  return places;
}

struct FacilityPlace {
  double u, v;
  int chain;
};

// Works in two passes: positions for all stores first, then the records. The sister stores are
// moved in between, before any coordinate or quadrant is derived from a position.
std::vector<FacilityPlace> MakeFacilities(Model& m, int count, UniformDraw& draw) {
  std::vector<FacilityPlace> places;
  // Running count of stores per chain, which gives names such as "Harvest 1" and "Harvest 2".
  std::array<int, kChains.size()> stores{};
  for (int i = 0; i < count; ++i) {
    const int chain = kChainPattern[static_cast<size_t>(i) % kChainPattern.size()];
    // Braces evaluate from left to right, so u is drawn before v with every compiler. Ordinary
    // call parentheses would leave that order open and could change the market for the same seed.
    places.push_back({draw.Range(0.06, 0.94), draw.Range(0.06, 0.94), chain});
  }
  // The second store of each of the first three chains stands close to its first, for the
  // sister pairs.
  for (int chain = 0; chain < 3; ++chain) {
    // Stays -1 until the chain's first store is met. By kChainPattern the second stores of chains
    // 0, 1 and 2 are at i = 3, 5 and 8, so the minimum of 10 facilities covers all three.
    int firstStore = -1;
    for (int i = 0; i < count; ++i) {
      if (places[static_cast<size_t>(i)].chain != chain) continue;
      if (firstStore < 0) {
        firstStore = i;
        continue;
      }
      // At most 0.04 * 12.1 = 0.48 miles east and 0.02 * 12.4 = 0.25 miles north or south, about
      // 0.54 miles in all, which is inside the one-mile limit of MakeSisterPairs. The easternmost
      // result is 0.98, still in town.
      places[static_cast<size_t>(i)].u = places[static_cast<size_t>(firstStore)].u + draw.Range(0.02, 0.04);
      places[static_cast<size_t>(i)].v = places[static_cast<size_t>(firstStore)].v + draw.Range(-0.02, 0.02);
      break;
    }
  }

  for (int i = 0; i < count; ++i) {
    const size_t f = static_cast<size_t>(i + 1);
    const FacilityPlace& p = places[static_cast<size_t>(i)];
    const Chain& c = kChains[static_cast<size_t>(p.chain)];
    const int number = ++stores[static_cast<size_t>(p.chain)];

    FacilityRec& r = m.Facilities[f];
    r.MapKey = (i + 1) * 100;
    r.X = Lon(p.u);
    r.Y = Lat(p.v);
    r.SalesArea = Whole(draw.Range(c.salesLo, c.salesHi) / 100) * 100;
    r.TotalArea = Whole(r.SalesArea * draw.Range(1.22, 1.45) / 100) * 100;
    r.DrawPct = static_cast<float>(70 + draw.Int(26));
    r.BaseDraw = r.DrawPct;
    r.Image = FixedF(100 + c.imageBias + draw.Range(-5, 5), 2);
    r.Curve = FixedF(draw.Range(18, 26), 2);
    // A chain with its own radius varies by 0.3 around it, so Pennywise stores get 2.7 to 3.3. The
    // others keep 0 and take no draw.
    r.Radius = c.radius > 0 ? FixedF(c.radius + draw.Range(-0.3, 0.3), 2) : 0.0f;
    r.Name.set(std::string(c.shortName) + " " + std::to_string(number));
    r.IpaRankText.set("0");  // not ranked yet, as the facility grid stores it
    r.Parking = static_cast<int16_t>(Whole(r.SalesArea / 100.0 * draw.Range(0.8, 1.2)));
    r.InteriorCondition = static_cast<int16_t>(2 + draw.Int(4));
    // Integer division: 30000 gives 12 checkouts plus a drawn extra.
    r.Checkouts = static_cast<int16_t>(r.SalesArea / 2500 + draw.Int(4));
    r.Hours.set(c.hours);
    r.Operation = static_cast<float>(2 + draw.Int(4));
    r.ExteriorCondition = static_cast<float>(2 + draw.Int(4));
    r.Rating1 = static_cast<float>(1 + draw.Int(5));
    r.Rating2 = static_cast<float>(1 + draw.Int(5));
    r.Rating3 = static_cast<float>(1 + draw.Int(5));
    r.Rating4 = static_cast<float>(1 + draw.Int(5));
    r.Rating5 = static_cast<float>(1 + draw.Int(5));
    r.AdjacentRetail1.set(kNeighbours[Pick(draw, kNeighbours.size())]);
    r.AdjacentRetail2.set(kNeighbours[Pick(draw, kNeighbours.size())]);
    r.StoreClass = c.storeClass;
    r.HiLite = p.chain == 0 ? 1 : 0;  // the study's own stores stand out in the grid

    const size_t street = Pick(draw, kStreets.size());
    // The offset from street is between 1 and 15, so the cross street is never the street itself.
    // With street 14 and a pick of 3 the index wraps to 18 % 16 = 2.
    const size_t cross = (street + 1 + Pick(draw, kStreets.size() - 1)) % kStreets.size();
    // Some cross streets are longer than 22 characters, so their tail lives in the comment field.
    std::string crossStreet = kStreets[cross];
    if (draw.Chance(0.3)) crossStreet += std::string(" near ") + kStreets[(cross + 3) % kStreets.size()];
    m.CrossStreet[f].set(crossStreet);
    // The comment must be empty before the split, and the split must come before
    // SetFacilityComment, because the cross street's tail and the remark share this one field.
    r.Comment.set("");
    SplitCrossStreet(m.CrossStreet[f], r);
    // A year from 1995 on and before the field year 2007, or 0 for no remodeling. The year is
    // drawn only when the chance comes up, so stores differ in how many draws they use.
    const int remodel = draw.Chance(0.5) ? 1995 + draw.Int(12) : 0;
    const std::string plain = p.chain == 0 ? "Own store" : "";
    SetFacilityComment(r, remodel > 0 ? "Remodeled " + std::to_string(remodel) : plain);

    FacilityText& t = m.FacilityTexts[f];
    t.Address.set(std::to_string(100 + 10 * draw.Int(280)) + " " + kStreets[street]);
    t.Quadrant.set(std::string(p.v >= kDowntownV ? "N" : "S") + (p.u >= kDowntownU ? "E" : "W"));
    t.City.set("Riverton");
    t.State.set("WI");
    t.Zip.set("5399" + std::to_string(draw.Int(5)));
    // The number repeats after 100 stores. A leading zero is added below 10 so that there are
    // always two digits.
    const int line = i % 100;
    t.Phone.set(std::string("608-555-01") + (line < 10 ? "0" : "") + std::to_string(line));
    // Decides both the centre name and the location type, so that a "FREE" store never names a
    // shopping centre.
    const bool freestanding = draw.Chance(0.35);
    t.CenterName.set(freestanding ? "" : kCenters[Pick(draw, kCenters.size())]);
    t.Supplier.set(c.supplier);
    t.Chain.set(c.name);
    t.FacilityType.set(c.facilityType);
    t.LocationType.set(freestanding ? "FREE" : "STRIP");
    t.Age = static_cast<int16_t>(1 + draw.Int(35));
    t.RemodelYear = static_cast<int16_t>(remodel);
    const std::string id = std::to_string(1000 + i);
    t.QxcId.set("RVT" + id);

    // SetVolumes weights the stores by this copy of the sales area, so it must be filled for each
    // store before that call.
    m.FacilitySize[f] = static_cast<float>(r.SalesArea);

    // Well-off segments (first index 1) draw more to upscale chains, thrifty ones (15) to the
    // price and warehouse stores; large households favour the warehouse.
    const SegmentPair dims = m.Lifestyle.LifestyleDims;
    for (int a = 1; a <= dims.first; ++a) {
      for (int b = 1; b <= dims.second; ++b) {
        // The formula is centred on the middle income segment, 8. Before noise, a chain with
        // profile 1 gets 100 + 7 * 8 = 156 at a = 1, 100 at a = 8 and 44 at a = 15; profile -1
        // mirrors this, and profile 0 leaves only noise.
        double w = 100 + c.incomeProfile * (8.0 - a) * 8.0 + draw.Range(-6, 6);
        // Chain 4 is Big Barrel. Its weight shifts by -17.5 for the smallest households (b = 1) up
        // to +17.5 for the largest (b = 8).
        if (p.chain == 4) w += (b - 4.5) * 5;
        m.LifestyleWeights(static_cast<size_t>(a), static_cast<size_t>(b), f) = static_cast<int16_t>(std::clamp(
            Whole(w), static_cast<int>(kLifestyleWeightBounds.min), static_cast<int>(kLifestyleWeightBounds.max)));
      }
    }
  }
  return places;
}

BarrierRec Barrier(int32_t key, const Point& a, const Point& b, int crosspoints, const std::string& description) {
  BarrierRec r;
  r.BarrierKey = key * 100;
  r.X1 = Lon(a.u);
  r.Y1 = Lat(a.v);
  r.X2 = Lon(b.u);
  r.Y2 = Lat(b.v);
  r.CrossCount = static_cast<int16_t>(crosspoints);
  for (int k = 1; k <= crosspoints; ++k) {
    // Spaces the crosspoints evenly and leaves out both ends: one lies at 1/2, two lie at 1/3 and
    // 2/3. Dividing by crosspoints alone would put the last one on the end point, where the next
    // stretch begins.
    const double t = static_cast<double>(k) / (crosspoints + 1);
    r.CrossX[static_cast<size_t>(k)] = Lon(a.u + (b.u - a.u) * t);
    r.CrossY[static_cast<size_t>(k)] = Lat(a.v + (b.v - a.v) * t);
  }
  r.Description.set(description);
  return r;
}

// Writes river, highway and rail yard in rising key order, 1 to 6, 11 to 15 and 21, and returns
// the number written. Neighbouring stretches use the same point for their shared end, so the
// rounded coordinates match and leave no gap.
int16_t MakeBarriers(Model& m) {
  int16_t n = 0;
  for (size_t k = 1; k < kRiver.size(); ++k) {
    m.Barriers[static_cast<size_t>(++n)] =
        Barrier(static_cast<int32_t>(k), kRiver[k - 1], kRiver[k], kBridges[k - 1], "Mill River " + std::to_string(k));
  }
  for (size_t k = 1; k < kHighway.size(); ++k) {
    m.Barriers[static_cast<size_t>(++n)] = Barrier(static_cast<int32_t>(10 + k), kHighway[k - 1], kHighway[k],
                                                   kInterchanges[k - 1], "Highway 12 section " + std::to_string(k));
  }
  // The rail yard slows crossing more from its north side: side point, both weights given.
  BarrierRec rail = Barrier(21, {0.60, 0.10}, {0.95, 0.30}, 1, "Rail yard (weighted)");
  // At u = 0.76 the barrier itself lies at v of about 0.19, so a side point at 0.24 is on its
  // north side. If the end points move, this relation must be kept, or the side point changes
  // sides.
  rail.SideX = Lon(0.76);
  rail.SideY = Lat(0.24);
  rail.Weight1 = 1.5f;
  rail.Weight2 = 0.75f;
  m.Barriers[static_cast<size_t>(++n)] = rail;
  return n;
}

// Same-chain stores within a mile of each other, each store in one pair at most, the closed
// store in none.
int16_t MakeSisterPairs(Model& m, UniformDraw& draw) {
  Notices ignored;
  // Indexed by facility number from 1, hence the extra element.
  std::vector<bool> taken(m.Facilities.size() + 1, false);
  int16_t count = 0;
  for (const SisterCandidate& c : FindSisterPairs(m, 1.0, ignored)) {
    if (count >= m.Header.MaxSisterPairs) break;
    const auto a = static_cast<size_t>(c.first), b = static_cast<size_t>(c.second);
    // Candidates are taken in the order given. If stores 1, 2 and 3 are all close and 1-2 comes
    // first, then 1-3 and 2-3 are both skipped. The closed flag must already be set when this
    // runs.
    if (taken[a] || taken[b] || m.ClosedFlag[a] || m.ClosedFlag[b]) continue;
    taken[a] = taken[b] = true;
    SisterPair& p = m.SisterPairs[static_cast<size_t>(++count)];
    p.PairKey = int32_t{count} * 100;
    p.Facility1Key = m.Facilities[a].MapKey;
    p.Facility2Key = m.Facilities[b].MapKey;
    p.Strength1 = FixedF(draw.Range(1, 2), 2);
    p.Strength2 = FixedF(draw.Range(1, 2), 2);
  }
  return count;
}

// The store to close: the last one of a chain with other stores that belongs to no pair.
int ClosedStore(const std::vector<FacilityPlace>& places) {
  // Searches from the end and returns a facility number from 1. With 40 stores the last one is a
  // Greenleaf, a chain with six stores, so number 40 is closed.
  for (int i = static_cast<int>(places.size()) - 1; i >= 0; --i) {
    const int chain = places[static_cast<size_t>(i)].chain;
    if (chain < 3) continue;  // keeps the pairs' chains whole
    int others = 0;
    // The count includes the store itself, which is why more than one is asked for below.
    for (const FacilityPlace& p : places) others += p.chain == chain ? 1 : 0;
    if (others > 1) return i + 1;
  }
  // Reached in the smallest market: among 10 stores, chains 3, 4 and 5 have one store each, so the
  // last store is closed although its chain then has none open.
  return static_cast<int>(places.size());
}

// Draw-weighted volumes of the open stores at `share` of the potential, by size and image with
// some noise; the closed store keeps what it sold when it was open.
void SetVolumes(Model& m, double share, UniformDraw& draw) {
  // Scales the weights so that the sum of draw % times volume over the open stores equals share
  // times potential, apart from rounding to whole dollars. Needs the sector and facility counts,
  // sizes, images and the closed flag.
  const ModelHeader& h = m.Header;
  double potential = 0;
  for (size_t s = 1; s <= static_cast<size_t>(h.SectorCount); ++s) {
    potential += static_cast<double>(m.Sectors[s].CurrentPop) * m.Sectors[s].Pce;
  }
  std::vector<double> weight(static_cast<size_t>(h.FacilityCount) + 1);
  double drawn = 0;
  for (size_t f = 1; f <= static_cast<size_t>(h.FacilityCount); ++f) {
    weight[f] = m.FacilitySize[f] * m.Facilities[f].Image / 100 * draw.Range(0.8, 1.2);
    // The closed store is left out of the divisor, so its volume comes on top of the share. At
    // least nine stores stay open, each with positive draw and weight, so the divisor is above 0.
    if (!m.ClosedFlag[f]) drawn += m.Facilities[f].DrawPct / 100.0 * weight[f];
  }
  for (size_t f = 1; f <= static_cast<size_t>(h.FacilityCount); ++f) {
    // With a potential of 10,000,000, a share of 0.65 and drawn at 1,000,000, a store of weight
    // 30,000 gets 6,500,000 * 30,000 / 1,000,000 = 195,000.
    m.Facilities[f].ObservedVolume = static_cast<float>(Whole(share * potential * weight[f] / drawn));
  }
}

// Sets every sector's float % to the even float; one step down for as long as rounding leaves
// the float dollars above potential less volume, so the model counts as balanced.
void SetEvenFloat(Session& s) {
  Model& m = s.model;
  NullProgress progress;
  CalcFltEven(m, s.calc, s.run, progress);
  // Recalculates the market totals on each call, so every pass of the loop sees the effect of the
  // float % just written.
  const auto excess = [&] {
    CalcMktTotals(m, s.calc, s.run, progress);
    const MarketTotalsRec& t = s.calc.MarketTotals;
    return t.Float - (t.Potential - t.Volume);
  };
  while (excess() > 0.5) {
    // Moves to the next smaller float value, the finest step there is. It starts from sector 1 and
    // is written to all sectors, which relies on their float % being equal.
    const float lower = std::nextafter(m.Sectors[1].FloatPct, 0.0f);
    for (size_t k = 1; k <= static_cast<size_t>(m.Header.SectorCount); ++k) m.Sectors[k].FloatPct = lower;
  }
  for (size_t k = 1; k <= static_cast<size_t>(m.Header.SectorCount); ++k) {
    // Copied only after the last step down, so that the base and current float % are identical.
    m.Sectors[k].BaseFloatPct = m.Sectors[k].FloatPct;
  }
}

// Draws perFacility different sectors for each listed store and a value between lo and hi for
// each, then stores the entries from index 1 and sets the count. The list's capacity must hold
// facilities times perFacility entries.
void MakeOverrides(Vec1<OverrideRec>& list, int16_t& count, const std::vector<int>& facilities, int perFacility,
                   double lo, double hi, const Model& m, UniformDraw& draw) {
  std::vector<OverrideRec> entries;
  const int sectors = m.Header.SectorCount;
  for (int f : facilities) {
    std::vector<int> chosen;
    // Repeats are drawn again, so perFacility must not exceed the number of sectors, or the loop
    // would not end. Here it is 2 against at least 16.
    while (static_cast<int>(chosen.size()) < perFacility) {
      const int s = 1 + draw.Int(sectors);
      if (std::find(chosen.begin(), chosen.end(), s) == chosen.end()) chosen.push_back(s);
    }
    for (int s : chosen) {
      entries.push_back(OverrideRec{m.Facilities[static_cast<size_t>(f)].MapKey,
                                    m.Sectors[static_cast<size_t>(s)].MapKey, FixedF(draw.Range(lo, hi), 2)});
    }
  }
  // Puts the entries in order of facility key, then sector key. No store lists a sector twice, so
  // no two entries tie and the order is fully determined.
  std::sort(entries.begin(), entries.end(), [](const OverrideRec& a, const OverrideRec& b) {
    return std::tie(a.FacilityKey, a.SectorKey) < std::tie(b.FacilityKey, b.SectorKey);
  });
  for (size_t k = 0; k < entries.size(); ++k) list[k + 1] = entries[k];
  count = static_cast<int16_t>(entries.size());
}

// A survey of store f: the sectors within 2.5 miles (the nearest five at least), in key order.
SurveyRec MakeSurvey(const Model& m, size_t f, const std::vector<SectorPlace>& sectors, UniformDraw& draw) {
  const FacilityRec& store = m.Facilities[f];
  const double fu = UnitOfLon(store.X), fv = UnitOfLat(store.Y);
  std::vector<std::pair<double, size_t>> near;
  // Pairs the distance with the sector number, so the sort below puts the nearest first and
  // settles equal distances by number.
  for (size_t k = 0; k < sectors.size(); ++k) near.emplace_back(Miles(fu, fv, sectors[k].u, sectors[k].v), k + 1);
  std::sort(near.begin(), near.end());
  std::vector<size_t> rows;
  for (const auto& [miles, s] : near) {
    if (miles < 2.5 || rows.size() < 5) rows.push_back(s);
  }
  // Must come before the sort by number: while the rows are still nearest first, the cut drops the
  // farthest sectors.
  rows.resize(std::min<size_t>(rows.size(), kMaxSurveyRows));
  std::sort(rows.begin(), rows.end());

  SurveyRec survey;
  survey.FacilityKey = store.MapKey;
  survey.ColumnCount = 3;
  survey.RowCount = static_cast<int16_t>(rows.size());
  survey.ExcludedVolume = static_cast<float>(Whole(store.ObservedVolume * 0.04));
  for (size_t k = 0; k < rows.size(); ++k) {
    SurveyRow& row = survey.Rows[k + 1];
    row.SectorKey = m.Sectors[rows[k]].MapKey;
    // Rows hold sector numbers from 1, but the positions start at 0, hence the -1.
    const double d = Miles(fu, fv, sectors[rows[k] - 1].u, sectors[rows[k] - 1].v);
    // Customers fade with the square of the distance: a draw of 100 gives 100 at the store, 50 at
    // one mile and 20 at two. The floor of 1 keeps a far sector from having an empty row.
    row.Customers = static_cast<float>(std::max(1, Whole(draw.Range(60, 140) / (1 + d * d))));
    row.AvgPurchase = FixedF(draw.Range(28, 46), 2);
  }
  return survey;
}

// Only the address, area, sales space, traffic count and analysis differ between sites; the other
// texts are shared. A text's position in the array decides which row it fills, so the empty
// strings must stay as placeholders.
SiteEval MakeSite(const char* name, const char* where, const char* area, const char* sales, const char* traffic,
                  const char* analysis) {
  SiteEval e;
  e.SiteName.set(name);
  e.TrafficYear.set("2006");
  // Text 1 is the address above the name; texts 2 to 18 follow the sheet's rows 5 to 21.
  const std::array<std::string, kSiteTextCount> texts{
      where,
      area,
      sales,
      "180 spaces",
      "Pharmacy, bank, video rental",
      "Level, good drainage",
      "Vacant farmland",
      "Residential to north, retail to south",
      "Four lanes, good repair",
      "",
      "Signal at the main entrance",
      traffic,
      "",
      "Heavy eastbound in the evening",
      "Good from both directions",
      "Good",
      "Two entrances, one with a signal",
      "Moderate",
  };
  for (size_t k = 1; k <= kSiteTextCount; ++k) e.Texts[k].set(texts[k - 1]);
  e.Analysis.set(analysis);
  e.ReservedText.set("");
  return e;
}

// Keys as a designation: runs of consecutive sectors become ranges ("101-108,120").
std::string KeyList(const std::vector<int>& keys) {
  // Expects keys in rising order without duplicates, since a run continues only while the next key
  // is exactly one higher.
  std::string text;
  for (size_t k = 0; k < keys.size();) {
    size_t end = k;
    while (end + 1 < keys.size() && keys[end + 1] == keys[end] + 1) ++end;
    std::string item = std::to_string(keys[k]);
    if (end > k) item += "-" + std::to_string(keys[end]);
    // Stops before an item that would not fit, so the text ends with a whole key or range and the
    // remaining keys are left out. The 1 allows for the comma.
    if (text.size() + item.size() + 1 > kGroupDefWidth) break;
    text += (text.empty() ? "" : ",") + item;
    k = end + 1;
  }
  return text;
}

void MakeGroups(Model& m, const std::vector<SectorPlace>& sectors) {
  for (auto& def : m.FacilityGroupDefs) def.set("");
  for (auto& def : m.SectorGroupDefs) def.set("");
  const int facilities = m.Header.FacilityCount;
  m.FacilityGroupDefs[1].set(kChains[0].name);
  m.FacilityGroupDefs[2].set(std::string(kChains[2].name) + "," + kChains[4].name);
  m.FacilityGroupDefs[3].set("1-" + std::to_string(std::min(10, facilities)));
  std::vector<int> members;
  for (size_t p = 1; p <= static_cast<size_t>(m.Header.SisterPairCount); ++p) {
    // Dividing by 100 turns a map key back into the plain number that definitions use. A store
    // belongs to one pair at most, so no number appears twice, and the sort below gives KeyList
    // its rising order.
    members.push_back(m.SisterPairs[p].Facility1Key / 100);
    members.push_back(m.SisterPairs[p].Facility2Key / 100);
  }
  std::sort(members.begin(), members.end());
  if (!members.empty()) m.FacilityGroupDefs[4].set(KeyList(members));

  std::vector<int> downtown, east;
  for (size_t k = 0; k < sectors.size(); ++k) {
    const int key = kFirstSectorKey + static_cast<int>(k);
    if (FromDowntown(sectors[k].u, sectors[k].v) < 0.15) downtown.push_back(key);
    if (sectors[k].u > RiverUAt(sectors[k].v)) east.push_back(key);
  }
  const int last = kFirstSectorKey + static_cast<int>(sectors.size()) - 1;
  // An empty list falls back to a single key, here the first sector and below the last, so both
  // definitions always name at least one sector.
  m.SectorGroupDefs[1].set(downtown.empty() ? std::to_string(kFirstSectorKey) : KeyList(downtown));
  m.SectorGroupDefs[2].set(east.empty() ? std::to_string(last) : KeyList(east));
  // The first fifty sectors, 101-150, or all of them in a smaller market: 16 sectors give 101-116.
  const int lastOfFifty = std::min(last, kFirstSectorKey + 49);
  m.SectorGroupDefs[3].set(std::to_string(kFirstSectorKey) + "-" + std::to_string(lastOfFifty));
  // As a save and a read leave them: the last definition in use.
  m.Header.FacilityGroupCount = members.empty() ? 3 : 4;
  m.Header.SectorGroupCount = 3;
}

void MakeHistory(Model& m) {
  constexpr std::array<const char*, 5> kLines{
      "6/1/2007  Riverton sample market: an invented town.",     "Own chain Harvest Table; six competing chains.",
      "Observed volumes weekly; float % set to the even float.", "Two customer surveys of Harvest Table stores.",
      "Sites A and B evaluated for a new Harvest Table store.",
  };
  for (auto& line : m.ModelHistory) line.set("");
  for (size_t k = 0; k < kLines.size(); ++k) m.ModelHistory[k + 1].set(kLines[k]);
}

}  // namespace

// The order of the steps matters. Sizes come before records, the closed store before pairs,
// volumes and surveys, and volumes before the even float and the surveys. Each count goes into the
// header before a later step loops over it.
void MakeSampleMarket(const SampleMarketSpec& spec, Session& s) {
  const int facilities = std::clamp(spec.facilities, 10, 2000);
  const int sectors = std::clamp(spec.sectors, 16, 2000);
  s.model = Model{};
  s.calc = CalcState{};
  s.run.ModelKind = "Balance";
  InitMonthNames(s.run.MonthNames);
  Model& m = s.model;
  ModelHeader& h = m.Header;
  SetHeader(h, facilities, sectors);
  SetLifestyleDims(m.Lifestyle, h);
  RedimModel(s);
  // Gives the spare facility columns neutral weights too; MakeFacilities overwrites only those of
  // the stores it makes.
  m.LifestyleWeights.fill(100);

  UniformDraw draw(spec.seed);
  const std::vector<SectorPlace> sectorPlaces = MakeSectors(m, sectors, draw);
  h.SectorCount = static_cast<int16_t>(sectors);
  const std::vector<FacilityPlace> facilityPlaces = MakeFacilities(m, facilities, draw);
  h.FacilityCount = static_cast<int16_t>(facilities);
  m.ClosedFlag[static_cast<size_t>(ClosedStore(facilityPlaces))] = true;
  h.BarrierCount = MakeBarriers(m);
  h.SisterPairCount = MakeSisterPairs(m, draw);
  BuildSisBarriers(m, s.calc);

  SetVolumes(m, 0.65, draw);
  SetEvenFloat(s);
  double potential = 0, population = 0;
  for (size_t k = 1; k <= static_cast<size_t>(sectors); ++k) {
    potential += static_cast<double>(m.Sectors[k].CurrentPop) * m.Sectors[k].Pce;
    population += m.Sectors[k].CurrentPop;
  }
  // Mean spending per person weighted by population, so that a large sector counts for more than a
  // small one.
  h.RegionPce = FixedF(potential / population, 2);
  h.RegionHouseholdSize = 2.55f;
  h.RegionHouseholdIncome = 58500;

  // Overrides of a few stores of different chains for sectors of their own choosing.
  std::vector<int> overridden;
  // By kChainPattern these stores belong to chains 0, 1, 2 and 3. The numbers exist in the
  // smallest market as well.
  for (int f : {1, 2, 3, 5}) overridden.push_back(f);
  MakeOverrides(m.CurveOverrides, h.CurveOverrideCount, overridden, 2, 12, 30, m, draw);
  MakeOverrides(m.ImageOverrides, h.ImageOverrideCount, {1, 3}, 2, 80, 125, m, draw);
  MakeOverrides(m.RadiusOverrides, h.RadiusOverrideCount, {2, 5}, 2, 1, 4, m, draw);

  // Surveys of the first two open stores of the own chain.
  int16_t surveys = 0;
  for (size_t f = 1; f <= static_cast<size_t>(facilities) && surveys < 2; ++f) {
    // The loop counts facilities from 1 and the places from 0. With the usual pattern, stores 1
    // and 4 are the ones surveyed.
    if (facilityPlaces[f - 1].chain != 0 || m.ClosedFlag[f]) continue;
    m.Surveys[static_cast<size_t>(++surveys)] = MakeSurvey(m, f, sectorPlaces, draw);
  }
  h.SurveyCount = surveys;

  m.SiteEvals[1] = MakeSite("A", "Highway 12 and Prairie Ave", "6.5 acres", "32,000 sq ft", "18,400",
                            "Strong access from the highway and the growing north side. A price store "
                            "competes within two miles; expect it to lose some of its draw from the north.");
  m.SiteEvals[2] = MakeSite("B", "Mill St and River Rd", "4.2 acres", "26,000 sq ft", "11,900",
                            "Close to downtown across the river from Harvest Table's older stores. Bridge "
                            "traffic limits the draw from the west bank.");
  h.SiteCount = 2;

  MakeGroups(m, sectorPlaces);
  MakeHistory(m);
  for (auto& name : m.ExtraSecColNames) name.set("");
  // Names follow the order of the values written in MakeSectors: renters first, commute second.
  m.ExtraSecColNames[1].set("Renters %");
  m.ExtraSecColNames[2].set("Commute min");

  // Set last, because SetEvenFloat has run the totals by now. The first three flags mark those
  // results as still to be calculated, while the current population counts as done, since
  // MakeSectors filled it.
  s.calc.DistancesCalculated = false;
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  s.calc.CurPopCalculated = true;
}

std::string SampleMarketPath(const std::string& programFolder) {
  // Adds no separator of its own. The string_view constants are converted first because
  // std::string has no + for them in C++17 or C++20.
  return programFolder + std::string(kSampleMarketFolder) + std::string(kSampleMarketFileName);
}

}  // namespace tavri
