/*
 * Builds the complete list of texts for one vocabulary set, which a caller can then apply window
 * by window. Texts come from two sources: a table that spells out both sets in full, and captions
 * and headings put together from the words of MakeVocabularyWords. Both sources put out entries of
 * the same form, and the list holds the texts of the chosen set whether or not they differ from
 * those on show.
 */
#include "session/vocabulary.h"

#include <array>

namespace tavri {

namespace {

// One row of the table: where the text goes, and its wording in each set. The index is a tab or a
// grid column, counted as the target says, and stays 0 for a caption. The views point at string
// literals, which last for the whole run.
struct DirectText {
  std::string_view window;
  std::string_view object;
  TextTarget target;
  int index;
  std::string_view set1;
  std::string_view set2;
};

constexpr std::string_view kMain = "Form1";

// The texts each set gives directly. A menu item keeps the access key of the menu table (set 1)
// or of its own word (set 2): a second "&F" in the Calculate menu made F only move between the
// items and open none.
constexpr std::array<DirectText, 32> kDirect{{
    {kMain, "mnuCalcPCE", TextTarget::Caption, 0, "PC&E", "PCW"},
    {kMain, "mnuCalcFloat", TextTarget::Caption, 0, "&Float", "&Noise"},
    {kMain, "mnuCalcFltEven", TextTarget::Caption, 0, "&Even Float", "&Even Noise"},
    {kMain, "mnuCalcFltMod", TextTarget::Caption, 0, "&Modified Float", "&Modified Noise"},
    {kMain, "mnuCalcFltLog", TextTarget::Caption, 0, "&Log Float", "&Log Noise"},
    {kMain, "mnuCalcImage", TextTarget::Caption, 0, "&Image", "Flavor"},
    {kMain, "mnuCalcAdjFlt", TextTarget::Caption, 0, "&Adjust Float (fix flt)", "&Adjust Noise (fix ns)"},
    {kMain, "mnuCalcReleaseFloat", TextTarget::Caption, 0, "Release Float", "Release Noise"},
    {kMain, "mnuCalcRelTarFlt", TextTarget::Caption, 0, "Release Targeted Float", "Release Targeted Noise"},
    {kMain, "mnuEGsortIPAdif", TextTarget::Caption, 0, "IPA diff Sort", "FPA diff Sort"},
    {kMain, "mnuRptImagePerform", TextTarget::Caption, 0, "Image Performance &Alignment",
     "Flavor Performance Alignment"},
    {kMain, "mnuGraphImageBar", TextTarget::Caption, 0, "Chain &Image Average Bar Graph",
     "Chain Flavor Average Bar Graph"},
    {"frmFITac", "cmdReleaseFloat", TextTarget::Caption, 0, "Release Float", "Release Noise"},
    {"frmFITac", "cmdAdjustFloat", TextTarget::Caption, 0, "Adjust Float", "Adjust Noise"},
    {"FrmDG", "mnuSetPSpce", TextTarget::Caption, 0, "&P. C. E.", "&P. C. W."},
    {"FrmDG", "mnuAdjPSpce", TextTarget::Caption, 0, "&P. C. E.", "&P. C. W."},
    {"FrmDG", "mnuDisPSpce", TextTarget::Caption, 0, "&P. C. E.", "&P. C. W."},
    {kMain, "tabdata", TextTarget::TabCaption, 4, "Curve Override", "Norm Override"},
    {kMain, "tabdata", TextTarget::TabCaption, 5, "Image Override", "Flavor Override"},
    {kMain, "Frame_0", TextTarget::Caption, 0, "IPA Weights - whole numbers - must add up to 100",
     "FPA Weights - whole numbers - must add up to 100"},
    {kMain, "lblproj_14", TextTarget::Caption, 0, "Price store IPA adjustment %", "Price store FPA adjustment %"},
    {kMain, "lblhead_19", TextTarget::Caption, 0, "maximum number of curve overrides",
     "maximum number of norm overrides"},
    {kMain, "lblhead_20", TextTarget::Caption, 0, "maximum number of image overrides",
     "maximum number of flavor overrides"},
    {kMain, "lblhead_23", TextTarget::Caption, 0, "lower limit image", "lower limit flavor"},
    {kMain, "lblhead_24", TextTarget::Caption, 0, "upper limit image", "upper limit flavor"},
    {kMain, "lbltot_3", TextTarget::Caption, 0, "sum of volume*draw for each facility",
     "sum of volume * %expl for each facility"},
    {kMain, "lbltot_22", TextTarget::Caption, 0, "100*Explained Float /Market Potential",
     "100*Explained Noise /Market Potential"},
    {kMain, "spfacil1", TextTarget::GridHeading, 11, "i-rank", "f-rank"},
    {kMain, "spfacil1", TextTarget::GridHeading, 12, "IPA", "FPA"},
    {kMain, "spsector1", TextTarget::GridHeading, 10, "float %", "noise %"},
    {kMain, "spsector1", TextTarget::GridHeading, 11, "fix flt", "fix ns"},
    {kMain, "spsector1", TextTarget::GridHeading, 12, "float amt", "noise amt"},
}};

}  // namespace

// The words are given by position, in the order VocabularyWords declares its members: four
// capitalised, the same four in lower case, then the three PCE forms. All are strings, so
// reordering the members would compile and silently swap words. The table above spells its words
// out, so a word changed here must be changed there too.
VocabularyWords MakeVocabularyWords(int16_t set) {
  if (set == 2)
    return {"Flavor", "Norm", "% Expl", "Noise", "flavor", "norm", "% expl", "noise", "PCW", "pcw", "P.C.W."};
  return {"Image", "Curve", "Draw ", "Float", "image", "curve", "draw", "float", "PCE", "pce", "P.C.E."};
}

std::vector<ControlText> VocabularyTexts(int16_t set) {
  // The same test as in MakeVocabularyWords: 2 is set 2 and any other number is set 1. If the two
  // differed, the list would mix table texts of one set with composed texts of the other.
  const bool two = set == 2;
  const VocabularyWords w = MakeVocabularyWords(set);
  std::vector<ControlText> out;
  // Room for the table's rows and the 14 texts composed below, eight captions and six headings.
  // The figure only spares reallocation; the list still grows if more are added.
  out.reserve(kDirect.size() + 14);
  // Object and text are copied into strings of the entry's own, but window stays a view, which
  // remains valid after the return because it points at a literal.
  for (const DirectText& f : kDirect)
    out.push_back({f.window, std::string(f.object), f.target, f.index, std::string(two ? f.set2 : f.set1)});

  // Both helpers address the main window only; a composed text for another window needs its own
  // push_back.
  auto caption = [&](std::string object, std::string text) {
    out.push_back({kMain, std::move(object), TextTarget::Caption, 0, std::move(text)});
  };
  auto heading = [&](std::string grid, int column, std::string text) {
    out.push_back({kMain, std::move(grid), TextTarget::GridHeading, column, std::move(text)});
  };
  // Set 1 gives "Region PCE" and set 2 "Region PCW".
  caption("lblhead_7", "Region " + w.PceWord);
  caption("lblproj_7", "Low " + w.DrawWord + " (for reports)*");
  caption("lbltot_5", "sum of population * " + w.PceWordLower + " for each sector");
  caption("lbltot_13", "Market " + w.FloatWord);
  caption("lbltot_14", "sum of pop * " + w.PceWordLower + " * leakage/100 for each sector");
  caption("lbltot_19", "Explained " + w.FloatWord);
  caption("lbltot_21", "Percent " + w.FloatWord);
  caption("lbltot_23", w.PceWord);
  // The headings of this grid are split between the two sources: columns 9, 10 and 13 are a bare
  // word and come from here, 11 and 12 from the table.
  heading("spfacil1", 9, w.DrawWordLower);
  heading("spfacil1", 10, w.ImageWordLower);
  heading("spfacil1", 13, w.CurveWordLower);
  heading("spsector1", 8, w.PceWord);
  // Gives "Image Override" or "Flavor Override", the wording the table also gives the caption of
  // tab 5, so the two need to change together.
  heading("spImgOvr", 3, w.ImageWord + " Override");
  heading("spCurOvr", 3, w.CurveWord + " Override");
  return out;
}

}  // namespace tavri
