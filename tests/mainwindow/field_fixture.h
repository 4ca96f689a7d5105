// A small open model with its facility and sector grids set up, for the field commits' tests.
#pragma once

#include <map>
#include <string>

#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/header_fields.h"
#include "model/redim_model.h"
#include "model/system_file.h"
#include "recording_port.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {

// Supplies field entries from two maps. A control that was not filled in reads as empty text or
// index -1, so a test sets just the neighbours that matter to it.
class MapFieldValues : public FieldValues {
 public:
  std::string Text(std::string_view control) const override {
    auto it = texts.find(std::string(control));
    return it == texts.end() ? std::string() : it->second;
  }
  int Index(std::string_view control) const override {
    auto it = indexes.find(std::string(control));
    return it == indexes.end() ? -1 : it->second;
  }
  std::map<std::string, std::string> texts;
  std::map<std::string, int> indexes;
};

struct FieldFixture {
  Session s;
  MainGrids grids;
  RecordingPort port;
  ScriptedUi ui;
  FieldContext c{s, grids, port, ui};

  // Order matters: the system header is filled first and copied into the model, the limits are
  // then lowered, and only after that are the arrays dimensioned and the grids set up from the
  // session.
  explicit FieldFixture(int16_t vocabulary = 1) {
    s.sys.SysHeader = DefaultSysHeader();
    s.sys.SysSettings = DefaultSysSettings();
    s.sys.SysFolder = "/nonexistent/";
    ModelHeader& h = s.model.Header;
    // `h` is a reference, so this copies the defaults into the model's header; the limits below
    // change that copy and leave the system header alone.
    h = s.sys.SysHeader;
    h.MaxFacilities = 10;
    h.MaxSectors = 12;
    h.MaxBarriers = 4;
    h.MaxCurveOverrides = 4;
    h.MaxImageOverrides = 4;
    h.MaxRadiusOverrides = 4;
    h.MaxSurveys = 4;
    h.MaxSisterPairs = 4;
    h.MaxSites = 4;
    // 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB.
    s.env.memoryLimit = uint64_t{256} << 20;
    s.run.Vocabulary = MakeVocabularyWords(vocabulary);
    s.run.ModelLoaded = true;
    s.run.GridEventsOn = true;
    SetLifestyleDims(s.model.Lifestyle, h);
    RedimModel(s);
    SetUpFacGrid(s, grids.spfacil1);
    SetUpSecGrid(s, grids.spsector1);
  }

  ModelHeader& h() { return s.model.Header; }

  // Commits one field with the given entry, the neighbours from `values`.
  FieldOutcome Commit(const std::string& control, const std::string& text) {
    // The entry stays in `values` after the commit, so later commits in the same test see it as a
    // neighbour's text.
    values.texts[control] = text;
    // The result is dereferenced without a check, so `control` must be a field for which
    // CommitHeaderField gives an outcome.
    return *CommitHeaderField(c, control, values);
  }
  FieldOutcome Choose(const std::string& control, int index) {
    // As with Commit, the chosen index is kept for later commits.
    values.indexes[control] = index;
    return *CommitHeaderField(c, control, values);
  }

  MapFieldValues values;
};

}  // namespace tavri
