// Sizing the model's arrays from the maxima in its header.
//
// Every re-dimension here succeeds whole or changes nothing: the bytes needed are worked out
// first and compared with the session's memory limit, the new arrays are allocated beside the
// old ones, and only then are they all swapped in. A failure raises RuntimeError (kErrOutOfMemory
// over the limit or when an allocation fails, kErrSubscript for a maximum that cannot size an
// array) and leaves the arrays, the header and the flags as they were.
#pragma once

#include <cstdint>

#include "session/session.h"

namespace tavri {

// The machine's physical memory less a margin for the rest of the system.
uint64_t DefaultMemoryLimit();
// The session's limit: its own when set, else the default.
uint64_t MemoryLimit(const Environment& env);

// Bytes the model arrays would take after RedimModel with the header as it stands; a maximum
// RedimModel would refuse raises the same error here.
uint64_t RedimModelBytes(const Session& s);

// Sizes every model array anew (numbers 0, flags false, texts NUL): the per-facility arrays,
// LifestyleWeights by the LifestyleDims as they stand, the per-sector arrays and SectorSegmentIndex,
// the four facility-by-sector matrices, then barriers, overrides, surveys (MaxSurveys first raised
// to SurveyCount), sister pairs and sites, each of these only when its maximum is above 0; an array
// whose maximum is 0 keeps its size and contents. Clears FacColumnSorted and SecColumnSorted.
// MaxFacilities and MaxSectors must be at least 1 and no maximum may be negative.
// The staleness flags, group definitions, history and forecasts are left alone.
void RedimModel(Session& s);

// The per-facility (per-sector) arrays, LifestyleWeights' facility dimension (SectorSegmentIndex)
// and the matrices' facility (sector) dimension to 1..the new maximum, keeping the contents of the
// indexes that remain; the header's maximum becomes the new one. Counts and flags are the
// caller's. A maximum below 1 raises kErrSubscript.
void ResizeFacilityArrays(Session& s, int16_t maxFacilities);
void ResizeSectorArrays(Session& s, int16_t maxSectors);

}  // namespace tavri
