// What the globe window lets its page load: the page file, the shipped Cesium folder and our own
// addresses. The loader and icon addresses the page names are answered by the window itself (the
// loader with our script over CesiumJS, the icons with pictures we draw); everything else is
// refused, so the page works without any network and reaches nothing outside the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/sheet_types.h"

namespace tavri {

// The scheme the window serves the loader script and the icons under.
inline constexpr std::string_view kGlobeScheme = "tavri-globe";
inline constexpr std::string_view kGlobeShimUrl = "tavri-globe://loader/jsapi.js";

// A request as the engine hands it over, its parts decoded.
struct GlobeRequest {
  std::string scheme;
  std::string host;
  int port = -1;     // -1: none given
  std::string path;  // for file: the local path
  std::string query;
};

enum class GlobeRequestAction { Allow, Redirect, Refuse };

struct GlobeRequestDecision {
  GlobeRequestAction action = GlobeRequestAction::Refuse;
  std::string target;  // Redirect: our address that answers it
  friend bool operator==(const GlobeRequestDecision&, const GlobeRequestDecision&) = default;
};

// pagePath is the page file, cesiumFolder the shipped folder (no trailing "/").
GlobeRequestDecision DecideGlobeRequest(const GlobeRequest& r, std::string_view pagePath,
                                        std::string_view cesiumFolder);

// One of our icons: a paddle of a colour with a mark, or the sector's blue square.
enum class GlobeIconMark { Blank, Circle, Stars, Square };
struct GlobeIconSpec {
  Rgb colour;
  GlobeIconMark mark = GlobeIconMark::Blank;
  friend bool operator==(const GlobeIconSpec&, const GlobeIconSpec&) = default;
};

// The icon an address of our scheme names ("paddle/blu-blank.png", "square/blue.png"); nothing
// for any other name.
std::optional<GlobeIconSpec> GlobeIconFor(std::string_view path);

}  // namespace tavri
