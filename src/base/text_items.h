// The item reader of the program's comma-separated text files (names files, fcst.txt, project
// files, weight files): a stream of items separated by commas or line ends.
//
// Rules: blanks (and tabs) before an item are skipped, and so are line ends met before an item,
// so blank lines hold no item and a line ending in a comma does not add an empty one; two commas
// in a row, or a comma at the start, do give an empty item. An item beginning with a quotation
// mark runs to the next quotation mark, or to the end of its line when there is none, and is
// kept as it stands; whatever follows the closing mark up to the next comma or line end is
// dropped. Other items run to the next comma or line end and are trimmed. Items continue across
// lines, so a short line takes its missing items from the next one. CR LF, LF and CR all end a
// line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavri {

class TextItems {
 public:
  // Over UTF-8 text.
  explicit TextItems(std::string text);
  // Over the bytes of a file, which are Windows-1252.
  static TextItems FromFileBytes(std::string_view bytes);

  // Number mode, as free-format input reads numbers: a blank also ends an unquoted item, and the
  // blanks after it, with one comma or line end after them, belong to that separator.
  void SetNumberMode(bool on) { numberMode_ = on; }

  // True when no item is left: only blanks and line ends remain.
  bool AtEnd() const;
  // The next item, or nothing at the end.
  std::optional<std::string> Next();
  // The rest of the current line as it stands, its line end consumed; nothing at the end of the
  // text. After an item ended by a line end, that is the whole of the following line.
  std::optional<std::string> NextLine();
  // The line (from 1) on which the last item or line read began; 0 before the first.
  int Line() const { return lastLine_; }

 private:
  bool AtLineEnd(size_t p) const;
  // Consumes the line end at pos_ (CR LF counts as one).
  void SkipLineEnd();
  size_t SkipBlanks(size_t p) const;

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  int lastLine_ = 0;
  bool numberMode_ = false;
};

}  // namespace tavri
