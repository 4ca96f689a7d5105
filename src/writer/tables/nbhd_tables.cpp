/*
 * Writes two report tables about a neighbourhood, a set of sectors taken together: one has a row
 * per facility, the other a row per chain. Both take the potential and the volumes from NbhdOf,
 * turn volumes into shares of that potential and add up the printed rows for the closing lines.
 * WriteNbhdVolMS reads its two groups into the session's selection and refreshes the calculation
 * itself. WriteNbhdChainVol does neither, so the sector list and the calculated figures must be in
 * place before it is called. Refusals go to a message box before the first heading is written.
 */
#include "writer/tables/nbhd_tables.h"

#include <algorithm>
#include <optional>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/ui.h"
#include "model/designations.h"
#include "reports/projected_volume.h"
#include "reports/neighbourhood.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/tables/chain_rows.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

std::string AreaWord(const Model& m) { return m.Header.AreaUnit == kAreaSquareFeet ? "SqFt" : "SqMt"; }

std::string Blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

// A result of 0 also covers a neighbourhood without potential and a list where no facility passes
// the cutoff.
int16_t WriteNbhdVolMS(WriterRun& run, int16_t secGrp, int16_t facGrp, char sortFlag) {
  Session& s = run.s;
  if (ParseFacGrp(s, run.ui, facGrp)) return -1;
  // Both parsers leave their count in selection.Count, so the facility count is saved before the
  // sector parse replaces it. Reading it later would give the facility list the length of the
  // sector list.
  const int16_t selFacCount = s.selection.Count;
  if (ParseSecGrp(s, run.ui, secGrp)) return -1;
  const int16_t selSecCount = s.selection.Count;
  // This comes before the neighbourhood is built, because its volumes and the market totals are
  // read from the calculation.
  RecalcIfStale(run);
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const Neighbourhood nbhd = NbhdOf(m, c, ListOf(s.selection.SectorList, selSecCount));
  // Zero potential stops here, since the share of a facility divides by nbhd.potential.
  if (nbhd.potential == 0 || c.MarketTotals.Potential == 0) {
    run.ui.MsgBox(kZeroNbhdPotential);
    return 0;
  }
  const bool tactics = IsTactics(s.run);
  const VocabularyWords& w = s.run.Vocabulary;
  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  ReportText& out = run.out;
  if (tactics) {
    out << "Facility" << Blanks(18) << " Nbhd       Nbhd   Nbhd" << Blanks(6) << "Proj      Vol/ " << Blanks(21)
        << "    Total" << Blanks(17) << "TA";
    out.EndLine();
    out << " Map Key  Name             "
        << "Share       Vol" << Blanks(3) << "Draw" << Blanks(4) << "Volume" << Blanks(6) << AreaWord(m) << Blanks(2)
        << w.DrawWord << Blanks(2) << w.CurveWord << (set2 ? "  Radius        Area" : "  Radius     Area") << Blanks(4)
        << w.ImageWord << Blanks(6) << "Diff";
  } else {
    out << "Facility" << Blanks(18) << " Nbhd      Nbhd   Nbhd" << Blanks(16) << "Vol/ " << Blanks(25)
        << "    Total         ";
    out.EndLine();
    out << " Map Key  Name             "
        << "Share       Vol" << Blanks(3) << "Draw" << Blanks(4) << "Volume" << Blanks(6) << AreaWord(m) << Blanks(3)
        << w.DrawWord << Blanks(3) << w.CurveWord << "   Radius      Area" << Blanks(5) << w.ImageWord;
  }
  out.EndLine();
  out.Empty();

  // The facility list, reordered in place when asked, as the run leaves it.
  const size_t facN = std::min(static_cast<size_t>(std::max<int16_t>(selFacCount, 0)), s.selection.FacilityList.size());
  std::vector<int16_t> facilities = ListOf(s.selection.FacilityList, static_cast<int16_t>(facN));
  if (sortFlag == 'Y' || sortFlag == '6') {
    // The stable sort keeps facilities of equal image in their listed order.
    std::stable_sort(facilities.begin(), facilities.end(),
                     [&](int16_t a, int16_t b) { return m.Facilities[At(a)].Image > m.Facilities[At(b)].Image; });
    // The selection list counts from 1, so facilities[0] goes back to slot 1.
    for (size_t i = 0; i < facilities.size(); ++i) s.selection.FacilityList[i + 1] = facilities[i];
  }

  const float cutoff = s.sys.SysSettings.MarketShareCutoff;
  const NumberPicture pct("###.00"), whole("###,###,##0"), draw("##0"), share(tactics ? "#.00" : "###.00"),
      nbhdPic(tactics ? "##,###,##0" : "###,###,##0");
  int16_t count = 0;
  float sumShare = 0, sumNbhd = 0, sumVolume = 0, sumSize = 0, sumImage = 0, sumCurve = 0, sumDiff = 0;
  for (int16_t f : facilities) {
    const FacilityRec& r = m.Facilities[At(f)];
    const bool closed = m.ClosedFlag[At(f)];
    const float nbhdVolume = At(f) < nbhd.volume.size() ? nbhd.volume[At(f)] : 0.0f;
    // A neighbourhood volume of 5,000 in a potential of 200,000 is a share of 2.5, which a cutoff
    // of 3 drops and a cutoff of 2.5 keeps.
    const float shareOf = nbhdVolume / nbhd.potential * 100;
    // With a cutoff of 0 an open facility stays even at zero neighbourhood volume, while a closed
    // one also needs an observed volume above 0. Skipped facilities enter no total.
    if (shareOf < cutoff || (closed && !(r.ObservedVolume > 0))) continue;
    const float volume = tactics ? HeldProjectedVolume(r, c.FacilityVolume[At(f)]) : r.ObservedVolume;
    const float radius = r.Radius < 0.1f ? m.Header.DefaultRadius : r.Radius;
    // The part of the facility's own volume that comes from the neighbourhood: 5,000 of 20,000
    // prints 25.00. A facility without volume gets 0 instead of a division by zero.
    const float nbhdDraw = volume > 0 ? nbhdVolume / volume * 100 : 0.0f;
    const float size = m.FacilitySize[At(f)];
    const float perArea = size > 0 ? volume / size : 0.0f;
    // A key too long for the seven places after the lead blank keeps all its digits.
    out << FmtMapKey(r.MapKey) << "  " << TextField(CutAtNul(r.Name.str()), 16) << NumField(shareOf, share, 6)
        << NumField(nbhdVolume, nbhdPic, 11) << NumField(nbhdDraw, pct, 6) << NumField(VolumeToPrint(volume), whole, 11)
        << NumField(perArea, pct, 9);
    if (tactics) {
      // Calculated volume less the draw share of the observed one: 45,000 against 50,000 observed
      // at a draw of 80 gives 45,000 - 40,000 = 5,000. It starts from FacilityVolume directly, not
      // from the figure in the volume column.
      const float diff = c.FacilityVolume[At(f)] - r.ObservedVolume * 0.01f * r.DrawPct;
      sumDiff += diff;
      out << NumField(r.DrawPct, draw, 6) << NumField(r.Curve, pct, 8) << NumField(radius, pct, 8)
          << NumField(size, whole, 10) << NumField(r.Image, draw, 8) << NumField(diff, whole, 11);
    } else {
      out << NumField(r.DrawPct, draw, 7) << NumField(r.Curve, pct, 9) << NumField(radius, pct, 9)
          << NumField(size, whole, 11) << NumField(r.Image, draw, 9);
    }
    out.EndLine();
    ++count;
    sumShare += shareOf;
    sumNbhd += nbhdVolume;
    sumVolume += volume;
    sumSize += size;
    sumImage += r.Image;
    sumCurve += r.Curve;
  }
  const std::string cutoffText = GeneralNumber(cutoff);
  // The headings are already out, so the reader gets a sentence in place of rows. Returning here
  // also keeps the averages below from dividing by zero.
  if (count == 0) {
    out.Empty();
    out.Line("Non of the facilities chosen were above the market share cutoff of " + cutoffText);
    return 0;
  }
  // Total volume over total size, so large facilities weigh more: 10,000 on 1,000 and 10,000 on
  // 4,000 give 20,000 / 5,000 = 4, not the mean of 10 and 2.5.
  const float perArea = sumSize > 0 ? sumVolume / sumSize : 0.0f;
  const float n = count;
  out.Empty();
  // The share is a sum, while the neighbourhood volume is an average over the printed rows. The 17
  // blanks span the draw and volume columns, 6 + 11 wide.
  out << Blanks(4) << "Totals/Averages    " << NumField(sumShare, pct, 9) << NumField(sumNbhd / n, whole, 11)
      << Blanks(17) << NumField(perArea, pct, 9);
  if (tactics) {
    // Curve, size and image are averages and the difference is a sum. Seven blanks and a 7-wide
    // field fill the 14 places of the draw % and curve columns, 6 + 8.
    out << Blanks(7) << NumField(sumCurve / n, pct, 7) << Blanks(7) << NumField(sumSize / n, whole, 11)
        << NumField(sumImage / n, draw, 8) << NumField(sumDiff, whole, 11);
  } else {
    out << Blanks(9) << NumField(sumCurve / n, pct, 7) << Blanks(9) << NumField(sumSize / n, whole, 11)
        << NumField(sumImage / n, draw, 9);
  }
  out.EndLine();
  out.Empty();
  // Group 0 has no stored definition: the ad-hoc designation it was read from stands in.
  const std::string definition = secGrp >= 1 && secGrp <= static_cast<int16_t>(kGroupDefCount)
                                     ? CutAtNul(m.SectorGroupDefs[At(secGrp)].str())
                                     : s.selection.DesignationText;
  out.Line("Neighborhood = " + definition);
  if (cutoff > 0) out.Line("Market Share Cutoff is " + cutoffText);
  return 0;
}

void WriteNbhdChainVol(WriterRun& run, const std::string& nbhdText) {
  Session& s = run.s;
  const Model& m = s.model;
  const CalcState& c = s.calc;
  if (m.Header.FacilityCount < 1) {
    run.ui.MsgBox(kNbhdChainNoFacilities);
    return;
  }
  if (c.MarketTotals.Potential < 1) {
    run.ui.MsgBox(kNbhdChainNoPotential);
    return;
  }
  const Neighbourhood nbhd = NbhdOf(m, c, ListOf(s.selection.SectorList, s.selection.Count));
  if (nbhd.potential == 0 || c.MarketTotals.Potential == 0) {
    run.ui.MsgBox(kZeroNbhdPotential);
    return;
  }
  const std::optional<std::vector<NbhdChain>> chains = NbhdChains(m, c, nbhd, true);
  if (!chains) {
    run.ui.MsgBox(kNbhdChainNoOpenStores);
    return;
  }

  ReportText& out = run.out;
  out.Line(PeriodText(s));
  out.Empty();
  const std::string sizeWord = m.Header.SizeBasis == 1 ? "Sales" : "Total";
  out.Line(Blanks(23) + " Nbhd      Nbhd     Projected  Vol/      " + sizeWord + "   Avg");
  out.Line("Chain Name      Count  Share     Volume      Volume   " + AreaWord(m) + "       Area  " +
           s.run.Vocabulary.ImageWord);
  out.Empty();
  const NumberPicture count("#"), pct("##0.00"), big("#,###,###,##0"), mid("###,###,##0"), image("##0");
  int16_t totalCount = 0;
  float totalShare = 0, totalNbhd = 0, totalProjected = 0, totalSize = 0, totalImage = 0;
  for (const NbhdChain& r : *chains) {
    // A chain without size is left out of rows and totals alike, since the volume per area divides
    // by its size.
    if (!(r.size > 0)) continue;
    const float share = r.nbhdVolume / nbhd.potential * 100;
    out << TextField(r.name, 16) << NumField(static_cast<double>(r.count), count, 5) << NumField(share, pct, 7)
        << NumField(r.nbhdVolume, big, 12) << NumField(r.projected, mid, 12) << NumField(r.projected / r.size, pct, 6)
        << NumField(r.size, mid, 12) << NumField(r.imageSum / r.count, image, 6);
    out.EndLine();
    totalCount = static_cast<int16_t>(totalCount + r.count);
    totalShare += share;
    totalNbhd += r.nbhdVolume;
    totalProjected += static_cast<float>(r.projected);
    totalSize += static_cast<float>(r.size);
    totalImage += static_cast<float>(r.imageSum);
  }
  out.Empty();
  // With no facility counted the table ends here, without averages or the neighbourhood line. Past
  // this point totalCount and totalSize are both above 0, as the divisions below need.
  if (totalCount < 1) return;
  const float n = totalCount;
  out << "Total           " << NumField(static_cast<double>(totalCount), count, 5) << NumField(totalShare, pct, 7)
      << NumField(totalNbhd, big, 12) << Blanks(35);
  out.EndLine();
  // Averages are per facility, not per chain: chains of 3 and 1 facilities with image sums of 240
  // and 100 give 340 / 4 = 85, not the mean of 80 and 100.
  out << "Facility Averages           " << NumField(totalNbhd / n, big, 12)
      << NumField(VolumeToPrint(totalProjected / n), big, 12) << NumField(totalProjected / totalSize, pct, 6)
      << NumField(totalSize / n, mid, 12) << NumField(totalImage / n, image, 6) << " ";
  out.EndLine();
  out.Empty();
  out.Line("Neighborhood = " + nbhdText);
  out.Line("Facilities included only if nbhd vol > .01% of nbhd potential");
}

}  // namespace tavri
