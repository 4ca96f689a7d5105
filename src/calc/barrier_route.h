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

#include "base/notice.h"
#include "calc/route_types.h"

namespace tavri {

struct Model;
struct CalcState;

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
    // The first scans of a block of routes from one sector.
    std::vector<float> dax, day, tn, dqx, dqy;
    std::vector<uint64_t> firstBits;
    // Each crosspoint's distance from the sector of the current block call, taken barrier by
    // barrier as routes first cross them (stamped by the call).
    std::vector<double> secCross;
    std::vector<uint32_t> secStamp;
    uint32_t call = 0;
  };

  // What MeasureBlock reads for one block of facilities, shared by every thread measuring it: the
  // distance from each crosspoint to each facility, and the barriers the crossing test may accept
  // on the segment from each crosspoint to each facility. Made by SizeBlock and FillBlock.
  class Block {
   public:
    Block() = default;
    // The rest of a route that has moved to a crosspoint, measured once for the block: the
    // barriers it crossed after the crosspoint's own, its weighted legs in order and its last
    // leg to the facility. A route that has crossed none of those barriers ends exactly so.
    struct Rest {
      uint64_t crossed = 0;
      double legs[4] = {};
      double last = 0;
      uint8_t count = 0;  // legs; above 4 the rest is not kept
    };

   private:
    friend class RouteMeter;
    size_t count = 0;
    size_t words = 0;
    bool ready = false;
    std::vector<double> crossDist;   // [k * crosspoints + cp]
    std::vector<uint64_t> crossBits;  // [(cp * words + w) * count + k]
    std::vector<Rest> rests;          // [cp * count + k]; empty above 64 barriers
  };

  RouteMeter(const Model& m, const ModelBounds& bounds, std::span<const BarrierMilesRec> barriers, Notices& notices);
  ~RouteMeter();
  RouteMeter(const RouteMeter&) = delete;
  RouteMeter& operator=(const RouteMeter&) = delete;

  // Model coordinates into working units.
  Position Convert(double x, double y, Notices& notices) const;
  // True when facility fac's routes are straight lines: no barriers and no sister bar to pay.
  bool Straight(int fac) const;
  double Measure(Position fac, Position sec, int facIndex, Scratch& scratch) const;
  // The routes of count facilities, numbered from firstIndex, to one sector, each as Measure
  // gives it, rounded to single precision into out[0 .. count - 1]. With a block filled for these
  // facilities, a walk that moves to a crosspoint reads the block's tables instead of computing
  // them again; the lengths are the same bits either way.
  void MeasureBlock(const double* facX, const double* facY, int firstIndex, size_t count, Position sec, float* out,
                    Scratch& scratch, const Block* block = nullptr) const;

  // Sizes block for count facilities and returns the number of crosspoints to fill, 0 when the
  // model has none or the tables would be too large to pay (MeasureBlock then works without).
  size_t SizeBlock(size_t count, Block& block) const;
  // Fills crosspoints [from, to) of block for the facilities at facX, facY; parts may be filled
  // by different threads. Then FillRests, which reads the filled tables, the same way.
  void FillBlock(const double* facX, const double* facY, size_t from, size_t to, Block& block) const;
  void FillRests(const double* facX, const double* facY, size_t from, size_t to, Block& block) const;

 private:
  struct Data;
  struct Walker;
  struct TakeRest;
  std::unique_ptr<Data> d_;
};

}  // namespace tavri
