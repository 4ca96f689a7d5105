// File > Import > Customer Surveys: frmImpCor reads a customer survey, pairs of sector id and
// customer count, from a text file into a new survey set of one facility.
//
// The pairs are read into a set of their own and the set joins the model only when the whole
// file was read, so a failure adds no set and changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "grids/survey_site_tabs.h"

namespace tavri {

// The dialog's boxes, kept between uses (the dialog is only hidden).
enum class ImpCorBox { None, ID, File };

struct ImpCorFields {
  std::string txtID;
  std::string txtFile;
  std::string txtVol = "0";             // hidden: volume not included
  ImpCorBox refused = ImpCorBox::None;  // the box Import refused: the focus goes back to it
};

// Find File: a save dialog without a replace question; the chosen path into txtFile.
void CmdFindFile(const Session& s, Ui& ui, ImpCorFields& f);

// "Import correlation ": true when the dialog hides (the set was added, or the maximum is
// reached); false leaves it open.
bool CmdImpCor(SurveySiteContext& c, ImpCorFields& f);

}  // namespace tavri
