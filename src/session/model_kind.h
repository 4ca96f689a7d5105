// The two kinds a model is opened as; RunFlags::ModelKind holds the name of one.
#pragma once

#include "session/run_flags.h"

namespace tavri {

inline bool IsTactics(const RunFlags& run) { return run.ModelKind == "Tactics"; }
inline bool IsBalance(const RunFlags& run) { return run.ModelKind == "Balance"; }

}  // namespace tavri
