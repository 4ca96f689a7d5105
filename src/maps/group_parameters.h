// The group parameters of the Groups window: Set Group Curve and the twelve items of the Set and
// Adjust Group Parameter menus, which give every member of the group in hand the same value of a
// facility or sector parameter, or add one number to it, as data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

enum class GroupParamField : uint8_t { FacCurve, FacDraw, FacRadius, SecFloat, SecPce, SecRadius };
// The vocabulary word a command's texts name its parameter by.
enum class GroupParamWord : uint8_t { Curve, Draw, Float, Pce, Radius };

// The texts are built from their pieces: {w} the parameter's word, {g} the group number, {a} the
// answer as typed.
struct GroupParamCommand {
  std::string_view name;  // objectName of the button or menu item
  GroupParamField field;
  bool adjust;
  GroupParamWord word;
  std::string_view prompt;
  std::string_view done;
  std::string_view notNumber;
  int16_t code;  // FacInfoCode or SecInfoCode shown afterwards
};

bool IsFacilityParam(GroupParamField f);

// A change clears what the column's rule says (MarkColumnChanged), as the same value typed into
// the grid does.
inline constexpr std::array<GroupParamCommand, 13> kGroupParamCommands{{
    {"cmdSetCurve", GroupParamField::FacCurve, false, GroupParamWord::Curve, "Enter the {w} value for the group",
     "The {w} of facilities in facility group {g} has been set to {a}", " The {w} value must be a number", 1},
    {"mnuSetPFcurve", GroupParamField::FacCurve, false, GroupParamWord::Curve, "Enter the {w} value for the group",
     "The {w} of facilities in facility group {g} has been set to {a}", "The {w} must be a number", 1},
    {"mnuSetPFdraw", GroupParamField::FacDraw, false, GroupParamWord::Draw, "Enter the {w} value for the group",
     "The {w} of facilities in facility group {g} has been set to {a}", " The {w} must be a number", 2},
    {"mnuSetPFradius", GroupParamField::FacRadius, false, GroupParamWord::Radius, "Enter the {w} value for the group",
     "The {w} of facilities in facility group {g} has been set to {a}", " The {w} must be a number", 3},
    {"mnuSetPSFloat", GroupParamField::SecFloat, false, GroupParamWord::Float, "Enter the {w} value for the group",
     "The {w} of sectors in sector group {g} has been set to {a}", " The {w} must be a number", 1},
    {"mnuSetPSpce", GroupParamField::SecPce, false, GroupParamWord::Pce, "Enter the {w} value for the group",
     "The {w} of sectors in sector group {g} has been set to {a}", " The {w} must be a number", 2},
    {"mnuSetPSradius", GroupParamField::SecRadius, false, GroupParamWord::Radius, "Enter the {w} value for the group",
     "The {w} of sectors in sector group {g} has been set to {a}", " The {w} must be a number", 3},
    {"mnuAdjPFCurve", GroupParamField::FacCurve, true, GroupParamWord::Curve,
     "Enter the number to be added to the {w} value for the group",
     "The {w} of facilities in facility group {g} has been changed by {a}", " The {w} addend must be a number", 1},
    {"mnuAdjPFDraw", GroupParamField::FacDraw, true, GroupParamWord::Draw,
     "Enter the number to be added to the {w} value for the group",
     "The {w} of facilities in facility group {g} has been changeded by {a}", " The {w} addend must be a number", 2},
    {"mnuAdjPFRadius", GroupParamField::FacRadius, true, GroupParamWord::Radius,
     "Enter the number to be added to the {w} value for the group",
     "The {w} of facilities in facility group {g} has been changed by {a}", " The {w} addend must be a number", 3},
    {"mnuAdjPSFloat", GroupParamField::SecFloat, true, GroupParamWord::Float,
     "Enter the number to add to the {w} value for the group",
     "The {w} of sectors in sector group {g} has been changed by {a}", " The {w} must be a number", 1},
    {"mnuAdjPSpce", GroupParamField::SecPce, true, GroupParamWord::Pce,
     "Enter the number to add to the {w} value for the group",
     "The {w} of sectors in sector group {g} has been changed by {a}", " The {w} must be a number", 2},
    {"mnuAdjPSRadius", GroupParamField::SecRadius, true, GroupParamWord::Radius,
     "Enter the number to be added to the {w} value for the group",
     "The {w} of sectors in sector group {g} has been changed by {a}", " The {w} must be a number", 3},
}};

// The word of a parameter in the vocabulary set (set 2: "norm", "% expl", "noise", "PCW").
std::string GroupParamWordText(GroupParamWord word, int16_t vocabularySet);
// A text of the table with its pieces filled in.
std::string GroupParamText(std::string_view pattern, std::string_view word, int group, std::string_view answer);

}  // namespace tavri
