// The view of a map picture: the model coordinates at its four edges and the picture's size in
// pixels, with the conversions between the two.
//
// The edges are 32-bit floats, as the model's coordinates are; the conversions work in double so
// that a point taken from a pixel and back lands on the same pixel even far from the origin.
#pragma once

namespace tavri {

struct MapView {
  float Top = 0;  // Y at the upper edge; above Bottom whenever the view has a height (north up)
  float Bottom = 0;
  float Right = 0;
  float Left = 0;
  double DeviceWidth = 1;  // pixels
  double DeviceHeight = 1;

  double ScaleWidth() const { return static_cast<double>(Right) - Left; }
  double ScaleHeight() const { return static_cast<double>(Bottom) - Top; }  // negative: Y upward

  // Pixel position (from the upper-left corner, fractional) of a model point, and back.
  double ToDeviceX(double x) const;
  double ToDeviceY(double y) const;
  double ToUserX(double px) const;
  double ToUserY(double py) const;

  friend bool operator==(const MapView&, const MapView&) = default;
};

}  // namespace tavri
