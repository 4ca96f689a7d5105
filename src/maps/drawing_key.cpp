/*
 * Feeds strings, floats, fonts, picture scales, street layers and barriers into a running 64-bit
 * key. Each helper mixes into the DrawingKey it is handed, so the order of calls is part of the
 * result.
 */
#include "maps/drawing_key.h"

#include <algorithm>

#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "model/model_records.h"
#include "session/session.h"

namespace tavri {

// The length goes in first, so "ab" then "c" differs from "a" then "bc". Ten characters make two
// words, the second holding two bytes padded with zeros.
void DrawingKey::Add(const std::string& text) {
  Add(text.size());
  for (size_t i = 0; i < text.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, text.data() + i, std::min<size_t>(8, text.size() - i));
    Mix(w);
  }
}

void DrawingKey::Floats(const float* p, size_t n) {
  Add(n);
  // Two floats share a word: n = 5 mixes two pairs, then the last float alone.
  for (size_t i = 0; i + 1 < n; i += 2) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    Mix(w);
  }
  if (n % 2 == 1) Add(p[n - 1]);
}

void AddFont(DrawingKey& k, const FontSpec& font) {
  k.Add(font.name);
  k.Add(font.size);
  for (bool b : {font.bold, font.italic, font.underline, font.strikeout}) k.Add(b);
}

void AddPicture(DrawingKey& k, const MapPicture& pic) {
  for (double v : {pic.ScaleLeft(), pic.ScaleTop(), pic.ScaleWidth(), pic.ScaleHeight()}) k.Add(v);
  AddFont(k, pic.Font());
}

bool AddStreets(DrawingKey& k, const Session& s, const MapState& maps) {
  for (int layer = 1; layer <= kStreetLayerCount; ++layer) {
    const StreetLayer& L = maps.Layers[static_cast<size_t>(layer)];
    k.Add(L.Use);
    if (!L.Use) continue;
    const StreetLayerStyle& style = s.run.LayerTable[static_cast<size_t>(layer - 1)];
    k.Add(style.Colour);
    k.Add(style.Width);
    for (int m = 0; m < kStreetMarketCount; ++m) {
      const auto mi = static_cast<size_t>(m);
      // The key is already partly fed here, so after false its value must not be used.
      if (L.Present[mi] && !L.Cached[mi]) return false;
      k.Add(L.Present[mi]);
      k.Add(L.File[mi]);
    }
    // Slot 0 is hashed too: Count 5 takes six floats, a negative Count one, and neither vector is
    // read past its end.
    const size_t n = std::min({static_cast<size_t>(std::max(L.Count, 0)) + 1, L.X.size(), L.Y.size()});
    k.Add(L.Count);
    k.Floats(L.X.data(), n);
    k.Floats(L.Y.data(), n);
  }
  return true;
}

void AddBarrier(DrawingKey& k, const BarrierRec& b) {
  k.Add(b.BarrierKey);
  for (float c : {b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY, b.Weight1, b.Weight2}) k.Add(c);
  k.Add(b.CrossCount);
  for (size_t j = 1; j <= b.CrossX.size(); ++j) {
    k.Add(b.CrossX[j]);
    k.Add(b.CrossY[j]);
  }
}

}  // namespace tavri
