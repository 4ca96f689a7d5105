// Writes the default system file that ships beside the program: make_default_sys <path>.
#include <cstdio>

#include "base/runtime_error.h"
#include "model/system_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_sys <path of Tavri.sys>\n");
    return 2;
  }
  try {
    tavri::WriteSystemFile(argv[1], tavri::DefaultSysHeader(), tavri::DefaultSysSettings());
  } catch (const tavri::RuntimeError& e) {
    std::fprintf(stderr, "make_default_sys: %s: %s\n", argv[1], e.description().c_str());
    return 1;
  }
  return 0;
}
