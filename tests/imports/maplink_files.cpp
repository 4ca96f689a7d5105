/*
 * Makes import files as text in memory. The two model writers walk the records from 1 to the
 * header's count and join each one's values with tabs. TradeAreaReport instead counts printed
 * lines to place its page breaks, and takes each fixed-column data line from TradeAreaDataLine,
 * which sets its fields with Place.
 */
#include "maplink_files.h"

#include "base/number_format.h"
#include "session/session.h"

namespace tavri {

std::string FacilityMapLinkFile(const Session& s) {
  const Model& m = s.model;
  std::string out;
  for (int i = 1; i <= m.Header.FacilityCount; ++i) {
    const auto f = static_cast<size_t>(i);
    const FacilityRec& r = m.Facilities[f];
    // The sign carries the closed flag: a closed facility of size 1200 is written as -1200.
    const float size =
        static_cast<float>(m.Header.SizeBasis == 1 ? r.SalesArea : r.TotalArea) * (m.ClosedFlag[f] ? -1.0f : 1.0f);
    out += MapKeyText(r.MapKey) + "\t" + r.Name.trimmed() + "\t" + GeneralNumber(r.X) + "\t" + GeneralNumber(r.Y) +
           "\t" + GeneralNumber(size) + "\t" + GeneralNumber(r.ObservedVolume) + "\t" + GeneralNumber(r.DrawPct) +
           "\t" + GeneralNumber(r.Curve) + "\t" + GeneralNumber(r.Radius) + "\r\n";
  }
  return out;
}

std::string SectorMapLinkFile(const Session& s) {
  const Model& m = s.model;
  std::string out;
  for (int i = 1; i <= m.Header.SectorCount; ++i) {
    const auto k = static_cast<size_t>(i);
    const SectorRec& r = m.Sectors[k];
    out += MapKeyText(r.MapKey) + "\t" + GeneralNumber(r.X) + "\t" + GeneralNumber(r.Y) + "\t" + GeneralNumber(r.Pce) +
           "\t" + std::to_string(m.SectorDemos[k].CensusPop) + "\t" + GeneralNumber(r.FloatPct) + "\t" +
           GeneralNumber(r.Radius) + "\r\n";
  }
  return out;
}

namespace {

// Columns count from 1 and last is included. Key 1.5 in columns 11 to 17 replaces the three
// characters from index 14, so it ends in column 17; a text wider than its field keeps its leading
// characters.
void Place(std::string& line, size_t first, size_t last, const std::string& text) {
  if (text.empty()) return;
  const size_t width = last - first + 1;
  const std::string cut = text.size() > width ? text.substr(0, width) : text;
  line.replace(last - cut.size(), cut.size(), cut);
}

}  // namespace

std::string TradeAreaDataLine(const TradeAreaLine& t) {
  std::string line(170, ' ');
  Place(line, 11, 17, t.key);
  Place(line, 18, 26, t.tract);
  Place(line, 55, 61, t.pop);
  Place(line, 82, 88, t.college);
  Place(line, 91, 97, t.military);
  Place(line, 100, 106, t.white);
  Place(line, 109, 115, t.black);
  Place(line, 118, 124, t.hispanic);
  Place(line, 127, 133, t.asian);
  Place(line, 136, 142, t.under18);
  Place(line, 145, 151, t.over65);
  Place(line, 154, 159, t.household);
  Place(line, 162, 169, t.income);
  return line;
}

std::string TradeAreaReport(const std::vector<TradeAreaLine>& lines, const std::string& word) {
  std::string out = "MapLink trade area report\r\n\r\n Census figures by sector\r\n";
  out += "   Map     " + word + "   Tract\r\n";
  out += "----------------------------------------\r\n\r\n";
  int lineNo = 6;
  for (const TradeAreaLine& t : lines) {
    if (++lineNo == 59) {
      for (int k = 0; k < 6; ++k) out += k == 2 ? " continued\r\n" : "\r\n";
      lineNo = 6;
    }
    out += TradeAreaDataLine(t) + "\r\n";
  }
  out += std::string(30, ' ') + "\r\n";
  return out;
}

}  // namespace tavri
