// Results of the market calculation and the flags that say which of them are current.
#pragma once

namespace tavri {

struct CalcState {};

}  // namespace tavri
