// The Tactics run: the Tactics window's rows checked, then run in order against the model in
// memory. Comment rows are copied; the scenario rows open and close facilities, move the market
// date and adjust or release float, so that the requests after them see the changed market; each
// T row's parameters are read and its table written. Nothing the run changes is put back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "writer/tables/shared_tables.h"

namespace tavri {

class MainWindowPort;
class Sheet;
struct Session;
struct StVolRow;
struct WriterRun;
struct BasisRequest;

// The table each request calls, one member per writer beside the ones both runs share; tests
// replace it to see what each row passes.
class TacticsTables : public SharedTables {
 public:
  virtual void ReptT1(WriterRun& run);
  virtual void ReptT2(WriterRun& run, char& flag);
  virtual void ReptT5(WriterRun& run);
  virtual void ReptT7(WriterRun& run, int facility, float interval);
  virtual void ReptT8(WriterRun& run, int facility, int16_t forecast);
  virtual void ReptT10(WriterRun& run, int16_t forecast);
  virtual void ReptT10List(WriterRun& run, int row, std::string_view text);
  virtual void ReptT11(WriterRun& run);
  // The basis of sales of the request (CalcBasisOfSales), then its table.
  virtual void ReptT12(WriterRun& run, const BasisRequest& request);
  virtual void ReptT13(WriterRun& run, int facility, int16_t forecast);
  virtual void ReptT14(WriterRun& run, int facility);
  virtual void ReptT15(WriterRun& run);
  virtual void ReptT16(WriterRun& run, int16_t sortCol, std::span<const std::string> names);
  virtual void ReptT17(WriterRun& run, std::string_view request, int facility, int16_t count, char flag);
  virtual void ReptT18(WriterRun& run, int facility, int16_t forecast);
  virtual void ReptT24(WriterRun& run, int facility, int16_t forecast);
};

enum class TacRunEnd {
  CheckFailed,  // rows refused or a warning cancelled: nothing written, nothing changed
  Stopped,      // a row the run refuses ended it; what the rows before it did stays
  Completed,    // every row run; the facility grid reloaded when a row changed the model
};

// port: the main window's market date controls; null where there is no window.
struct TacticsRun {
  WriterRun& run;
  MainWindowPort* port = nullptr;
  TacticsTables& tables;
};

// The whole run: the check (its messages, then "Correct Errors and rerun the FI file"), then every
// row in order, then the facility grid's reload.
TacRunEnd RunTacticsRows(TacticsRun& t, Sheet& spFI);
// The rows alone, as if the check had passed.
TacRunEnd RunTacFIRows(TacticsRun& t, Sheet& spFI);

// The indent of a comment row in vocabulary set 2: the comment centred on 80 columns.
int CommentIndent(std::string_view comment);

// The facility grid after a run: the calculated columns in the grid's order ("Reg" or "Srt").
void TacRefreshFacGrid(Session& s, Sheet& spfacil1, std::string_view order);

}  // namespace tavri
