// The SelectionList: the facilities and sectors the last designation chose.
#pragma once

namespace tavri {

struct Selection {};

}  // namespace tavri
