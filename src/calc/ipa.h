// Image performance alignment: each facility's rank by image beside its rank by a weighted score
// of observed performance, written into the facility records.
//
// Design note: one computation serves Calculate > Image, the alignment report and the performance
// index of the chain graphs. AlignPerformance is pure; it runs in image order with the price-store
// step (the ranks the report lists and stores) or in record order without it (the plain index).
// All values are single precision and every sum is taken in the order of the rows, so the two
// orders can differ in the last bits, as they always have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/arrays.h"

namespace tavri {

struct Model;
struct Session;
class Ui;

enum class IpaRefusal { None, NoFacilities, WeightsNot100 };

struct IpaRanks {
  int16_t imageRank = 0;
  int16_t ipaRank = 0;
  float score = 0;
};

struct IpaResult {
  IpaRefusal refusal = IpaRefusal::None;
  std::vector<IpaRanks> ranks;  // by facility, [0] for facility 1
};

// Record numbers 1..n by image, highest first; equal images keep record order and non-finite
// images (a file can carry them) come last.
std::vector<size_t> ImageOrder(const Model& m);

// One facility's measures: V observed volume, D volume per area, T trade-area volume, E its
// volume per area, R the ratings total; rD and rE per area as a percentage of the market rate;
// IV, ID, IT, IE, IR the five indices (100 = the average facility).
struct IpaRow {
  size_t facility = 0;
  float V = 0, D = 0, T = 0, E = 0, R = 0;
  float rD = 0, rE = 0;
  float IV = 0, ID = 0, IT = 0, IE = 0, IR = 0;
  float combined = 0;     // the weights times the indices; a price store's adjusted in image order
  int16_t imageRank = 0;  // the row's position in image order (0 in record order)
  int16_t ipaRank = 0;    // 1 + the number of combined values strictly greater
};

// The report's totals and averages rows. aV, aT, aR, mD, mE, qD and qE are the divisors the
// indices used, a zero already replaced by 1.
struct IpaSums {
  float image = 0, size = 0, V = 0, T = 0, R = 0;
  float IV = 0, rD = 0, ID = 0, IT = 0, rE = 0, IE = 0, IR = 0, combined = 0;
  float aV = 1, mD = 1, aT = 1, mE = 1, aR = 1, qD = 1, qE = 1;
};

enum class IpaOrder {
  Image,   // image order, price stores adjusted by the header's PriceWeight
  Record,  // record order, no adjustment
};

struct IpaTable {
  std::vector<IpaRow> rows;
  IpaSums sums;
};

// Every facility in use, with the header's weights whatever their total; empty without facilities.
IpaTable AlignPerformance(const Model& m, IpaOrder order);

// The ranks of an image-order table into each facility's ImageRank and IpaRankText.
void WriteIpaRanks(Model& m, const IpaTable& table);

// Writes every facility's ImageRank and IpaRankText unless refused. Equal images keep index
// order; equal scores share a rank and the next rank is skipped for each sharer. Non-finite
// images and scores come last.
IpaResult CalcIPA(Model& m);
std::string IpaRefusalMessage(IpaRefusal refusal);

// The performance alignment index by facility (1..n): the combined value over 100, in record
// order, price stores unadjusted, closed facilities scored. Writes nothing.
Vec1<float> CalcPerfAlign(const Model& m);

// The "IPA DIff" column of the facility grid: IPA rank minus image rank.
inline int IpaDiff(const IpaRanks& r) { return r.ipaRank - r.imageRank; }

// CalcIPA as the commands run it: a refusal shown; true when the ranks were written.
bool RunIPA(Session& s, Ui& ui);

}  // namespace tavri
