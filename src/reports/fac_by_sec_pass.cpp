/*
 * The chosen shares are walked in tiles of sectors, so that sums by sector and sums by facility
 * both read data still in the cache. ShareTiles checks the indexes once, keeps them as row
 * pointers and offsets, and divides the facilities into runs according to the number of workers.
 * Visit takes the tiles in order, the sector chunks of a tile before its facility runs. Weights
 * are kept per run and carried to the band's columns at the end. The frame key stands apart: it
 * joins the table's inputs into one byte string for comparison.
 */
#include "reports/fac_by_sec_pass.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/codec.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/worker_pool.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

// Sectors a tile: a few megabytes of shares at most, and some sixteen tiles a table, so that
// Cancel is seen as often on a small table as on a large one.
constexpr size_t kMostTile = 2048;
constexpr size_t kTiles = 16;
constexpr size_t kChunk = 64;  // sectors a task of the first step
constexpr size_t kLine = 16;   // the shares of a cache line

}  // namespace

std::string FacBySecFrameKey(const Session& s, std::string_view table, const std::vector<size_t>& sectors,
                             const std::vector<size_t>& facilities) {
  const Model& m = s.model;
  std::string key;
  key.reserve(64 + 16 * sectors.size() + 32 * facilities.size());
  auto put = [&key](int64_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  // The length goes first so that neighbouring texts cannot run together: "AB" then "C" gives
  // other bytes than "A" then "BC".
  auto text = [&](std::string_view t) {
    put(static_cast<int64_t>(t.size()));
    key.append(t);
  };
  text(table);
  text(ReportDateText(s, " "));
  put(static_cast<int64_t>(sectors.size()));
  for (size_t j : sectors) {
    put(static_cast<int64_t>(j));
    put(j >= 1 && j <= m.Sectors.size() ? m.Sectors[j].MapKey : -1);
  }
  put(static_cast<int64_t>(facilities.size()));
  for (size_t f : facilities) {
    put(static_cast<int64_t>(f));
    // A facility outside the model adds just its index; reading its record or closed flag would
    // run past the arrays.
    if (f < 1 || f > m.Facilities.size()) continue;
    const FacilityRec& rec = m.Facilities[f];
    put(rec.MapKey);
    put(m.ClosedFlag[f] != 0 ? 1 : 0);
    text(CutAtNul(rec.Name.str()));
  }
  return key;
}

ShareTiles::ShareTiles(const Matrix1<float>& share, const std::vector<size_t>& sectors,
                       const std::vector<size_t>& facilities, WorkerPool* pool)
    : pool_(pool), path_(pool ? pool->Path() : WidestVectorPath()) {
  const float* block = share.raw();
  const size_t stride = share.rows();
  rows_.reserve(sectors.size());
  for (size_t j : sectors) {
    if (j < 1 || j > share.cols()) throw RuntimeError(kErrSubscript);
    // These are plain pointers into the matrix, so its block must stay in place for as long as the
    // tiles are used.
    rows_.push_back(block + (j - 1) * stride);
  }
  at_.reserve(facilities.size());
  for (size_t f : facilities) {
    if (f < 1 || f > stride) throw RuntimeError(kErrSubscript);
    at_.push_back(f - 1);
    // Stays true while each index is one more than the last: 4, 5, 6 keeps it, 4, 6 clears it for
    // good.
    inOrder_ = inOrder_ && at_.back() == at_.front() + (at_.size() - 1);
  }
  const size_t F = at_.size();
  const size_t workers = pool ? std::max<size_t>(1, pool->Workers()) : 1;
  // Wide enough that each sector's part of a run spans several cache lines.
  width_ = std::max(kLine, (F + workers - 1) / workers + kLine - 1) / kLine * kLine;
  // With 100 facilities and 4 workers the width comes to 32, a whole number of cache lines, which
  // makes 4 runs; the last holds the remaining 4 facilities.
  runs_ = (F + width_ - 1) / width_;
}

size_t ShareTiles::RunSize(size_t t) const { return std::min(at_.size(), RunFrom(t) + width_) - RunFrom(t); }

const float* ShareTiles::RunRow(size_t t, size_t e, float* room) const {
  const size_t from = RunFrom(t);
  // The room is not touched on this path, which is why ForEachRunRow can leave it empty.
  if (inOrder_) return rows_[e] + at_[from];
  const size_t n = RunSize(t);
  // The next sector gathered into the same room overwrites this one, so a caller must finish with
  // a row before asking for another.
  for (size_t k = 0; k < n; ++k) room[k] = rows_[e][at_[from + k]];
  return room;
}

void ShareTiles::Run(size_t count, const std::function<void(size_t)>& task) const {
  if (pool_) {
    pool_->Run(count, task);
  } else {
    for (size_t t = 0; t < count; ++t) task(t);
  }
}

void ShareTiles::Visit(Progress& progress, const std::function<void(size_t, size_t)>& sectorChunk,
                       const std::function<void(size_t, size_t, size_t)>& facilityRun) const {
  const size_t S = Sectors(), F = Facilities();
  ProgressSteps steps(progress, static_cast<int64_t>(2 * F * S));
  if (S == 0 || F == 0) return;
  // 4000 sectors give tiles of 250, and 40000 are held to 2048. Below 16 sectors the division
  // gives 0, which is raised to 1 because the loop would otherwise not advance.
  const size_t tile = std::clamp<size_t>(S / kTiles, 1, kMostTile);
  for (size_t e0 = 0; e0 < S; e0 += tile) {
    const size_t e1 = std::min(S, e0 + tile);
    // A tile of 250 sectors makes 4 chunks, the last of 58.
    Run((e1 - e0 + kChunk - 1) / kChunk, [&](size_t t) {
      const size_t from = e0 + t * kChunk;
      sectorChunk(from, std::min(e1, from + kChunk));
    });
    // A run covers the whole tile in one task, so a facility's sums are not split between tasks
    // and keep their sector order.
    Run(runs_, [&](size_t t) { facilityRun(t, e0, e1); });
    steps.Advance(static_cast<int64_t>(2 * (e1 - e0) * F));
  }
}

RunWeights::RunWeights(size_t n, size_t groups) : n(n), groups(groups), w(3 * n * groups, 0.0f) {
  for (size_t g = 0; g < groups; ++g) {
    // For n = 4 and two groups, w has 24 floats: the second group's least values start at 12, its
    // greatest at 16 and its probes at 20. The probes keep the 0 they were created with.
    std::fill_n(w.begin() + static_cast<std::ptrdiff_t>(3 * n * g), n, std::numeric_limits<float>::infinity());
    std::fill_n(w.begin() + static_cast<std::ptrdiff_t>(3 * n * g + n), n, -std::numeric_limits<float>::infinity());
  }
}

std::vector<RunWeights> NewRunWeights(const ShareTiles& tiles, size_t groups) {
  std::vector<RunWeights> runs;
  runs.reserve(tiles.Runs());
  for (size_t t = 0; t < tiles.Runs(); ++t) runs.emplace_back(tiles.RunSize(t), groups);
  return runs;
}

void SetRunWeights(SectorFiguresBand::Builder& band, const ShareTiles& tiles, const std::vector<RunWeights>& runs,
                   const std::vector<bool>& closed) {
  std::vector<int64_t> ordinal(closed.size(), -1);  // the facility's place among the open ones
  // Closed flags of no, yes, no give the places 0, -1, 1.
  for (size_t k = 0, o = 0; k < closed.size(); ++k) {
    if (!closed[k]) ordinal[k] = static_cast<int64_t>(o++);
  }
  for (size_t t = 0; t < runs.size(); ++t) {
    const RunWeights& r = runs[t];
    // The runs must come from these same tiles, and `closed` needs an entry for each of their
    // facilities, since from + k indexes it unchecked.
    const size_t from = tiles.RunFrom(t), n = r.n;
    for (size_t k = 0; k < n; ++k) {
      const int64_t o = ordinal[from + k];
      if (o < 0) continue;
      for (size_t g = 0; g < r.groups; ++g) {
        const float* w = r.w.data() + 3 * n * g;
        // The number of groups must match the band's figures, 2 for sales and shares together and
        // 1 otherwise. With two groups, the share of open facility 2 goes to column 5.
        band.SetWeights(r.groups * static_cast<size_t>(o) + g, w[k], w[n + k], w[2 * n + k]);
      }
    }
  }
}

}  // namespace tavri
