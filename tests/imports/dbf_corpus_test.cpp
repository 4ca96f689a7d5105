// The dBase reader's fuzz corpus (seeds and findings) replayed as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "imports/dbf_table.h"

namespace tavri {
namespace {

TEST(DbfCorpusTest, EveryInputIsReadOrRefused) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TAVRI_DBF_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ++inputs;
    try {
      const DbfTable t = DbfReader::ReadBytes(bytes.str());
      EXPECT_FALSE(t.fields.empty()) << entry.path();
      EXPECT_EQ(t.values.size(), static_cast<size_t>(t.records) * t.fields.size()) << entry.path();
    } catch (const DbfError&) {
    }
  }
  EXPECT_GE(inputs, 4);
}

}  // namespace
}  // namespace tavri
