// File > "Create &New Model": an empty Balance model from the system file's defaults, sized by
// the facility and sector maxima asked for in FrmNewModel.
//
// Nothing of the open model changes before OK is accepted: the save offer comes first, and the
// clearing of the window, the header from the defaults and the sizing of the arrays happen only
// once both maxima passed their checks and the arrays could be had. Cancel leaves the open model,
// its grids, sort state, path and captions as they were.
#pragma once

#include <cstdint>
#include <string>

#include "mainwindow/model_commands.h"
#include "model/model_header.h"

namespace tavri {

// The header a model starts from when nothing but the system file gives it: the system file's
// defaults with the two maxima, no records, and population years Project Info can show.
ModelHeader NewModelHeader(const ModelHeader& sys, int16_t maxFacilities, int16_t maxSectors);

// The command's steps before the dialog: commit and the save offer when a model is loaded.
// False when the command ends there.
bool BeginNewModel(ModelCommandContext& c);

struct NewModelOutcome {
  bool failed = false;
  std::string focus;  // the refused field, or the field month list of the new model
};

// FrmNewModel's OK with the two texts as typed: checks them (a blank counts as "0"; a whole number
// from 1 to 32767, or the field's message naming the text and why it is refused) and builds the
// new model.
NewModelOutcome AcceptNewModel(ModelCommandContext& c, std::string facilities, std::string sectors);

}  // namespace tavri
