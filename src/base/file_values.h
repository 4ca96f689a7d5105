// Values as other programs' files hold them: what a fixed-width field says to a reader that
// decides on it, which encoding a text file is in, and the decimal a single is written as.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/codec.h"

namespace tavri {

// What a fixed-width field says to a reader that compares, parses or looks it up: the text up to
// its first NUL (a field never set says nothing, and bytes a file left after a NUL are no part of
// it), without blanks and tabs at either end. Every decision on a field's text reads it so.
std::string FieldText(std::string_view stored);
template <size_t N>
std::string FieldText(const FixedText<N>& field) {
  return FieldText(field.str());
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, surrogates or values beyond
// U+10FFFF. Plain ASCII is well-formed.
bool IsUtf8(std::string_view bytes);
// How many bytes at the start of text are well-formed UTF-8.
size_t WellFormedUtf8Length(std::string_view text);

// A text file's bytes as UTF-8: as they stand when they are well-formed UTF-8 (a byte order mark
// dropped), else decoded from Windows-1252. Every tab file the program writes is UTF-8, and its
// tab readers read through here, so they take what the program writes and what older files hold.
std::string DecodeTextFile(std::string_view bytes);

// Whether a text file is UTF-16: its byte order mark, or a NUL beside each of its first letters.
bool IsUtf16Text(std::string_view bytes);

// A text file another program saved (a spreadsheet, a Windows editor) as UTF-8, read as
// DecodeTextFile reads it. Every text import reads its file through here, so a byte order mark
// never reaches a field, and a refusal names the file: one that cannot be read ("File not found:
// <path>") and one saved as UTF-16 (kErrBadFileFormat), whose NULs would read as no text at all.
std::string ReadTextFile(const std::string& path);
// The same for a file's bytes in hand, `file` naming them in the refusal.
std::string TextFileText(std::string_view bytes, std::string_view file);
// A file's bytes as they stand, for a reader that counts columns in bytes (the trade-area report);
// a refusal names the file as ReadTextFile's does.
std::string ReadFileBytes(const std::string& path);

// A single as the double nearest its shortest decimal that reads back as the same single: how a
// single goes into a file that holds doubles or decimals (a workbook's number cell, a dBase
// number field), so the single nearest 102.87 goes out as 102.87, not 102.870002746582. Every
// writer of singles into such files uses it, so they all write the same digits.
double SingleAsDecimal(float value);

}  // namespace tavri
