// A report writer table run against a small market: the session, a scripted Ui, one worker and the
// report text in memory.
#pragma once

#include <string>
#include <vector>

#include "base/records.h"
#include "base/worker_pool.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/text_golden.h"
#include "support/writer_market.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/writer_state.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

// The length of each line, for the tables' stated line lengths.
inline std::vector<size_t> Lengths(const std::vector<std::string>& lines) {
  std::vector<size_t> out;
  for (const std::string& l : lines) out.push_back(l.size());
  return out;
}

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

// An FI window's grid over the writer market, for the checks and the runs: every message box is
// answered OK, and Rows puts the rows in before a call.
struct FIWindowFixture {
  FIWindowFixture(const WriterMarketSpec& spec, FIKind kind) : fx(spec), ed{kind, writer} {
    SetUpFIGrid(ed);
    fx.ui.AnswerAllWith(Answer::OK);
  }
  Sheet& Rows(const std::vector<std::string>& rows) {
    SetFIRows(ed.spFI, rows);
    return ed.spFI;
  }

  WriterFixture fx;
  ReportWriterState writer;
  FIEditor ed;
};

}  // namespace tavri
