// The Balance-only tables of the report writer: trade-area totals (B1), stores in operation (B2,
// B12), market share by distance (B7), the correlation report (B8), trade-area data by census
// tract (B10), the marketplace profile (B11, B13), sector parameters (B16) and the store profile
// (B20). Each prints into the run's report text from the SelectionList and DesignationText that
// the run has just set; the builders only read the session, the entries show the messages and make
// the few model changes a table owns (the market totals of B1/B11/B13, B20's ranks and sizes).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/notice.h"

namespace tavri {

struct Session;
struct Model;
struct SysSettings;
struct WriterRun;
class ReportText;

// B1: the trade area ("*" DesignationText) from MarketTotals, or the district of the sector list.
void BuildB1(const Session& s, ReportText& out);
void ReptB1(WriterRun& run);

// B2 and B12 over the facility list.
void ReptB2(WriterRun& run);
void ReptB12(WriterRun& run);

// B7 for facility f (an index). A facility without a defined base volume (draw % or calculated
// volume below 1) shows 0.00 in its two %Sales columns.
void ReptB7(WriterRun& run, int f);

// B8 over the facility list. The result: one warning per facility whose survey names sectors the
// model lacks, for the entry to show.
Notices BuildB8(const Session& s, ReportText& out);
void ReptB8(WriterRun& run);

// B10 over every sector. "You must have sector information to create this report" when none.
void BuildB10(const Session& s, ReportText& out);
void ReptB10(WriterRun& run);

// The marketplace profile: mode "St" (exactly) writes the Competition section, anything else the
// Chains section. B11 passes "St", B13 "Ch".
void BuildMktProfile(const Session& s, std::string_view mode, ReportText& out);
void ReptMktProfile(WriterRun& run, std::string_view mode);
void ReptB11(WriterRun& run);
void ReptB13(WriterRun& run);

// B16 over the sector list.
void ReptB16(WriterRun& run);

// B20: what the table changes in the model before it prints, and stays changed after it.
struct B20Changes {
  std::vector<int16_t> ranks;   // the image rank of facility f at [f - 1]; empty: the stored ranks stay
  bool totalAreaSizes = false;  // every FacilitySize becomes its total area
};
B20Changes PlanB20(const Model& m, const SysSettings& settings);
// The profile blocks, from the model as it stands; the notices are the latitude notice.
Notices BuildB20(const Session& s, float radius, ReportText& out);
// "You must have facilities for the Market Profile Report." when there are none; else the changes
// (ranks into the facility grid's rank column when the run has the grids), then the blocks.
void ReptB20(WriterRun& run, float radius);

}  // namespace tavri
