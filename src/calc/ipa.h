// Image performance alignment: each facility's rank by image beside its rank by a weighted score
// of observed performance, written into the facility records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Writes every facility's ImageRank and IpaRankText unless refused. Equal images keep index
// order; equal scores share a rank and the next rank is skipped for each sharer. Non-finite
// images and scores (a file can carry them) come last.
IpaResult CalcIPA(Model& m);
std::string IpaRefusalMessage(IpaRefusal refusal);

// The "IPA DIff" column of the facility grid: IPA rank minus image rank.
inline int IpaDiff(const IpaRanks& r) { return r.ipaRank - r.imageRank; }

// CalcIPA as the commands run it: a refusal shown; true when the ranks were written.
bool RunIPA(Session& s, Ui& ui);

}  // namespace tavri
