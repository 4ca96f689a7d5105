// Texts that come into the model with letters its Windows-1252 fields cannot hold: every door a
// text comes by keeps it with "?" for each such letter and says so, naming record, field and
// letters, in one message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

class KeptTexts {
 public:
  // The notes a message lists; the rest are counted.
  static constexpr size_t kListed = 10;

  // The text as the model keeps it (KeptCp1252Text); where that differs from the text, notes the
  // record, the field and the letters that cannot be kept.
  std::string Keep(std::string_view record, std::string_view field, std::string_view utf8);

  bool empty() const { return count_ == 0; }
  size_t count() const { return count_; }
  // Every note in one message; empty when nothing was noted.
  std::string Message() const;

 private:
  std::vector<std::string> lines_;
  size_t count_ = 0;
};

}  // namespace tavri
