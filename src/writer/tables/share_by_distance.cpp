// B7: one facility's market share by distance bands, with the running totals from the facility
// outwards and the sectors of each band.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/tables/share_by_distance.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr int kNoBand = -1;

// The band (from 1) of a distance: the scaled distance to the nearest 1/500 of a band, so a sector
// exactly on a limit belongs to the farther band. A distance that is no finite number, or one too
// far to count in bands, lies in no band.
int BandOf(float scale, float d, float perUnit) {
  // With scale 1 and two bands per unit, a distance of 0.49 gives 490 and lands in band 1, while
  // 0.5 gives 500 and lands in band 2. Rounding comes first, so 0.4996 gives 499.6, becomes 500
  // and is also in band 2.
  const float units = scale * d * perUnit * 500.0f;
  // The negated test also catches NaN, which fails every comparison. The upper limit keeps the
  // band number within an int.
  if (!(units >= 0) || units > static_cast<float>(std::numeric_limits<int32_t>::max())) return kNoBand;
  const auto r = static_cast<int64_t>(RoundHalfEven(static_cast<double>(units)));
  return static_cast<int>(r / 500) + 1;
}

std::string BandLabel(float lo, float hi) { return Fld(lo, "#0.00", 5, 5) + "-" + Fld(hi, "#0.00", 5, 5); }

struct Band {
  float pop = 0, potential = 0, sales = 0, share = 0;
  std::string keys;
  // Counts the keys on the current print line, not in the whole band, as keys may hold several
  // lines.
  int onLine = 0;
};

}  // namespace

void WriteShareByDistance(WriterRun& run, int f, const DistanceBands& spec) {
  const Session& s = run.s;
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const ModelHeader& h = m.Header;
  if (f < 1 || static_cast<size_t>(f) > FacilitiesInUse(m)) return;
  const size_t fi = static_cast<size_t>(f);
  const FacilityRec& r = m.Facilities[fi];
  const float width = spec.width;
  const float perUnit = spec.perUnit;
  const float scale = h.MapScale;
  // Sectors beyond the columns of either matrix are left out, so the reads below stay in range.
  const size_t sectors = std::min(SectorsInUse(m), std::min(c.DistanceMatrix.cols(), c.SalesMatrix.cols()));
  const bool inMatrix = fi <= c.DistanceMatrix.rows() && fi <= c.SalesMatrix.rows();

  std::vector<int> bandOf(sectors + 1, kNoBand);
  // Distance 0 falls in band 1, so a table is printed even when the facility has no matrix row;
  // its figures are then zeros.
  int n = BandOf(scale, 0.0f, perUnit);
  for (size_t i = 1; inMatrix && i <= sectors; ++i) {
    bandOf[i] = BandOf(scale, c.DistanceMatrix(fi, i), perUnit);
    n = std::max(n, bandOf[i]);
  }

  // The base volume: what the facility would sell at its draw %. Without one the %Sales columns
  // stay at 0 rather than showing sales times 100.
  const float volume = fi <= c.FacilityVolume.size() ? c.FacilityVolume[fi] : 0.0f;
  float base = 0;
  if (r.DrawPct >= 1 && volume >= 1) {
    // With a draw of 80, a calculated volume of 40,000 and an observed one of 60,000, store class
    // 2 gets 0.2 * 60,000 + 40,000 = 52,000. Other classes get 40,000 / 80 * 100 = 50,000.
    base = r.StoreClass == 2 ? (100.0f - r.DrawPct) / 100.0f * r.ObservedVolume + volume : volume / r.DrawPct * 100.0f;
  }

  std::vector<Band> bands(static_cast<size_t>(n) + 1);
  for (size_t i = 1; i <= sectors; ++i) {
    if (bandOf[i] == kNoBand) continue;
    Band& b = bands[static_cast<size_t>(bandOf[i])];
    const SectorRec& sec = m.Sectors[i];
    const float sales = c.SalesMatrix(fi, i);
    b.pop += static_cast<float>(sec.CurrentPop);
    b.potential += static_cast<float>(sec.CurrentPop) * sec.Pce;
    b.sales += sales;
    if (base > 0) b.share += sales * 100.0f / base;
    const std::string key = Trim(FmtMapKey(sec.MapKey));
    // Nine keys fill a line; the tenth opens a new one and counts as its first.
    if (b.onLine == 9) {
      b.keys += "\r\n" + Blanks(12) + key;
      b.onLine = 1;
    } else {
      b.keys += "  " + key;
      ++b.onLine;
    }
  }

  ReportText& out = run.out;
  out.Line("Facility Map Key = " + MapKeyText(r.MapKey) + Blanks(15) + spec.period + Blanks(spec.drawGap) +
           s.run.Vocabulary.DrawWord + spec.equals + GeneralNumber(r.DrawPct));
  out.Line(Blanks(45) + " -------------Cumulative----------");
  out.Line("  Distance      Pop.   M.S.   Volume %Sales       Pop.   M.S.     Volume %Sales");
  out.Empty();
  float CP = 0, CS = 0, CH = 0, CT = 0;
  // Labels advance by width while band numbers come from perUnit, so the two must be reciprocal
  // for a row to match its label.
  float lo = 0, hi = width;
  for (int k = 1; k <= n; ++k) {
    const Band& b = bands[static_cast<size_t>(k)];
    CP += b.pop;
    CS += b.sales;
    CH += b.share;
    CT += b.potential;
    const float M = b.potential > 1 ? b.sales * 100.0f / b.potential : 0.0f;
    // Taken from the running sums, not from the bands' own shares: 500 of 10,000 (5%) and then 300
    // of 30,000 (1%) give 800 of 40,000, which is 2%.
    const float CM = CT > 1 ? CS * 100.0f / CT : 0.0f;
    out << BandLabel(lo, hi) << Fld(b.pop, "###,##0", 8, 9) << Fld(M, "#0.00", 5, 7) << Fld(b.sales, "###,##0", 8, 9)
        << Fld(b.share, "#0.00", 5, 7) << Fld(CP, "#,###,##0", 10, 11) << Fld(CM, "#0.00", 5, 7)
        << Fld(CS, "#,###,##0", 10, 11) << Fld(CH, "###.00", 6, 7);
    out.EndLine();
    lo += width;
    hi += width;
  }
  if (!spec.sectorList) return;
  out.Empty();
  out.Empty();
  out.Line("Sectors used are:" + Blanks(62));
  out.Empty();
  lo = 0;
  hi = width;
  for (int k = 1; k <= n; ++k) {
    std::string entry = BandLabel(lo, hi) + bands[static_cast<size_t>(k)].keys;
    // Padding to 79 applies to one-line entries; one with a line break keeps its length.
    if (entry.find('\n') == std::string::npos && entry.size() < 79) entry.resize(79, ' ');
    out.Line(entry);
    lo += width;
    hi += width;
  }
}

void ReptB7(WriterRun& run, int f) {
  const Session& s = run.s;
  const ModelHeader& h = s.model.Header;
  const bool miles = h.DistanceUnit != kDistanceKilometres;
  DistanceBands spec;
  // Two half-mile bands make a mile, and one band a kilometre. A unit other than kilometres is
  // treated as miles.
  spec.width = miles ? 0.5f : 1.0f;
  spec.perUnit = miles ? 2.0f : 1.0f;
  spec.period = ShortMonth(s.run, h.FieldMonth + 1) + " " + FormatPicture(static_cast<double>(h.FieldYear), "0000");
  spec.drawGap = 26;
  spec.equals = "=";
  spec.sectorList = true;
  WriteShareByDistance(run, f, spec);
}

}  // namespace tavri
