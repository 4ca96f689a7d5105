// Observed volumes made from hidden images, so that an image calibration of a generated market
// has true images to find and runs as many passes as a real calibration does.
#pragma once

#include <cstdint>
#include <vector>

namespace tavri {

struct Session;
class WorkerPool;

struct HiddenImages {
  uint64_t seed = 13;
  double low = 40, high = 250;  // the true images are drawn between these
  double volumeNoise = 0.0;     // observed volumes off by up to this share either way
  float startImage = 100;       // every image once the truth is hidden
};

// Opens every facility (a closed one has no volume to fit, and its image 0 would end every
// calibration after one pass), draws each facility's true image, calculates the market with
// those images (overrides included), and sets each observed volume so that draw % x observed /
// 100 is the volume the true images give. Then every image becomes startImage and the pulls and
// the market are stale. Returns the true images, [0] for facility 1.
std::vector<float> HideImages(const HiddenImages& spec, Session& s, WorkerPool& pool);

}  // namespace tavri
