// Save Model (F9), Save Model As, the save offer of the commands that replace or change the
// model, and the base values every Balance save keeps.
//
// A save writes through WriteData, which writes a temporary file and renames it: when the write
// fails its message shows and nothing else changes (the path, label, captions, recent list and
// "&Save Model" stay as they were, and the header is put back).
#pragma once

#include <string>

#include "mainwindow/model_commands.h"

namespace tavri {

struct Model;
struct ModelSavers;

// Each sector's base float % and base PCE take the current ones, each facility's base draw its
// draw %: what a Balance model hands on to Tactics.
void CopyBaseValues(Model& m);

// Returns true when the file was written. A save over the model file that something has written
// since this program read or last wrote it (another running copy with the same model open) asks
// first, No leaving the file and the model as they were.
bool SaveModel(ModelCommandContext& c);
bool SaveModelAs(ModelCommandContext& c);

// "&Save Model" on the menu and in the session, which the save offers read.
void EnableSaveModel(ModelCommandContext& c, bool on);

// The save offer: the question with Yes, No and Cancel. Yes runs Save Model when "&Save Model"
// is enabled, else Save Model As, and the command goes on whatever the save did. False on Cancel.
bool OfferToSave(ModelCommandContext& c, const std::string& question);
inline constexpr const char* kSaveDataFirst = "Do you wish to save data first?";
inline constexpr const char* kChangedSinceRead =
    " has been changed since this model was opened or last saved here, perhaps by another copy of the "
    "program that has it open.  Saving replaces those changes.  Save over it?";

// What Quit runs on Yes.
ModelSavers MakeModelSavers(ModelCommandContext& c);

}  // namespace tavri
