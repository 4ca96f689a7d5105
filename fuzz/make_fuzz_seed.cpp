// Writes seed files for the model-file fuzz target: make_fuzz_seed <folder>. The seeds are the
// test fixture's model with every section, and an empty one, written by the program's writer.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/model_file.h"
#include "model_file_fixture.h"
#include "support/temp_dir.h"

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seed <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  tavri::TempDir dir;
  tavri::Session full;
  tavri::BuildFixtureModel(full, dir);
  Write(folder + "fixture.bal", tavri::EncodeModelFile(full, tavri::MakeSaveStamp(full.env)));
  tavri::Session tactics;
  tavri::BuildFixtureModel(tactics, dir, {.tactics = true, .scheme = 3});
  Write(folder + "tactics.p1", tavri::EncodeModelFile(tactics, tavri::MakeSaveStamp(tactics.env)));
  tavri::Session empty;
  tavri::BuildEmptyModel(empty, dir);
  Write(folder + "empty.bal", tavri::EncodeModelFile(empty, tavri::MakeSaveStamp(empty.env)));
  return 0;
}
