// Report text files for Format Report: any bytes are read as report lines or refused; the
// document then holds exactly the lines read, its pages are checked against a page limit (the
// first byte), Execute - Bold's comment rows lose their "$" to bold, and the document saves as
// a formatted report that reads back to the same rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_values.h"
#include "base/sheet.h"
#include "base/text_lines.h"
#include "base/worker_pool.h"
#include "fuzz_support.h"
#include "output/format_report.h"
#include "output/ss7_file.h"
#include "session/session.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  static const TempDir folder;
  static WorkerPool pool{1};
  FuzzInput in(data, size);
  const uint8_t pages = in.Byte();
  const std::string_view bytes = in.Rest();
  folder.Write("report.txt", std::string(bytes));

  Session s;
  s.model.Header.MaxFIPages = pages;
  AnsweringUi ui;
  ui.file = folder.File("report.txt");
  FIWindows fi{s.writer};
  FormatReportDoc format;
  FICommandContext c{s, ui, pool, fi.bal};
  c.formatReport = &format;
  FormatReport(c);

  // Read as the program reads its text files: UTF-8 when the bytes are UTF-8, else Windows-1252;
  // a UTF-16 file is refused by name.
  if (IsUtf16Text(bytes)) {
    if (format.loaded) PropertyFailed("a UTF-16 report was put into the window");
    return 0;
  }
  const std::string text = DecodeTextFile(bytes);
  std::vector<std::string> lines;
  for (std::string_view line : TextFileLines(text)) lines.emplace_back(line);
  if (lines.size() > static_cast<size_t>(kSheetMaxRows)) {
    if (format.loaded) PropertyFailed("a report longer than a grid was put into the window");
    return 0;
  }
  if (!format.loaded) PropertyFailed("a readable report was not put into the window");
  Sheet& g = format.spFormat;
  if (ReportRows(g) != lines) PropertyFailed("the document does not hold the report's lines");

  BoldCommentRows(g);
  for (int r = 1; r <= g.RowCount(); ++r) {
    const std::string& line = lines[static_cast<size_t>(r - 1)];
    const bool comment = !line.empty() && line[0] == '$';
    if (g.DisplayText(1, r) != (comment ? line.substr(1) : line)) PropertyFailed("a bold row kept its \"$\"");
    if (g.Style(1, r).font.bold != comment) PropertyFailed("a row bold that is no comment, or the reverse");
  }

  const Ss7Document doc = Ss7FromSheet(g);
  const Ss7ReadResult back = DecodeSs7(EncodeSs7(doc));
  if (!back.doc || !(*back.doc == doc)) PropertyFailed("the saved document reads back as another");
  FormatReportDoc again;
  ApplySs7(again.Load(), *back.doc);
  if (ReportRows(again.spFormat) != ReportRows(g)) PropertyFailed("the saved document opens with other rows");
  return 0;
}
