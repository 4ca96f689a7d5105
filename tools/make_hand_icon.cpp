// Writes the pan pointer that ships beside the program: make_hand_icon <path of Hand.ico>.
#include <cstdio>

#include "base/runtime_error.h"
#include "maps/hand_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hand_icon <path of Hand.ico>\n");
    return 2;
  }
  try {
    tavri::WriteHandIcon(argv[1]);
  } catch (const tavri::RuntimeError& e) {
    std::fprintf(stderr, "make_hand_icon: %s: %s\n", argv[1], e.description().c_str());
    return 1;
  }
  return 0;
}
