/*
 * Composes two paragraphs of prose and a block of figures about the trade area and writes them to
 * a one-column sheet. TradeAreaParagraphs does the reckoning: it finds the sector extremes and the
 * facility sums, refuses when a later division would have a zero below it, and then builds the
 * text through Buffer. RptTradeAreaPotential lays out the sheet, takes the paragraphs or passes
 * the refusal up, and sizes the paragraph rows once their text is in. MnuRptTradeAreaPotential
 * turns a refusal into a message box.
 */
#include "reports/summary/trade_area_potential.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/trade_area.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr size_t kParagraph1Chars = 800;
constexpr size_t kParagraph2Chars = 300;
constexpr size_t kTableLineChars = 100;
constexpr std::string_view kIndent = "       ";
constexpr std::string_view kTableIndent = "                                        ";  // 40 blanks
constexpr std::string_view kTablePicture = "###,###,###,###";
// Indexed by the count itself, 0 to 10. A count of 1 does not use the table because it has a
// sentence of its own, and counts from 11 up are printed in digits.
constexpr std::array<std::string_view, 11> kNumberWords = {"zero", "",      "two",   "three", "four", "five",
                                                           "six",  "seven", "eight", "nine",  "ten"};
// Row heights of the two paragraphs, in twips: about eight and three lines of 12 points, the
// least they take; a paragraph that wraps to more lines makes its row taller.
constexpr int kParagraph1Height = 2400;
constexpr int kParagraph2Height = 1000;

// The lines a text takes wrapped at its blanks to the width, on screen or on paper, whichever is
// wider; a word wider than the line stands on a line of its own.
int WrappedLines(std::string_view text, double width, const TextMeasure& measure, const FontSpec& font) {
  auto wide = [&](std::string_view line) {
    return std::max(measure.TextWidth(line, font), measure.PrintWidth(line, font)) > width;
  };
  // Starts at 1, so an empty text still counts as one line.
  int lines = 1;
  size_t lineStart = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t wordStart = text.find_first_not_of(' ', pos);
    if (wordStart == std::string_view::npos) break;
    size_t wordEnd = text.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = text.size();
    // A word that opens its line is not moved down, since wordStart then equals lineStart; without
    // that test an overwide opening word would count one line too many.
    if (wordStart > lineStart && wide(text.substr(lineStart, wordEnd - lineStart))) {
      ++lines;
      lineStart = wordStart;
    }
    pos = wordEnd;
  }
  return lines;
}

// Row r as tall as its paragraph needs, and at least `least`.
void FitParagraphRow(Sheet& sheet, int r, int least) {
  // Has to run after the text is set, since it measures what the cell displays.
  const TextMeasure& measure = sheet.Measure();
  const FontSpec font = sheet.Style(1, r).font;
  const double width = sheet.ColWidthTwips(1) - measure.CellMargin(false);
  const double line = measure.LineHeight(font);
  // Ten lines of 240 twips need 10.5 * 240 = 2520, more than a least height of 2400; five lines
  // need 1320, and the least holds.
  const int lines = WrappedLines(sheet.DisplayText(1, r), width, measure, font);
  // Half a line to spare for the cell's own margins above and below the text.
  sheet.SetRowHeight(r, std::max(least, static_cast<int>(std::ceil((lines + 0.5) * line))));
}

// A text buffer of fixed capacity: each step starts from the text so far without its outer blanks,
// and what passes the capacity is cut off. The texts are ASCII, so bytes are characters.
class Buffer {
 public:
  explicit Buffer(size_t capacity) : capacity_(capacity) {}
  void Step(std::initializer_list<std::string_view> pieces) {
    // The trim takes the blank at the end of the text so far, so a blank between two steps has to
    // open the next step: "potential is " followed by " " leaves one blank, not two.
    text_ = Trim(text_);
    for (std::string_view p : pieces) text_ += p;
    if (text_.size() > capacity_) text_.resize(capacity_);
  }
  std::string Trimmed() const { return Trim(text_); }

 private:
  size_t capacity_;
  std::string text_;
};

bool IsPriceStore(const FacilityText& t) {
  // Case does not matter: "Price" and "PRICE" both match, but the whole field has to be the word.
  std::string type = FieldText(t.FacilityType);
  for (char& ch : type) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return type == "price";
}

// Keys are held in hundredths, so 1200 prints as 12.
std::string SectorKey(const SectorRec& r) { return FormatPicture(r.MapKey / 100.0, "####"); }

// " in sector K", or " in sectors K1, K2 and K3" for every sector holding the value, in order.
void AppendHolders(Buffer& b, const Model& m, size_t first, int ties, std::string_view lead, std::string_view ending) {
  // Equality is exact here, as it is where ties was counted, so the loop meets just as many
  // holders as it expects.
  const float value = m.Sectors[first].Pce;
  if (ties <= 1) {
    b.Step({lead, FormatPicture(value, "$###.00"), " in sector ", SectorKey(m.Sectors[first]), ending});
    return;
  }
  b.Step({lead, FormatPicture(value, "$###.00"), " in sectors ", SectorKey(m.Sectors[first])});
  // left counts the holders still to be named. With three in all, the second brings it to 1 and
  // gets a comma, the third brings it to 0 and gets "and" with the ending.
  int left = ties - 1;
  for (size_t i = first + 1; i <= SectorsInUse(m) && left > 0; ++i) {
    if (m.Sectors[i].Pce != value) continue;
    --left;
    if (left > 0) {
      b.Step({", ", SectorKey(m.Sectors[i])});
    } else {
      b.Step({" and ", SectorKey(m.Sectors[i]), ending});
    }
  }
}

struct Figures {
  double N, P, V0, F, S, O, C;
};

std::string TableLine(std::string_view label, const std::string& figure) {
  std::string line = std::string(kTableIndent) + std::string(label) + figure;
  // Pads or cuts the line to 100 characters.
  line.resize(kTableLineChars, ' ');
  return line;
}

}  // namespace

TradeAreaText TradeAreaParagraphs(const Session& s) {
  const Model& m = s.model;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const size_t sectors = SectorsInUse(m);
  const size_t facilities = FacilitiesInUse(m);
  TradeAreaText out;

  // The first sectors holding the highest and the lowest PCE, with the count of each value.
  size_t hi = 1, lo = 1;
  // Sector 1 is compared with itself first, which sets both counts to 1. For expenditures 20, 35,
  // 35 the second sector takes over as highest with a count of 1, and the third raises it to 2.
  int hiTies = 0, loTies = 0;
  for (size_t i = 1; i <= sectors; ++i) {
    const float pce = m.Sectors[i].Pce;
    if (pce == m.Sectors[hi].Pce) {
      ++hiTies;
    } else if (pce > m.Sectors[hi].Pce) {
      hi = i;
      hiTies = 1;
    }
    if (pce == m.Sectors[lo].Pce) {
      ++loTies;
    } else if (pce < m.Sectors[lo].Pce) {
      lo = i;
      loTies = 1;
    }
  }

  const std::vector<float> sizes = ReportSizes(m, s.sys.SysSettings);
  double S = 0, O = 0;
  for (size_t f = 1; f <= facilities; ++f) {
    S += sizes[f - 1];
    O += m.Facilities[f].ObservedVolume;
  }
  // S and the facility count are divisors further down, so a zero must stop here. A model that
  // fails both this test and the next is refused with this reason.
  if (S == 0 || facilities == 0 || O == 0) {
    out.refusal = TradeAreaRefusal::NoSizeOrVolume;
    return out;
  }
  // P and N are divisors as well, and without sectors hi and lo would point at nothing.
  if (t.Potential == 0 || t.Population == 0 || sectors == 0) {
    out.refusal = TradeAreaRefusal::NoPotential;
    return out;
  }

  const double N = t.Population, P = t.Potential, V0 = t.Volume, C = static_cast<double>(facilities);
  const std::string& pceWord = s.run.Vocabulary.PceWordDotted;
  Buffer p1(kParagraph1Chars);
  p1.Step({"The current population in the trade area is ", FormatPicture(N, "###,###,###"), ".  The average ", pceWord,
           " is  ", FormatPicture(P / N, "$###.00"), ", ranging"});
  AppendHolders(p1, m, hi, hiTies, " from a high of  ", "");
  AppendHolders(p1, m, lo, loTies, " to a low of  ", ".  Total grocery store expenditure potential is ");
  // Shares are passed as fractions and the percent pictures scale them, so 0.25 reads as 25.00%.
  p1.Step({" ", FormatPicture(P, "$###,###,###,###"), ".  Of this potential, the ", FormatPicture(C, "#,##0"),
           " supermarkets surveyed contain a total of ", FormatPicture(S, "#,###,###,###"), " square feet, averaging ",
           FormatPicture(S / C, "#,###,###,###"), " square feet with an ", " average dollars per square foot of  ",
           FormatPicture(O / S, "$##0.00"), ".  These ", FormatPicture(C, "#0"), " facilities capture ",
           FormatPicture(V0, "$###,###,###"), " or a ", FormatPicture(V0 / P, "##.00%"), " market share."});
  p1.Step({"  There are ", FormatPicture(S / N, "#.0"), " square feet per capita, ", FormatPicture(N / S, "#.000"),
           " persons per square foot, and ", FormatPicture(N / C, "##,###.00"), " persons per facility."});
  p1.Step({"  Total leakage in this market is  ", FormatPicture(P - V0, "$###,###,###"), " or ",
           FormatPicture((P - V0) / P, "##.##%"),
           " and is accounted for by small convenience stores (Or explain leakage - Ware",
           "house club, Commissaries, etc.)."});
  out.paragraph1 = std::string(kIndent) + p1.Trimmed();

  int n = 0;
  double V = 0, A = 0;
  for (size_t f = 1; f <= facilities; ++f) {
    if (!IsPriceStore(m.FacilityTexts[f])) continue;
    ++n;
    if (f <= s.calc.FacilityVolume.size()) V += s.calc.FacilityVolume[f];
    // Counts the size in proportion to the draw: 40,000 at a draw of 25 adds 10,000.
    A += static_cast<double>(sizes[f - 1]) * m.Facilities[f].DrawPct / 100;
  }
  Buffer p2(kParagraph2Chars);
  if (n == 1) {
    p2.Step({"There is one price impact competitor affecting ", "this trade area capturing a "});
  } else if (n >= 11) {
    // From 11 up the count lies beyond kNumberWords, so this test has to come before the lookup.
    p2.Step({"There are ", FormatPicture(static_cast<double>(n), "#0"), " price impact competitors ",
             " affecting this trade area capturing a "});
  } else {
    p2.Step({"There are ", kNumberWords[static_cast<size_t>(n)], " price impact competitors ",
             " affecting this trade area capturing a "});
  }
  const std::string share = FormatPicture(V / P, "##.00%");
  const std::string_view attributed = " market share.  The price impact square footage that is attributed";
  if (A > 0) {
    p2.Step({" ", share, attributed, " to the trade area is ", FormatPicture(A, "#,##0"), " square feet at ",
             FormatPicture(V / A, "$#.00"), " per square foot."});
  } else {
    // Without attributed area there is nothing to divide the volume by, so these figures are fixed
    // text.
    p2.Step({" ", share, attributed, " to the trade area is 0 square feet at $0.00", " per square foot."});
  }
  // The indent goes on last, because Trimmed and each Step strip leading blanks.
  out.paragraph2 = std::string(kIndent) + p2.Trimmed();
  return out;
}

TradeAreaRefusal RptTradeAreaPotential(const Session& s, Sheet& sheet) {
  constexpr std::array<double, 1> kWidths = {80};
  ReportSheetSpec spec;
  spec.rows = 15;
  spec.cols = 1;
  spec.fontSize = 12;
  spec.widths = kWidths;
  LayOutReportSheet(sheet, spec);
  StylePatch plain;
  plain.bold = false;
  plain.hAlign = HAlign::Left;
  plain.format = CellFormat::Text(static_cast<int>(kTableLineChars));
  // This style covers all 15 rows, so the paragraph cells get theirs afterwards.
  sheet.ApplyStyle(Block::Range(1, 1, 1, 15), plain);
  WriteTitle(sheet, 1, 1, "PRIMARY TRADE AREA POTENTIAL", false);
  sheet.SetHAlign(Block::Cell(1, 1), HAlign::Center);
  StylePatch para;
  para.multiLine = true;
  para.vAlign = VAlign::Top;
  para.format = CellFormat::Text(static_cast<int>(kParagraph1Chars));
  sheet.ApplyStyle(Block::Cell(1, 3), para);
  sheet.SetRowHeight(3, kParagraph1Height);
  para.format = CellFormat::Text(static_cast<int>(kParagraph2Chars));
  sheet.ApplyStyle(Block::Cell(1, 5), para);
  sheet.SetRowHeight(5, kParagraph2Height);
  sheet.SetFormat(Block::Cell(1, 7), CellFormat::Text(static_cast<int>(kParagraph2Chars)));

  const TradeAreaText text = TradeAreaParagraphs(s);
  // On a refusal the sheet is already laid out and titled but has no text written below the title.
  if (text.refusal != TradeAreaRefusal::None) return text.refusal;
  sheet.SetText(1, 3, text.paragraph1);
  sheet.SetText(1, 5, text.paragraph2);
  FitParagraphRow(sheet, 3, kParagraph1Height);
  FitParagraphRow(sheet, 5, kParagraph2Height);
  sheet.SetText(1, 7, "       The trade area included in this study consist of X% single famiy homes.");

  const ModelHeader& h = s.model.Header;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const std::string& floatWord = s.run.Vocabulary.FloatWord;
  sheet.SetText(1, 9,
                TableLine("Trade Area", std::string(14, ' ') + ShortMonth(s.run, h.FieldMonth + 1) + " " +
                                            std::to_string(h.FieldYear)));
  // The field width differs from line to line because each figure shares one text cell with its
  // label, so it is placed by blanks and not by a column.
  sheet.SetText(1, 11, TableLine("Population", FormatField(t.Population, kTablePicture, 26, 26)));
  sheet.SetText(1, 12, TableLine("Potential", FormatField(t.Potential, kTablePicture, 28, 28)));
  sheet.SetText(1, 13, TableLine("Facility Volume", FormatField(t.Volume, kTablePicture, 17, 17)));
  sheet.SetText(1, 14, TableLine(floatWord + " Amount", FormatField(t.Float, kTablePicture, 20, 20)));
  // Kept as a fraction for the percent picture; RptCurMktSim multiplies by 100 itself because its
  // cell takes a plain number. A potential of 1 or less gives 0.
  const float percent = t.Potential > 1 ? static_cast<float>(t.Float / t.Potential) : 0.0f;
  sheet.SetText(1, 15, TableLine(floatWord + " Percent", FitNumberField(FormatPicture(percent, "###.##%"), 20, 20)));
  return TradeAreaRefusal::None;
}

void MnuRptTradeAreaPotential(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "G2";
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  // The tab has already been switched when a refusal comes back, so the message follows a sheet
  // that holds its title alone.
  switch (RptTradeAreaPotential(s, ctx.grids.spReport)) {
    case TradeAreaRefusal::NoSizeOrVolume: ctx.ui.MsgBox(std::string(kNoSizeOrVolume)); break;
    case TradeAreaRefusal::NoPotential: ctx.ui.MsgBox(std::string(kNoPotentialOrPopulation)); break;
    case TradeAreaRefusal::None: break;
  }
}

}  // namespace tavri
