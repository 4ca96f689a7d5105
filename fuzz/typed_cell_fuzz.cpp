// What a person types: the number readers on any text (a number is finite, the readers agree on
// what is a number), then the text typed into any cell of any main-window grid, the cell left and
// the grid's store run as it loses the focus. Nothing non-finite or out of bounds reaches the
// model, and the model then writes a file that reads back to the same model.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/numeric_text.h"
#include "fuzz_grids.h"

namespace {

void CheckNumberReaders(std::string_view text) {
  using namespace tavri;
  const NumResult<double> d = ParseDouble(text);
  if (IsNumber(text) != (d.error != NumError::NotNumber)) PropertyFailed("IsNumber and ParseDouble disagree");
  if (d.ok() && !std::isfinite(d.value)) PropertyFailed("a number read as not finite");
  const NumResult<float> f = ParseFloat32(text);
  if (f.ok() && !std::isfinite(f.value)) PropertyFailed("a single read as not finite");
  if ((f.error == NumError::NotNumber) != (d.error == NumError::NotNumber)) PropertyFailed("the readers disagree");
  const NumResult<int16_t> w = ParseWhole16(text);
  if (w.ok() && (!d.ok() || RoundHalfEven(d.value) != w.value))
    PropertyFailed("a whole number other than the typed one");
  (void)ParseWhole32(text);
  (void)ParseMapKey(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  FuzzInput in(data, size);
  const uint8_t grid = in.Byte(), col = in.Byte(), row = in.Byte(), next = in.Byte();
  const std::string_view text = in.Rest();
  CheckNumberReaders(text);

  GridHarness& h = RestoredGridHarness();
  Sheet& g = h.Focus(grid);
  const auto [c, r] = h.Cell(g, col, row);
  if (g.UserMoveTo(c, r) && g.BeginEdit()) g.CommitEdit(text);
  const auto [c2, r2] = h.Cell(g, next, static_cast<uint8_t>(row + 1));
  g.UserMoveTo(c2, r2);
  g.FocusOut();
  CheckNumbersFinite(h.s);
  CheckWritesAndReadsBack(h.s, h.ui, /*afterOneRead=*/true);
  return 0;
}
