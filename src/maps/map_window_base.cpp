/*
 * Ties the free drawing functions to one window's picture and host. ShiftAndRedraw changes the
 * shared view first and rescales the picture before drawing, so that picture and view agree.
 */
#include "maps/map_window_base.h"

#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_window.h"

namespace tavri {

void MapWindowBase::DisplayModel() { tavri::DisplayModel(s_, maps_, target_, pic_, host_); }

void MapWindowBase::InitPicFull() { tavri::InitPicFull(s_, maps_, ui_, target_, pic_, host_); }

void MapWindowBase::ApplyView() {
  const MapView& v = maps_.View;
  pic_.Scale(v.Left, v.Top, v.Right, v.Bottom);
}

void MapWindowBase::ShiftAndRedraw(double fromX, double fromY, double x, double y) {
  ShiftMapView(maps_.View, fromX - x, fromY - y);
  ApplyView();
  DisplayModel();
}

}  // namespace tavri
