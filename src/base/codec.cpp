/*
 * Converts text between UTF-8 and Windows-1252, and builds on that the fixed-width fields, the
 * check for letters that would be lost, and upper-casing. Decoding goes byte by byte through
 * kCp1252High, while encoding takes one checked sequence at a time from NextUtf8 and looks it up
 * with ToCp1252. The lost-letter check encodes and decodes again and compares, so it follows the
 * same table as the conversion itself. The functions share no changing state.
 */
#include "base/codec.h"

#include <algorithm>
#include <cstring>

namespace tavri {

namespace {

// Bytes 80..9F; every other byte has the code point of its own value.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Nothing in Windows-1252 lies beyond the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The table's index is the byte's offset from 80, so U+20AC at index 0 gives 80 and U+0178 at
// index 31 gives 9F. "?" stands for no match, but also for a real question mark, so a caller that
// must tell them apart has to handle ASCII first.
char ToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The length of the well-formed UTF-8 sequence starting at s[i] and its code point, or 0 when
// the bytes there do not form one.
size_t NextUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = byte(i);
  size_t len;
  char32_t min;
  // ASCII leads end in the 0 branch too, so callers deal with bytes below 80 themselves. C0 and C1
  // are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Compared as a remainder so that a sequence cut off by the end of the text is refused before
  // its missing bytes are read. This needs i to be inside the text.
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum for each length catches overlong forms the lead byte lets through: E0 80 80 yields
  // 0, below 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  if (static_cast<uint8_t>(text[0]) < 0x80) return 1;
  char32_t cp = 0;
  return NextUtf8(text, 0, cp);
}

std::string DecodeCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      AppendUtf8(out, kCp1252High[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

// Each step consumes at least one byte, and each character or stray byte adds exactly one byte to
// the result.
std::string EncodeCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    char32_t cp = 0;
    size_t len = NextUtf8(utf8, i, cp);
    if (len == 0) {
      // Resume at the very next byte: each stray byte of a broken sequence shows as its own "?".
      out += '?';
      ++i;
    } else {
      out += ToCp1252(cp);
      i += len;
    }
  }
  return out;
}

std::vector<std::string> LettersNotInCp1252(std::string_view utf8) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t len = Utf8SequenceLength(utf8.substr(i));
    std::string letter;
    if (len == 0) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto b = static_cast<uint8_t>(utf8[i]);
      letter = std::string("<") + kHex[b >> 4] + kHex[b & 0xF] + ">";
      ++i;
    } else {
      const std::string_view seq = utf8.substr(i, len);
      i += len;
      // A character that cannot be held comes back as "?" and so differs from its own bytes. ASCII
      // is skipped at once, as it always survives.
      if (len == 1 || DecodeCp1252(EncodeCp1252(seq)) == seq) continue;
      letter = std::string(seq);
    }
    if (std::find(out.begin(), out.end(), letter) == out.end()) out.push_back(std::move(letter));
  }
  return out;
}

std::string KeptCp1252Text(std::string_view utf8) { return DecodeCp1252(EncodeCp1252(utf8)); }

std::string Cp1252Refusal(std::string_view utf8, std::string_view files) {
  const std::vector<std::string> letters = LettersNotInCp1252(utf8);
  if (letters.empty()) return {};
  std::string out = letters.size() == 1 ? "The letter " : "The letters ";
  for (size_t i = 0; i < letters.size(); ++i) {
    // Three letters are joined as "a", "b" and "c", with "and" only before the last.
    if (i > 0) out += i + 1 == letters.size() ? " and " : ", ";
    out += "\"" + letters[i] + "\"";
  }
  return out + " cannot be kept: " + std::string(files) + " hold only Windows-1252 letters.";
}

std::string ReadFixedText(const uint8_t* p, size_t width) {
  return DecodeCp1252(std::string_view(reinterpret_cast<const char*>(p), width));
}

void WriteFixedText(uint8_t* p, size_t width, std::string_view utf8) {
  std::string bytes = EncodeCp1252(utf8);
  // With a width of 5, "ab" copies two bytes and pads three; a text of seven bytes loses its last
  // two and gets no padding.
  size_t n = std::min(width, bytes.size());
  if (n > 0) std::memcpy(p, bytes.data(), n);
  if (width > n) std::memset(p + n, ' ', width - n);
}

// The string from TrimLeft lives until the whole expression ends, so the view TrimRight takes of
// it stays valid.
std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlankOrTab(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlankOrTab(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

// Without a NUL, find returns npos and substr then takes the whole text.
std::string CutAtNul(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

// The cut has to come first: blanks standing before the NUL are at the end only once the NUL and
// what follows it are gone.
std::string FieldShownText(std::string_view stored) { return TrimRight(CutAtNul(stored)); }

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Letters are raised through their Windows-1252 byte, and characters that do not change are copied
// as their original bytes. Malformed bytes are copied too, where EncodeCp1252 would turn them into
// "?".
std::string ToUpperCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(ToUpperCp1252Byte(b));
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = NextUtf8(utf8, i, cp);
    if (len == 0) {
      out += utf8[i++];
      continue;
    }
    // Only characters Windows-1252 holds can change, and their capitals are in it too.
    const char cp1252 = ToCp1252(cp);
    // ASCII was handled above, so "?" can only mean here that the character has no Windows-1252
    // byte.
    const bool held = cp1252 != '?';
    const uint8_t upper = held ? ToUpperCp1252Byte(static_cast<uint8_t>(cp1252)) : 0;
    if (held && upper != static_cast<uint8_t>(cp1252)) {
      // A capital in 80..9F needs the table to get its code point: U+00FF is byte FF, its capital
      // is 9F, and the table gives U+0178. For the others the byte is the code point.
      AppendUtf8(out, upper >= 0x80 && upper < 0xA0 ? kCp1252High[upper - 0x80] : char32_t{upper});
    } else {
      out.append(utf8.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace tavri
