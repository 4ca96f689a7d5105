// Whether this test run gives the shared test markets no room above their counts.
//
// The suites that build those markets run twice: once with spare rows above every count, and once
// more with TAVRI_FULL_ARRAYS=1, where each maximum equals its count, so a loop that stops one
// short of the last facility or sector shows in the second run. A test that needs room (an added
// row, a free slot) asks for it through its builder's spare rows.
#pragma once

namespace tavri {

bool FullArraysRun();

// The room a builder leaves above a count when the test asked for none in particular.
inline int DefaultSpareRows(int usual) { return FullArraysRun() ? 0 : usual; }

}  // namespace tavri
