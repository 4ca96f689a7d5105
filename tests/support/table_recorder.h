// Stand-ins for the tables both report-writer runs write: each call is logged as one line with
// what the row passed and the lists its designations chose, so a run's test reads what every row
// did. A test derives from TableRecorder<BalanceTables> or <TacticsTables> and logs its own
// tables the same way.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/session.h"
#include "writer/tables/store_volume.h"

namespace tavri {

template <class Tables>
class TableRecorder : public Tables {
 public:
  explicit TableRecorder(Session& s) : s_(s) {}

  int16_t WriteFacMSBySec(WriterRun&, std::string_view sec, std::string_view fac) override {
    return Pair("FacMSBySec", sec, fac);
  }
  int16_t WriteFacVolBySec(WriterRun&, std::string_view sec, std::string_view fac) override {
    return Pair("FacVolBySec", sec, fac);
  }
  int16_t WriteFacDistToSec(WriterRun&, std::string_view sec, std::string_view fac) override {
    return Pair("FacDistToSec", sec, fac);
  }
  void WriteStVolBySec(WriterRun&, int f, const StVolRow& row) override {
    Log("StVolBySec f=" + std::to_string(f) + " cols=" + std::to_string(row.firstCol) + "," +
        std::to_string(row.secondCol) + " group=" + row.sectorGroup);
  }
  void WriteChainSummary(WriterRun&, int16_t sortCol, std::span<const std::string> names) override {
    Log("ChainSummary sort=" + std::to_string(sortCol) + " " + Join(names));
  }
  void WriteChainMSBySec(WriterRun&, std::span<const std::string> names) override {
    Log("ChainMSBySec " + Sectors() + " " + Join(names));
  }
  int16_t WriteNbhdVolMS(WriterRun&, int16_t sec, int16_t fac, char option) override {
    Log("NbhdVolMS " + std::to_string(sec) + "," + std::to_string(fac) + " " + option);
    return NextError();
  }
  void WriteNbhdChainVol(WriterRun&, std::string& title) override {
    Log("NbhdChainVol " + Sectors() + " title=" + title);
    title = "changed";
  }

  std::vector<std::string> calls;
  std::vector<int16_t> errors;  // returned by the tables with an error flag, in turn (then 0)

 protected:
  static std::string Join(std::span<const std::string> names) {
    std::string out;
    for (const std::string& n : names) out += "[" + n + "]";
    return out;
  }
  void Log(std::string call) { calls.push_back(std::move(call)); }
  int16_t NextError() {
    if (errors.empty()) return 0;
    const int16_t e = errors.front();
    errors.erase(errors.begin());
    return e;
  }
  int16_t Pair(const std::string& name, std::string_view sec, std::string_view fac) {
    Log(name + " sec=[" + std::string(sec) + "] fac=[" + std::string(fac) + "]");
    return NextError();
  }
  std::string List(const Vec1<int16_t>& list) const {
    std::string out;
    for (int i = 1; i <= s_.selection.Count; ++i)
      out += (i > 1 ? "," : "") + std::to_string(list[static_cast<size_t>(i)]);
    return "{" + out + "}";
  }
  std::string Sectors() const { return "sectors" + List(s_.selection.SectorList); }
  std::string Facilities() const { return "facilities" + List(s_.selection.FacilityList); }

  Session& s_;
};

}  // namespace tavri
