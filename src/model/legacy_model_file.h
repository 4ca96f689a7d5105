// Reading model files of the older PositionLayout, which the program reads but never writes.
//
// Such a file is the 1024-byte header (plain counts) followed by sections found through signed
// 32-bit positions in the header, 0-based, in any order. Most sections open with a size word, the
// on-disk size of one record, which must match. Four header fields hold other positions here than
// the current layout gives them: 34 the facilities, 42 the sectors, 354 the sector demographics and
// 466 the facility texts.
//
// Older variants are told apart by the stamp: the year in characters 20-23 of the tag and the
// header's FormatVersion and Release. The reader fixes every variant up into a model the current
// layout can save. Like the current-layout reader it works on a scratch Session that the caller
// throws away unless the read succeeds whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/model_file.h"

namespace tavri {

struct Session;
class Ui;

// The sections of a PositionLayout file into a scratch session whose header already holds the
// file's first 1024 bytes. Returns false after its message for a size word it does not know (the
// facility sections keep reading after theirs, so later messages still show); raises
// RuntimeError for a file it cannot read: a negative position, a read reaching past 32 bits,
// counts beyond their maxima, arrays that cannot be had, record data past the end of the file.
// path names the model read; its file's date stamps files older than the save stamp.
bool ReadPositionLayoutFile(Session& scratch, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                            SisterPairStep sisterPairs);

}  // namespace tavri
