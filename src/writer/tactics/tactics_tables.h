// The Tactics-only tables of the report writer.
#pragma once

#include <optional>

#include "calc/basis_of_sales.h"

namespace tavri {

struct WriterRun;

// The basis of sales of a T12 row (CalcBasisOfSales on the run's market, which it leaves at the
// run's market date with the study facility open and the replaced one closed), its notices shown;
// nothing, after its message, when the calculation refuses the request.
std::optional<BasisOfSalesTables> TacBasisOfSales(WriterRun& run, const BasisRequest& request);

// T1: the market totals of the SelectionList's sectors at the field date and the market date,
// with the change between them; eight lines.
void ReptT1(WriterRun& run);

// T5: each open facility's share of the market potential and its volume, and their totals.
void ReptT5(WriterRun& run);

// T7: facility f's market share by distance bands of the given width (above 0) at the market
// date.
void ReptT7(WriterRun& run, int f, float interval);

}  // namespace tavri
