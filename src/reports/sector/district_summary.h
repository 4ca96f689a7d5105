// District Summary ("N4", Tactics): one facility in a district (a sector group) with the market
// share of its competitive set (a facility group), at the market date and a number of years later.
//
// Design note: the later date's figures are computed on scratch values (populations and PCE at the
// later month, the sectors' demand and the facilities' sales by the engine's own arithmetic); the
// pulls do not depend on either, so the model and the calculation are never moved and every path
// out of the command leaves them as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/notice.h"
#include "reports/district_sum_input.h"

namespace tavri {

struct Model;
struct CalcState;
struct RunFlags;
struct Session;
struct FacilityRec;
struct ReportContext;
class Ui;

inline constexpr std::string_view kDistrictSumCaption = "Input for District Summary Report";
inline constexpr std::string_view kDistrictSumNoFacility = "You must input the facility number to run the report";
inline constexpr std::string_view kDistrictSumKeyNotNumber = " The facility map key must be a number";
inline constexpr std::string_view kDistrictSumNoSectorGroup =
    "you must input the sector group number to run the report";
inline constexpr std::string_view kDistrictSumSectorRange =
    "The sector group number must be a number between 1 and 50.";
inline constexpr std::string_view kDistrictSumYears = "The number of years must be a number between 1 and 10.";
inline constexpr std::string_view kDistrictSumNoFacilityGroup =
    "you must input the facility group number to run the report";
inline constexpr std::string_view kDistrictSumFacilityRange =
    "The facility group number must be a number between 1 and 50.";
// A group number with a fraction names no group: refused, never rounded to a group not meant.
inline constexpr std::string_view kDistrictSumSectorNotWhole =
    "The sector group number must be a whole number between 1 and 50.";
inline constexpr std::string_view kDistrictSumFacilityNotWhole =
    "The facility group number must be a whole number between 1 and 50.";
inline constexpr std::string_view kDistrictSumYearsNotWhole =
    "The number of years must be a whole number between 1 and 10.";

enum class DistrictSumField { None, FacNum, SecGrp, YrDif, FacGrp };

struct DistrictSumCheck {
  bool ok = false;
  DistrictSumField focus = DistrictSumField::None;  // where a failed check puts the focus
  int16_t facilityIndex = 0;
};

// "Create Report": the checks in order, the first failure with its message (or the parser's) and
// its field. Only when all pass are the selection lists, NbhdSectorCount and NbhdFacilityCount
// left set; a failure leaves the selection as it was.
DistrictSumCheck CheckDistrictSumInput(Session& s, Ui& ui, const DistrictSumInput& in);
// "Cancel" and the close box: the command ends.
void CancelDistrictSum(Session& s);

// The eight figures of one date. The shares are empty where the potential is not above 0.
struct DistrictFigures {
  double population = 0;
  double perCapita = 0;
  double potential = 0;
  std::optional<double> share;
  double salesIn = 0;
  double salesBeyond = 0;
  double totalSales = 0;
  std::optional<double> groupShare;
};

// The facility's whole sales from its calculated volume: the volume itself without a draw, else
// grossed up as the store class says.
double DistrictTotalSales(const FacilityRec& f, float volume);

// At the market date, from the calculation as it stands.
DistrictFigures DistrictFiguresNow(const Model& m, const CalcState& c, int facility,
                                   const std::vector<int16_t>& sectors, const std::vector<int16_t>& group);
// `years` later: populations and PCE at the months to market + 12 x years, with the market's
// shares of the current pulls. Over-limit populations add their notices.
DistrictFigures DistrictFiguresLater(const Model& m, const CalcState& c, const RunFlags& run, int facility,
                                     const std::vector<int16_t>& sectors, const std::vector<int16_t>& group, int years,
                                     Notices& notices);

// The menu command (mnuRptDistrictSummary) and the report it runs with the dialog's values.
void MnuRptDistrictSummary(ReportContext& ctx);
void RptDistrictSummary(ReportContext& ctx, int16_t facility, int16_t secGrp, int16_t years, int16_t facGrp);

}  // namespace tavri
