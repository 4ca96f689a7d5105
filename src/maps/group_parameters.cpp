#include "maps/group_parameters.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "base/number_format.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sec_columns.h"
#include "grids/sector_grid.h"
#include "maps/groups_window.h"
#include "session/session.h"

namespace tavri {

bool IsFacilityParam(GroupParamField f) {
  return f == GroupParamField::FacCurve || f == GroupParamField::FacDraw || f == GroupParamField::FacRadius;
}

std::string GroupParamWordText(GroupParamWord word, int16_t vocabularySet) {
  const bool two = vocabularySet == 2;
  switch (word) {
    case GroupParamWord::Curve: return two ? "norm" : "curve";
    case GroupParamWord::Draw: return two ? "% expl" : "draw";
    case GroupParamWord::Float: return two ? "noise" : "float";
    case GroupParamWord::Pce: return two ? "PCW" : "PCE";
    case GroupParamWord::Radius: return "radius";
  }
  return {};
}

std::string GroupParamText(std::string_view pattern, std::string_view word, int group, std::string_view answer) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
      const char what = pattern[i + 1];
      if (what == 'w') out += word;
      if (what == 'g') out += std::to_string(group);
      if (what == 'a') out += answer;
      i += 2;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

namespace {

float& FieldOf(Model& m, GroupParamField f, size_t i) {
  switch (f) {
    case GroupParamField::FacCurve: return m.Facilities[i].Curve;
    case GroupParamField::FacDraw: return m.Facilities[i].DrawPct;
    case GroupParamField::FacRadius: return m.Facilities[i].Radius;
    case GroupParamField::SecFloat: return m.Sectors[i].FloatPct;
    case GroupParamField::SecPce: return m.Sectors[i].Pce;
    case GroupParamField::SecRadius: break;
  }
  return m.Sectors[i].Radius;
}

bool IsRadius(GroupParamField f) { return f == GroupParamField::FacRadius || f == GroupParamField::SecRadius; }

// The grid column that holds the parameter: its rule checks the group's values.
int ColumnOf(GroupParamField f) {
  switch (f) {
    case GroupParamField::FacCurve: return kFacCurveCol;
    case GroupParamField::FacDraw: return kFacDrawCol;
    case GroupParamField::FacRadius: return kFacRadiusCol;
    case GroupParamField::SecFloat: return kSecFloatCol;
    case GroupParamField::SecPce: return kSecPceCol;
    case GroupParamField::SecRadius: break;
  }
  return kSecRadiusCol;
}

}  // namespace

void GroupsWindow::GroupParamClick(std::string_view name) {
  const auto it = std::find_if(kGroupParamCommands.begin(), kGroupParamCommands.end(),
                               [&](const GroupParamCommand& c) { return c.name == name; });
  if (it == kGroupParamCommands.end()) return;
  const GroupParamCommand& cmd = *it;
  const std::string word = GroupParamWordText(cmd.word, s_.sys.SysHeader.VocabularySet);
  const int group = builder.CurrentGrpNo;
  const std::optional<std::string> answer = ui_.InputBox(GroupParamText(cmd.prompt, word, group, ""));
  if (!answer || answer->empty()) return;
  // The button cancels the map's mouse modes once something was typed, a number or not.
  if (name == "cmdSetCurve") builder.ClearButtons();
  const NumResult<float> v = IsNumber(*answer) ? ParseFloat32(*answer) : NumResult<float>{0, NumError::NotNumber};
  if (!v.ok()) {
    ui_.MsgBox(GroupParamText(cmd.notNumber, word, group, *answer));
    return;
  }
  const bool facility = IsFacilityParam(cmd.field);
  const RecordGrid grid = facility ? RecordGrid::Facility : RecordGrid::Sector;
  const int col = ColumnOf(cmd.field);
  Model& m = s_.model;
  const Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  const size_t inUse = facility ? FacilitiesInUse(m) : SectorsInUse(m);
  const int count = std::clamp<int>(s_.selection.Count, 0, static_cast<int>(list.size()));
  const float defaultRadius = m.Header.DefaultRadius;

  // Every member's new value goes through the one writer, checked before any is written: a value
  // the grid refuses for one row is refused for a group of rows too, and the group is left as it was.
  std::vector<FieldEdit> edits;
  for (int k = 1; k <= count; ++k) {
    const int i = list[static_cast<size_t>(k)];
    if (i < 1 || static_cast<size_t>(i) > inUse) continue;
    const float field = FieldOf(m, cmd.field, static_cast<size_t>(i));
    const float base = cmd.adjust && IsRadius(cmd.field) && field == 0 ? defaultRadius : field;
    // Single-precision arithmetic, as the field holds it: -4.999996 for -5 is what is checked.
    edits.push_back({static_cast<size_t>(i), col, cmd.adjust ? static_cast<double>(base + v.value) : v.value});
  }
  std::optional<FieldRefusal> no = CheckFieldEdits(s_, grid, edits);
  if (!cmd.adjust && !no) {
    if (std::optional<std::string> words = ColumnValueRefusal(s_, grid, col, v.value, CheckAt::Model))
      no = FieldRefusal{{0, col, v.value}, {}, *words};
  }
  if (no) {
    if (!cmd.adjust) {
      ui_.MsgBox(TypedRefusal(*answer, no->words));
    } else {
      const int32_t key = facility ? m.Facilities[no->edit.index].MapKey : m.Sectors[no->edit.index].MapKey;
      ui_.MsgBox(std::string(facility ? "Facility " : "Sector ") + MapKeyText(key) + " would have " + word + " " +
                 no->value + ": " + no->words);
    }
    return;
  }
  // The labels on show are painted out with the values they were printed from.
  if (facility && FacInfoCode > 0) EraseFacInfo();
  if (!facility && SecInfoCode > 0) EraseSecInfo();

  std::vector<NewDraw> draws;
  for (const FieldEdit& e : edits) {
    const float value = static_cast<float>(e.value);
    if (cmd.field == GroupParamField::FacDraw && FieldOf(m, cmd.field, e.index) != value)
      draws.push_back({m.Facilities[e.index].MapKey, value});
  }
  ApplyFieldEdit(s_, grid, edits);
  if (facility) {
    LoadFacGrid(s_, grids_.spfacil1, s_.run.FacColumnSorted ? "Srt" : "Reg");
  } else {
    LoadSecGrid(s_, grids_.spsector1, s_.run.SecColumnSorted ? "Srt" : "Reg");
  }
  // The command confirms a change of the group's parameter even for a group with no member.
  MarkColumnChanged(s_, grid, col);
  if (facility) {
    FacInfoCode = cmd.code;
    DrawFacInfo(FacInfoCode);
  } else {
    SecInfoCode = cmd.code;
    DrawSecInfo(SecInfoCode);
  }
  ui_.MsgBox(GroupParamText(cmd.done, word, group, *answer));
  // New draws ask about their facilities' surveys as draws typed into the grid do.
  if (!draws.empty()) OfferSurveyRescale(s_, &grids_.spcorr, ui_, draws);
}

}  // namespace tavri
