// MapLink and MapInfo text files made from values, for the import tests, the benchmarks and the
// fuzz seeds.
#pragma once

#include <string>
#include <vector>

namespace tavri {

struct Session;

// One line per facility (key, name, X, Y, size, volume, draw, curve, radius) or per sector (key,
// X, Y, PCE, census population, float, radius) of the model, tab-separated, CR LF.
std::string FacilityMapLinkFile(const Session& s);
std::string SectorMapLinkFile(const Session& s);

// One line of a trade-area report: the key and the value fields as their texts, each placed in
// its columns (right-aligned); an empty text leaves its columns blank.
struct TradeAreaLine {
  std::string key{};
  std::string tract{}, pop{}, college{}, military{}, white{}, black{}, hispanic{}, asian{}, under18{}, over65{},
      household{}, income{};
};
// Six heading lines ("Sector" in columns 12-17 of line 4), the data lines with six skipped lines
// after line 58 and after every 53 data lines, then a blank key line.
std::string TradeAreaReport(const std::vector<TradeAreaLine>& lines, const std::string& word = "Sector");
// The data line alone.
std::string TradeAreaDataLine(const TradeAreaLine& line);

}  // namespace tavri
