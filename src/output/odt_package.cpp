/*
 * Builds a complete .odt document in memory and returns its bytes as a string; nothing is written
 * to disk here. OdtPackage has the content, the page styles and the manifest made as XML text,
 * then hands the four entries to StoredZip, which lays them out as an uncompressed archive.
 * Content gives paragraphs of the same look one shared style and passes their text through
 * ParagraphText and Escaped. The XML parts are tied together by names: the first paragraph's style
 * names the master page Standard, which Styles defines and which in turn names the layout Page.
 */
#include "output/odt_package.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>

namespace tavri {

namespace {

// CRC-32 as zip wants it, taken a byte at a time through a table that is built once, on the first
// call. The start value and the final inversion cancel out for an empty string, which gives 0.
uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Eight rounds, one for each bit of the index; a set low bit folds in the polynomial,
      // written bit-reversed because the register shifts right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Zip numbers are little-endian, so the low byte goes first; bits above the lower 16 are dropped.
// Through Put32 the local header signature 0x04034b50 comes out as the bytes 50 4b 03 04.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

struct ZipEntry {
  std::string name;
  std::string bytes;
};

// A zip whose entries are stored as they are, dated 1 January 1980.
std::string StoredZip(const std::vector<ZipEntry>& entries) {
  // The DOS date packs years since 1980 from bit 9, the month from bit 5 and the day below. Month
  // and day count from 1, so the earliest date is 33, not 0. A constant date also lets equal input
  // give equal bytes.
  constexpr uint32_t kDosDate = (0u << 9) | (1u << 5) | 1u;
  std::string out;
  std::string directory;
  for (const ZipEntry& e : entries) {
    // Taken before the local header is appended, since the directory record must point at that
    // header's first byte.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = Crc32(e.bytes);
    const auto size = static_cast<uint32_t>(e.bytes.size());
    // Writes either of the two records that describe an entry. Both share the middle fields in the
    // same order, and the central one adds a field near the front and a group before the name.
    // Keeping them in one place keeps checksum, sizes and name identical in both.
    const auto header = [&](std::string& to, bool central) {
      Put32(to, central ? 0x02014b50u : 0x04034b50u);
      if (central) Put16(to, 20);  // made by
      Put16(to, 10);               // needed: stored
      Put16(to, 0);                // flags
      Put16(to, 0);                // stored
      Put16(to, 0);                // time
      Put16(to, kDosDate);
      Put32(to, crc);
      // Compressed and uncompressed size, equal because the bytes are stored.
      Put32(to, size);
      Put32(to, size);
      Put16(to, static_cast<uint32_t>(e.name.size()));
      Put16(to, 0);  // extra field
      if (central) {
        Put16(to, 0);  // comment
        Put16(to, 0);  // disk
        Put16(to, 0);  // internal attributes
        Put32(to, 0);  // external attributes
        Put32(to, offset);
      }
      to += e.name;
    };
    header(out, false);
    out += e.bytes;
    // Collected apart, as the central directory has to follow the data of the last entry.
    header(directory, true);
  }
  const uint32_t directoryAt = static_cast<uint32_t>(out.size());
  out += directory;
  // The end record, by which a reader finds the directory: two disk numbers, the entry count on
  // this disk and in total, the directory's size and its offset, and the length of an empty
  // comment.
  Put32(out, 0x06054b50u);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directoryAt);
  Put16(out, 0);
  return out;
}

// A length as the styles write it: the number without trailing zeros and its unit.
std::string Length(double value, const char* unit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  std::string t = buf;
  // The four decimals ensure a point that stops the erasing, so 100 keeps its own zeros: 8.5 goes
  // from 8.5000 to 8.5, and 12 from 12.0000 to "12." and then, without the point, to 12.
  t.erase(t.find_last_not_of('0') + 1);
  if (t.back() == '.') t.pop_back();
  return t + unit;
}
// A twip is 1/1440 inch, so 12240 becomes 8.5in.
std::string Inches(double twips) { return Length(twips / 1440.0, "in"); }
std::string Points(double points) { return Length(points, "pt"); }

// The value of quote is not used, only whether it is empty: pass any text to have double quotes
// escaped too, as attribute values need. Control characters other than tab are dropped, line
// breaks among them. The cast to unsigned keeps bytes from 0x80 up, so UTF-8 text passes whole.
std::string Escaped(const std::string& text, const std::string& quote = "") {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (!quote.empty() && c == '"')
      out += "&quot;";
    else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
      out.push_back(c);
  }
  return out;
}

// A paragraph's text as ODF keeps it: runs of blanks (and blanks leading the line) as <text:s/>,
// tabs as <text:tab/>, characters XML does not allow dropped.
std::string ParagraphText(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      size_t n = 0;
      while (i + n < text.size() && text[i + n] == ' ') ++n;
      size_t coded = n;
      // XML readers of ODF fold runs of blanks into one, so a single blank may stand as itself
      // only after other text; the rest are counted in text:s. Three blanks between two words give
      // one plain blank and a count of 2. At the start of the line, or after a tab, the whole run
      // is counted.
      if (!out.empty() && i > 0 && text[i - 1] != '\t') {
        out.push_back(' ');
        --coded;
      }
      if (coded == 1)
        out += "<text:s/>";
      else if (coded > 1)
        out += "<text:s text:c=\"" + std::to_string(coded) + "\"/>";
      i += n;
    } else if (text[i] == '\t') {
      out += "<text:tab/>";
      ++i;
    } else {
      // Takes the stretch up to the next blank or tab in one piece. It is at least one character
      // long, so the loop moves on even when Escaped drops all of it.
      const size_t end = text.find_first_of(" \t", i);
      out += Escaped(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end;
    }
  }
  return out;
}

constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

std::string FontFaces(const std::vector<DocParagraph>& paragraphs) {
  // The map serves as a sorted set: a font used by many paragraphs is declared once, and the order
  // does not depend on the text.
  std::map<std::string, bool> names;
  for (const DocParagraph& p : paragraphs)
    if (!p.fontName.empty()) names[p.fontName] = true;
  std::string out = "<office:font-face-decls>";
  for (const auto& [name, _] : names) {
    const std::string n = Escaped(name, "\"");
    out += "<style:font-face style:name=\"" + n + "\" svg:font-family=\"'" + n + "'\"/>";
  }
  return out + "</office:font-face-decls>";
}

std::string Content(const std::vector<DocParagraph>& paragraphs) {
  // One automatic style for each look; the first paragraph's names the master page, so the
  // document opens on the page the styles lay out.
  using Look = std::tuple<std::string, float, bool, float>;
  std::map<Look, std::string> looks;
  std::string styles;
  std::string body;
  // Appends a style for the paragraph and returns its name. The number comes from the size of
  // looks, so each call must be followed by one new entry in looks before the next call, or two
  // styles would share a name.
  const auto style = [&](const DocParagraph& p, bool first) {
    std::string props = "<style:paragraph-properties fo:margin-top=\"0pt\" fo:margin-bottom=\"" + Points(p.spaceAfter) +
                        "\"/><style:text-properties";
    // A paragraph with no font name, or no size above 0, leaves the attribute out, and the word
    // processor's default applies.
    if (!p.fontName.empty()) props += " style:font-name=\"" + Escaped(p.fontName, "\"") + "\"";
    if (p.fontSize > 0) props += " fo:font-size=\"" + Points(p.fontSize) + "\"";
    props += std::string(" fo:font-weight=\"") + (p.bold ? "bold" : "normal") + "\"/>";
    const std::string name = "P" + std::to_string(looks.size() + 1);
    styles += "<style:style style:name=\"" + name + "\" style:family=\"paragraph\"" +
              (first ? " style:master-page-name=\"Standard\"" : "") + ">" + props + "</style:style>";
    return name;
  };
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const DocParagraph& p = paragraphs[i];
    std::string name;
    if (i == 0) {
      name = style(p, true);
      // The placeholder key keeps the numbering going, so the next style is P2. The first
      // paragraph's real look is not entered: in ODF a paragraph style that names a master page
      // starts a new page, so a later paragraph of the same look must not reuse P1.
      looks.emplace(Look{"\x01first", 0, false, 0}, name);
    } else {
      const Look look{p.fontName, p.fontSize, p.bold, p.spaceAfter};
      auto it = looks.find(look);
      // The style is made before the entry is inserted, so it still sees the old size of looks.
      if (it == looks.end()) it = looks.emplace(look, style(p, false)).first;
      name = it->second;
    }
    const std::string text = ParagraphText(p.text);
    // An empty paragraph is still written, which keeps the blank lines of the report.
    body += text.empty() ? "<text:p text:style-name=\"" + name + "\"/>"
                         : "<text:p text:style-name=\"" + name + "\">" + text + "</text:p>";
  }
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content") + kNamespaces + ">" +
         FontFaces(paragraphs) + "<office:automatic-styles>" + styles +
         "</office:automatic-styles><office:body><office:text>" + body +
         "</office:text></office:body></office:document-content>\n";
}

// Width and height are written as they come; landscape only sets the orientation attribute and
// does not swap them, so the page must arrive with its sides already turned.
std::string Styles(const DocPage& page) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") + kNamespaces +
         "><office:automatic-styles><style:page-layout style:name=\"Page\"><style:page-layout-properties"
         " fo:page-width=\"" +
         Inches(page.width) + "\" fo:page-height=\"" + Inches(page.height) + "\" style:print-orientation=\"" +
         (page.landscape ? "landscape" : "portrait") + "\" fo:margin-top=\"" + Inches(page.marginTop) +
         "\" fo:margin-bottom=\"" + Inches(page.marginBottom) + "\" fo:margin-left=\"" + Inches(page.marginLeft) +
         "\" fo:margin-right=\"" + Inches(page.marginRight) +
         "\"/></style:page-layout></office:automatic-styles><office:master-styles>"
         "<style:master-page style:name=\"Standard\" style:page-layout-name=\"Page\"/>"
         "</office:master-styles></office:document-styles>\n";
}

constexpr const char* kMimeType = "application/vnd.oasis.opendocument.text";

// Lists the package itself and the two XML parts. An entry added in OdtPackage needs a line here
// as well, and the type of the root must equal the mimetype entry, hence the shared constant.
std::string Manifest() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest"
             " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
             "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"") +
         kMimeType +
         "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
         "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>\n";
}

}  // namespace

// With mimetype first, its text starts at byte 38, after a 30-byte header and the 8-letter name,
// where programs that sniff the file type look for it.
std::string OdtPackage(const std::vector<DocParagraph>& paragraphs, const DocPage& page) {
  return StoredZip({{"mimetype", kMimeType},
                    {"content.xml", Content(paragraphs)},
                    {"styles.xml", Styles(page)},
                    {"META-INF/manifest.xml", Manifest()}});
}

}  // namespace tavri
