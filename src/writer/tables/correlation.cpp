// B8: each listed facility's model share and sales in its surveyed sectors beside the survey's,
// with the summed differences and the two correlation coefficients.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/file_helpers.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kNotAllSectors = "Not all the sectors in the customer survey were in the model - warning";

// Surveys count from 1 and the first one with the facility's key wins; nullptr when there is none.
const SurveyRec* SurveyOf(const Model& m, int32_t key) {
  const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SurveyCount, 0)), m.Surveys.size());
  for (size_t i = 1; i <= n; ++i) {
    if (m.Surveys[i].FacilityKey == key) return &m.Surveys[i];
  }
  return nullptr;
}

// The square root of a product of two sums of squared deviations; a product that rounding made
// negative counts as 0.
double RootOf(double product) { return product > 0 ? std::sqrt(product) : 0.0; }

}  // namespace

Notices BuildB8(const Session& s, ReportText& out) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const ModelHeader& h = m.Header;
  Notices warnings;
  // The smallest of the model's sector count and the three matrices' widths, so the sector loop
  // stays inside each of them.
  const size_t sectors =
      std::min({SectorsInUse(m), c.ShareMatrix.cols(), c.SalesMatrix.cols(), c.DistanceMatrix.cols()});
  const std::string period =
      ShortMonth(s.run, h.FieldMonth + 1) + " " + FormatPicture(static_cast<double>(h.FieldYear), "0000");
  const std::string distanceHead = h.DistanceUnit == kDistanceKilometres ? "   Km" : "Miles";
  const float scale = h.MapScale;

  for (size_t b : ListedFacilities(s)) {
    const FacilityRec& fac = m.Facilities[b];
    const SurveyRec* survey = SurveyOf(m, fac.MapKey);
    // A facility without a survey leaves two blank lines and no warning.
    if (!survey) {
      out.Empty();
      out.Empty();
      continue;
    }
    out.Line("Facility Map Key = " + MapKeyText(fac.MapKey) + Blanks(12) + period + Blanks(12) + StoredText(fac.Name));
    out.Empty();
    out.Line(" Sector  ----Market Share---  ----------Sales----------" + Blanks(13));
    out.Line("Map Key  Model  Survey  Dif.    Model    Survey    Dif.  " + distanceHead + Blanks(6));
    out.Empty();

    // The first survey row of each sector key.
    const int rows = std::clamp<int>(survey->RowCount, 0, kMaxSurveyRows);
    std::unordered_map<int32_t, size_t> rowOf;
    rowOf.reserve(static_cast<size_t>(rows));
    // Walks from the last row to the first so that the earliest row is written last and stays:
    // with one key in rows 2 and 5, the map ends at 2.
    for (int j = rows; j >= 1; --j) rowOf[survey->Rows[static_cast<size_t>(j)].SectorKey] = static_cast<size_t>(j);

    // When a matrix has no row for this facility the sector loop is skipped, k stays 0 and the
    // totals are left out.
    const bool inMatrix = b <= c.ShareMatrix.rows() && b <= c.SalesMatrix.rows() && b <= c.DistanceMatrix.rows();
    int k = 0;
    // M is the model's share, m the survey's, S the model's sales and s the survey's; a doubled
    // letter sums squares and a mixed pair sums products.
    double sM = 0, sMM = 0, sm = 0, smm = 0, sMm = 0, sS = 0, sSS = 0, ss = 0, sss = 0, sSs = 0;
    float difShare = 0, difSales = 0;
    for (size_t l = 1; inMatrix && l <= sectors; ++l) {
      const SectorRec& sec = m.Sectors[l];
      const auto it = rowOf.find(sec.MapKey);
      if (it == rowOf.end()) continue;
      ++k;
      const SurveyRow& row = survey->Rows[it->second];
      // Surveyed sales, turned into a share of the sector's potential below: sales of 500 in a
      // sector of 1000 people with a Pce of 20 give 500 * 100 / 20000 = 2.5.
      const float sv = row.Customers * row.AvgPurchase;
      const float M = c.ShareMatrix(b, l);
      const float S = c.SalesMatrix(b, l);
      const float mv =
          sec.Pce >= 0.01f && sec.CurrentPop >= 1 ? sv * 100.0f / (static_cast<float>(sec.CurrentPop) * sec.Pce) : 0.0f;
      sM += M;
      // The cast comes before the product, so the square is formed in double; the correlation
      // subtracts sums that can be nearly equal.
      sMM += static_cast<double>(M) * M;
      sm += mv;
      smm += static_cast<double>(mv) * mv;
      sMm += static_cast<double>(M) * mv;
      sS += S;
      sSS += static_cast<double>(S) * S;
      ss += sv;
      sss += static_cast<double>(sv) * sv;
      sSs += static_cast<double>(S) * sv;
      // A key that needs all eight characters keeps them; the others keep the layout's seven.
      const std::string key = FmtMapKey(sec.MapKey);
      out << (key[0] == ' ' ? key.substr(1) : key) << Fld(M, "###.00", 7) << Fld(mv, "###.00", 7)
          << Fld(M - mv, "###.00", 7) << Fld(S, "###,##0", 9) << Fld(sv, "###,##0", 9) << Fld(S - sv, "###,##0", 9)
          << Fld(c.DistanceMatrix(b, l) * scale, "###.00", 7) << Blanks(6);
      out.EndLine();
      // Signed differences, so a sector over the survey offsets one under it.
      difShare += M - mv;
      difSales += S - sv;
    }
    // k counts matched sectors; a survey key the model lacks leaves it below rows.
    if (k != rows) warnings.push_back(Notice(std::string(kNotAllSectors)));
    if (k > 0) {
      const double n = k;
      // Shares of 10 and 20 against surveyed 5 and 15 give sums of squared deviations 500 - 450 =
      // 50 and 250 - 200 = 50, so dM is 50. The numerator, 350 - 300, is also 50, and r1 is 1.00.
      const double dM = RootOf((sMM - sM * sM / n) * (smm - sm * sm / n));
      const double dS = RootOf((sSS - sS * sS / n) * (sss - ss * ss / n));
      // With no spread in any one of the four series a coefficient would divide by 0, so both
      // closing lines are dropped. A single matched sector always ends here.
      if (dM != 0 && dS != 0) {
        const auto r1 = static_cast<float>((sMm - sM * sm / n) / dM);
        const auto r2 = static_cast<float>((sSs - sS * ss / n) / dS);
        out.Empty();
        out.Line("Totals" + Fld(difShare, "###.00", 22) + Fld(difSales, "###,##0", 27) + Blanks(13));
        out.Line("Correlation Coefficient" + Fld(r1, "##.00", 5) + Fld(r2, "0.00", 27) + Blanks(13));
      }
    }
    out.Empty();
    out.Empty();
  }
  return warnings;
}

void ReptB8(WriterRun& run) {
  const Notices warnings = BuildB8(run.s, run.out);
  // Shown after the whole table is built, one notice per facility concerned.
  ShowNotices(run.ui, warnings);
}

}  // namespace tavri
