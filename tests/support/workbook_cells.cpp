/*
 * Reads cells with plain text searches over the XML that unzip prints, not with an XML parser, so
 * it relies on tags being spelled as searched for. Shared strings and style formats are loaded
 * first, because a cell refers to both by zero-based index. The walk over the sheet's cells then
 * resolves those indexes and files each cell under its reference.
 */
#include "support/workbook_cells.h"

#include <map>
#include <vector>

#include "support/pdf_text.h"

namespace tavri {

namespace {

std::string Unescape(std::string s) {
  // "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a second
  // time to "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1))
      s.replace(p, std::string(from).size(), to);
  }
  return s;
}

// The texts of every <t> inside [from, to) joined.
std::string Texts(const std::string& xml, size_t from, size_t to) {
  std::string out;
  for (size_t p = xml.find("<t", from); p != std::string::npos && p < to; p = xml.find("<t", p + 1)) {
    // "<t" also begins longer tag names, so only "<t>" and "<t " with attributes count. A string
    // split into several runs is joined in order.
    if (xml[p + 2] != '>' && xml[p + 2] != ' ') continue;
    const size_t start = xml.find('>', p) + 1;
    const size_t end = xml.find("</t>", start);
    out += Unescape(xml.substr(start, end - start));
  }
  return out;
}

std::string Attribute(const std::string& tag, const std::string& name) {
  // The blank in front stops a search for "t" from matching the end of a longer name such as
  // "count".
  const std::string key = " " + name + "=\"";
  const size_t p = tag.find(key);
  if (p == std::string::npos) return {};
  const size_t start = p + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

// The number format of each cell style (cellXfs), by index: the workbook's own formats by their
// code, the built-in ones a writer refers to by number.
std::vector<std::string> StyleFormats(const std::string& styles) {
  std::map<std::string, std::string> codes = {{"0", ""},         {"1", "0"},  {"2", "0.00"},  {"3", "#,##0"},
                                              {"4", "#,##0.00"}, {"9", "0%"}, {"10", "0.00%"}};
  for (size_t p = styles.find("<numFmt "); p != std::string::npos; p = styles.find("<numFmt ", p + 1)) {
    const std::string tag = styles.substr(p, styles.find('>', p) - p + 1);
    // A format the workbook defines replaces a built-in entry with the same number.
    codes[Attribute(tag, "numFmtId")] = Unescape(Attribute(tag, "formatCode"));
  }
  std::vector<std::string> out;
  // Only the <xf> entries inside cellXfs are counted: those of cellStyleXfs would shift the
  // indexes that cells use.
  const size_t from = styles.find("<cellXfs");
  const size_t to = styles.find("</cellXfs>", from);
  for (size_t p = styles.find("<xf ", from); p != std::string::npos && p < to; p = styles.find("<xf ", p + 1)) {
    const std::string tag = styles.substr(p, styles.find('>', p) - p + 1);
    const std::string id = Attribute(tag, "numFmtId");
    // A number with no known code stays visible, 14 as "#14".
    out.push_back(codes.count(id) ? codes[id] : "#" + id);
  }
  return out;
}

}  // namespace

std::string ZipMember(const std::string& zip, const std::string& member) {
  return CommandOutput("unzip -p '" + zip + "' '" + member + "' 2>/dev/null");
}

std::map<std::string, WorkbookCell> ReadWorkbookCells(const std::string& path) {
  std::vector<std::string> shared;
  const std::string strings = ZipMember(path, "xl/sharedStrings.xml");
  for (size_t p = strings.find("<si>"); p != std::string::npos; p = strings.find("<si>", p + 1))
    shared.push_back(Texts(strings, p, strings.find("</si>", p)));
  const std::vector<std::string> formats = StyleFormats(ZipMember(path, "xl/styles.xml"));
  const std::string xml = ZipMember(path, "xl/worksheets/sheet1.xml");
  std::map<std::string, WorkbookCell> cells;
  for (size_t p = xml.find("<c "); p != std::string::npos; p = xml.find("<c ", p + 1)) {
    const size_t tagEnd = xml.find('>', p);
    const std::string tag = xml.substr(p, tagEnd - p + 1);
    if (tag.size() >= 2 && tag[tag.size() - 2] == '/') continue;  // a blank cell with a format
    // A self-closed cell has no </c>, so it must be skipped before this search, which would
    // otherwise find the end of a later cell.
    const size_t end = xml.find("</c>", p);
    const std::string type = Attribute(tag, "t");
    WorkbookCell cell;
    if (type == "inlineStr" || type == "str") {
      cell.text = Texts(xml, p, end);
    } else {
      const size_t v = xml.find("<v>", p);
      // The test against end keeps a cell without a value from taking the <v> of a later one.
      const std::string value = v < end ? xml.substr(v + 3, xml.find("</v>", v) - v - 3) : std::string();
      if (type == "s") {
        const size_t i = std::stoul(value);
        cell.text = i < shared.size() ? shared[i] : std::string();
      } else {
        // A cell without a type is a number; other types, such as "b", keep their raw value as
        // text.
        cell.number = type.empty() || type == "n";
        cell.text = value;
      }
    }
    const std::string style = Attribute(tag, "s");
    // A cell that names no style has style 0.
    const size_t index = style.empty() ? 0 : std::stoul(style);
    if (index < formats.size()) cell.format = formats[index];
    cells[Attribute(tag, "r")] = cell;
  }
  return cells;
}

}  // namespace tavri
