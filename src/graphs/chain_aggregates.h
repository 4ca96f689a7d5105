// The chain list of the chain graphs and the five chain aggregates behind them.
//
// A command owns its chain list and the per-entry figures; nothing of a choice survives the call.
// Every array is numbered from 1 and sized for one entry more than the model has facilities
// (each facility a chain of its own, plus the Float entry). Figures that are no number in the
// model count as 0, and an entry whose divisor is 0 gets the value 0, so a chart can always draw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/arrays.h"

namespace tavri {

struct Session;
struct Model;
class Ui;

// The answer of the chain dialog: the entries of its "Rpt/Gph Chains" list, "*" first for all
// chains, none when the user emptied it.
using ChainChooser = std::function<std::vector<std::string>()>;

inline constexpr const char* kNoOpenStores = " There are no open stores to report";
inline constexpr const char* kOthersChain = "Others";

struct ChainList {
  int numchains = 0;
  Vec1<std::string> chain;  // 1..numchains
  Vec1<int16_t> chFacIdx;   // per facility, the index of its entry
};

// One value per entry with the count of open facilities behind it (image, rating, volume per size).
struct ChainValues {
  Vec1<int16_t> chCnt;
  Vec1<double> value;
};

// The observed (Bal) and the projected or market-date (Tac) side of the share aggregates; the Tac
// arrays are filled only in Tactics mode.
struct ChainShares {
  Vec1<int16_t> chCntB;
  Vec1<double> chMktVolB;
  Vec1<int16_t> chCntT;
  Vec1<double> chMktVolT;
  Vec1<double> chMktShrBal;
  Vec1<double> chMktShrTac;
};

// Arrays dimensioned for the model, filled with zeros.
ChainList MakeChainList(const Model& m);
ChainValues MakeChainValues(const Model& m);
ChainShares MakeChainShares(const Model& m);

// Asks for the chains and gives every facility its entry. Sets AbortFlag on an empty choice
// (silently) and on all chains without an open facility (after its message).
void SelectChains(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list);

// Each runs SelectChains first and returns at once, numchains 0, when it sets AbortFlag.
void CalcChnImage(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out);
void CalcChnFacImage(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out,
                     const Vec1<float>& ImgPer);
void CalcChnVolPer(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out);
void CalcChnFVsel(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainShares& out);
void CalcChnMSsel(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainShares& out);

// A facility's whole sales in Tactics mode from its calculated trade-area volume, in single
// precision; 0 unless draw and volume are at least 1.
float ProjectedTotalVolume(const Session& s, int facility);

}  // namespace tavri
