// The Balance run: the Balance window's rows checked, then run in order into the open report
// text: comment rows copied, each request's designations read into the SelectionList and its
// table written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "writer/tables/shared_tables.h"

namespace tavri {

class Sheet;
struct StVolRow;
struct WriterRun;

// The table each request calls, one member per writer beside the ones both runs share; tests
// replace it to see what each row passes. The members call the tables of writer/tables.
class BalanceTables : public SharedTables {
 public:
  virtual void ReptB1(WriterRun& run);
  virtual void ReptB2(WriterRun& run);
  virtual void WriteSectorSummary(WriterRun& run);
  virtual void ReptB7(WriterRun& run, int facility);
  virtual void ReptB8(WriterRun& run);
  virtual void ReptB10(WriterRun& run);
  virtual void ReptB11(WriterRun& run);
  virtual void ReptB12(WriterRun& run);
  virtual void ReptB13(WriterRun& run);
  virtual void ReptB16(WriterRun& run);
  virtual void ReptB20(WriterRun& run, float radius);
};

enum class BalRunEnd {
  CheckFailed,  // rows refused: nothing written
  Stopped,      // a row the run refuses ended it; the tables before it stay written
  Completed,    // every row run
};

// The whole run: the check, then every row in order. Shows the check's messages and
// "Correct Errors and rerun the FI file", or the message of the row that stopped the run. bold:
// comment rows keep their "$".
BalRunEnd RunBalanceRows(WriterRun& run, Sheet& spFI, bool bold, BalanceTables& tables);
// The rows alone, run as if the check had passed; Stopped or Completed.
BalRunEnd RunFIRows(WriterRun& run, Sheet& spFI, bool bold, BalanceTables& tables);

inline constexpr std::string_view kCorrectErrors = "Correct Errors and rerun the FI file";
inline constexpr std::string_view kFIComplete = "FI file complete";

}  // namespace tavri
