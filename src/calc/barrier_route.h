// The length of the route from a facility to a sector round the model's barriers, with the sister
// penalties of the facility's pairs.
//
// A barrier with crosspoints is crossed only at the crosspoint with the shortest detour; once a
// weighted barrier is crossed the rest of the route counts weight 1 or weight 2 times by the side
// the facility lies on, until another barrier is crossed. A route of a sister-pair member that
// crosses the pair's bar is lengthened in proportion to the pair's strength. Lengths are in
// working units; positions come in model coordinates and are converted with DataBounds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/arrays.h"
#include "base/notice.h"
#include "base/vector_path.h"
#include "calc/geometry.h"
#include "calc/route_bounds.h"
#include "calc/route_ends.h"
#include "calc/route_types.h"

namespace tavri {

struct Model;
struct CalcState;
namespace route {
struct SisterBar;
struct BarrierSet;
}  // namespace route

// The route as the distance matrix measures it, barriers read from BarrierMiles (built for the
// current barriers and DataBounds). fac > 0: sister penalty and barrier walk; otherwise the walk
// only. fac is the facility's index; one outside the facility arrays has no pairs.
double CalcBarrierDistCached(const Model& m, const CalcState& c, double facX, double facY, double secX, double secY,
                             int fac, Notices& notices);

// The route as the Path display, the reports and the groups display measure it, barriers read
// from the model's records. fac > 0: sister penalty and walk; fac < 0: walk only; fac = 0:
// neither, the straight line. Records the route in path.
float CalcBarrierDist(const Model& m, const ModelBounds& bounds, double facX, double facY, double secX, double secY,
                      int fac, RoutePath& path, Notices& notices);

// Many routes of one model state measured exactly as CalcBarrierDist measures them, the barriers
// and sister bars converted once (on the first route that needs them). The model must not change
// while it is in use; not for several threads at once.
class BarrierRoutes {
 public:
  BarrierRoutes(const Model& m, const ModelBounds& bounds);
  ~BarrierRoutes();
  BarrierRoutes(const BarrierRoutes&) = delete;
  BarrierRoutes& operator=(const BarrierRoutes&) = delete;

  float Measure(double facX, double facY, double secX, double secY, int fac, RoutePath& path, Notices& notices) const;

 private:
  const Model& m_;
  WorkFrame frame_;
  size_t pairCount_ = 0;
  mutable std::unique_ptr<std::vector<route::SisterBar>> bars_;
  mutable std::unique_ptr<Vec1<BarrierMilesRec>> miles_;
  mutable std::unique_ptr<route::BarrierSet> set_;
};

// Many routes of one model state: barriers, sister bars and the facilities' pairs prepared once.
// Measure gives exactly what CalcBarrierDistCached gives for the same positions, sending through
// the full crossing test only the barriers that pass its division-free conditions. Const and
// thread-safe; each thread brings its own Scratch.
class RouteMeter {
 public:
  struct Position {
    double x = 0;
    double y = 0;
  };
  class Scratch {
   public:
    Scratch() = default;

   private:
    friend class RouteMeter;
    std::vector<uint32_t> crossed;  // the route number that last crossed each barrier
    uint32_t route = 0;
    std::vector<uint8_t> marks;
    // What the first scans of a tile share, per barrier and sector of the tile: the differences
    // from the sector to the barrier's end 1 and the numerator of t ([i * kTile + j]); each
    // barrier's bounds over the tile's box; the barriers a facility's routes may cross.
    std::vector<float> dax, day, tn;
    route::BoxBounds bounds;
    std::vector<uint32_t> tileMarks, candidates;
    // Per sector of the tile: the facility's differences, straight lengths and the nearest
    // crossing of the first scan (its squared distance, barrier and point); the barriers the
    // facility's first scans may accept, as bits.
    std::vector<float> dqx, dqy, straight, out, atX, atY, penalty;
    std::vector<double> bestD2;
    std::vector<int32_t> bestI;
    std::vector<uint64_t> firstBits;
    // The routes measured together from a crossing (lanes): each one's sector, position, length
    // so far, multiplier, barriers crossed (bits) and the piece of the barrier it stands on;
    // its differences to the facility, the next scan's squared distance, barrier and crossing;
    // the crosspoint it then takes, the crosspoint's sum and leg and the barriers crossed on
    // reaching it; the lengths of those that end. The pick of the sectors' first crosspoints
    // uses laneD2, laneLeg, laneI and lanePickMask.
    std::vector<uint32_t> laneSector, lanePiece;
    std::vector<double> lanePx, lanePy, laneD2, laneLeg, laneLeg2;
    std::vector<float> laneR, laneC, laneDqx, laneDqy, laneAtX, laneAtY, laneLen;
    std::vector<uint64_t> laneMask, lanePickMask;
    std::vector<int32_t> laneI, lanePick, laneEnded;
    // Per sector whether its route has ended without a walk, and its length then.
    std::vector<int32_t> ended;
    std::vector<float> len;
    std::vector<float> ones;  // the first leg's multiplier, for every sector
    // Each crosspoint's distance from each sector of the tile ([cp * kTile + j]), taken
    // barrier by barrier as routes first cross them (stamped [j * barriers + i] by the tile).
    std::vector<double> secCross;
    std::vector<uint32_t> secStamp;
    // Stamped [i] when every sector of the tile has barrier i's distances.
    std::vector<uint32_t> barStamp;
    uint32_t call = 0;
  };

  // At most this many sectors make one tile of MeasureTile.
  static constexpr size_t kTile = 64;

  // What MeasureTile reads for one block of facilities, shared by every thread measuring it: the
  // distance from each crosspoint to each facility, the barriers the crossing test may accept
  // on the segment from each crosspoint to each facility, and the multiplier each barrier leaves
  // on a facility's routes. Made by SizeBlock and FillBlock; each facility's tables lie together.
  class Block {
   public:
    Block() = default;

   private:
    friend class RouteMeter;
    size_t count = 0;
    size_t words = 0;
    size_t crosspoints = 0;
    bool ready = false;
    std::vector<double> crossDist;    // [k * crosspoints + cp]
    std::vector<uint64_t> crossBits;  // [(k * crosspoints + cp) * words + w]
    std::vector<float> side;          // [k * barriers + i]
    // The barriers that a scan from a crossing of a piece q of a barrier (in the piece's box)
    // towards facility k may accept, [(k * boxes + q) * words + w]; empty when the meter keeps
    // no boxes.
    std::vector<uint64_t> barBits;
    // The rest of a route that has moved to a crosspoint, measured once for the block, at
    // [k * crosspoints + cp] (empty above 64 barriers), and the legs of each past the fourth. A
    // route that has crossed none of the rest's barriers ends exactly so.
    std::vector<route::Rest> rests;
    std::vector<double> restMore;
    route::Rests RestsOf(size_t k) const {
      const size_t at = k * crosspoints;
      return route::Rests{rests.data() + at, restMore.data() + at * route::kRestMore};
    }
  };

  // path: the vector path of the meter's vector loops.
  RouteMeter(const Model& m, const ModelBounds& bounds, std::span<const BarrierMilesRec> barriers, Notices& notices,
             VectorPath path = WidestVectorPath());
  ~RouteMeter();
  RouteMeter(const RouteMeter&) = delete;
  RouteMeter& operator=(const RouteMeter&) = delete;

  // Model coordinates into working units.
  Position Convert(double x, double y, Notices& notices) const;
  // True when facility fac's routes are straight lines: no barriers and no sister bar to pay.
  bool Straight(int fac) const;
  double Measure(Position fac, Position sec, int facIndex, Scratch& scratch) const;
  // The routes of count facilities, numbered from firstIndex, to the sectors of one tile (at
  // most kTile, best lying close together), each as Measure gives it, rounded to single
  // precision into rows[j][k] for sector j and facility k. The barriers that no route from the
  // tile's box to a facility can be accepted on are left out of that facility's first scans,
  // shown so by bounds of the very single-precision values the crossing test computes. With a
  // block filled for these facilities, a walk that moves to a crosspoint reads the block's
  // tables instead of computing them again; the lengths are the same bits either way.
  void MeasureTile(const double* facX, const double* facY, int firstIndex, size_t count, const double* secX,
                   const double* secY, size_t sectors, float* const* rows, Scratch& scratch,
                   const Block* block = nullptr) const;

  // Sizes block for count facilities and returns the number of parts to fill (the crosspoints,
  // at least one), 0 when the model has no barriers or the tables would be too large to pay
  // (MeasureTile then works without).
  size_t SizeBlock(size_t count, Block& block) const;
  // Fills parts [from, to) of block for the facilities at facX, facY; parts may be filled by
  // different threads. Then FillRests, which reads the filled tables, the same way.
  void FillBlock(const double* facX, const double* facY, size_t from, size_t to, Block& block) const;
  void FillRests(const double* facX, const double* facY, size_t from, size_t to, Block& block) const;

 private:
  struct Data;
  struct Walker;
  struct TakeRest;
  struct Tile;  // the steps of MeasureTile (route_tile.cpp)
  // The routes of facility k from the sectors of a tile that go on from a first crossing of a
  // barrier without crosspoints, measured together while they can (route_lanes.cpp).
  void GoOn(size_t k, double facX, double facY, const double* secX, const double* secY, size_t sectors,
            Scratch& scratch, const Block& block) const;
  // Places the first lanes of scratch, each on the piece of its barrier (laneI, -1 to keep
  // its piece) that holds its point, dropping those on none; returns how many are left.
  size_t OnPieces(size_t lanes, Scratch& scratch) const;
  std::unique_ptr<Data> d_;
};

}  // namespace tavri
