// What a map window drew of the model, as one number: the facilities and sectors it places and
// picks from (their keys, places, names, chains and open state, in the grids' order), the
// overrides it lists and the volumes and demand its figures show. A window keeps the number of
// what it drew; a model changed in place since (rows deleted, appended or sorted, a calculation,
// a Tactics open or close) gives another, and the window draws again before it acts.
#pragma once

#include <cstdint>
#include <vector>

namespace tavri {

struct Session;

uint64_t DrawnModelStamp(const Session& s);

// The model as a window other than the main window last drew it: before each command the main
// window's pending edit is committed, and a model changed in place since is drawn again. The
// facility and sector keys drawn are kept, so that a choice the window holds by record follows
// its record, or is dropped with it.
class DrawnModel {
 public:
  explicit DrawnModel(Session& s) : s_(s) {}
  // The main window's pending edit committed; false when its commit refused it (the user is then
  // at the main window's failing cell with its message).
  bool Commit() const;
  // The model differs from the one last drawn; never before the first drawing.
  bool Changed() const;
  void Drawn();
  // Nothing drawn (the window is hidden): the next opening draws afresh.
  void Forget();
  // For each facility (sector) of the last drawing, from 1, the record it is now by its key; 0
  // where the model no longer has it.
  std::vector<int16_t> FacilitiesNow() const;
  std::vector<int16_t> SectorsNow() const;

 private:
  Session& s_;
  uint64_t drawn_ = 0;
  std::vector<int32_t> facKeys_;  // [record - 1]
  std::vector<int32_t> secKeys_;
};

// Record `drawn` of a drawing as `now` maps it; 0 for none or one gone.
int16_t RecordNow(const std::vector<int16_t>& now, int drawn);

}  // namespace tavri
