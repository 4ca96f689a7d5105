/*
 * Builds report lines in UTF-8, sends them to the sink as Windows-1252, and supplies the
 * fixed-width fields that go into them. The field functions measure and cut through TextWidth and
 * ByteOfChar, so padding follows characters and not bytes. The period text and the recalculation
 * at the end work on the session instead of the line.
 */
#include "writer/text/report_text.h"

#include <algorithm>

#include "base/codec.h"
#include "base/notice.h"
#include "calc/market_calc.h"
#include "reports/report_sheet.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/text/writer_run.h"

namespace tavri {

void ReportText::EndLine() {
  // Most lines are plain ASCII, which Windows-1252 holds byte for byte.
  const bool ascii =
      std::all_of(line_.begin(), line_.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (ascii) {
    bytes_.assign(line_);
  } else {
    bytes_ = EncodeCp1252(line_);
  }
  bytes_ += "\r\n";
  line_.clear();
  // The line buffer is already cleared and the count not yet raised, so a write that throws loses
  // the line and does not count it.
  sink_.Write(bytes_.data(), bytes_.size());
  ++lines_;
}

void ReportText::NextZone() {
  const int col = Column();
  // From column 10 this adds 4 blanks. At a zone's start, such as column 0 or 14, it adds a full
  // 14.
  line_.append(static_cast<size_t>(14 - col % 14), ' ');
}

int ReportText::Column() const { return static_cast<int>(TextWidth(line_)); }

size_t TextWidth(std::string_view utf8) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte accented letter
  // counts once.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

namespace {

// Byte offset of the character after the first n characters.
size_t ByteOfChar(std::string_view utf8, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      // Stops only at the first byte of a character, so a cut made here never splits one.
      if (chars == n) return i;
      ++chars;
    }
  }
  return utf8.size();
}

}  // namespace

std::string TextField(std::string_view utf8, int w) {
  if (w <= 0) return {};
  const size_t width = static_cast<size_t>(w);
  std::string out(utf8.substr(0, ByteOfChar(utf8, width)));
  const size_t have = TextWidth(out);
  if (have < width) out.append(width - have, ' ');
  return out;
}

std::string RightText(std::string_view utf8, int w) {
  if (w <= 0) return {};
  const size_t width = static_cast<size_t>(w);
  const size_t have = TextWidth(utf8);
  // A text of 10 characters in a field of 6 loses its first 4.
  if (have >= width) return std::string(utf8.substr(ByteOfChar(utf8, have - width)));
  std::string out(width - have, ' ');
  out += utf8;
  return out;
}

std::string NumField(double value, const NumberPicture& picture, int w) {
  return FitNumberField(picture.Format(value), w, w);
}

std::string NumField(float value, const NumberPicture& picture, int w) {
  return FitNumberField(picture.Format(value), w, w);
}

std::string NumberItem(int64_t value) {
  // The sign takes the place of the leading blank: 5 gives " 5 " and -5 gives "-5 ".
  std::string out = value < 0 ? "-" : " ";
  out += std::to_string(value < 0 ? -value : value);
  out += ' ';
  return out;
}

std::string PeriodText(const Session& s) {
  const bool tactics = IsTactics(s.run);
  // The field month counts from 0 and is raised by one; the market month is passed as it stands.
  const int month = tactics ? s.run.MarketDate.Month : s.model.Header.FieldMonth + 1;
  const int year = tactics ? s.run.MarketDate.Year : s.model.Header.FieldYear;
  return ShortMonth(s.run, month) + " " + FormatPicture(static_cast<double>(year), "0000");
}

}  // namespace tavri

namespace tavri {

void RecalcIfStale(WriterRun& run) {
  Session& s = run.s;
  // Both flags must be set to skip the work; one stale part is enough to run the whole
  // calculation.
  if (s.calc.DistancesCalculated && s.calc.MarketCalculated) return;
  run.ui.Yield();
  MarketRun result = CalcMarket(s.model, s.calc, s.run, run.ui, run.pool);
  ShowNotices(run.ui, result.notices);
}

}  // namespace tavri
