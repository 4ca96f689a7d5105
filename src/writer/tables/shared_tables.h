// The tables the Balance and the Tactics runs both write, one virtual member each so that tests and
// benchmarks can stand in for them; the members write the tables of writer/tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavri {

struct StVolRow;
struct WriterRun;

class SharedTables {
 public:
  virtual ~SharedTables() = default;
  virtual int16_t WriteFacMSBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);
  virtual int16_t WriteFacVolBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);
  virtual int16_t WriteFacDistToSec(WriterRun& run, std::string_view secDesig, std::string_view facDesig);
  virtual void WriteStVolBySec(WriterRun& run, int facility, const StVolRow& row);
  virtual void WriteChainSummary(WriterRun& run, int16_t sortCol, std::span<const std::string> names);
  virtual void WriteChainMSBySec(WriterRun& run, std::span<const std::string> names);
  virtual int16_t WriteNbhdVolMS(WriterRun& run, int16_t secGrp, int16_t facGrp, char option);
  // The title is DesignationText; what the table leaves in it goes back there.
  virtual void WriteNbhdChainVol(WriterRun& run, std::string& title);
};

}  // namespace tavri
