/*
 * Parses the row of a sector-by-sector volume table for one facility and writes that table.
 * ParseStVolBySecRow fills a StVolRow with a sector group and two optional column numbers;
 * WriteStVolBySec turns the group into a sector list and prints the sectors that reach the market
 * share cutoff. Sectors below the cutoff are still summed for the closing lines. The column
 * helpers share one table, so headings, values and widths stay in step.
 */
#include "writer/tables/store_volume.h"

#include <array>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/barrier_route.h"
#include "model/designations.h"
#include "reports/projected_volume.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/tables/chain_rows.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// InStr from a 1-based column: the 1-based position of the next blank, 0 when there is none.
size_t NextBlank(std::string_view row, size_t from1) {
  const size_t at = row.find(' ', from1 == 0 ? 0 : from1 - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

// A numeric field as a 16-bit whole number; nothing for text or a number beyond 16 bits.
std::optional<int16_t> Whole16(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<int16_t> n = ParseWhole16(text);
  if (!n.ok()) return std::nullopt;
  return n.value;
}

// The two heading parts are as wide as the field itself, which keeps headings and figures aligned.
struct ExtraColumn {
  const char* head1;
  const char* head2;
  const char* picture;
  int width;
};

constexpr std::array<ExtraColumn, 13> kExtraColumns = {{
    {" ", " ", "", 1},
    {" Household", "    Size  ", "0.00", 10},
    {" Household", "   Income ", "###,###,##0", 10},
    {"   %  ", " White", "0.0", 6},
    {"   %  ", " Black", "0.0", 6},
    {"   %  ", " Asian", "0.0", 6},
    {"   %  ", " Other", "0.0", 6},
    {"     %   ", " Hispanic", "0.0", 9},
    {"     %   ", " Under 18", "0.0", 9},
    {"    %   ", " Over 65", "0.0", 8},
    {"    %   ", " College", "0.0", 8},
    {"     %   ", " Military", "0.0", 9},
    {"   Natural ", " Propensity", "0.000", 11},
}};

// An unknown number gives no column: its headings and text are empty and its width is 0.
const ExtraColumn* ColumnOf(int16_t n) { return n >= 0 && n <= 12 ? &kExtraColumns[At(n)] : nullptr; }

// Stored values are whole numbers: household size in hundredths (250 is 2.5), percentages in
// tenths (255 is 25.5).
double ColumnValue(const SectorRec& r, const SectorDemo& d, int16_t n) {
  switch (n) {
    case 1: return d.HouseholdSize / 100.0;
    case 2: return d.MedianIncome;
    case 3: return d.WhitePct / 10.0;
    case 4: return d.BlackPct / 10.0;
    case 5: return d.AsianPct / 10.0;
    case 6: return r.OtherPct / 10.0;
    case 7: return d.HispanicPct / 10.0;
    case 8: return d.Under18Pct / 10.0;
    case 9: return d.Over65Pct / 10.0;
    case 10: return r.CollegePct / 10.0;
    case 11: return r.MilitaryPct / 10.0;
    default: return r.NatProp;
  }
}

std::string ColumnText(const SectorRec& r, const SectorDemo& d, int16_t n) {
  const ExtraColumn* col = ColumnOf(n);
  if (col == nullptr) return {};
  // Column 0 is a filler of one blank, matching its width of 1.
  if (n == 0) return " ";
  return NumField(ColumnValue(r, d, n), col->picture, col->width);
}

int ColumnWidth(int16_t n) {
  const ExtraColumn* col = ColumnOf(n);
  return col ? col->width : 0;
}

}  // namespace

// Finds the fields by their blanks. In "AB 12 3 8 5" the blanks are at 6, 8 and 10, so the first
// column is 3, the second 8 and the group 5; the field at column 4 is stepped over unread. An
// error doesn't stop the parse, so one row can bring up several messages.
int16_t ParseStVolBySecRow(Ui& ui, std::string_view row, StVolRow& out) {
  int16_t err = 0;
  const size_t L = row.size();
  const size_t p1 = NextBlank(row, 4);
  const size_t p2 = NextBlank(row, p1 + 1);
  size_t p3 = NextBlank(row, p2 + 1);
  // Without a third blank the row names no group and "*" selects the whole market. Setting p3 one
  // past the end lets the second column run to the end of the row.
  if (p3 == 0) {
    out.sectorGroup = "*";
    p3 = L + 1;
  } else {
    out.sectorGroup = std::string(row.substr(p3));
    if (out.sectorGroup != "*") {
      if (IsNumber(out.sectorGroup)) {
        const std::optional<int16_t> group = Whole16(out.sectorGroup);
        if (!group || *group < 1 || *group > static_cast<int16_t>(kGroupDefCount)) {
          ui.MsgBox("Invalid sector group");
          err = -1;
        }
      } else {
        ui.MsgBox("Non numeric sector group number");
        err = -1;
      }
    }
  }
  // A row lacking either column field returns here, and the column numbers in out stay as the
  // caller set them. The lengths computed below need these gaps to be positive.
  if (p1 <= 4 || p2 <= p1 + 1 || p3 <= p2 + 1) return err;
  const std::optional<int16_t> first = Whole16(row.substr(p1, p2 - p1 - 1));
  const std::optional<int16_t> second = Whole16(row.substr(p2, p3 - p2 - 1));
  if (first) {
    out.firstCol = *first;
  } else {
    ui.MsgBox("Non numeric first column number");
    err = -1;
  }
  if (second) {
    out.secondCol = *second;
  } else {
    ui.MsgBox("Non numeric second column number");
    err = -1;
  }
  return err;
}

// Overwrites the session's sector list with the sectors it prints. A refused group writes nothing
// to the report.
void WriteStVolBySec(WriterRun& run, int f, const StVolRow& row) {
  Session& s = run.s;
  RecalcIfStale(run);
  const Model& m = s.model;
  const CalcState& c = s.calc;
  int16_t selSecCount = 0;
  if (row.sectorGroup == "*") {
    selSecCount = static_cast<int16_t>(
        std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), s.selection.SectorList.size()));
    for (int16_t i = 1; i <= selSecCount; ++i) s.selection.SectorList[At(i)] = i;
  } else {
    const std::optional<int16_t> group = Whole16(Trim(row.sectorGroup));
    // Text that is not a 16-bit number is passed on as -1, which leaves the refusal to
    // ParseSecGrp.
    if (ParseSecGrp(s, run.ui, group.value_or(-1))) return;
    selSecCount = s.selection.Count;
  }
  // Compares counts, so a group holding as many sectors as the market gets the trade area wording
  // too.
  const bool wholeMarket = selSecCount == m.Header.SectorCount;
  const FacilityRec& fac = m.Facilities[At(f)];
  const int w = ColumnWidth(row.firstCol) + ColumnWidth(row.secondCol);
  const ExtraColumn* c1 = ColumnOf(row.firstCol);
  const ExtraColumn* c2 = ColumnOf(row.secondCol);
  const float cutoff = s.sys.SysSettings.MarketShareCutoff;
  const VocabularyWords& words = s.run.Vocabulary;

  ReportText& out = run.out;
  out << "Facility Map Key = " << MapKeyText(fac.MapKey) << std::string(10, ' ') << PeriodText(s)
      << std::string(18, ' ') << words.DrawWord << "= "
      << std::to_string(static_cast<int64_t>(RoundHalfEven(fac.DrawPct)));
  out.EndLine();
  out.Empty();
  out.Line("Market Share Cutoff = " + GeneralNumber(cutoff));
  out.Empty();
  out << "       Sector   Sector      Expected" << std::string(42, ' ') << (c1 ? c1->head1 : "")
      << (c2 ? c2->head1 : "");
  out.EndLine();
  out << "      Map Key    Share       Volume   Population"
      << "     Potential    " << words.FloatWord
      << (m.Header.DistanceUnit == kDistanceKilometres ? " Kilometers" : "  Miles") << (c1 ? c1->head2 : "")
      << (c2 ? c2->head2 : "");
  out.EndLine();
  out.Empty();

  const NumberPicture pct("###.00"), whole("###,###,##0");
  double taVolume = 0, taPop = 0, taPotential = 0, taFloat = 0;
  double otherVolume = 0, otherPop = 0, otherPotential = 0, otherFloat = 0;
  Notices notices;
  RoutePath path;
  for (int16_t i = 1; i <= selSecCount; ++i) {
    const int sec = s.selection.SectorList[At(i)];
    const SectorRec& r = m.Sectors[At(sec)];
    const double pop = r.CurrentPop;
    // The product is taken in single precision and then widened, so it carries float rounding into
    // the sums.
    const double potential = static_cast<double>(static_cast<float>(r.CurrentPop) * r.Pce);
    const float share = c.ShareMatrix(At(f), At(sec));
    // The cutoff itself is included. A share of 5 in a potential of 200,000 is a volume of 10,000.
    if (share >= cutoff) {
      const double volume = static_cast<double>(share) / 100 * potential;
      // The distance follows the route around barriers and is scaled from map to distance units.
      // It is worked out just for printed sectors, and notices gather until the loop is done.
      const float distance = static_cast<float>(
          CalcBarrierDist(m, c.DataBounds, fac.X, fac.Y, r.X, r.Y, f, path, notices) * m.Header.MapScale);
      // The whole key: the 13 places hold a key of five integer digits too.
      out << RightText(FmtMapKey(r.MapKey), 13) << NumField(share, pct, 9) << NumField(volume, whole, 13)
          << NumField(pop, whole, 13) << NumField(potential, whole, 14) << NumField(r.FloatPct, pct, 9)
          << NumField(distance, pct, 7) << ColumnText(r, m.SectorDemos[At(sec)], row.firstCol)
          << ColumnText(r, m.SectorDemos[At(sec)], row.secondCol);
      out.EndLine();
      taVolume += volume;
      taPop += pop;
      taPotential += potential;
      taFloat += static_cast<double>(r.FloatPct) / 100 * potential;
    } else {
      otherPop += pop;
      otherPotential += potential;
      otherFloat += static_cast<double>(r.FloatPct) * potential / 100;
      otherVolume += static_cast<double>(share) * potential / 100;
    }
  }
  ShowNotices(run.ui, notices);

  const double total =
      HeldProjectedVolume(m.Facilities[static_cast<size_t>(f)], c.FacilityVolume[static_cast<size_t>(f)]);
  const double bothPotential = taPotential + otherPotential;
  // Combined figures are weighted by potential: 10,000 of 200,000 and 1,000 of 50,000 give 11,000
  // / 250,000 = 4.4, not the mean of 5 and 2.
  const double overallShare = bothPotential != 0 ? (taVolume + otherVolume) * 100 / bothPotential : 0;
  const double taShare = taPotential > 0 ? taVolume / taPotential * 100 : 0;
  const double taFloatPct = taPotential > 0 ? taFloat / taPotential * 100 : 0;
  const double otherShare = otherPotential > 0 ? otherVolume / otherPotential * 100 : 0;
  const double otherFloatPct = otherPotential > 0 ? otherFloat / otherPotential * 100 : 0;
  const double overallFloat = taPotential > 0 ? (taFloat + otherFloat) / bothPotential * 100 : 0;
  // Blanks for the distance column (7) and the extra columns (w), which have no totals.
  const std::string tail(static_cast<size_t>(7 + w), ' ');
  auto summary = [&](std::string_view label, double sh, double vol, double pop, double pot, double fl) {
    // Label and share take 15 + 7 places, the same as the key and share of a sector line, 13 + 9.
    out << TextField(label, 15) << NumField(sh, pct, 7) << NumField(vol, whole, 13) << NumField(pop, whole, 13)
        << NumField(pot, whole, 14) << NumField(fl, pct, 9) << tail;
    out.EndLine();
  };
  auto sales = [&](std::string_view label, double value) {
    // The 43 blanks stand for population, potential, percent and distance: 13 + 14 + 9 + 7.
    out << TextField(label, 22) << NumField(value, whole, 13) << std::string(static_cast<size_t>(43 + w), ' ');
    out.EndLine();
  };
  out.Empty();
  // A cutoff splits the sectors into listed and other ones, so both parts are shown before the
  // combined line. With a cutoff of 0 a single summary line is enough.
  if (cutoff != 0) {
    summary("Sub Total ", taShare, taVolume, taPop, taPotential, taFloatPct);
    summary("Other Sectors", otherShare, otherVolume, otherPop, otherPotential, otherFloatPct);
    if (wholeMarket) {
      // For the whole market the total line shows the calculated facility volume, not the sum of
      // the sectors. With 40,000 there and a total of 50,000, the outside line shows 10,000.
      const double facilityVolume = c.FacilityVolume[At(f)];
      summary("TA Total ", overallShare, facilityVolume, taPop + otherPop, bothPotential, overallFloat);
      out.Empty();
      sales("Outside TA", total - facilityVolume);
    } else {
      summary("District Total ", overallShare, taVolume + otherVolume, taPop + otherPop, bothPotential, overallFloat);
      out.Empty();
      // A district has no stored volume of its own, so the sum of its sectors is what is taken
      // from the total.
      sales("Outside District", total - (taVolume + otherVolume));
    }
  } else {
    summary(wholeMarket ? "TA Total " : "Dist Total ", overallShare, taVolume, taPop, taPotential, taFloatPct);
  }
  sales(IsTactics(s.run) ? "Sales Forecast" : "Total Sales", total);
  out.Empty();
}

}  // namespace tavri
