/*
 * Binds ApplySisterPairs to the model readers; the extra argument selects their longer overloads,
 * so neither function calls itself.
 */
#include "calc/read_model.h"

#include "calc/sister_pairs.h"
#include "model/model_file.h"

namespace tavri {

bool ReadDataVesk(Session& s, Ui& ui, const std::string& path) { return ReadDataVesk(s, ui, path, ApplySisterPairs); }

bool ReadModelBytes(Session& s, Ui& ui, std::span<const uint8_t> bytes, const std::string& path) {
  return ReadModelBytes(s, ui, bytes, path, ApplySisterPairs);
}

}  // namespace tavri
