// The model in memory: header, records, groups, forecasts and lifestyle weights.
#pragma once

namespace tavri {

struct Model {};

// The system file of defaults in use: its header, settings and where it lies.
struct SystemFile {};

}  // namespace tavri
