// Small markets for the report writer's table tests: a few facilities and sectors with every
// figure a table prints set directly (shares, sales, volumes, pulls, demand), so a test reads the
// expected lines off the values below without running the engine.
//
// Facility f (1-based): key f.00, name "Store f" (facility 2 "Wholesale Outlet", longer than a
// cell), chain from the cycle "Alpha", "alpha", "Beta", "", "Gamma Grocers", X = f, Y = 1, size
// 1000 x f, image 100, draw 80, observed volume 10,000 x f, store class 1.
// Sector s: key s.50, X = s, Y = 0, current population 100 x s, PCE 10.
// Share(f, s) = (f x 7 + s x 3) mod 20 + f / 4, Sales = share x potential / 100.
// Closed facilities keep their observed volume unless listed in closedWithoutVolume too.
// Facility groups 1 "1-3", 2 "2,Beta", 3 "1,4", 4 "alpha"; sector groups 1 "1,3", 2 "2-4",
// 3 "1", 4 "1-4" (by sector number; the keys are s.50).
// One survey, of facility 1, with a row for each of the first three sectors: sector s has
// 10 x s customers spending 5 each, 100 excluded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/session.h"

namespace tavri {

struct WriterMarketSpec {
  int facilities = 5;
  int sectors = 4;
  std::string modelKind = "Balance";
  int16_t vocabularySet = 1;
  bool kilometres = false;
  bool latLong = false;
  std::vector<int> closed{};               // facility numbers closed
  std::vector<int> closedWithoutVolume{};  // of those, the ones with no observed volume
  std::optional<int> spareRows{};          // maxima above the counts: 2, none in a full-arrays run
};

void BuildWriterMarket(Session& s, const WriterMarketSpec& spec = {});

float WriterShare(int f, int sec);
std::string WriterChain(int f);

}  // namespace tavri
