// Execute - New Output and Execute - Append Output: the report file named, opened as the
// session's one report file, the window's run, the file closed.
#pragma once

#include <functional>
#include <string_view>

namespace tavri {

struct FICommandContext;
struct FIEditor;

using FIRun = std::function<void(FICommandContext&)>;

// The run of the window: BalRunFI for the Balance window, TacRunFI for the Tactics window.
FIRun WindowRun(const FIEditor& ed);

// Both end with the file closed and the pointer back, also after a failure, which shows the
// run-time error naming the file (a report that failed in the middle is dropped; the file stays
// as it was). A run that stops by itself (its check refused the rows) leaves what it wrote: a new
// report empty, an appended one as it was.
void ExecuteNewOutput(FICommandContext& c, const FIRun& run);
void ExecuteAppendOutput(FICommandContext& c, const FIRun& run);
// Execute - New Output after its first step: the file asked for, the replace question, the run
// into the file and the file closed. True when the run went to its end or stopped by itself;
// false after Cancel, No, an unusable name or a failure of the run.
bool RunNewOutput(FICommandContext& c, const FIRun& run);

inline constexpr std::string_view kOutputTitle = "Select your output filename";
inline constexpr std::string_view kNewOutputFilter = " txt files (*.txt)|*.txt";
inline constexpr std::string_view kAppendOutputFilter = "All Files (*.*)|*.*| txt files (*.txt)|*.txt";

}  // namespace tavri
