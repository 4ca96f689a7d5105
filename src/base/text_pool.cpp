/*
 * Interns texts through a hash table whose slots point into a list of entries, which in turn point
 * into one block of characters. Intern probes the table and appends only on a miss. Compact
 * rewrites block and entries and then has Rehash rebuild the table, since slots hold positions in
 * the entry list. Slot counts stay powers of two so that a mask can replace the modulo.
 */
#include "base/text_pool.h"

#include <string>

#include "base/runtime_error.h"

namespace tavri {

uint32_t TextPool::Hash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 0x100000001b3ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t TextPool::Intern(std::string_view text) {
  const char* base = chars_.data();
  if (!chars_.empty() && text.data() >= base && text.data() < base + chars_.size()) {
    const std::string copy(text);  // the block may move while the copy is appended
    return Intern(copy);
  }
  // At least half the slots stay free, so the probe below always meets a free one: with 1024
  // slots, the 513th text makes 1026 > 1024 and doubles the table first.
  if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 1024 : slots_.size() * 2);
  const uint32_t hash = Hash(text);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) {
      const uint32_t id = Append(text, hash);
      slots_[i] = id + 1;
      return id;
    }
    const Entry& e = entries_[slot - 1];
    if (e.hash == hash && Get(slot - 1) == text) return slot - 1;
  }
}

uint32_t TextPool::Append(std::string_view text, uint32_t hash) {
  // A slot stores id + 1 in 32 bits, so the ids must stop short of the top.
  if (entries_.size() >= UINT32_MAX - 1 || text.size() > UINT32_MAX) throw RuntimeError(kErrOutOfMemory);
  const uint64_t offset = chars_.size();
  chars_.insert(chars_.end(), text.begin(), text.end());
  entries_.push_back({offset, static_cast<uint32_t>(text.size()), hash});
  return static_cast<uint32_t>(entries_.size() - 1);
}

void TextPool::Rehash(size_t slotCount) {
  std::vector<uint32_t> slots(slotCount, 0);
  const size_t mask = slotCount - 1;
  for (size_t id = 0; id < entries_.size(); ++id) {
    size_t i = entries_[id].hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<uint32_t>(id + 1);
  }
  slots_ = std::move(slots);
}

void TextPool::Clear() {
  chars_ = {};
  entries_ = {};
  slots_ = {};
}

// Live texts keep their order and close the gaps: live {1, 0, 1} gives remap {0, 0, 1}, where the
// middle 0 means nothing.
std::vector<uint32_t> TextPool::Compact(const std::vector<bool>& live) {
  std::vector<uint32_t> remap(entries_.size(), 0);
  std::vector<char> chars;
  std::vector<Entry> entries;
  for (size_t id = 0; id < entries_.size(); ++id) {
    if (!live[id]) continue;
    const Entry& e = entries_[id];
    remap[id] = static_cast<uint32_t>(entries.size());
    entries.push_back({chars.size(), e.length, e.hash});
    chars.insert(chars.end(), chars_.begin() + static_cast<std::ptrdiff_t>(e.offset),
                 chars_.begin() + static_cast<std::ptrdiff_t>(e.offset + e.length));
  }
  chars_ = std::move(chars);
  entries_ = std::move(entries);
  size_t slotCount = 1024;
  while (slotCount < entries_.size() * 2 + 2) slotCount *= 2;
  Rehash(slotCount);
  return remap;
}

}  // namespace tavri
