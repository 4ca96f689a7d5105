#include "writer/tables/sector_summary.h"

#include <string>

#include "base/file_helpers.h"
#include "session/session.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

void WriteSectorSummary(WriterRun& run) {
  Session& s = run.s;
  const bool tactics = IsTactics(s);
  const std::string indent(tactics && s.sys.SysHeader.VocabularySet == 2 ? 7 : 0, ' ');
  const VocabularyWords& words = s.run.Vocabulary;
  ReportText& out = run.out;
  out << indent << " Sector    -----" << PeriodText(s) << "-----" << std::string(17, ' ') << "-------" << words.FloatWord
      << "-------";
  out.EndLine();
  if (tactics) RecalcIfStale(run);
  out << indent << "Map Key    Population    " << words.PceWord << "      Potential   Percent      Amount";
  out.EndLine();
  out.Empty();

  const Model& m = s.model;
  const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(s.selection.Count, 0)), s.selection.SectorList.size());
  const NumberPicture whole("###,###,##0"), pct("###.00");
  double totalPop = 0, totalPotential = 0, totalFloat = 0;
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(s.selection.SectorList[i])];
    const double pop = r.CurrentPop;
    const double potential = static_cast<double>(static_cast<float>(r.CurrentPop) * r.Pce);
    const double floatAmount = static_cast<double>(r.FloatPct / 100) * potential;
    out << indent << FmtMapKey(r.MapKey) << NumField(pop, whole, 13) << NumField(r.Pce, pct, 8)
        << NumField(potential, whole, 14) << NumField(r.FloatPct, pct, 9) << NumField(floatAmount, whole, 13);
    out.EndLine();
    totalPop += pop;
    totalPotential += potential;
    totalFloat += floatAmount;
  }
  out.Empty();
  out << indent << "Total   " << NumField(totalPop, whole, 13) << NumField(totalPotential, whole, 22)
      << NumField(totalFloat, whole, 22);
  out.EndLine();
  const double avgPce = totalPop > 0 ? totalPotential / totalPop : 0;
  const double avgFloat = totalPotential > 0 ? totalFloat / totalPotential * 100 : 0;
  out << indent << "Average " << NumField(avgPce, pct, 21) << NumField(avgFloat, pct, 23) << std::string(13, ' ');
  out.EndLine();
}

}  // namespace tavri
