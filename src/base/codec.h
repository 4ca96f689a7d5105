// Texts: Windows-1252 on disk, UTF-8 in memory, and the fixed-width fields of the model files.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

// Every byte decodes, so any file text survives a load and save unchanged. The five bytes
// Windows-1252 leaves undefined (81 8D 8F 90 9D) become the C1 control characters of the same
// value; NUL becomes U+0000 and stays in the string.
std::string DecodeCp1252(std::string_view bytes);

// The inverse of DecodeCp1252. A character Windows-1252 cannot hold becomes "?", and so does
// each byte that does not belong to a well-formed UTF-8 sequence (overlong forms, surrogates and
// values above U+10FFFF are malformed). U+0080..U+009F encode only where DecodeCp1252 produces
// them (the five undefined bytes); the others are "?" because their bytes mean other characters.
std::string EncodeCp1252(std::string_view utf8);

// The characters of a text that Windows-1252 cannot hold, each once, in the order they first
// appear; a byte outside any well-formed UTF-8 sequence is named as "<C3>". Empty when the model
// keeps the text as it stands.
std::vector<std::string> LettersNotInCp1252(std::string_view utf8);
// The text as a Windows-1252 field keeps it: each of those characters is "?".
std::string KeptCp1252Text(std::string_view utf8);
// Where a text goes whole into a Windows-1252 file and a "?" would lose a letter unseen, the text
// is refused instead: `The letter "ő" cannot be kept: FI files hold only Windows-1252 letters.`
// (`files` names the files; "The letters "ő" and "ł" ..." for more than one). Empty when every
// letter has its place.
std::string Cp1252Refusal(std::string_view utf8, std::string_view files);

// The decoded text of exactly `width` bytes, trailing blanks and NULs included: whether a
// field is trimmed or cut at a NUL is the reader's decision (TrimRight, CutAtNul).
std::string ReadFixedText(const uint8_t* p, size_t width);

// Encodes, cuts to `width` bytes and pads with blanks. The cut happens after encoding, where
// every character is one byte, so a character is never split.
void WriteFixedText(uint8_t* p, size_t width, std::string_view utf8);

// A fixed-width text field as it sits in a record: exactly N raw Windows-1252 bytes. A field
// never set holds N NULs and is written back as NULs, which is what distinguishes it from a
// field set to an empty text (N blanks). Records keep the raw bytes so that whatever a file
// holds is saved back bit for bit.
template <size_t N>
class FixedText {
 public:
  FixedText() = default;
  explicit FixedText(std::string_view utf8) { set(utf8); }

  static constexpr size_t size() { return N; }

  // All N characters, trailing blanks and NULs included.
  std::string str() const { return ReadFixedText(bytes_.data(), N); }
  void set(std::string_view utf8) { WriteFixedText(bytes_.data(), N, utf8); }
  // The text without its trailing blanks and NULs, which is what a field means to a reader.
  std::string trimmed() const {
    size_t n = N;
    while (n > 0 && (bytes_[n - 1] == ' ' || bytes_[n - 1] == 0)) --n;
    return ReadFixedText(bytes_.data(), n);
  }
  // True while the field has never been set (all bytes NUL).
  bool isNull() const {
    for (uint8_t b : bytes_) {
      if (b != 0) return false;
    }
    return true;
  }
  void clear() { bytes_.fill(0); }

  std::array<uint8_t, N>& bytes() { return bytes_; }
  const std::array<uint8_t, N>& bytes() const { return bytes_; }

  // Raw bytes compare: "ab" padded with blanks differs from "ab" padded with NULs.
  friend bool operator==(const FixedText&, const FixedText&) = default;
  friend auto operator<=>(const FixedText&, const FixedText&) = default;

 private:
  std::array<uint8_t, N> bytes_{};
};

// Trimming removes blanks and tabs, the only white space the program's texts carry; line breaks
// are content and are kept.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// The text up to the first NUL (all of it when there is none).
std::string CutAtNul(std::string_view s);
// A fixed-width field's text as a box shows it: up to a NUL, without the blanks that pad it, so
// what is typed at its end follows the text and not the padding.
std::string FieldShownText(std::string_view stored);
// The length of the well-formed UTF-8 sequence at the start of text (1 for ASCII), or 0 (also
// for an empty text).
size_t Utf8SequenceLength(std::string_view text);

// Case folding for names and keys: A-Z only, every other byte (UTF-8 included) as it is.
std::string ToLowerAscii(std::string_view s);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Upper case as Windows-1252 knows it: a-z, the accented letters, s and z with caron, oe and y
// with diaeresis. Letters that have no capital there (sharp s, micro) and all other characters
// stay as they are.
std::string ToUpperCp1252(std::string_view utf8);
// The same on one Windows-1252 byte.
constexpr uint8_t ToUpperCp1252Byte(uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<uint8_t>(b - 0x20);
  switch (b) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return b;
  }
}

}  // namespace tavri
