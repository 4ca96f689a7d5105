// A pool of interned texts: each distinct text is stored once, in one block of characters, and
// named by a 32-bit id. A grid's cells hold ids, so a text repeated down a column costs nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavri {

class TextPool {
 public:
  // The id of the text, adding it when new. `text` may point into the pool itself.
  uint32_t Intern(std::string_view text);
  // Valid until the next Intern, Compact or Clear.
  std::string_view Get(uint32_t id) const {
    const Entry& e = entries_[id];
    return {chars_.data() + e.offset, e.length};
  }
  size_t size() const { return entries_.size(); }
  void Clear();
  // Keeps the texts whose ids are marked live (live.size() == size()) and returns each old id's
  // new id (unspecified for dead ones).
  std::vector<uint32_t> Compact(const std::vector<bool>& live);

 private:
  struct Entry {
    uint64_t offset;
    uint32_t length;
    uint32_t hash;
  };
  static uint32_t Hash(std::string_view text);
  void Rehash(size_t slotCount);
  uint32_t Append(std::string_view text, uint32_t hash);

  std::vector<char> chars_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // open addressing: id + 1, 0 for a free slot
};

}  // namespace tavri
