// The lifestyle names files: any bytes give one name per segment of the scheme, the codes where
// the file runs out. The first byte chooses the scheme (and so the file's name and dimensions).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/lifestyle.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  static const TempDir folder;
  FuzzInput in(data, size);
  const int16_t scheme = static_cast<int16_t>(in.Byte() % 4);
  const std::string_view text = in.Rest();
  LifestyleState ls;
  SetLifestyleDims(ls, scheme);
  folder.Write(LifestyleNamesFileName(scheme), std::string(text));
  LoadLifestyleNames(ls, folder.path());
  const SegmentPair dims = ls.LifestyleDims;
  if (ls.SegmentNames.rows() != static_cast<size_t>(dims.first) ||
      ls.SegmentNames.cols() != static_cast<size_t>(dims.second)) {
    PropertyFailed("the names do not match the scheme's dimensions");
  }
  return 0;
}
