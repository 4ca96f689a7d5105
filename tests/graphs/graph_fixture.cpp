/*
 * Builds the session for the graph tests and a context whose callbacks count window loads, gate
 * checks and chain dialogs. The market is built first and its dates, totals and volumes are set
 * afterwards, so the fixed values win.
 */
#include "graph_fixture.h"

#include "session/vocabulary.h"
#include "support/writer_market.h"

namespace tavri {

GraphFixture::GraphFixture(const std::string& mode, int16_t vocabulary) {
  ui.AnswerAllWith(Answer::OK);
  WriterMarketSpec spec;
  spec.modelKind = mode;
  spec.vocabularySet = vocabulary;
  BuildWriterMarket(s, spec);
  s.run.ModelKind = mode;
  s.run.Vocabulary = MakeVocabularyWords(vocabulary);
  s.model.Header.FieldMonth = 5;  // June
  s.model.Header.FieldYear = 2009;
  s.run.MarketDate = {7, 2011};
  s.calc.MarketTotals.Potential = 400000;
  s.calc.MarketTotals.Float = 40000;
  // Facility 1 gets 8,000 and facility 5 gets 40,000; element 0 is left alone because facilities
  // count from 1.
  for (int f = 1; f <= 5; ++f) s.calc.FacilityVolume[static_cast<size_t>(f)] = 8000.0f * static_cast<float>(f);
}

GraphContext GraphFixture::Ctx() {
  return GraphContext{s,
                      ui,
                      [this]() -> GraphWindow& {
                        // A count of zero tells a test that the command stopped before it touched
                        // the window.
                        ++windowLoads;
                        return window;
                      },
                      [this] {
                        ++gates;
                        return gatePasses;
                      },
                      [this] {
                        ++chainDialogs;
                        return chosen;
                      },
                      {}};
}

}  // namespace tavri
