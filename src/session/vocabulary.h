// The two vocabularies of the program (PCE, Image, Curve, Draw, Float, or PCW, Flavor, Norm,
// % Expl, Noise) and every caption, label and grid heading that follows the one in force.
//
// The texts are data: the windows apply them by objectName, so switching sets and back restores
// every text, and a test can compare both sets with the built windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct VocabularyWords {
  std::string ImageWord, CurveWord, DrawWord, FloatWord;
  std::string ImageWordLower, CurveWordLower, DrawWordLower, FloatWordLower;
  std::string PceWord, PceWordLower, PceWordDotted;
  friend bool operator==(const VocabularyWords&, const VocabularyWords&) = default;
};

// Set 2's words for 2, set 1's for anything else.
VocabularyWords MakeVocabularyWords(int16_t set);

enum class TextTarget {
  Caption,      // a menu item, label, button or frame
  TabCaption,   // index: the tab of the window's tab control
  GridHeading,  // index: the grid column whose heading (row 0) takes the text
};

struct ControlText {
  std::string_view window;  // "Form1", "frmFITac", "FrmDG"
  std::string object;       // objectName; a control-array element is name_index
  TextTarget target = TextTarget::Caption;
  int index = 0;
  std::string text;
  friend bool operator==(const ControlText&, const ControlText&) = default;
};

// Every text the vocabulary decides, for set 2 when set is 2 and for set 1 otherwise.
std::vector<ControlText> VocabularyTexts(int16_t set);

}  // namespace tavri
