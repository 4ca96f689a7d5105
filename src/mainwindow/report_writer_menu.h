// The main window's Report Writer menu: the recalculation gate and the two ways into the FI
// window of the model's mode, empty or filled from an FI file.
#pragma once

namespace tavri {

struct CalcCommandContext;
struct FIWindows;

// The last edit committed and the market brought up to date when stale (the display gate, with
// the computed facility columns refilled). False when the command must stop: AbortFlag or
// TotalsFailed is set, their messages already shown.
bool PrepareReportWriter(CalcCommandContext& c);

// mnuRWNewFI, "&Start New FI File": the window emptied without a question and shown. True when
// the window of the model's mode is to come to the front.
bool StartNewFIFile(CalcCommandContext& c, FIWindows& windows);
// mnuRWOldFI, "&Retrieve FI File": the chosen FI file's rows in the window, shown. Cancel or a
// file that cannot be read (its message shown) changes nothing. True as for StartNewFIFile.
bool RetrieveFIFile(CalcCommandContext& c, FIWindows& windows);

}  // namespace tavri
