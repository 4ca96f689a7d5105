// A report writer table run against a small market: the session, a scripted Ui, one worker and the
// report text in memory.
#pragma once

#include <string>

#include "base/records.h"
#include "base/worker_pool.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/text_golden.h"
#include "support/writer_market.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

class WriterFixture {
 public:
  explicit WriterFixture(const WriterMarketSpec& spec = {}) { BuildWriterMarket(s, spec); }

  WriterRun Run() { return WriterRun{s, ui, pool, out}; }
  std::string Text() const { return std::string(sink.bytes().begin(), sink.bytes().end()); }
  std::vector<std::string> Lines() const { return CrLfLines(Text()); }

  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  VectorSink sink;
  ReportText out{sink};
};

}  // namespace tavri
