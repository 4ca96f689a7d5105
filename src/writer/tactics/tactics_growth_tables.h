// The Tactics report writer's growth forecast tables: a facility's sales year by year under a
// forecast strategy (T8, T24 with averages, T13 with quarters, T18 with areas and shares) and the
// three-year growth of several facilities (T10, and T10 over several strategy and designation
// pairs). Each forecasts from the market the run's rows have left, recalculated when stale.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavri {

struct WriterRun;

// T8: facility f's sales forecast year by year under forecast strategy `forecast`, in total and
// per unit of size, and the inflation rate.
void ReptT8(WriterRun& run, int f, int forecast);

// T24: each year's average and ending sales, each also per unit of size.
void ReptT24(WriterRun& run, int f, int forecast);

// T13: the four quarters of the year ending at the market date, then each year's sales.
void ReptT13(WriterRun& run, int f, int forecast);

// T18: each year's sales, per selling and per total area, share of the market's spending and the
// share of sales from beyond the trade area.
void ReptT18(WriterRun& run, int f, int forecast);

// T10: the three-year growth of the SelectionList's facilities under a strategy of at least three
// years, with averages when there are two or more.
void ReptT10(WriterRun& run, int forecast);

// T10 with ";": every "strategy designation" segment of the row read before anything is written,
// then one table over all segments with totals and averages. row: the row's number for messages.
void ReptT10List(WriterRun& run, int row, std::string_view text);

}  // namespace tavri
