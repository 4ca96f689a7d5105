// What the Groups and Overrides windows share without widgets: the session, the shared map
// state, the Ui, the window's picture and host, and the redraws of their own picture.
#pragma once

#include "maps/display_model.h"

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPicture;
class FullViewHost;

class MapWindowBase {
 public:
  Session& session() { return s_; }
  MapState& maps() { return maps_; }
  Ui& ui() { return ui_; }
  MapPicture& picture() { return pic_; }

  // The full redraw at the present view; the full view of the model, then its redraw.
  void DisplayModel();
  void InitPicFull();

 protected:
  MapWindowBase(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host, MapWindow target)
      : s_(s), maps_(maps), ui_(ui), pic_(pic), host_(host), target_(target) {}
  ~MapWindowBase() = default;
  // The picture scaled to the shared view.
  void ApplyView();
  // The view shifted so that the map point (fromX, fromY) comes under (x, y), then redrawn.
  void ShiftAndRedraw(double fromX, double fromY, double x, double y);

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MapPicture& pic_;
  FullViewHost& host_;

 private:
  MapWindow target_;
};

}  // namespace tavri
