// The formatted report file (.SS7): the Format Report grid saved whole, in a versioned text
// format of the program's own.
//
// UTF-8, one record a line, fields split by tabs; in texts a backslash, tab, CR and LF are written
// as \\, \t, \r and \n. Version 2:
//   TavriPro formatted report
//   version    2
//   paper      width height                     twips, portrait
//   column     width                            column 1, twips
//   margins    left top right bottom             twips, -1 unset
//   orientation default | portrait | landscape
//   options    colHeaders rowHeaders border gridLines shadows color usedRangeOnly smartFit (0/1)
//   range      all | block | page | pages  c1 r1 c2 r2  firstPage lastPage copies
//   headercode text                             the header and footer code texts
//   footercode text
//   rows       count
//   row        font size bold italic underline strikeout align back fore borders borderColour
//              height pageBreak kind text      (count of them, in order)
//   picture    width height bytes               after each row of kind picture
//   end
// align general|left|center|right; colours RRGGBB in hex; borders four digits (left, top, right,
// bottom: 0 none, 1 thin, 2 medium, 3 thick); height twips, 0 the grid's own; kind text or
// picture (the text kept, unseen); a picture's size in pixels and the file's bytes in base64.
// Version 1 held rows as "row bold text" and the header and footer as runs
// ("header | footer  line left|center|right text|page|date bold italic underline strikeout size
// font text"); it is still read. Anything else is refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"

namespace tavri {

inline constexpr int kSs7Version = 2;
inline constexpr std::string_view kSs7Magic = "TavriPro formatted report";

// One row of the document: its text and its cell in column 1. The defaults are a row as the load
// step leaves it, which is all a version 1 file says beyond bold.
struct Ss7Row {
  std::string text;
  FontSpec font = Ss7RowFont();
  HAlign align = HAlign::General;
  Rgb back = kRgbWhite;
  Rgb fore = kRgbBlack;
  BorderLine borderLeft = BorderLine::None;
  BorderLine borderTop = BorderLine::None;
  BorderLine borderRight = BorderLine::None;
  BorderLine borderBottom = BorderLine::None;
  Rgb borderColor = kRgbBlack;
  int height = 0;  // twips; 0 the grid's own
  bool pageBreak = false;
  // A picture row: the picture file's bytes and its size in pixels.
  bool picture = false;
  std::string pictureBytes;
  int pictureWidth = 0;
  int pictureHeight = 0;

  static FontSpec Ss7RowFont() {
    FontSpec f;
    f.name = "Courier New";
    return f;
  }
  static Ss7Row Plain(std::string text, bool bold = false) {
    Ss7Row row;
    row.text = std::move(text);
    row.font.bold = bold;
    return row;
  }
  friend bool operator==(const Ss7Row&, const Ss7Row&) = default;
};

struct Ss7Document {
  std::vector<Ss7Row> rows;
  PrintSettings print;  // its header and footer runs are those of its code texts
  int columnTwips = 11300;
  friend bool operator==(const Ss7Document&, const Ss7Document&) = default;
};

enum class Ss7Error { None, Foreign, NewerVersion, Damaged };

struct Ss7ReadResult {
  Ss7Error error = Ss7Error::None;
  int line = 0;  // the first line that could not be read (Damaged)
  std::optional<Ss7Document> doc;
};

std::string EncodeSs7(const Ss7Document& doc);
Ss7ReadResult DecodeSs7(std::string_view bytes);

// What the grid holds, and the grid made to hold a document (its load-step column kept).
Ss7Document Ss7FromSheet(const Sheet& spFormat);
void ApplySs7(Sheet& spFormat, const Ss7Document& doc);

// Written through a temporary file, so a failed save keeps the old file; raises RuntimeError.
void WriteSs7File(const std::string& path, const Sheet& spFormat);
// Raises RuntimeError when the file cannot be read; a foreign or damaged file is a result.
Ss7ReadResult ReadSs7File(const std::string& path);

// What a user is told about a file that was refused.
std::string Ss7ErrorText(const std::string& path, const Ss7ReadResult& result);

}  // namespace tavri
