#include "model/designations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr size_t kNoItem = std::string::npos;

enum class Kind { Facility, Sector };

// The key value of an item that reads as a number; nothing when it is too large for a key.
std::optional<int32_t> KeyValue(std::string_view item) {
  const NumResult<int32_t> key = ParseMapKey(item);
  if (!key.ok()) return std::nullopt;
  return key.value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr size_t kChainWidth = decltype(FacilityText::Chain)::size();

struct ChainKey {
  uint8_t length = 0;
  std::array<char, kChainWidth> upper{};
};

// One call of a parser: the source text, the marks of what it selected, and the list it fills.
class Parse {
 public:
  Parse(Session& s, Ui& ui, Kind kind, int16_t group)
      : s_(s),
        ui_(ui),
        kind_(kind),
        group_(group),
        list_(kind == Kind::Facility ? s.selection.FacilityList : s.selection.SectorList),
        count_(s.selection.Count) {
    // Never read past any array the scan touches, whatever the header's count says.
    const Model& m = s.model;
    size_t n = 0;
    if (kind == Kind::Facility) {
      n = std::min({static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0)), m.Facilities.size(),
                    m.FacilityTexts.size(), list_.size()});
    } else {
      n = std::min({static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), m.Sectors.size(), list_.size()});
    }
    n_ = static_cast<int>(n);
  }

  bool Run() {
    const bool fac = kind_ == Kind::Facility;
    if (group_ < 0 || group_ > static_cast<int>(kGroupDefCount)) {
      return Fail(fac ? " No such facility group number" : " No such sector group number");
    }
    text_ = SourceText();
    if (text_ == ",") {
      count_ = 0;
      return Fail(fac ? "facility group not defined" : "Sector group not defined");
    }
    if (text_ == "*,") {
      for (int i = 1; i <= n_; ++i) list_[static_cast<size_t>(i)] = static_cast<int16_t>(i);
      count_ = static_cast<int16_t>(n_);
      return false;
    }
    return fac ? ScanFacilities() : ScanSectors();
  }

 private:
  std::string SourceText() {
    if (group_ > 0) {
      auto& defs = kind_ == Kind::Facility ? s_.model.FacilityGroupDefs : s_.model.SectorGroupDefs;
      auto& def = defs[static_cast<size_t>(group_)];
      if (def.bytes()[0] == 0) def.set("");
      // Always closed with a comma, so a definition that ends in one has an empty last item.
      return Trim(def.str()) + ",";
    }
    std::string text = Trim(s_.selection.DesignationText);
    if (text.empty() || text.back() != ',') text += ',';
    return text;
  }

  bool ScanFacilities() {
    size_t at = text_.find("  ");
    if (at != std::string::npos) {
      return Fail("Double blanks not allowed in facility group definition" + FacilitySuffix(at));
    }
    at = text_.find(" -");
    if (at != std::string::npos) {
      return Fail("A blank is not allowed before a dash in facility group definition" + FacilitySuffix(at));
    }
    at = text_.find("- ");
    if (at != std::string::npos) {
      return Fail("A blank is not allowed after a dash in facility group definition" + FacilitySuffix(at));
    }

    StartScan();
    size_t itemStart = kNoItem;
    bool rangePending = false;
    int32_t rangeStart = 0;
    bool pointSeen = false;
    // The keys typed, while every item is a plain key: "no facilities in the group" is untrue for them.
    std::string keys;
    bool onlyKeys = true;
    for (size_t p = 0; p < text_.size(); ++p) {
      const char c = text_[p];
      if (c == ',') {
        if (itemStart == kNoItem) return Fail(" Invalid facility group definition." + FacilitySuffix(p));
        const std::string item = text_.substr(itemStart, p - itemStart);
        if (rangePending) {
          if (!IsNumber(item)) return Fail(item + " is an invalid end of range." + FacilitySuffix(p));
          const auto end = KeyValue(item);
          if (!end) return Fail(item + " is an invalid facility number." + FacilitySuffix(p));
          AddRange(rangeStart, *end);
          onlyKeys = false;
        } else if (IsNumber(item)) {
          const auto key = KeyValue(item);
          if (!key) return Fail(item + " is an invalid facility number." + FacilitySuffix(p));
          AddRange(*key, *key);
          keys += (keys.empty() ? "" : ", ") + Trim(item);
        } else if (!AddChain(item)) {
          return Fail("Chain name " + ToUpperCp1252(item) + " not found", "Chain name not found");
        }
        itemStart = kNoItem;
        rangePending = false;
        pointSeen = false;
      } else if (c == '-') {
        if (itemStart == kNoItem || rangePending) {
          return Fail(" Invalid facility group definition." + FacilitySuffix(p));
        }
        const std::string item = text_.substr(itemStart, p - itemStart);
        // A dash after a part that is no number belongs to a chain name ("North-Side").
        if (IsNumber(item)) {
          const auto start = KeyValue(item);
          if (!start) return Fail(item + " is an invalid facility number." + FacilitySuffix(p));
          rangeStart = *start;
          rangePending = true;
          itemStart = kNoItem;
          pointSeen = false;
        }
      } else if (c == '.') {
        if (pointSeen) return Fail(" Invalid facility group definition." + FacilitySuffix(p));
        pointSeen = true;
        // A leading point is part of the number: ".5" is a half, not 5.
        if (itemStart == kNoItem) itemStart = p;
      } else if (itemStart == kNoItem) {
        itemStart = p;
      }
    }
    if (count_ == 0 && group_ == 0 && onlyKeys && !keys.empty()) {
      const bool one = keys.find(',') == std::string::npos;
      return Fail(one ? " No facility has the key " + keys : " No facility has any of the keys " + keys);
    }
    if (count_ == 0) {
      return Fail(" No facilities in facility group" + (group_ > 0 ? std::to_string(group_) : std::string()));
    }
    return false;
  }

  bool ScanSectors() {
    if (text_.find(' ') != std::string::npos) return Fail("Blanks not allowed in sector group definition");
    const size_t at = text_.find(",,");
    if (at != std::string::npos) {
      std::string message = "Adjacent commas (,,) are not allowed in sector group definition";
      if (group_ > 0) message += " - sector group " + std::to_string(group_) + " - character " + Pos(at);
      return Fail(message);
    }

    StartScan();
    size_t itemStart = kNoItem;
    bool rangePending = false;
    int32_t rangeStart = 0;
    bool pointSeen = false;
    for (size_t p = 0; p < text_.size(); ++p) {
      const char c = text_[p];
      if (c == ',') {
        if (itemStart == kNoItem) return Fail(SectorCharError(p));
        const std::string item = text_.substr(itemStart, p - itemStart);
        if (rangePending) {
          if (!IsNumber(item)) return Fail(item + " is an invalid end of range." + SectorSuffix(p));
          const auto end = KeyValue(item);
          if (!end) return Fail(item + " is an invalid sector number." + SectorSuffix(p));
          AddRange(rangeStart, *end);
        } else {
          const auto key = IsNumber(item) ? KeyValue(item) : std::nullopt;
          if (!key) return Fail(item + " is an invalid sector number." + SectorSuffix(p));
          AddRange(*key, *key);
        }
        itemStart = kNoItem;
        rangePending = false;
        pointSeen = false;
      } else if (c == '-') {
        if (rangePending) return Fail(" Invalid sector group definition (multiple dashes)." + SectorSuffix(p));
        if (itemStart == kNoItem) return Fail(SectorCharError(p));
        const std::string item = text_.substr(itemStart, p - itemStart);
        const auto start = IsNumber(item) ? KeyValue(item) : std::nullopt;
        if (!start) return Fail(item + " is an invalid sector number." + SectorSuffix(p));
        rangeStart = *start;
        rangePending = true;
        itemStart = kNoItem;
        pointSeen = false;
      } else if (c == '.') {
        if (pointSeen) {
          return Fail(" Invalid sector group definition (multiple decimal points in one number)." + SectorSuffix(p));
        }
        pointSeen = true;
        if (itemStart == kNoItem) itemStart = p;
      } else if (IsDigit(c)) {
        if (itemStart == kNoItem) itemStart = p;
      } else {
        return Fail(SectorCharError(p));
      }
    }
    if (count_ == 0) {
      return Fail(group_ > 0 ? " No sectors in sector group number " + std::to_string(group_)
                             : std::string(" No sectors in sector group"));
    }
    return false;
  }

  void StartScan() {
    count_ = 0;
    marks_.assign(static_cast<size_t>(n_) + 1, 0);
  }

  int32_t KeyOf(int i) const {
    const auto k = static_cast<size_t>(i);
    return kind_ == Kind::Facility ? s_.model.Facilities.unchecked(k).MapKey : s_.model.Sectors.unchecked(k).MapKey;
  }

  void Add(int i) {
    if (marks_[static_cast<size_t>(i)] != 0) {
      const bool fac = kind_ == Kind::Facility;
      ui_.MsgBox(std::string(fac ? "Warning - facility " : "Warning - sector ") + MapKeyText(KeyOf(i)) +
                 (fac ? " is included in the facility group more than one time "
                      : " is included in the sector group more than one time "));
      return;
    }
    marks_[static_cast<size_t>(i)] = 1;
    ++count_;
    list_[static_cast<size_t>(count_)] = static_cast<int16_t>(i);
  }

  // Every element whose key lies in lo..hi, in index order. The linear scan stops at the first
  // key above hi; on arrays in key order a binary search finds the same elements.
  void AddRange(int32_t lo, int32_t hi) {
    if (InKeyOrder()) {
      int first = 1, last = n_ + 1;  // first key >= lo
      while (first < last) {
        const int mid = first + (last - first) / 2;
        if (KeyOf(mid) < lo)
          first = mid + 1;
        else
          last = mid;
      }
      for (int i = first; i <= n_ && KeyOf(i) <= hi; ++i) Add(i);
      return;
    }
    for (int i = 1; i <= n_; ++i) {
      const int32_t key = KeyOf(i);
      if (key > hi) break;
      if (key >= lo) Add(i);
    }
  }

  bool InKeyOrder() {
    if (keyOrder_ < 0) {
      keyOrder_ = 1;
      for (int i = 2; i <= n_; ++i) {
        if (KeyOf(i) < KeyOf(i - 1)) {
          keyOrder_ = 0;
          break;
        }
      }
    }
    return keyOrder_ == 1;
  }

  // Adds every facility of the chain, compared in upper case with the chain without its outer
  // blanks; the item itself is taken exactly as written. False when no facility has the chain.
  bool AddChain(const std::string& item) {
    const std::string upper = ToUpperCp1252(item);
    const std::string sought = EncodeCp1252(upper);
    // A character Windows-1252 cannot hold matches no stored chain, not even a "?".
    if (DecodeCp1252(sought) != upper || sought.size() > kChainWidth) return false;
    if (chains_.empty()) BuildChains();
    bool found = false;
    for (int i = 1; i <= n_; ++i) {
      const ChainKey& chain = chains_[static_cast<size_t>(i)];
      if (chain.length == sought.size() && std::equal(sought.begin(), sought.end(), chain.upper.begin())) {
        found = true;
        Add(i);
      }
    }
    return found;
  }

  // The chains as the items are compared with them, packed: a definition may name dozens of
  // chains, and the records are too wide to walk once per name.
  void BuildChains() {
    chains_.resize(static_cast<size_t>(n_) + 1);
    for (int i = 1; i <= n_; ++i) {
      const auto& bytes = s_.model.FacilityTexts.unchecked(static_cast<size_t>(i)).Chain.bytes();
      // As FieldText reads a field: up to its first NUL, without blanks and tabs around it.
      size_t a = 0, z = 0;
      while (z < bytes.size() && bytes[z] != 0) ++z;
      while (a < z && (bytes[a] == ' ' || bytes[a] == '\t')) ++a;
      while (z > a && (bytes[z - 1] == ' ' || bytes[z - 1] == '\t')) --z;
      ChainKey& chain = chains_[static_cast<size_t>(i)];
      chain.length = static_cast<uint8_t>(z - a);
      for (size_t k = a; k < z; ++k) chain.upper[k - a] = static_cast<char>(ToUpperCp1252Byte(bytes[k]));
    }
  }

  // The character position (from 1) of the byte at `byte`: texts are UTF-8, and a person counts
  // characters.
  std::string Pos(size_t byte) const {
    size_t chars = 1;
    for (size_t k = 0; k < byte; ++k) {
      if ((static_cast<uint8_t>(text_[k]) & 0xC0) != 0x80) ++chars;
    }
    return std::to_string(chars);
  }

  std::string FacilitySuffix(size_t byte) const {
    std::string out;
    if (group_ > 0) out = " (facility group number " + std::to_string(group_) + ")";
    return out + " (character " + Pos(byte) + ")";
  }

  std::string SectorSuffix(size_t byte) const {
    if (group_ > 0) return " (sector group " + std::to_string(group_) + " - character " + Pos(byte) + ")";
    return " (character " + Pos(byte) + ")";
  }

  std::string SectorCharError(size_t byte) const {
    if (group_ > 0) {
      return " Invalid sector group definition  - sector group " + std::to_string(group_) + " - character " + Pos(byte);
    }
    return " Invalid sector group definition  - character " + Pos(byte);
  }

  bool Fail(const std::string& message, const std::string& title = {}) {
    ui_.MsgBox(message, MsgButtons::OK, title);
    return true;
  }

  Session& s_;
  Ui& ui_;
  Kind kind_;
  int16_t group_;
  Vec1<int16_t>& list_;
  int16_t& count_;
  int n_ = 0;
  std::string text_;
  std::vector<uint8_t> marks_;
  int keyOrder_ = -1;  // unknown until a key or range needs it
  std::vector<ChainKey> chains_;
};

}  // namespace

bool ParseFacGrp(Session& s, Ui& ui, int16_t groupNumber) { return Parse(s, ui, Kind::Facility, groupNumber).Run(); }

bool ParseSecGrp(Session& s, Ui& ui, int16_t groupNumber) { return Parse(s, ui, Kind::Sector, groupNumber).Run(); }

}  // namespace tavri
