// Writes a generated market as a model file, so that a market of any size can be opened in the
// program and tried by hand: make_large_market [options] <path of the model file>.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/dates.h"
#include "base/ui.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/model_file.h"
#include "session/session.h"
#include "terminal_ui.h"

namespace {

constexpr const char* kUsage =
    "usage: make_large_market [--facilities N] [--sectors N] [--seed N] [--barriers N]\n"
    "                         [--sister-pairs N] [--planar] <path of the model file>\n"
    "  a generated market, 1,000 facilities and 20,000 sectors in lat/long with 50 barriers\n"
    "  unless told otherwise; the same options give the same file\n";

// The whole text must be digits: "12x" parses as 12 but stops before the end, so it is refused, as
// are an empty text, a negative number and one too large for long long.
std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the folder or the file cannot be written and 0 on
// success. The defaults are set before the loop, so options may come in any order and a repeated
// one takes its last value.
int main(int argc, char** argv) {
  tavri::MarketSpec spec;
  spec.facilities = 1000;
  spec.sectors = 20000;
  spec.barriers = 50;
  spec.sisterPairs = 20;
  spec.latLong = true;
  std::string target;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--planar") {
      spec.latLong = false;
      continue;
    }
    // The value is checked before the option's name, so an unknown option at the end of the line
    // is reported as needing a number.
    if (arg.starts_with("--")) {
      if (k + 1 >= argc) {
        std::fprintf(stderr, "make_large_market: %s needs a number\n%s", argv[k], kUsage);
        return 2;
      }
      const std::optional<long long> value = WholeNumber(argv[k + 1]);
      // The model's counts are 16-bit: at most 32,767 facilities and sectors.
      const bool count = arg != "--seed";
      if (!value || (count && *value > 32767)) {
        std::fprintf(stderr, "make_large_market: %s %s is no %s\n%s", argv[k], argv[k + 1],
                     count ? "count from 0 to 32767" : "whole number", kUsage);
        return 2;
      }
      // Steps over the value just read; from here argv[k - 1] is the option's name.
      ++k;
      // A seed may be larger than an int holds, so n stays 0 for it and the seed branch reads the
      // 64-bit value itself.
      const int n = static_cast<int>(count ? *value : 0);
      if (arg == "--facilities") {
        spec.facilities = n;
      } else if (arg == "--sectors") {
        spec.sectors = n;
      } else if (arg == "--barriers") {
        spec.barriers = n;
      } else if (arg == "--sister-pairs") {
        spec.sisterPairs = n;
      } else if (arg == "--seed") {
        spec.seed = static_cast<uint64_t>(*value);
      } else {
        std::fprintf(stderr, "make_large_market: unknown option %s\n%s", argv[k - 1], kUsage);
        return 2;
      }
      continue;
    }
    if (!target.empty()) {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
    target = arg;
  }
  // The range check above lets 0 through, which suits barriers and sister pairs, but a market
  // needs at least one facility and one sector.
  if (target.empty() || spec.facilities < 1 || spec.sectors < 1) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::filesystem::path path(target);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Only ec tells of a failure: create_directories also returns false when the folder already
  // exists. Without a parent path ec is still clear.
  if (ec) {
    std::fprintf(stderr, "make_large_market: %s: %s\n", path.parent_path().c_str(), ec.message().c_str());
    return 1;
  }
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(spec, *s);
  // Overrides and lifestyle weights, so that every column of the grids and every report has data.
  tavri::PullExtras extras;
  // The extras draw on the market's own seed, so one number settles both.
  extras.seed = spec.seed;
  extras.lifestyleScheme1 = true;
  extras.curveOverrides = extras.imageOverrides = extras.radiusOverrides = 100;
  tavri::AddPullExtras(extras, *s);
  // A fixed date and program path instead of the real ones, so that the same options give the same
  // file on any day.
  s->env.today = tavri::FixedClock(tavri::Date{2010, 4, 27});
  s->env.programPath = "tavri";
  tavri::TerminalUi ui("make_large_market");
  if (!tavri::WriteData(*s, ui, path.string())) return 1;
  // Shows the seed even when none was given, so the market can be generated again.
  std::printf("%s: %d facilities, %d sectors, %d barriers, seed %llu\n", path.c_str(), spec.facilities, spec.sectors,
              spec.barriers, static_cast<unsigned long long>(spec.seed));
  return 0;
}
