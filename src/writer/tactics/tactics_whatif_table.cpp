// T17: one facility's volume, volume per area and market share as the run's market stands and
// under each tactic of a What If request, with the tactics' footnotes.
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "reports/report_sheet.h"
#include "reports/single/what_if_report.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tactics/tactics_market_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// The request's tactics in order. Each starts from the values the one before it left (a field
// that is not a number keeps the value); the footnote is the text between "{" and the first "}"
// of the sixth field. Fields end at commas, as TacParseWhatIf reads them.
std::vector<Tactic> RequestTactics(std::string_view request, int count, Tactic start) {
  std::vector<Tactic> tactics;
  size_t at = request.size() >= 5 ? request.find(',', 4) : std::string_view::npos;
  if (at != std::string_view::npos) at = request.find(',', at + 1);
  if (at == std::string_view::npos) return tactics;
  ++at;
  auto nextField = [&]() -> std::optional<std::string_view> {
    if (at > request.size()) return std::nullopt;
    size_t end = request.find(',', at);
    if (end == std::string_view::npos) end = request.size();
    const std::string_view field = request.substr(at, end - at);
    at = end + 1;
    return field;
  };
  Tactic t = start;
  for (int k = 1; k <= count; ++k) {
    float* const values[] = {&t.size, &t.draw, &t.image, &t.curve, &t.radius};
    for (float* value : values) {
      const std::optional<std::string_view> field = nextField();
      if (!field) return tactics;
      if (!IsNumber(*field)) continue;
      const NumResult<float> v = ParseFloat32(*field);
      if (v.ok()) *value = v.value;
    }
    t.footnote.clear();
    const std::optional<std::string_view> note = nextField();
    if (note && !note->empty() && (*note)[0] == '{') {
      const size_t close = note->find('}');
      t.footnote = std::string(note->substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    tactics.push_back(t);
    if (!note) break;
  }
  return tactics;
}

}  // namespace

void ReptT17(WriterRun& run, std::string_view request, int facility, int count, char flag) {
  // The Base row reads the market as the rows before this one left it.
  RecalcIfStale(run);
  const Session& s = run.s;
  const Model& m = s.model;
  if (facility < 1 || static_cast<size_t>(facility) > m.Facilities.size() || count < 1) return;
  const size_t f = static_cast<size_t>(facility);
  const FacilityRec& rec = m.Facilities[f];
  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  const bool brief = set2 && flag == 'N';
  const std::string indent = brief ? Blanks(8) : std::string();
  const std::string unit = m.Header.AreaUnit == kAreaSquareFeet ? "Sq.Ft." : "Sq.Mt.";
  ReportText& out = run.out;

  out.Line(indent + "Facility Map Key " + MapKeyText(rec.MapKey) + Blanks(brief ? 37 : 52) +
           ShortMonth(s.run, s.run.MarketDate.Month) + " " + std::to_string(s.run.MarketDate.Year));
  out.Empty();
  out << indent << "Tactic     Volume  /" << unit;
  if (brief) {
    out << "   Mkt Shr       Size"
        << "   % Exp   Flavor";
  } else if (set2) {
    out << "   Mkt Shr       Size"
        << "   % Exp   Flavor   Norm  Radius";
  } else {
    out << "   Mkt Shr      Size"
        << "    Draw    Image   Curve  Radius";
  }
  out.EndLine();
  out.Empty();

  auto columns = [&](const WhatIfFigures& x, const Tactic& t) {
    std::string text = Fld(x.perArea, "##0.00", 9) + Fld(x.share, "##0.00", 9) + Fld(t.size, "###,###,##0", 12) +
                       Fld(t.draw, "0", 8) + Fld(t.image, "#.00", 8);
    if (!brief) {
      const float radius = t.radius >= 0.01f ? t.radius : m.Header.DefaultRadius;
      text += Fld(t.curve, "#.00", 8) + Fld(radius, "#.00", 8);
    }
    return text;
  };
  Tactic base;
  base.size = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
  base.draw = rec.DrawPct;
  base.image = rec.Image;
  base.curve = rec.Curve;
  base.radius = rec.Radius;
  const WhatIfFigures baseFigures = WhatIfBase(s, facility);
  out.Line(indent + " Base" + Fld(baseFigures.volume, "###,###,##0", 12) + columns(baseFigures, base));
  out.Empty();

  const std::vector<Tactic> tactics = RequestTactics(request, count, base);
  std::vector<std::string> notes;
  for (size_t k = 0; k < tactics.size(); ++k) {
    const Tactic& t = tactics[k];
    const WhatIfFigures x = WhatIfUnder(s, facility, t);
    out.Line(indent + Fld(static_cast<double>(k + 1), "##0", 4) + Fld(x.volume, "###,###,##0", 13) + columns(x, t));
    if (!t.footnote.empty()) notes.push_back("   " + std::to_string(k + 1) + " - " + t.footnote);
  }
  if (notes.empty()) return;
  out.Empty();
  out.Line(indent + "Footnotes");
  for (int k = 0; k < count; ++k)
    out.Line(indent + (static_cast<size_t>(k) < notes.size() ? notes[static_cast<size_t>(k)] : ""));
}

}  // namespace tavri
