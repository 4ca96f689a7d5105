// The globe page: an XHTML page whose script puts every sector and facility of the model on a 3-D
// globe as a placemark and turns the view to the model's centre.
//
// The page is written for a browser plug-in's script interface that exists nowhere any more; the
// globe window answers the page's addresses itself (globe/forms/), so the hosts below are ours to
// choose. They lie in the reserved .invalid domain, which never resolves: nothing leaves the
// machine even if a request escaped the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"

namespace tavri {

struct Model;
struct ChainTable;

inline constexpr std::string_view kGlobeLoaderAddress = "http://globe-loader.invalid";
inline constexpr std::string_view kGlobeIconAddress = "http://globe-icons.invalid";
inline constexpr std::string_view kGlobeSectorIcon =
    "http://globe-icons2.invalid:80/flatfile?lf-0-icons/panoramio_blue_square.png";

// ChainIconTable: chains of several facilities take entries 1-19 in turn, a chain of one
// facility entry 20.
inline constexpr std::array<std::string_view, 20> kChainIconPaths = {
    "/mapfiles/kml/paddle/blu-blank.png",     "/mapfiles/kml/paddle/pink-blank.png",
    "/mapfiles/kml/paddle/grn-blank.png",     "/mapfiles/kml/paddle/ltblu-blank.png",
    "/mapfiles/kml/paddle/red-circle.png",    "/mapfiles/kml/paddle/blu-circle.png",
    "/mapfiles/kml/paddle/ltblu-circle.png",  "/mapfiles/kml/paddle/grn-circle.png",
    "/mapfiles/kml/paddle/pink-circle.png",   "/mapfiles/kml/paddle/ylw-circle.png",
    "/mapfiles/kml/paddle/purple-circle.png", "/mapfiles/kml/paddle/blu-stars.png",
    "/mapfiles/kml/paddle/grn-stars.png",     "/mapfiles/kml/paddle/ltblu-stars.png",
    "/mapfiles/kml/paddle/pink-stars.png",    "/mapfiles/kml/paddle/ylw-stars.png",
    "/mapfiles/kml/paddle/wht-stars.png",     "/mapfiles/kml/paddle/red-stars.png",
    "/mapfiles/kml/paddle/purple-stars.png",  "/mapfiles/kml/paddle/wht-blank.png"};
inline constexpr int kSingleFacilityIcon = 20;

// The web-mapping key the page hands to its loader, in the per-user settings store. It is
// written into the page only when it has the key's form; it is never logged or shown.
inline constexpr const char* kGlobeKeyApp = "dadazev1";
inline constexpr const char* kGlobeKeySection = "globe";
inline constexpr const char* kGlobeKeyName = "GlobeApiKey";

// The stored key when it is 15 upper-case letters and digits, else "".
std::string GlobePageKey(std::string_view stored);

inline constexpr std::string_view kGlobePageName = "GEtemp.html";

// GlobePage: the model's path without its extension followed by "GEtemp.html"; without a model
// path, "GEtemp.html" in the default data folder (trimmed, and written back trimmed), or in
// tempFolder when that is blank too.
std::string GlobePagePath(const std::string& modelBasePath, FixedText<66>& defaultFolder,
                          const std::string& tempFolder);

// Rebuilds the chain table's names, counts and facility indexes (the colours stay) and writes
// the facilities' chain fields back trimmed. Facility slot 1 makes chain 1 even when the model
// has no facility.
void RebuildGlobeChains(Model& m, ChainTable& t);

// The ChainIconTable entry (1-20) of each chain 1..ChainCount; [0] unused.
std::vector<int> ChainIconEntries(const ChainTable& t);

// Appends Windows-1252 bytes as the content of a double-quoted script string: "\" and the double
// quote escaped, control characters as \b \f \n \r \t or \u00XX, "<", ">" and "&" as \u003C,
// \u003E and \u0026 (so no text can close the script), everything outside ASCII as \uXXXX.
void AppendScriptString(std::string& out, std::string_view cp1252);

// A map key as the page names it: the key / 100 under "#.##", without a trailing point.
std::string GlobeKeyText(int32_t key);
// X, Y and the centre: the float's shortest text of at most 7 significant digits; not finite: 0.
std::string GlobeCoordinate(float value);

struct GlobePageInput {
  float centreLon = 0;
  float centreLat = 0;
  int mainWidthPx = 0;  // the main window's outer size when the page is written
  int mainHeightPx = 0;
  std::string key;  // as stored; GlobePageKey decides what is written
};

// The whole page, lines ending in CR LF. `t` must have been rebuilt for m (RebuildGlobeChains).
std::string GlobePageText(const Model& m, const ChainTable& t, const GlobePageInput& in);

}  // namespace tavri
