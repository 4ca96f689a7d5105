// The model file in the current layout (format word "Vesk"): the 1024-byte header, then up to
// sixteen sections back to back from byte 1024, each present only when it holds something:
//   1 sectors (SectorRec + SectorDemo), 2 facilities (FacilityText + FacilityRec), 3 distances,
//   4 barriers, 5 facility volumes, 6 radius, 7 curve, 8 image overrides, 9 sister pairs then
//   their bars, 10 surveys, 11 facility and 12 sector group definitions, 13 site evaluations,
//   14 model history (always), 15 lifestyle weights (always), 16 extra sector columns (always).
// The reader finds each section by adding up the sizes before it; it never seeks to a stored
// position, so the position fields only protect the file and mark two sections as present.
//
// Reading goes into a scratch Session, and only a read that succeeds whole is moved into the
// caller's: a bad file shows a message and leaves the model in memory as it was. Saving writes a
// temporary file and renames it over the target, so the file holds exactly the sections written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/model_header.h"

namespace tavri {

struct Session;
struct Environment;
struct Model;
class ByteSink;
class Ui;

// Protection of the current layout. Chosen once and frozen (a test pins the header bytes they
// give); changing any of them makes every saved model unreadable.
//
// FacilityCount and SectorCount are stored with a bias added, in 16-bit arithmetic that wraps, so
// every count comes back exactly. The positions of sections 1-5, 9, 11 and 12 are stored as the
// 0-based byte offset plus a fixed offset; the other positions are stored plain.
namespace vesk {

inline constexpr int16_t kFacilityCountBias = 1207;
inline constexpr int16_t kSectorCountBias = 3319;

inline constexpr int32_t kSectorPosOffset = 517;
inline constexpr int32_t kFacilityPosOffset = -311;
inline constexpr int32_t kDistancesPosOffset = 2053;
inline constexpr int32_t kBarrierPosOffset = 149;
inline constexpr int32_t kVolumesPosOffset = 4099;
inline constexpr int32_t kSisterPairPosOffset = -733;
inline constexpr int32_t kFacilityGroupPosOffset = 1301;
inline constexpr int32_t kSectorGroupPosOffset = -97;

// CheckValue = the sector section's plain offset x 0.618 + 2741, rounded half away from zero.
// The factor keeps the result inside 32 bits for every offset a file can have.
inline constexpr double kCheckFactor = 0.618;
inline constexpr double kCheckAddend = 2741;
// SectorPosEcho = the stored SectorPos + this, or a copy of OldTextsPos without facilities.
inline constexpr int32_t kSectorPosEchoAmount = 7001;

// Sentinels of absent sections. Each lies below every stored position a real section can have.
inline constexpr int32_t kNoSectorPos = -2;
inline constexpr int32_t kNoSectorCheck = -3;
inline constexpr int32_t kNoFacilityPos = -4;
inline constexpr int32_t kNoBarrierPos = -5;
inline constexpr int32_t kNoDistancesPos = -6;
inline constexpr int32_t kNoVolumesPos = -7;

// The volume section is present when the stored VolumesPos reaches this: the stored form of the
// smallest offset a section can have.
inline constexpr int32_t kVolumesPresentThreshold = static_cast<int32_t>(ModelHeader::kSize) + kVolumesPosOffset;

// Stored value of a position kept with an offset; nothing when it does not fit 32 bits.
std::optional<int32_t> EncodePos(int64_t plain, int32_t offset);
int32_t CheckValueOf(int64_t plainSectorPos);
int16_t BiasCount(int16_t count, int16_t bias);
int16_t UnbiasCount(int16_t stored, int16_t bias);
// The reader's two presence tests. distancesPos is the stored value, before the offset is removed.
bool DistancesPresent(int32_t storedDistancesPos);
bool VolumesPresent(int32_t storedVolumesPos);

}  // namespace vesk

// What a save stamps into the header: today's date and the program's, each in the short form with
// a two-digit year ("4/27/10"), and the program's name without its extension.
struct SaveStamp {
  std::string SaveDate;
  std::string ProgramDate;
  std::string WriterName;
};
// The executable's date when it can be read, else the save date; both from the environment's
// clock and program path (the running executable when the path is empty).
SaveStamp MakeSaveStamp(const Environment& env);
// A short date of 8 or more characters loses the first two digits of its year.
std::string TwoDigitYearDate(const std::string& shortDate);

// The first lifestyle weight of facilities 1..FacilityCount outside 1-300, as the message naming
// it; nothing when all are in range.
std::optional<std::string> LifestyleWeightFault(const Model& m);

// The header a save writes: the given one with the stamp, DistancesSaved, FormatWord, the group
// counts and every position the sections get (true counts; the biases are added on writing).
// A model whose positions do not fit 32 bits raises kErrOverflow.
ModelHeader PrepareSaveHeader(const Session& s, const SaveStamp& stamp);
// Writes the header (counts biased) and the sections. In Balance mode each facility's BaseDraw is
// written as its DrawPct; closed facilities are written with both areas negated.
void WriteModelFile(const Session& s, const ModelHeader& header, ByteSink& sink);
// Both of the above into memory (for tests and tools).
std::vector<uint8_t> EncodeModelFile(const Session& s, const SaveStamp& stamp);

// Saves the model at path. A lifestyle weight out of range refuses the save with its message and
// touches no file; any other failure shows the WriteData message titled "Error" and leaves the
// target as it was. On success the header in memory holds what was written (true counts), and in
// Balance mode every BaseDraw holds its DrawPct. Returns whether the file was written.
bool WriteData(Session& s, Ui& ui, const std::string& path);

// What the sister pairs imply beyond their records (members, suspended flags and the bars the
// route engine places) is derived above model/, so the caller passes it in (calc/read_model.h).
// The readers run it on the scratch session as soon as the pairs are read, before the sections
// that follow them.
using SisterPairStep = void (*)(Session& scratch, Ui& ui);

// Reads the model file at path: a blank path fails without a message, a missing or empty file
// with path + " does not exist!", a folder or a pipe with what it is. Returns true when the model was read and is now
// in s; on any failure s is as it was.
bool ReadDataVesk(Session& s, Ui& ui, const std::string& path, SisterPairStep sisterPairs);
// The same from the file's bytes (path names the model read).
bool ReadModelBytes(Session& s, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                    SisterPairStep sisterPairs);

// The sections of a current-layout file into a scratch session whose header already holds the
// file's first 1024 bytes. Returns false after its own message for a tag without a mode letter;
// raises RuntimeError for a file it cannot read (bad counts, too short, a present section not at
// its stored position (62), positions beyond 32 bits, arrays that cannot be had), leaving the
// scratch session to be thrown away.
bool ReadVeskFile(Session& scratch, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                  SisterPairStep sisterPairs);

// Maxima and counts as a file gives them, checked before anything is sized (run-time error 9).
// Surveys raise their maximum and sites and sister pairs are cut to theirs later, so only their
// sign is checked here; the group counts are checked when the file stores them.
void CheckStoredCounts(const ModelHeader& h, bool groupCountsStored = true);

}  // namespace tavri
