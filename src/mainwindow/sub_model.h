// File > "Create Sub Model": cuts a balanced model down to chosen sectors and facilities and
// writes that as a new Balance model file, adjusting draw % and float % so the smaller model
// stays balanced.
//
// The adjustments are made in the open model only for the length of the command: every end of
// it, the successful one included, puts the saved draw % and float % back. The file is written
// from a scratch model through the model writer's own section code (PrepareSaveHeader and
// WriteModelFile), to a temporary file renamed over the target.
#pragma once

#include <cstdint>
#include <functional>

#include "base/entry_rule.h"
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "mainwindow/model_commands.h"

namespace tavri {

class WorkerPool;

// FrmSubModFac's answer: DesignationText ("*", "MS", "V", a facility designation, or empty for
// Cancel) and the cutoffs last typed, which the dialog keeps between uses, each also as typed: a
// message names it so (a volume of 99999999 is no "1E+08").
struct SubModFacResult {
  std::string designation;
  float marketShareCutoff = 0;
  float volumeCutoff = 0;
  std::string marketShareCutoffText{};
  std::string volumeCutoffText{};
};
// What the MS Cutoff box takes: a market share, in percent.
inline constexpr EntryRule kMarketShareCutoffRule{"MS Cutoff", EntryKind::Number, 0, 100, 0};
using ChooseSubModFacilities = std::function<SubModFacResult()>;

// FrmSubModFac's options, in the order of OptFac(0) .. OptFac(3); -1 none chosen.
enum SubModFacOption : int { kSubFacAll = 0, kSubFacSelected = 1, kSubFacMarketShare = 2, kSubFacVolume = 3 };
// The label before the text box for an option.
std::string SubModFacLabel(int option);
// "Next": the designation the dialog closes with, or nothing (it stays open) after a message.
// A numeric cutoff is stored in `kept`.
std::optional<std::string> SubModFacNext(Ui& ui, int option, const std::string& text, SubModFacResult& kept);
// "Include all facilities" clicked: the designation becomes "*" and the facility list holds every
// facility, its count the facility count.
void SelectAllSubModFacilities(Session& s);

// mnuFCreateSub.
void CreateSubModel(ModelCommandContext& c, WorkerPool& pool, const ChooseSubModFacilities& chooseFacilities);

// The sub-model as the file will hold it: the chosen sectors and facilities in list order,
// the overrides, sister pairs and surveys that belong to them, and the header of a Balance model.
// Warnings (no sector; population dates of a Tactics model) go to ui.
std::unique_ptr<Session> BuildSubModel(const Session& s, Ui& ui, std::span<const int16_t> sectors,
                                       std::span<const int16_t> facilities, bool keepOverrides, bool keepSurveys);

// Writes the sub-model to path; raises RuntimeError when the file cannot be written, and the
// target is then as it was.
void WriteSubMod(const Session& s, Ui& ui, const std::string& path, std::span<const int16_t> sectors,
                 std::span<const int16_t> facilities, bool keepOverrides, bool keepSurveys);

}  // namespace tavri
