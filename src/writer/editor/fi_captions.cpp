/*
 * Builds button captions, label texts and the grid's place for the Balance and Tactics windows;
 * captions number the requests from 1, so index 0 gives "Add B1" or "Add T1".
 */
#include "writer/editor/fi_captions.h"

namespace tavri {

namespace {

constexpr int kGridLeft = 4800;
constexpr int kBalGridTop = 840;
constexpr int kTacGridTop = 600;

std::string Caption(std::string_view verb, bool balance, int index) {
  std::string out(verb);
  out += balance ? " B" : " T";
  out += std::to_string(index + 1);
  return out;
}

}  // namespace

std::string FIAddCaption(bool balance, int index) { return (index == 1 ? " " : "") + Caption("Add", balance, index); }

std::string FIInsertCaption(bool balance, int index) { return Caption("Insert", balance, index); }

std::string FILabelText(std::string_view label) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    out += label[i];
    // Skips the second "&" of a pair: "A&&B" becomes "A&B", and a single "&" stays.
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') ++i;
  }
  return out;
}

FIGridPlace FIGridLayout(bool balance, int windowWidth, int windowHeight) {
  FIGridPlace p;
  p.left = kGridLeft;
  p.top = balance ? kBalGridTop : kTacGridTop;
  // A window 6000 wide gives 1000; at 5000 or less the width keeps its default instead of going to
  // zero or below.
  if (p.left < windowWidth - 200) p.width = windowWidth - 200 - p.left;
  if (p.top < windowHeight - 800) p.height = windowHeight - 800 - p.top;
  return p;
}

}  // namespace tavri
