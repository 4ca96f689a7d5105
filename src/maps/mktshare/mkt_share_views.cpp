// The pure parts of the market share display's views: values, rings, panels, survey matching
// and the layout.
#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "maps/mktshare/mkt_share_display.h"
#include "session/session.h"

namespace tavri {

namespace {

// Ties go to the even number, so 2.5 gives 2 and 3.5 gives 4; the layout rounds every derived size
// this way before using it in the next one.
int NearestEven(double v) { return static_cast<int>(RoundHalfEven(v)); }

}  // namespace

// Sizes chain from left to right: the main picture is a square of 0.66 of the width, the overview
// a square of half that, and the labels take what is left. With W 15360 and H 11520, Picture1 is
// 10138 wide at top 982, and Picture2 is 5069 wide at left 10138 and top 6051. P is then 5222, R
// 5069, T 417 and C 2671.
std::vector<std::pair<std::string, ControlPlace>> DMSLayout(int W, int H) {
  std::vector<std::pair<std::string, ControlPlace>> out;
  const int G = 0 + 850 + 100;  // Frame1's top and height, and a gap
  ControlPlace p1;
  p1.Height = NearestEven(0.66 * W);
  p1.Top = H - (p1.Height + 400);
  // On a window too low for the square, the top stops under the frame and the height gives way.
  // With W 15360 and H 10000 the top would be -538, so it becomes 950 and the side 8650. The
  // bottom edge stays 400 above H either way, and the width must be set after this test to keep
  // the picture square.
  if (G > p1.Top) {
    p1.Top = G;
    p1.Height = H - (G + 400);
  }
  p1.Left = 0;
  p1.Width = p1.Height;
  ControlPlace p2;
  p2.Height = NearestEven(0.5 * p1.Width);
  p2.Width = p2.Height;
  p2.Left = p1.Width;
  p2.Top = H - (p2.Height + 400);
  out.emplace_back("Picture1", p1);
  out.emplace_back("Picture2", p2);
  const int P = NearestEven(static_cast<double>(W) - p1.Width);
  const int R = NearestEven(static_cast<double>(p2.Top) - p1.Top);
  // Twelve rows, each with a gap of 5, fill the height between the tops of the two pictures, so
  // the labels end about where the overview begins.
  const int T = NearestEven(R / 12.0 - 5);
  std::array<ControlPlace, 23> labels{};
  for (int i = 0; i <= 11; ++i) {
    ControlPlace& l = labels[static_cast<size_t>(i)];
    l.Left = p1.Width + 40;
    l.Width = P - 15;
    l.Height = T;
    l.Top = i == 0 ? p1.Top + 30 : labels[static_cast<size_t>(i - 1)].Top + T + 5;
  }
  const int C = NearestEven(P / 2.0 + 60);
  ControlPlace head;
  head.Left = p1.Width + C;
  head.Top = labels[0].Top;
  head.Width = 1215;
  head.Height = 255;
  for (int i = 12; i <= 22; ++i) {
    ControlPlace& l = labels[static_cast<size_t>(i)];
    l.Left = p1.Width + C;
    l.Width = NearestEven(C / 2.0 + 2295);
    l.Height = T;
    // The ring rows copy the tops of the panel rows: label 12 stands level with label 1 and label
    // 22 with label 11, while the heading stands level with label 0.
    l.Top = labels[static_cast<size_t>(i - 11)].Top;
  }
  // This nudge comes after label 22 has copied the top of label 11, so only label 11 moves down.
  labels[11].Top += 5;
  for (int i = 0; i <= 22; ++i) out.emplace_back("Label1_" + std::to_string(i), labels[static_cast<size_t>(i)]);
  out.emplace_back("lblMileHead", head);
  return out;
}

// The match is exact and case matters; any other text, the empty one included, counts as a market
// share.
ValueKind KindOf(const std::string& valueMode) {
  if (valueMode == "VOL") return ValueKind::VOL;
  if (valueMode == "BUS") return ValueKind::BUS;
  return ValueKind::MS;
}

int DistanceRing(float distance, float mapScale) {
  const float units = distance * mapScale * 500.0f;
  if (!std::isfinite(units)) return 0;
  // Rounding to the 500th comes before the ring is cut, so a distance just short of a boundary
  // joins the next ring. 0.998 units gives 499 and ring 1, 0.9995 gives 499.75, hence 500 and ring
  // 2. 11 units gives 5500, which is outside the table.
  const double r = RoundHalfEven(static_cast<double>(units));
  if (r < 0 || r >= 11 * 500.0) return 0;
  return static_cast<int>(r) / 500 + 1;
}

// Scales the trade area volume up to the whole business. With a volume of 80000 and a draw of 80,
// the general case gives 80000 / 80 * 100 = 100000. Class 2 takes the outside part from the
// observed volume instead: an observed 90000 adds 18000, giving 98000. The guard also keeps the
// division away from a zero draw.
float FacilityBusiness(const Session& s, int facility) {
  const Model& m = s.model;
  const FacilityRec& f = m.Facilities[static_cast<size_t>(facility)];
  const float volume = s.calc.FacilityVolume[static_cast<size_t>(facility)];
  if (f.DrawPct < 1 || volume < 1) return 0;
  if (f.StoreClass == 2) return volume + f.ObservedVolume * (100 - f.DrawPct) / 100;
  return volume / f.DrawPct * 100;
}

// Shares above half the maximum are red, deepening as they grow; the others are blue, paler as
// they near the half. With a maximum of 50, k is 5.1: a share of 40 gives 255 - 183.6, so red with
// 71 in green and blue, and a share of 10 gives 86.7, so blue with 87 in red and green. The
// negated tests send NaN to black as well.
Rgb ShareLabelColour(float value, float maxShare) {
  if (!(value > 0) || !(maxShare > 0)) return kRgbBlack;
  const float k = 255 / maxShare;
  auto channel = [](double v) {
    const double r = RoundHalfEven(v);
    return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
  };
  if (value > maxShare / 2) {
    const uint8_t gb = channel(static_cast<float>(255 - k * value * 0.9f));
    return Rgb{255, gb, gb};
  }
  const uint8_t rg = channel(static_cast<float>(k * value * 1.7f));
  return Rgb{rg, rg, 255};
}

int FacilityRingCount(float mapWidth, bool kilometres) {
  if (!(mapWidth > 1) || !std::isfinite(mapWidth)) return 0;
  // The diagonal of a square view divided by 1.5: a width of 10 gives 14.14 / 1.5, so 9 rings, and
  // in kilometres 9 * 1.6 = 14.4, so 14. The cap of 1000 is applied before the cast, which keeps a
  // huge width within int.
  double n = RoundHalfEven(std::sqrt(2.0 * mapWidth * mapWidth) / 1.5);
  if (n < 1) n = 1;
  if (kilometres) n = RoundHalfEven(n * 1.6);
  return static_cast<int>(std::min(n, 1000.0));
}

int SectorRingCount(float mapWidth, bool kilometres) {
  if (!std::isfinite(mapWidth)) return 0;
  // Half the width plus four: a width of 10 gives 9 rings, or 14 in kilometres. Unlike the
  // facility count, a width of zero still gives rings, and a negative result is raised to one.
  double n = RoundHalfEven(mapWidth / 2.0) + 4;
  if (kilometres) n = RoundHalfEven(n * 1.6);
  if (n < 1) n = 1;
  return static_cast<int>(std::min(n, 1000.0));
}

std::array<std::string, 11> RingRows(std::array<float, 12> rings, const std::string& format, bool miles) {
  std::array<std::string, 11> rows{};
  if (rings[11] == 0) return rows;
  int last = 11;
  // Walks back from ring 11 while the figure equals the one before it. With 2, 5, 5 and then 9
  // from ring 4 on, last ends at 4 and rings 5 to 11 are blanked, but ring 3 keeps its row
  // although it repeats ring 2. The array is a copy, so the caller's figures stay whole.
  while (last > 1 && rings[static_cast<size_t>(last)] == rings[static_cast<size_t>(last - 1)]) {
    rings[static_cast<size_t>(last)] = 0;
    --last;
  }
  for (int k = 1; k <= 11; ++k) {
    const float v = rings[static_cast<size_t>(k)];
    // The test on last lets a zero among the early rings print as a figure rather than vanish.
    if (v > 0 || k <= last)
      rows[static_cast<size_t>(k - 1)] = std::to_string(k) + (miles ? " mi - " : " km - ") + FormatPicture(v, format);
  }
  return rows;
}

// One pass over the sectors stores each value in SectorScratch and adds to its ring; the rings are
// made cumulative afterwards. A sector beyond ring 11 still gets its value and counts for
// maxShare, but is left out of the ring table. SectorScratch is shared model state, so each call
// overwrites the values of the last one.
FacilityValues ComputeFacilityValues(Session& s, int facility, const std::string& valueMode) {
  Model& m = s.model;
  const CalcState& c = s.calc;
  FacilityValues out;
  const ValueKind kind = KindOf(valueMode);
  out.heading = kind == ValueKind::VOL ? "Cum Vol" : kind == ValueKind::BUS ? "Cum %Bus" : "Cum MS";
  out.format = kind == ValueKind::VOL ? "###,##0" : "#0.00";
  const size_t n = std::min(SectorsInUse(m), m.SectorScratch.size());
  const auto f = static_cast<size_t>(facility);
  const bool inMatrix =
      f >= 1 && f <= c.ShareMatrix.rows() && f <= c.SalesMatrix.rows() && f <= c.DistanceMatrix.rows();
  // The columns common to all three matrices bound the unchecked reads below; a facility without a
  // row in each of them gets none, so all its values become zero.
  const size_t cols = inMatrix ? std::min({n, c.ShareMatrix.cols(), c.SalesMatrix.cols(), c.DistanceMatrix.cols()}) : 0;
  const float scale = m.Header.MapScale;
  float business = 0;
  if (kind == ValueKind::BUS) business = FacilityBusiness(s, facility);
  for (size_t sec = 1; sec <= n; ++sec) {
    float value = 0;
    if (sec > cols) {
      // Sectors past the matrices are zeroed so that no value of an earlier draw stays behind in
      // the scratch column.
      m.SectorScratch[sec] = 0;
      continue;
    }
    const float sales = c.SalesMatrix.unchecked(f, sec);
    const int ring = DistanceRing(c.DistanceMatrix.unchecked(f, sec), scale);
    switch (kind) {
      case ValueKind::MS:
        value = c.ShareMatrix.unchecked(f, sec);
        if (value > out.maxShare) out.maxShare = value;
        if (ring > 0) {
          const SectorRec& r = m.Sectors[sec];
          out.rings[static_cast<size_t>(ring)] += sales;
          out.potential[static_cast<size_t>(ring)] += static_cast<float>(r.CurrentPop) * r.Pce;
        }
        break;
      case ValueKind::VOL:
        value = sales;
        if (ring > 0) out.rings[static_cast<size_t>(ring)] += value;
        break;
      case ValueKind::BUS:
        if (business > 1) {
          value = sales / business * 100;
          if (ring > 0) out.rings[static_cast<size_t>(ring)] += value;
        }
        break;
    }
    m.SectorScratch[sec] = value;
  }
  // The order must ascend: each ring passes on a total that already holds all the nearer ones.
  for (int k = 1; k <= 10; ++k) {
    out.rings[static_cast<size_t>(k + 1)] += out.rings[static_cast<size_t>(k)];
    if (kind == ValueKind::MS) out.potential[static_cast<size_t>(k + 1)] += out.potential[static_cast<size_t>(k)];
  }
  if (kind == ValueKind::MS) {
    // The division waits until sales and potential are both cumulative. With ring sales of 10 and
    // 30 on potentials of 100 and 300, ring 2 shows 40 * 100 / 400 = 10 percent, weighted by
    // potential. A ring without potential shows zero.
    for (int k = 1; k <= 11; ++k) {
      const float p = out.potential[static_cast<size_t>(k)];
      float& v = out.rings[static_cast<size_t>(k)];
      v = p > 0 ? v * 100 / p : 0;
    }
  }
  return out;
}

// Holds only keys and row numbers; Match reads the row itself from the model, so the index must be
// built anew when the survey's rows change. A survey number out of range leaves the index empty,
// and then nothing matches.
SurveyIndex::SurveyIndex(const Session& s, int survey) : survey_(survey) {
  const Model& m = s.model;
  if (survey < 1 || static_cast<size_t>(survey) > m.Surveys.size()) return;
  const SurveyRec& rec = m.Surveys[static_cast<size_t>(survey)];
  const int rows = std::clamp<int>(rec.RowCount, 0, kMaxSurveyRows);
  keys_.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) keys_.emplace_back(rec.Rows[static_cast<size_t>(r)].SectorKey, r);
  // A stable sort keeps the first row of a key first.
  std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

SurveyMatch SurveyIndex::Match(const Session& s, int facility, int sector) const {
  SurveyMatch out;
  if (keys_.empty()) return out;
  const Model& m = s.model;
  const SectorRec& sec = m.Sectors[static_cast<size_t>(sector)];
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), sec.MapKey,
                                   [](const auto& e, int32_t key) { return e.first < key; });
  // The search stops at the first key not below the wanted one, which may be a larger key, hence
  // the second test.
  if (it == keys_.end() || it->first != sec.MapKey) return out;
  const SurveyRow& row = m.Surveys[static_cast<size_t>(survey_)].Rows[static_cast<size_t>(it->second)];
  out.matched = true;
  out.sales = static_cast<double>(static_cast<float>(row.Customers * row.AvgPurchase));
  // The share is the surveyed sales over the sector's potential: 20 customers at 30 give 600, and
  // 1000 people at 2 give 2000, so 30 percent. With next to no potential the row still counts as
  // matched, with its sales, a share of zero and noDemand set.
  if (sec.Pce >= 0.01f && sec.CurrentPop > 0) {
    out.share = out.sales * 100 / static_cast<double>(static_cast<float>(sec.CurrentPop) * sec.Pce);
  } else {
    out.noDemand = true;
  }
  (void)facility;
  return out;
}

// In both sets of sums x is the model's side and y the survey's; the fields ending in s hold the
// shares.
void SurveySums::Add(double sales, double modelSales, double share, double modelShare) {
  ++n;
  x += modelSales;
  xx += modelSales * modelSales;
  y += sales;
  yy += sales * sales;
  xy += modelSales * sales;
  xs += modelShare;
  xxs += modelShare * modelShare;
  ys += share;
  yys += share * share;
  xys += modelShare * share;
}

// Pearson's coefficient from running sums, for shares and then for sales. Model sales of 1, 2, 3
// against surveyed 2, 4, 7 give (31 - 26) / 5.03 = 0.99. One sector, or a side that does not vary,
// has no spread and yields no text; if either coefficient fails, neither is shown.
std::string CorrelationText(const SurveySums& t) {
  if (t.n <= 0) return {};
  const double n = t.n;
  const float dMS = static_cast<float>(std::sqrt((t.xxs - t.xs * t.xs / n) * (t.yys - t.ys * t.ys / n)));
  if (!(dMS > 0) || !std::isfinite(dMS)) return {};
  const float rMS = static_cast<float>((t.xys - t.xs * t.ys / n) / dMS);
  const float dS = static_cast<float>(std::sqrt((t.xx - t.x * t.x / n) * (t.yy - t.y * t.y / n)));
  if (!(dS > 0) || !std::isfinite(dS)) return {};
  const float rS = static_cast<float>((t.xy - t.x * t.y / n) / dS);
  return "MS Cor " + FormatPicture(rMS, "0.00") + "   Sales Cor " + FormatPicture(rS, "0.00");
}

// The facility must be a valid record number, as it is not tested here. The columns kept outside
// the record are tested for length and fall back to an empty text or zero.
std::array<std::string, 11> FacilityPanel(const Session& s, int facility) {
  const Model& m = s.model;
  const auto f = static_cast<size_t>(facility);
  const FacilityRec& r = m.Facilities[f];
  const bool two = s.sys.SysHeader.VocabularySet == 2;
  std::array<std::string, 11> out;
  out[0] = "Facility " + MapKeyText(r.MapKey);
  out[1] = CutAtNul(r.Name.str());
  out[2] = f <= m.CrossStreet.size() ? CutAtNul(m.CrossStreet[f].str()) : std::string();
  out[3] = "Size       " + GeneralNumber(f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f);
  out[4] = "TA Vol     " +
           FormatPicture(f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0f, "#,###,###,##0");
  out[5] = std::string(two ? "% Expl     " : "Draw       ") + FormatPicture(r.DrawPct, "###0.0");
  out[6] = std::string(two ? "Flavor     " : "Image      ") + FormatPicture(r.Image, "###0.0");
  out[7] =
      (two ? std::string("Norm       ") : s.run.Vocabulary.CurveWord + "       ") + FormatPicture(r.Curve, "###0.0");
  out[8] = "Radius     " + FormatPicture(r.Radius, "###0.0");
  out[9] =
      std::string(two ? "Flavor Rank    " : "Image Rank    ") + FormatPicture(static_cast<double>(r.ImageRank), "###0");
  out[10] = std::string(two ? "FPA Rank        " : "IPA Rank        ") + CutAtNul(r.IpaRankText.str());
  return out;
}

// Row 1 stays empty. The potential here uses BasePop, while the ring shares and the survey match
// use CurrentPop, so the figures need not agree.
std::array<std::string, 7> SectorPanel(const Session& s, int sector) {
  const SectorRec& r = s.model.Sectors[static_cast<size_t>(sector)];
  const VocabularyWords& w = s.run.Vocabulary;
  std::array<std::string, 7> out;
  out[0] = "Sector " + MapKeyText(r.MapKey);
  out[2] = "Population..........." + FormatPicture(static_cast<double>(r.BasePop), "###,##0");
  out[3] = (s.sys.SysHeader.VocabularySet == 2 ? std::string("P.C.W.") : w.PceWordDotted) + std::string(17, '.') +
           GeneralNumber(r.Pce);
  out[4] = "Potential.............." + FormatPicture(static_cast<float>(r.BasePop) * r.Pce, "###,##0");
  out[5] = w.FloatWord + "...................." + FormatPicture(r.FloatPct, "###0.00") + "%";
  out[6] = "Radius................." + FormatPicture(r.Radius, "###0.0");
  return out;
}

}  // namespace tavri
