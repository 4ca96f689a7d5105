/*
 * Walks the sector list already held in the session and prints one line per sector, adding the
 * same computed figures to a running sum that feeds the two closing lines. A Tactics run refreshes
 * the calculation before the sector records are read, though after the first heading is out.
 */
#include "writer/tables/sector_summary.h"

#include <string>

#include "base/file_helpers.h"
#include "reports/sector/sector_reports.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

void WriteSectorSummary(WriterRun& run) {
  Session& s = run.s;
  const bool tactics = IsTactics(s.run);
  const std::string indent(tactics && s.sys.SysHeader.VocabularySet == 2 ? 7 : 0, ' ');
  const VocabularyWords& words = s.run.Vocabulary;
  ReportText& out = run.out;
  out << indent << " Sector    -----" << PeriodText(s) << "-----" << std::string(17, ' ') << "-------"
      << words.FloatWord << "-------";
  out.EndLine();
  if (tactics) RecalcIfStale(run);
  out << indent << "Map Key    Population    " << words.PceWord << "      Potential   Percent      Amount";
  out.EndLine();
  out.Empty();

  const Model& m = s.model;
  // A negative count becomes 0, and the list's size caps a large one.
  const size_t n =
      std::min(static_cast<size_t>(std::max<int16_t>(s.selection.Count, 0)), s.selection.SectorList.size());
  const NumberPicture whole("###,###,##0"), pct("###.00");
  SectorPotentialSums sums;
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(s.selection.SectorList[i])];
    const SectorPotential p = SectorPotentialOf(r, r.CurrentPop);
    out << indent << FmtMapKey(r.MapKey) << NumField(p.pop, whole, 13) << NumField(r.Pce, pct, 8)
        << NumField(p.potential, whole, 14) << NumField(r.FloatPct, pct, 9) << NumField(p.floatAmount, whole, 13);
    out.EndLine();
    sums.Add(p);
  }
  out.Empty();
  // Wide fields skip the columns that have no total: the first 22 covers PCE and potential (8 +
  // 14), the second covers percent and amount (9 + 13).
  out << indent << "Total   " << NumField(sums.pop, whole, 13) << NumField(sums.potential, whole, 22)
      << NumField(sums.floatAmount, whole, 22);
  out.EndLine();
  out << indent << "Average " << NumField(sums.AveragePce(), pct, 21) << NumField(sums.AverageFloatPct(), pct, 23)
      << std::string(13, ' ');
  out.EndLine();
}

}  // namespace tavri
