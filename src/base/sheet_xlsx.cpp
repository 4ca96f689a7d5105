#include "base/sheet_xlsx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/atomic_file.h"
#include "base/dates.h"
#include "base/file_values.h"
#include "base/number_format.h"
#include "base/paths.h"
#include "base/progress_steps.h"
#include "base/records.h"
#include "base/stoppable_work.h"
#include "base/ui.h"

#ifdef TAVRI_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace tavri {

namespace {

constexpr const char* kDefaultSheetName = "Sheet1";
constexpr size_t kMaxSheetName = 31;
// How often the window repaints and the Cancel is looked at while the workbook closes.
constexpr int kClosingLookMs = 50;

std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return ShortDate(Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}) + " " + clock;
}

struct ExportOutcome {
  bool written = false;
  int rows = 0;
  int cols = 0;
  std::string reason;
};

void WriteLog(const std::string& logPath, const std::string& workbookPath, const ExportOutcome& out) {
  if (logPath.empty()) return;
  std::string text = "Time: " + NowText() + "\r\n" + "Workbook: " + workbookPath + "\r\n" +
                     "Size: " + std::to_string(out.rows) + " rows, " + std::to_string(out.cols) + " columns\r\n" +
                     "Result: " + (out.written ? std::string("written") : "failed - " + out.reason) + "\r\n";
  try {
    SaveFileAtomic(logPath, [&](ByteSink& sink) { sink.Write(text.data(), text.size()); });
  } catch (...) {
    // The log is a record, not the product: an unwritable log does not fail the export.
  }
}

// Characters a worksheet name may not hold, and the length it may not pass.
std::string SafeSheetName(const std::string& name) {
  if (name.empty()) return kDefaultSheetName;
  std::string out;
  for (char ch : name) out += std::strchr("[]:*?/\\", ch) && ch != '\0' ? '_' : ch;
  if (out.size() > kMaxSheetName) {
    out.resize(kMaxSheetName);
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();  // a cut lead byte
  }
  if (out.empty()) return kDefaultSheetName;
  // A worksheet name may not begin or end with an apostrophe.
  if (out.front() == '\'') out.front() = '_';
  if (out.back() == '\'') out.back() = '_';
  return out;
}

#ifdef TAVRI_HAVE_XLSXWRITER

lxw_color_t ToLxw(Rgb c) { return (static_cast<lxw_color_t>(c.r) << 16) | (static_cast<lxw_color_t>(c.g) << 8) | c.b; }

uint8_t ToLxw(BorderLine line) {
  switch (line) {
    case BorderLine::Thin: return LXW_BORDER_THIN;
    case BorderLine::Medium: return LXW_BORDER_MEDIUM;
    case BorderLine::Thick: return LXW_BORDER_THICK;
    case BorderLine::None: break;
  }
  return LXW_BORDER_NONE;
}

// One workbook format per distinct look, never one per cell.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}

  lxw_format* Get(const CellStyle& st, const std::string& numFormat) {
    std::string key = st.font.name + '\x1f' + std::to_string(st.font.size) + '\x1f' + numFormat + '\x1f';
    key += static_cast<char>('0' + st.font.bold) + std::string(1, static_cast<char>('0' + st.font.italic)) +
           static_cast<char>('0' + st.font.underline) + static_cast<char>('0' + st.font.strikeout) +
           static_cast<char>('0' + st.multiLine);
    key += static_cast<char>('0' + static_cast<int>(st.hAlign));
    key += static_cast<char>('0' + static_cast<int>(st.vAlign));
    for (BorderLine b : {st.borderLeft, st.borderTop, st.borderRight, st.borderBottom})
      key += static_cast<char>('0' + static_cast<int>(b));
    for (Rgb c : {st.backColor, st.foreColor, st.borderColor}) key += std::to_string(ToLxw(c)) + ',';
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    format_set_font_name(f, st.font.name.c_str());
    format_set_font_size(f, st.font.size);
    if (st.font.bold) format_set_bold(f);
    if (st.font.italic) format_set_italic(f);
    if (st.font.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (st.font.strikeout) format_set_font_strikeout(f);
    if (st.foreColor != kRgbBlack) format_set_font_color(f, ToLxw(st.foreColor));
    if (st.backColor != kRgbWhite) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, ToLxw(st.backColor));
    }
    switch (st.hAlign) {
      case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
      case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
      case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
      case HAlign::General: break;
    }
    switch (st.vAlign) {
      case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
      case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
      case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
    }
    if (st.multiLine) format_set_text_wrap(f);
    if (st.borderLeft != BorderLine::None) {
      format_set_left(f, ToLxw(st.borderLeft));
      format_set_left_color(f, ToLxw(st.borderColor));
    }
    if (st.borderTop != BorderLine::None) {
      format_set_top(f, ToLxw(st.borderTop));
      format_set_top_color(f, ToLxw(st.borderColor));
    }
    if (st.borderRight != BorderLine::None) {
      format_set_right(f, ToLxw(st.borderRight));
      format_set_right_color(f, ToLxw(st.borderColor));
    }
    if (st.borderBottom != BorderLine::None) {
      format_set_bottom(f, ToLxw(st.borderBottom));
      format_set_bottom_color(f, ToLxw(st.borderColor));
    }
    if (!numFormat.empty()) format_set_num_format(f, numFormat.c_str());
    cache_.emplace(std::move(key), f);
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<std::string, lxw_format*> cache_;
};

// A number that is exactly a single and no whole number is one of the model's singles (a double
// the program computes is never so short): it goes out as the decimal that single stands for,
// 102.87 rather than 102.870002746582, which is what a spreadsheet user compares and looks up.
double WorkbookNumber(double v) {
  if (std::isfinite(v) && v != std::trunc(v) && static_cast<double>(static_cast<float>(v)) == v)
    return SingleAsDecimal(static_cast<float>(v));
  return v;
}

// Blanks after a text that stands at its cell's left show nothing; in a workbook they only spoil
// lookups and filters, so the fixed-width fields' padding stays out. Blanks that move a text in a
// right-aligned or centred cell stay; blanks alone are no text (""), wherever they stand.
std::string WorkbookText(std::string_view text, HAlign align) {
  std::string out(text.substr(0, kSheetTextLimit));
  const size_t last = out.find_last_not_of(' ');
  if (last == std::string::npos) return {};
  if (align == HAlign::General || align == HAlign::Left) out.erase(last + 1);
  return out;
}

bool HasLook(const CellStyle& st) {
  return st.backColor != kRgbWhite || st.borderLeft != BorderLine::None || st.borderTop != BorderLine::None ||
         st.borderRight != BorderLine::None || st.borderBottom != BorderLine::None;
}

// A workbook given up before it was closed, or closed by the copy of the process: the rows
// written wait in the worksheet's temporary file, which freeing the workbook leaves open; closed
// here, its space goes back at once.
void FreeUnclosedWorkbook(lxw_workbook* wb, lxw_worksheet* ws) {
  if (ws->optimize_tmpfile) {
    std::fclose(ws->optimize_tmpfile);
    ws->optimize_tmpfile = nullptr;
  }
  lxw_workbook_free(wb);
}

// Closing the workbook zips the sheet, which on a large sheet takes longer than writing it and
// cannot say how far it is nor be cut short. It runs in a copy of the process while the bar shows
// that it goes on and the window repaints; a Cancel pressed meanwhile stops the copy at once, and
// the caller drops the file it was writing. Where no copy can be made, it runs on a thread of its
// own and a Cancel is kept for its end.
lxw_error CloseWorkbook(lxw_workbook* wb, lxw_worksheet* ws, Progress* progress, bool& cancelled) {
  if (!progress) return workbook_close(wb);
  progress->SetProgressBusy(kClosingWorkbookStep);
  // The rows still in this process's buffer would be missing from the copy's file.
  if (ws->optimize_tmpfile) std::fflush(ws->optimize_tmpfile);
  const StoppableResult zipped = RunStoppable([wb] { return static_cast<int>(workbook_close(wb)); },
                                              [&] {
                                                progress->Yield();
                                                return !progress->Cancelled();
                                              },
                                              kClosingLookMs);
  if (zipped.end != StoppableEnd::NotRun) {
    // The copy closed its own workbook; this one is only freed.
    FreeUnclosedWorkbook(wb, ws);
    if (zipped.end == StoppableEnd::Stopped) cancelled = true;
    if (zipped.end == StoppableEnd::Failed) return LXW_ERROR_ZIP_FILE_OPERATION;
    return static_cast<lxw_error>(zipped.code);
  }
  std::future<lxw_error> closing;
  try {
    closing = std::async(std::launch::async, [wb] { return workbook_close(wb); });
  } catch (const std::system_error&) {
    return workbook_close(wb);  // no thread to be had: closed here, the window waiting
  }
  while (closing.wait_for(std::chrono::milliseconds(kClosingLookMs)) != std::future_status::ready) {
    progress->Yield();
    cancelled = progress->Cancelled() || cancelled;
  }
  return closing.get();
}

// Fills the workbook; the reason of a failure in `out`.
bool WriteWorkbook(const Sheet& sheet, const std::string& file, const std::string& sheetName, FigureTexts figures,
                   Progress* progress, ExportOutcome& out) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go out in order; a large sheet needs no copy in memory
  lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
  if (!wb) {
    out.reason = "the workbook could not be created";
    return false;
  }
  std::string name = SafeSheetName(sheetName);
  lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
  if (!ws) {
    workbook_close(wb);
    out.reason = "the sheet name \"" + name + "\" was refused";
    return false;
  }

  int lastRow = sheet.LastUsedRow();
  int lastCol = sheet.LastUsedCol();
  bool heading = sheet.ColHeadersVisible() && lastCol > 0;
  int offset = heading ? 1 : 0;
  out.cols = lastCol;
  out.rows = lastRow + offset;

  for (int c = 1; c <= lastCol; ++c) {
    lxw_row_col_options colOptions{};
    colOptions.hidden = sheet.ColHidden(c) ? LXW_TRUE : LXW_FALSE;
    worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), sheet.ColWidth(c),
                             nullptr, &colOptions);
  }
  int frozenRows = std::min(sheet.FrozenRows(), lastRow);
  int frozenCols = std::min(sheet.FrozenCols(), lastCol);
  if (frozenRows + offset > 0 || frozenCols > 0)
    worksheet_freeze_panes(ws, static_cast<lxw_row_t>(frozenRows + offset), static_cast<lxw_col_t>(frozenCols));

  FormatCache formats(wb);
  lxw_error err = LXW_NO_ERROR;
  auto check = [&](lxw_error e) {
    if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
  };

  if (heading) {
    worksheet_set_row(ws, 0, sheet.RowHeight(0) / 20.0, nullptr);
    for (int c = 1; c <= lastCol; ++c) {
      CellStyle st = sheet.Style(c, 0);
      const std::string text = WorkbookText(sheet.DisplayText(c, 0), st.hAlign);
      if (!text.empty())
        check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c - 1), text.c_str(), formats.Get(st, {})));
    }
  }
  // Cells mostly share a few looks: each look (by the layers that decide it) is resolved once.
  struct Look {
    HAlign align = HAlign::General;
    bool hasLook = false;
    lxw_format* number = nullptr;  // in the cell's own number format
    lxw_format* plain = nullptr;   // for texts and blanks
    CellStyle style;
  };
  struct KeyHash {
    size_t operator()(const StyleKey& k) const {
      return (static_cast<size_t>(k.cell) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.row) << 21) ^ k.col;
    }
  };
  std::unordered_map<StyleKey, Look, KeyHash> looks;
  auto lookOf = [&](int c, int r) -> const Look& {
    const StyleKey key = sheet.StyleKeyOf(c, r);
    auto found = looks.find(key);
    if (found != looks.end()) return found->second;
    Look look;
    look.style = sheet.Style(c, r);
    const CellStyle& st = look.style;
    look.align = st.hAlign;
    look.hasLook = HasLook(st);
    const std::string numFormat = st.format.kind == CellKind::CheckBox ? std::string("0")
                                  : st.format.IsNumeric()
                                      ? ExcelNumberFormat(st.format.decimals, st.format.separator, st.format.dollarSign)
                                      : std::string();
    look.number = formats.Get(st, numFormat);
    look.plain = formats.Get(st, {});
    return looks.emplace(key, std::move(look)).first->second;
  };

  // How far the cells are, a cell a step, with the closing of the workbook (which cannot be cut
  // short) as the last twentieth; Cancel looked at with each percent.
  const int64_t cells = static_cast<int64_t>(lastRow) * std::max(lastCol, 1);
  const int64_t closing = cells / 19 + 1;
  std::optional<ProgressSteps> steps;
  if (progress) steps.emplace(*progress, cells + closing);
  const auto cancelled = [&] {
    out.reason = kExportCancelled;
    FreeUnclosedWorkbook(wb, ws);
    return false;
  };
  for (int r = 1; r <= lastRow && err == LXW_NO_ERROR; ++r) {
    if (steps) {
      try {
        steps->Advance(std::max(lastCol, 1));
      } catch (const WorkCancelled&) {
        return cancelled();
      }
    }
    auto wr = static_cast<lxw_row_t>(r - 1 + offset);
    lxw_row_col_options rowOptions{};
    rowOptions.hidden = sheet.RowHidden(r) ? LXW_TRUE : LXW_FALSE;
    check(worksheet_set_row_opt(ws, wr, sheet.RowHeight(r) / 20.0, nullptr, &rowOptions));
    for (int c = 1; c <= lastCol; ++c) {
      auto wc = static_cast<lxw_col_t>(c - 1);
      const CellValue v = sheet.Value(c, r);
      const Look& look = lookOf(c, r);
      if (v.type == ValueType::Number) {
        check(worksheet_write_number(ws, wr, wc, WorkbookNumber(v.number), look.number));
      } else if (const std::string text = v.type == ValueType::Text ? WorkbookText(v.text, look.align) : std::string();
                 !text.empty()) {
        const std::optional<TextFigure> figure =
            figures == FigureTexts::AsNumbers ? FigureOfText(text) : std::optional<TextFigure>();
        if (figure)
          check(worksheet_write_number(ws, wr, wc, figure->value, formats.Get(look.style, figure->format)));
        else
          check(worksheet_write_string(ws, wr, wc, text.c_str(), look.plain));
      } else if (look.hasLook) {
        check(worksheet_write_blank(ws, wr, wc, look.plain));
      }
    }
  }
  bool cancelledWhileClosing = false;
  lxw_error closed = CloseWorkbook(wb, ws, progress, cancelledWhileClosing);
  if (err == LXW_NO_ERROR) err = closed;
  if (err != LXW_NO_ERROR) {
    out.reason = lxw_strerror(err);
    return false;
  }
  if (steps) {
    try {
      if (cancelledWhileClosing) throw WorkCancelled{};
      steps->Check();
      steps->Advance(closing);
    } catch (const WorkCancelled&) {
      // Pressed while the workbook was closed: the caller drops the file written.
      out.reason = kExportCancelled;
      return false;
    }
  }
  return true;
}

#endif

// A unique empty file beside the target, or "" when the folder cannot take one.
std::string TempBeside(const std::string& target) {
  std::string tmpl = FolderOf(target) + "." + FileNameOf(target) + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  // Keep the permissions a new file would get, not mkstemp's owner-only ones.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
  ::fchmod(fd, mode);
  ::close(fd);
  return std::string(name.data());
}

}  // namespace

std::string ExcelNumberFormat(int decimals, bool separator, bool dollarSign) {
  if (dollarSign) return CurrencyPicture(std::min(decimals, 30), separator);
  std::string f = separator ? "#,##0" : "0";
  if (decimals > 0) f += "." + std::string(static_cast<size_t>(std::min(decimals, 30)), '0');
  return f;
}

std::optional<TextFigure> FigureOfText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.remove_prefix(1);
  const bool dollar = !t.empty() && t.front() == '$';
  if (dollar) t.remove_prefix(1);
  const bool percent = !t.empty() && t.back() == '%';
  if (percent) t.remove_suffix(1);
  const size_t point = t.find('.');
  const std::string_view whole = t.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
  auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(fraction) || (point != std::string_view::npos && fraction.empty())) return std::nullopt;
  // The whole part as a spreadsheet shows it: no leading zero but "0", separators every three digits.
  std::string plain;
  const bool separator = whole.find(',') != std::string_view::npos;
  if (whole.empty()) {
    if (fraction.empty()) return std::nullopt;
  } else if (separator) {
    const size_t lead = whole.find(',');
    if (lead == 0 || lead > 3 || whole.front() == '0' || (whole.size() - lead) % 4 != 0) return std::nullopt;
    for (size_t i = 0; i < whole.size(); ++i) {
      const bool comma = i >= lead && (i - lead) % 4 == 0;
      if (comma != (whole[i] == ',') || (!comma && !digits(whole.substr(i, 1)))) return std::nullopt;
      if (!comma) plain += whole[i];
    }
  } else {
    if (!digits(whole) || (whole.size() > 1 && whole.front() == '0')) return std::nullopt;
    plain = whole;
  }
  const std::string number = plain + (fraction.empty() ? "" : "." + std::string(fraction));
  const size_t significant = number.find_first_not_of("0.");
  if (significant == std::string::npos) {
    if (negative) return std::nullopt;  // "-0" shows as "0"
  } else if (number.size() - significant - (number.find('.', significant) != std::string::npos) > 15) {
    return std::nullopt;
  }
  TextFigure out;
  out.value = std::strtod(number.c_str(), nullptr) / (percent ? 100.0 : 1.0);
  if (negative) out.value = -out.value;
  out.format = std::string(dollar ? "$" : "") + (separator ? "#,##0" : whole.empty() ? "#" : "0");
  if (!fraction.empty()) out.format += "." + std::string(fraction.size(), '0');
  if (percent) out.format += "%";
  return out;
}

bool ExportToExcel(const Sheet& sheet, const std::string& workbookPath, const std::string& sheetName,
                   const std::string& logPath, FigureTexts figures, std::string* whyNot, Progress* progress) {
  ExportOutcome out;
  try {
#ifdef TAVRI_HAVE_XLSXWRITER
    if (workbookPath.find_first_not_of(' ') == std::string::npos) {
      out.reason = "no file name";
    } else {
      // Through a link the workbook replaces the file the link names; the link stays.
      const std::string target = FileALinkNames(workbookPath);
      CheckReplaceable(target);
      std::string tmp = TempBeside(target);
      if (tmp.empty()) {
        out.reason = std::strerror(errno);
      } else if (WriteWorkbook(sheet, tmp, sheetName, figures, progress, out)) {
        if (::rename(tmp.c_str(), target.c_str()) == 0) {
          out.written = true;
        } else {
          out.reason = std::strerror(errno);
          ::unlink(tmp.c_str());
        }
      } else {
        ::unlink(tmp.c_str());
      }
    }
#else
    out.reason = "this build writes no workbooks";
#endif
  } catch (const std::exception& e) {
    out.written = false;
    out.reason = e.what();
  } catch (...) {
    out.written = false;
    out.reason = "unexpected failure";
  }
  if (progress) progress->SetProgress(-1);
  WriteLog(logPath, workbookPath, out);
  if (whyNot && !out.written) *whyNot = out.reason;
  return out.written;
}

}  // namespace tavri
