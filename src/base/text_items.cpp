/*
 * Walks a text held whole in memory with a single forward cursor. Reading by item and reading by
 * line move the same cursor, so calls can be mixed and each goes on where the last one stopped.
 * The line count rises only where a line end is consumed, so no loop may step over one by itself.
 */
#include "base/text_items.h"

#include <utility>

#include "base/codec.h"

namespace tavri {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TextItems::TextItems(std::string text) : text_(std::move(text)) {}

TextItems TextItems::FromFileBytes(std::string_view bytes) { return TextItems(DecodeCp1252(bytes)); }

bool TextItems::AtLineEnd(size_t p) const { return p < text_.size() && (text_[p] == '\r' || text_[p] == '\n'); }

// Must be called with pos_ on a line end, as nothing here checks it.
void TextItems::SkipLineEnd() {
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

size_t TextItems::SkipBlanks(size_t p) const {
  while (p < text_.size() && IsBlank(text_[p])) ++p;
  return p;
}

// Looks ahead on a copy of the position; a remaining comma counts as an item.
bool TextItems::AtEnd() const {
  for (size_t p = pos_; p < text_.size(); ++p) {
    char c = text_[p];
    if (!IsBlank(c) && c != '\r' && c != '\n') return false;
  }
  return true;
}

std::optional<std::string> TextItems::Next() {
  for (;;) {
    pos_ = SkipBlanks(pos_);
    if (!AtLineEnd(pos_)) break;
    SkipLineEnd();
  }
  if (pos_ >= text_.size()) return std::nullopt;
  // Taken before the separator is consumed, since a line end there already raises line_.
  lastLine_ = line_;

  std::string item;
  if (text_[pos_] == '"') {
    size_t start = pos_ + 1;
    size_t end = start;
    while (end < text_.size() && text_[end] != '"' && !AtLineEnd(end)) ++end;
    item = text_.substr(start, end - start);
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd(pos_)) ++pos_;
  } else if (numberMode_) {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd(pos_) && !IsBlank(text_[pos_])) ++pos_;
    item = text_.substr(start, pos_ - start);
    // Without this, "1 ,2" would give an empty item between 1 and 2.
    pos_ = SkipBlanks(pos_);
  } else {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd(pos_)) ++pos_;
    item = Trim(std::string_view(text_).substr(start, pos_ - start));
  }
  // At most one separator goes, so "a,,b" gives "a", "" and "b".
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (AtLineEnd(pos_)) {
      SkipLineEnd();
    }
  }
  return item;
}

std::optional<std::string> TextItems::NextLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  lastLine_ = line_;
  size_t start = pos_;
  while (pos_ < text_.size() && !AtLineEnd(pos_)) ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size()) SkipLineEnd();
  return line;
}

}  // namespace tavri
