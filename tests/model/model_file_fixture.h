// A small model with every section of the model file, and helpers to patch written files.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/model_header.h"
#include "session/session.h"

namespace tavri {

class TempDir;

// The environment of the file tests: the clock at 4/27/2010, an executable dated 3/9/2008 in dir,
// the system folder dir (no lifestyle names file) and a memory limit of 256 MB.
void SetFileTestEnvironment(Session& s, const TempDir& dir);

struct FixtureOptions {
  bool tactics = false;
  int16_t scheme = 1;
};

// Four sectors, three facilities (the second closed), distances and volumes current, two
// barriers, one or two of each override, two sister pairs (the second suspended by the closed
// facility), one survey, facility groups 1 (blank) and 2, sector group 1, one site, history,
// lifestyle weights and two extra sector columns. Values are distinct and valid, so a read back
// repairs nothing.
void BuildFixtureModel(Session& s, const TempDir& dir, FixtureOptions options = {});

// An empty model (no records) with the fixture's header.
void BuildEmptyModel(Session& s, const TempDir& dir);

// The header of a written file with its counts unbiased, and back.
ModelHeader FileHeader(std::span<const uint8_t> file);
void PatchFileHeader(std::vector<uint8_t>& file, const ModelHeader& header);

std::vector<uint8_t> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, std::span<const uint8_t> bytes);

// The damaged files of the corruption tests: the file cut at every length, and every byte changed
// three ways. check() gets each one with a description; the walk stops at a fatal failure.
// That full walk is taken in the sanitizer and fuzz builds (or with TAVRI_FULL_DAMAGE_WALK=1 in
// the environment). Other builds take a stratified sample: the file in strata of 8 bytes that never
// cross one of sectionStarts (the header always starts one), one cut and one change in each, so
// every section is still cut and changed.
using DamagedFileCheck = std::function<void(const std::vector<uint8_t>& bytes, const std::string& what)>;
void ForEachCut(const std::vector<uint8_t>& original, const DamagedFileCheck& check,
                const std::vector<size_t>& sectionStarts = {});
void ForEachChangedByte(const std::vector<uint8_t>& original, const DamagedFileCheck& check,
                        const std::vector<size_t>& sectionStarts = {});
// Where each section a current-layout header places starts (the header from PrepareSaveHeader).
std::vector<size_t> SectionStarts(const ModelHeader& header);

}  // namespace tavri
