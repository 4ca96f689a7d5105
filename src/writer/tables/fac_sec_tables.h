// The facility-by-sector tables of the report writer: market share (B4/T4), sales (B15/T20) and
// straight-line distance (B17/T21) of each selected open facility in each selected sector, in
// column blocks of seven.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/arrays.h"
#include "base/notice.h"

namespace tavri {

struct Model;
struct ModelBounds;
class ReportText;
struct WriterRun;

// The plain inputs of a facility-by-sector table.
struct FacSecInput {
  const Model& model;
  std::span<const int16_t> facilities;  // the open facilities of the table, in list order
  std::span<const int16_t> sectors;     // the sector list, in order
  std::string period;                   // "Jan 2007"
};

// Share table: sectors filtered by the cutoff, a Total line weighted by the sectors' potential.
void BuildFacMSBySec(const FacSecInput& in, const Matrix1<float>& shares, float cutoff, ReportText& out);
// Sales table: every sector, a Total line of plain sums.
void BuildFacVolBySec(const FacSecInput& in, const Matrix1<float>& sales, ReportText& out);
// Distance table: no Total column, a Total line of column sums. bounds is the model's extent,
// whose south-west corner is the origin of latitude/longitude distances.
void BuildFacDistToSec(const FacSecInput& in, const ModelBounds& bounds, ReportText& out, Notices& notices);

// The selected facilities that are open, in list order.
std::vector<int16_t> OpenFacilities(const Model& m, std::span<const int16_t> list);

// The commands of the rows: recalculation as the mode asks, the designations (facilities first),
// then the table. The result is the row's error flag: 0, or -1 when a designation was refused
// and nothing was written.
int16_t WriteFacMSBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);
int16_t WriteFacVolBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);
int16_t WriteFacDistToSec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);

}  // namespace tavri
