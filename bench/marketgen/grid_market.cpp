/*
 * Fills a session with a generated market for the grids, then sets up the facility sheet from that
 * session's model.
 */
#include "marketgen/grid_market.h"

#include "grids/facility_grid.h"
#include "mainwindow/startup.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {

void GenerateGridMarket(int facilities, int sectors, Session& s) {
  MarketSpec spec;
  spec.facilities = facilities;
  spec.sectors = sectors;
  spec.latLong = true;
  // Replaces the whole model, so the extras must come after it.
  GenerateMarket(spec, s);
  PullExtras extras;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, s);
  s.run.Vocabulary = MakeVocabularyWords(1);
  s.run.CoordDecimals = 6;
}

void SetUpFacilitySheet(Session& s, MainGrids& grids) {
  // Takes the window calls ShowLifestyleDims makes and drops them.
  QuietWindowPort port;
  ShowLifestyleDims(s.model.Lifestyle, grids, port);
  SetUpFacGrid(s, grids.spfacil1);
}

}  // namespace tavri
