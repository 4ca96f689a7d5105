// Lifestyle weights files: any bytes, under the scheme the first byte chooses, are read whole or
// refused with their error. A read gives one weight from 1 to 300 a segment, which the weights
// editor's grid then holds and which, written out, reads back the same; a refusal leaves the
// grid as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "fuzz_support.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/lifestyle_editor.h"
#include "reports/lifestyle/weights_file.h"
#include "session/session.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  static const TempDir folder;
  FuzzInput in(data, size);
  const int16_t scheme = static_cast<int16_t>(in.Byte() % 4);
  const std::string_view bytes = in.Rest();
  Session s;
  LifestyleState& ls = s.model.Lifestyle;
  SetLifestyleDims(ls, scheme);
  const int first = ls.LifestyleDims.first, second = ls.LifestyleDims.second;
  Sheet spLife(first, second);
  for (int i = 1; i <= first; ++i)
    for (int j = 1; j <= second; ++j) spLife.SetNumber(i, j, 100);

  folder.Write("weights.txt", std::string(bytes));
  AnsweringUi ui;
  ui.file = folder.File("weights.txt");
  ReadWeightsCommand(s, spLife, ui);

  const WeightsFileRead read = ParseLifestyleWeights(bytes, ls);
  std::vector<int16_t> held;
  for (int i = 1; i <= first; ++i)
    for (int j = 1; j <= second; ++j) held.push_back(LifestyleCellWeight(spLife, i, j));
  if (read.error != 0) {
    if (!read.values.empty()) PropertyFailed("a refused file came with weights");
    if (read.error != kErrTypeMismatch && read.error != kErrPastEnd) PropertyFailed("a refusal of another kind");
    if (read.description.empty()) PropertyFailed("a refusal without words");
    for (int16_t w : held)
      if (w != 100) PropertyFailed("a refused file changed the grid");
    return 0;
  }
  if (read.values.size() != static_cast<size_t>(first) * static_cast<size_t>(second))
    PropertyFailed("not one weight a segment");
  for (int16_t w : read.values)
    if (w < 1 || w > 300) PropertyFailed("a weight outside 1 to 300");
  if (held != read.values) PropertyFailed("the grid does not hold the weights read");
  const WeightsFileRead again = ParseLifestyleWeights(LifestyleWeightsText(spLife, ls), ls);
  if (again.error != 0 || again.values != read.values) PropertyFailed("written weights read back as others");
  return 0;
}
