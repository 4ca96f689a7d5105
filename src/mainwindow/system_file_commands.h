// File > "Save &Header Info to .sys file" and "Read Alternate .sys File": keeping the Header Info
// and Project Info settings as the installation's defaults, and switching to another system file.
//
// Both build the new records apart and take them into the session only when the file was written
// (read) whole: a field that is no number, a file that cannot be written, or a file that is no
// system file changes nothing in memory, SysFilePath and SysFolder included.
#pragma once

#include <optional>
#include <string>

#include "mainwindow/model_commands.h"
#include "model/model_header.h"
#include "model/system_file.h"

namespace tavri {

class FieldValues;

struct SysRecords {
  ModelHeader header;
  tavri::SysSettings settings;
};

// The system header and SysSettings as the window's fields would save them: the session's records
// with every field of the Header Info and Project Info tabs put in. A field that is no number (or
// too large for its field) raises RuntimeError naming it.
SysRecords SysRecordsFromFields(const Session& s, const FieldValues& fields);

// The name the save dialog proposes: that of the system file in use when it lies in the program
// folder (so that a case-sensitive file system does not get a second one), else "Tavri.Sys".
std::string ProposedSysFileName(const Session& s);

// mnuFSysSave.
void SaveHeaderInfo(ModelCommandContext& c, const FieldValues& fields);

// mnuFReadAltSysFile. Cancel is silent; a file refused as a system file gets a message.
void ReadAltSysFile(ModelCommandContext& c);

// The sector grid's extra columns as a system file without a model shows them: the names as
// headings, numeric with two decimals and separators, visible up to the system header's count.
void ShowSysExtraColumns(Session& s, MainGrids& grids);

}  // namespace tavri
