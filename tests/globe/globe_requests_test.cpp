/*
 * Checks what becomes of each address the globe window asks for: it is allowed, refused, or
 * redirected to the program's own tavri-globe scheme. One table runs addresses through the
 * decision with a fixed page and Cesium folder. The second test looks icons up by name and follows
 * redirected icon addresses to their icons, so the redirect rules and the icon lookup have to
 * agree on names.
 */
#include "globe/globe_requests.h"

#include <gtest/gtest.h>

#include "globe/globe_page.h"

namespace tavri {
namespace {

constexpr const char* kPage = "/data/MktGEtemp.html";
// Given without a closing slash, yet the CesiumX folder beside it and the bare folder itself are
// refused, so a match needs the slash after the name.
constexpr const char* kCesium = "/opt/tavri/Cesium";

// A port of -1 means the address named none. For http that equals 80, so the square redirects
// either way, while 8080 is refused.
GlobeRequestDecision Decide(const char* scheme, const char* host, int port, const char* path, const char* query = "") {
  return DecideGlobeRequest({scheme, host, port, path, query}, kPage, kCesium);
}

TEST(GlobeRequests, ThePageCesiumAndOurSchemeLoadAndOurAddressesAreAnswered) {
  const GlobeRequestDecision allow{GlobeRequestAction::Allow, {}};
  const GlobeRequestDecision refuse{GlobeRequestAction::Refuse, {}};
  const auto to = [](const char* target) { return GlobeRequestDecision{GlobeRequestAction::Redirect, target}; };
  struct Case {
    GlobeRequestDecision got;
    GlobeRequestDecision want;
    const char* what;
  };
  // The loader's redirect target leaves out the query, and the key with it. For the square the
  // icon's name stands in the query, not in the path. The path with ".." does begin with the
  // Cesium folder, so the prefix alone doesn't decide.
  const Case cases[] = {
      {Decide("file", "", -1, kPage), allow, "the page"},
      {Decide("file", "", -1, "/opt/tavri/Cesium/Cesium.js"), allow, "Cesium"},
      {Decide("file", "", -1, "/opt/tavri/Cesium/Workers/transferTypedArrayTest.js"), allow, "a worker"},
      {Decide("tavri-globe", "icons", -1, "/paddle/blu-blank.png"), allow, "our scheme"},
      {Decide("data", "", -1, "image/png;base64,AAAA"), allow, "data"},
      {Decide("blob", "", -1, "file:///x"), allow, "blob"},
      {Decide("http", "globe-loader.invalid", -1, "/jsapi", "key=ABCDEFGHJK12345"), to("tavri-globe://loader/jsapi.js"),
       "the loader"},
      {Decide("http", "globe-icons.invalid", -1, "/mapfiles/kml/paddle/purple-stars.png"),
       to("tavri-globe://icons/paddle/purple-stars.png"), "a paddle"},
      {Decide("http", "globe-icons2.invalid", 80, "/flatfile", "lf-0-icons/panoramio_blue_square.png"),
       to("tavri-globe://icons/square/blue.png"), "the square"},
      {Decide("http", "globe-icons2.invalid", -1, "/flatfile", "lf-0-icons/panoramio_blue_square.png"),
       to("tavri-globe://icons/square/blue.png"), "the square, port left out"},
      {Decide("file", "", -1, "/data/other.html"), refuse, "another file"},
      {Decide("file", "", -1, "/opt/tavri/Cesium/../secret"), refuse, "out of Cesium"},
      {Decide("file", "", -1, "/opt/tavri/CesiumX/a.js"), refuse, "a folder beside Cesium"},
      {Decide("file", "", -1, "/opt/tavri/Cesium"), refuse, "the folder itself"},
      {Decide("file", "server", -1, kPage), refuse, "a file on another host"},
      {Decide("http", "globe-icons.invalid", -1, "/mapfiles/kml/paddle/blk-blank.png"), refuse, "no such paddle"},
      {Decide("http", "globe-loader.invalid", 8080, "/jsapi"), refuse, "another port"},
      {Decide("https", "globe-loader.invalid", -1, "/jsapi"), refuse, "https"},
      {Decide("https", "api.cesium.com", -1, "/v1/assets"), refuse, "ion"},
      {Decide("http", "example.com", -1, "/"), refuse, "the web"},
      {Decide("ws", "localhost", 80, "/"), refuse, "a socket"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(GlobeRequests, IconsByName) {
  // Names start after the scheme's icons host, with the colour before the dash and the mark after
  // it. An unknown colour, mark or file ending finds nothing.
  const auto blu = GlobeIconFor("paddle/blu-blank.png");
  ASSERT_TRUE(blu);
  EXPECT_EQ(blu->mark, GlobeIconMark::Blank);
  EXPECT_EQ(GlobeIconFor("paddle/ylw-circle.png")->mark, GlobeIconMark::Circle);
  EXPECT_EQ(GlobeIconFor("paddle/wht-stars.png")->mark, GlobeIconMark::Stars);
  EXPECT_EQ(GlobeIconFor("square/blue.png")->mark, GlobeIconMark::Square);
  EXPECT_NE(GlobeIconFor("paddle/red-circle.png")->colour, GlobeIconFor("paddle/pink-circle.png")->colour);
  for (const char* bad : {"paddle/blk-blank.png", "paddle/blu-dots.png", "paddle/blu.png", "square/red.png",
                          "paddle/blu-blank.gif", "../paddle/blu-blank.png"})
    EXPECT_FALSE(GlobeIconFor(bad)) << bad;
  // Every address the page can name for a chain is answered with an icon.
  for (std::string_view path : kChainIconPaths) {
    const GlobeRequestDecision d =
        DecideGlobeRequest({"http", "globe-icons.invalid", -1, std::string(path), ""}, kPage, kCesium);
    // Has to stop the test on failure, because the substr below throws when the target is shorter
    // than the prefix it cuts off.
    ASSERT_EQ(d.action, GlobeRequestAction::Redirect) << path;
    EXPECT_TRUE(GlobeIconFor(std::string_view(d.target).substr(std::string_view("tavri-globe://icons/").size())))
        << path;
  }
}

}  // namespace
}  // namespace tavri
