// Writes the print preview's toolbar pictures that ship beside the program:
// make_toolbar_pictures <folder>.
#include <cstdio>

#include "base/runtime_error.h"
#include "output/toolbar_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_toolbar_pictures <folder>\n");
    return 2;
  }
  try {
    tavri::WriteToolbarPictures(argv[1]);
  } catch (const tavri::RuntimeError& e) {
    std::fprintf(stderr, "make_toolbar_pictures: %s: %s\n", argv[1], e.description().c_str());
    return 1;
  }
  return 0;
}
