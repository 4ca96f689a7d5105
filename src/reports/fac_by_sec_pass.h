// What the facility-by-sector tables ("FS1", "FS2", "FS4") share in writing their figures: the
// name of the frame they are written from, and a pass over the chosen shares on the worker pool.
//
// Design note: every sum of these tables keeps its order (each sector's over its facilities in
// list order, each facility's over the sectors in list order), so their bits are those of one
// thread. The pass goes a tile of sectors at a time (some sixteen tiles a table): first the tile's sectors in chunks,
// each sector's sums its own; then runs of facilities, run t always the same facilities, each reading its part of the
// tile's sectors while the first step has left them in the cache and keeping its sums from tile to tile. The progress
// moves and Cancel is seen between tiles.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "base/vector_path.h"
#include "reports/fac_by_sec_band.h"

namespace tavri {

class Progress;
class WorkerPool;
struct Session;

// What a table's frame is written from (decision 981): the table, the report's date, the chosen
// sectors with their keys and the chosen facilities with their keys, names and closed flags.
std::string FacBySecFrameKey(const Session& s, std::string_view table, const std::vector<size_t>& sectors,
                             const std::vector<size_t>& facilities);

class ShareTiles {
 public:
  // The model index of each chosen sector and facility; both are checked against the matrix here
  // (kErrSubscript) and read unchecked after.
  ShareTiles(const Matrix1<float>& share, const std::vector<size_t>& sectors, const std::vector<size_t>& facilities,
             WorkerPool* pool);

  size_t Sectors() const { return rows_.size(); }
  size_t Facilities() const { return at_.size(); }
  // Sector e's shares; facility k's among them at At(k).
  const float* Row(size_t e) const { return rows_[e]; }
  size_t At(size_t k) const { return at_[k]; }
  VectorPath Path() const { return path_; }

  // Run t of the facility step: facilities [RunFrom(t), RunFrom(t) + RunSize(t)).
  size_t Runs() const { return runs_; }
  size_t RunFrom(size_t t) const { return t * width_; }
  size_t RunSize(size_t t) const;
  // Run t's part of sector e's shares side by side: the row itself where the chosen facilities lie
  // in order, else gathered into `room` (RunSize(t) floats).
  const float* RunRow(size_t t, size_t e, float* room) const;
  // row(e, shares) for each sector e of [e0, e1), with run t's part of its shares side by side.
  template <class Row>
  void ForEachRunRow(size_t t, size_t e0, size_t e1, Row row) const {
    std::vector<float> room(inOrder_ ? 0 : RunSize(t));
    for (size_t e = e0; e < e1; ++e) row(e, RunRow(t, e, room.data()));
  }

  // For each tile of sectors [e0, e1): sectorChunk(from, to) over chunks of it, then
  // facilityRun(t, e0, e1) for every run. The progress counts two steps a pair.
  void Visit(Progress& progress, const std::function<void(size_t, size_t)>& sectorChunk,
             const std::function<void(size_t, size_t, size_t)>& facilityRun) const;

 private:
  void Run(size_t count, const std::function<void(size_t)>& task) const;

  WorkerPool* pool_;
  VectorPath path_;
  std::vector<const float*> rows_;
  std::vector<size_t> at_;
  bool inOrder_ = true;
  size_t width_ = 1;
  size_t runs_ = 0;
};

// Where the figures of a run of n facilities lie, as the band weighs them: for each of a
// facility's `groups` figures (FS4: its sale, then its share shown) the least, the greatest and
// a sum that turns NaN once a figure is NaN or infinite (each times zero), each a run of n, the
// groups one after another: lo, hi, probe of the first, then of the second.
struct RunWeights {
  RunWeights(size_t n, size_t groups);
  void Weigh(size_t k, float v) {
    float& lo = w[k];
    float& hi = w[n + k];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    w[2 * n + k] += v * 0.0f;
  }
  size_t n;
  size_t groups;
  std::vector<float> w;
};

std::vector<RunWeights> NewRunWeights(const ShareTiles& tiles, size_t groups);
// Each run's weights into the band, for its open facilities: open facility o's g-th figure is
// band column groups * o + g.
void SetRunWeights(SectorFiguresBand::Builder& band, const ShareTiles& tiles, const std::vector<RunWeights>& runs,
                   const std::vector<bool>& closed);

}  // namespace tavri
