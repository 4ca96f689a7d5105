// The key a kept map drawing is filed under: everything the drawing was drawn from, hashed field
// by field, so that a drawing is put back only where drawing it again would give the same picture.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct MapState;
struct BarrierRec;
class MapPicture;

// FNV-1a over 64-bit words, each value added alone (no struct padding reaches it).
class DrawingKey {
 public:
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    uint64_t w = 0;
    std::memcpy(&w, &v, sizeof v);
    Mix(w);
  }
  void Add(const std::string& text);
  void Add(Rgb c) { Mix(uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16); }
  void Floats(const float* p, size_t n);
  uint64_t Value() const { return h_; }

 private:
  void Mix(uint64_t w) {
    h_ ^= w;
    h_ *= 0x100000001b3ULL;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

void AddFont(DrawingKey& k, const FontSpec& font);
// The picture's scale and font.
void AddPicture(DrawingKey& k, const MapPicture& pic);
// The street layers in use with their styles and kept vertices; false when one would be read
// from its file (such a drawing is not kept).
bool AddStreets(DrawingKey& k, const Session& s, const MapState& maps);
// A barrier as the drawings show it: ends, key, side point, weights, crosspoints.
void AddBarrier(DrawingKey& k, const BarrierRec& b);

}  // namespace tavri
