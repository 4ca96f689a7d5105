/*
 * Decides what becomes of each address the globe window asks for, and which picture belongs to an
 * icon path. DecideGlobeRequest allows local content, redirects the page's loader and icon
 * addresses to our scheme, and gives everything else the default decision. GlobeIconFor reads the
 * part of a redirected icon address after "icons/", so the paths built in the one must match those
 * parsed in the other.
 */
#include "globe/globe_requests.h"

#include <array>
#include <utility>

#include "globe/globe_page.h"

namespace tavri {

namespace {

constexpr std::string_view kPaddlePrefix = "/mapfiles/kml/paddle/";
constexpr std::string_view kSquareQuery = "lf-0-icons/panoramio_blue_square.png";
constexpr std::string_view kSquareIcon = "square/blue.png";

constexpr std::array<std::pair<std::string_view, Rgb>, 8> kPaddleColours = {{
    {"blu", Rgb{38, 92, 214}},
    {"pink", Rgb{243, 120, 196}},
    {"grn", Rgb{32, 160, 64}},
    {"ltblu", Rgb{90, 196, 250}},
    {"red", Rgb{222, 44, 44}},
    {"ylw", Rgb{250, 214, 40}},
    {"purple", Rgb{132, 60, 184}},
    {"wht", Rgb{250, 250, 250}},
}};

constexpr std::array<std::pair<std::string_view, GlobeIconMark>, 3> kPaddleMarks = {{
    {"blank", GlobeIconMark::Blank},
    {"circle", GlobeIconMark::Circle},
    {"stars", GlobeIconMark::Stars},
}};

// The address must contain "//"; what follows it is taken whole, so the constants passed in may
// have no port or path.
std::string_view Host(std::string_view address) { return address.substr(address.find("//") + 2); }

// Only the exact paths of the chain table count. They all start with kPaddlePrefix, which lets the
// caller cut that prefix off without a check.
bool IsPaddle(std::string_view path) {
  for (std::string_view p : kChainIconPaths) {
    if (p == path) return true;
  }
  return false;
}

// True only for something beneath the folder, which is given without a closing slash. The slash
// test keeps "/a/Cesium2/x" out of "/a/Cesium", and an empty folder contains nothing.
bool Inside(std::string_view path, std::string_view folder) {
  if (folder.empty() || path.size() <= folder.size() + 1) return false;
  if (path.substr(0, folder.size()) != folder || path[folder.size()] != '/') return false;
  // A ".." step could lead out of the folder although the prefix matches.
  return path.find("/../") == std::string_view::npos && !path.ends_with("/..");
}

GlobeRequestDecision Redirect(std::string_view what) {
  return {GlobeRequestAction::Redirect, std::string(kGlobeScheme) + "://" + std::string(what)};
}

}  // namespace

GlobeRequestDecision DecideGlobeRequest(const GlobeRequest& r, std::string_view pagePath,
                                        std::string_view cesiumFolder) {
  const GlobeRequestDecision allow{GlobeRequestAction::Allow, {}};
  // Redirect's own targets carry our scheme and pass here.
  if (r.scheme == kGlobeScheme || r.scheme == "data" || r.scheme == "blob") return allow;
  if (r.scheme == "file") {
    if (!r.host.empty()) return {};
    if (r.path == pagePath || Inside(r.path, cesiumFolder)) return allow;
    return {};
  }
  if (r.scheme != "http") return {};
  // A port of -1 counts as 80, the http default; the sector icon's address names 80 outright.
  const bool defaultPort = r.port == -1 || r.port == 80;
  if (!defaultPort) return {};
  if (r.host == Host(kGlobeLoaderAddress) && r.path == "/jsapi") return Redirect("loader/jsapi.js");
  if (r.host == Host(kGlobeIconAddress) && r.query.empty() && IsPaddle(r.path))
    return Redirect("icons/paddle/" + r.path.substr(kPaddlePrefix.size()));
  if (r.host == "globe-icons2.invalid" && r.path == "/flatfile" && r.query == kSquareQuery)
    return Redirect("icons/" + std::string(kSquareIcon));
  return {};
}

std::optional<GlobeIconSpec> GlobeIconFor(std::string_view path) {
  if (path == kSquareIcon) return GlobeIconSpec{Rgb{40, 84, 230}, GlobeIconMark::Square};
  constexpr std::string_view kPaddle = "paddle/";
  if (!path.starts_with(kPaddle) || !path.ends_with(".png")) return std::nullopt;
  // Cuts off the folder and the four characters of ".png": "paddle/ltblu-stars.png" leaves
  // "ltblu-stars", split at the dash into colour and mark.
  const std::string_view name = path.substr(kPaddle.size(), path.size() - kPaddle.size() - 4);
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  for (const auto& [colourName, colour] : kPaddleColours) {
    if (colourName != name.substr(0, dash)) continue;
    for (const auto& [markName, mark] : kPaddleMarks) {
      if (markName == name.substr(dash + 1)) return GlobeIconSpec{colour, mark};
    }
  }
  return std::nullopt;
}

}  // namespace tavri
