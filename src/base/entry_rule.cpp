/*
 * Judges the text of an entry box against its rule and words the refusal, an empty string meaning
 * that the text is taken. EntryRefusal has RefusalByRange do the checks in order (blank, text
 * length or number, bounds, wholeness), and the first that fails decides the message. Blanks
 * around the text are ignored in judging it, but the refusal quotes it as typed.
 */
#include "base/entry_rule.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "base/codec.h"
#include "base/numeric_text.h"

namespace tavri {

namespace {

std::string Bound(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For two blanks, "ab" and a blank, first is 2 and the last place is 3, so 2 characters are
  // kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string EntryRange(const EntryRule& rule) {
  return "(" + Bound(rule.min, rule.decimals) + " to " + Bound(rule.max, rule.decimals) + ")";
}

std::string EntryNamed(std::string_view text, bool head) {
  if (!Trimmed(text).empty()) return std::string(text);
  return head ? "A blank" : "a blank";
}

namespace {

std::string RefusalByRange(const EntryRule& rule, std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (t.empty() && rule.mayBeEmpty) return {};
  const std::string named = t.empty() ? std::string("A blank") : "\"" + std::string(text) + "\"";
  const std::string head = named + ": " + std::string(rule.name);
  if (rule.kind == EntryKind::Text) {
    if (t.empty()) return head + " must not be empty";
    // Counted as the Windows-1252 field keeps it: one character, one byte.
    if (rule.maxLength > 0 && EncodeCp1252(TrimRight(text)).size() > rule.maxLength)
      return head + " is too long (at most " + std::to_string(rule.maxLength) + " characters)";
    return {};
  }
  // Blank text that the rule does not allow is no number either, so it gets the "must be a number"
  // refusal.
  const std::optional<double> v = IsNumber(t) ? ParseNumber(t) : std::nullopt;
  if (!v) return head + " must be a number " + EntryRange(rule);
  if (*v < rule.min || *v > rule.max) return head + " is out of range " + EntryRange(rule);
  // Tested after the bounds: with 1 to 20, 25.5 is out of range and only 2.5 is refused as not
  // whole.
  if (rule.kind == EntryKind::Whole && std::floor(*v) != *v)
    return head + " must be a whole number " + EntryRange(rule);
  return {};
}

}  // namespace

std::string EntryRefusal(const EntryRule& rule, std::string_view text) {
  std::string refusal = RefusalByRange(rule, text);
  // The rule's own words replace a refusal already found; they never cause one.
  if (!refusal.empty() && !rule.words.empty()) return std::string(rule.words);
  return refusal;
}

}  // namespace tavri
