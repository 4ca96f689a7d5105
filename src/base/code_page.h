// Texts in the code pages other programs' files name (a DOS or Windows code page, a CJK one),
// decoded to UTF-8 through the C library's iconv.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavri {

// The code page a file names the way GIS tools and Windows write it ("CP850", "850", "OEM 850",
// "ANSI 1252", "88591", "ISO-8859-1", "UTF-8", "Big5"), as iconv's name for it ("CP850",
// "ISO-8859-1"); nothing when the name is blank or iconv cannot read that code page.
std::optional<std::string> CodePageNamed(std::string_view name);

// A decoder for one code page iconv can read (CodePageNamed's result).
class CodePageDecoder {
 public:
  // Raises std::invalid_argument when iconv cannot read the code page.
  explicit CodePageDecoder(const std::string& codePage);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  // The bytes as UTF-8; nothing when they hold a sequence that is no character of the code page.
  // A multi-byte character that the end of the bytes cuts short (a fixed-width field filled to
  // its last byte) is left out.
  std::optional<std::string> Decode(std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavri
