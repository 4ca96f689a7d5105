#include "base/map_view.h"

namespace tavri {

namespace {
// A view without extent in one direction maps everything onto its first edge.
double Ratio(double device, double scale) { return scale == 0 ? 0 : device / scale; }
}  // namespace

double MapView::ToDeviceX(double x) const { return (x - Left) * Ratio(DeviceWidth, ScaleWidth()); }
double MapView::ToDeviceY(double y) const { return (y - Top) * Ratio(DeviceHeight, ScaleHeight()); }
double MapView::ToUserX(double px) const { return Left + (DeviceWidth == 0 ? 0 : px * ScaleWidth() / DeviceWidth); }
double MapView::ToUserY(double py) const { return Top + (DeviceHeight == 0 ? 0 : py * ScaleHeight() / DeviceHeight); }

}  // namespace tavri
