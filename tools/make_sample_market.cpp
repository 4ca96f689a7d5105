// Writes the sample market that ships beside the program: make_sample_market <path>.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/dates.h"
#include "base/ui.h"
#include "maps/sample_streets.h"
#include "model/model_file.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "terminal_ui.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_market <path of the sample model file>\n");
    return 2;
  }
  const std::filesystem::path target(argv[1]);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "make_sample_market: %s: %s\n", target.parent_path().c_str(), ec.message().c_str());
    return 1;
  }
  auto s = std::make_unique<tavri::Session>();
  tavri::MakeSampleMarket(tavri::SampleMarketSpec{}, *s);
  // Its streets beside it, in the folder the market dialog is pointed at.
  const std::string streets = (target.has_parent_path() ? target.parent_path().string() + "/" : std::string()) +
                              std::string(tavri::kSampleStreetFolder);
  std::filesystem::create_directories(streets, ec);
  if (ec || !tavri::WriteSampleStreetLayers(s->model, streets)) {
    std::fprintf(stderr, "make_sample_market: cannot write the street layers into %s\n", streets.c_str());
    return 1;
  }
  // Stamped as if the program had saved it on the market's field date, so that every build
  // writes the same bytes.
  s->env.today = tavri::FixedClock(tavri::Date{2007, 6, 1});
  s->env.programPath = "tavri";
  tavri::TerminalUi ui("make_sample_market");
  return tavri::WriteData(*s, ui, target.string()) ? 0 : 1;
}
