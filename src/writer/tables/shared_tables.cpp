/*
 * Forwards each virtual member to the free function of the same name, passing the arguments and
 * the result through unchanged, so a derived class can replace single tables. The tavri::
 * qualifier is essential: inside a member the plain name finds the member itself, and the call
 * would recurse or fail to compile.
 */
#include "writer/tables/shared_tables.h"

#include "writer/tables/chain_tables.h"
#include "writer/tables/fac_sec_tables.h"
#include "writer/tables/nbhd_tables.h"
#include "writer/tables/store_volume.h"

namespace tavri {

int16_t SharedTables::WriteFacMSBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  return tavri::WriteFacMSBySec(run, secDesig, facDesig);
}
int16_t SharedTables::WriteFacVolBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  return tavri::WriteFacVolBySec(run, secDesig, facDesig);
}
int16_t SharedTables::WriteFacDistToSec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  return tavri::WriteFacDistToSec(run, secDesig, facDesig);
}
void SharedTables::WriteStVolBySec(WriterRun& run, int facility, const StVolRow& row) {
  tavri::WriteStVolBySec(run, facility, row);
}
void SharedTables::WriteChainSummary(WriterRun& run, int16_t sortCol, std::span<const std::string> names) {
  tavri::WriteChainSummary(run, sortCol, names);
}
void SharedTables::WriteChainMSBySec(WriterRun& run, std::span<const std::string> names) {
  tavri::WriteChainMSBySec(run, names);
}
int16_t SharedTables::WriteNbhdVolMS(WriterRun& run, int16_t secGrp, int16_t facGrp, char option) {
  return tavri::WriteNbhdVolMS(run, secGrp, facGrp, option);
}
// The free function takes the title as const, so this version leaves the caller's text as it was.
void SharedTables::WriteNbhdChainVol(WriterRun& run, std::string& title) { tavri::WriteNbhdChainVol(run, title); }

}  // namespace tavri
