// Reading a model file as the program does: the readers of model/ given the step that marks the
// sister pairs' members and places their bars, which takes the route engine.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavri {

struct Session;
class Ui;

// ReadDataVesk and ReadModelBytes of model/model_file.h with ApplySisterPairs as their step.
bool ReadDataVesk(Session& s, Ui& ui, const std::string& path);
bool ReadModelBytes(Session& s, Ui& ui, std::span<const uint8_t> bytes, const std::string& path);

}  // namespace tavri
