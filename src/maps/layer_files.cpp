/*
 * Moves street layer choices between dialog controls, the model header and the shared MapState.
 * One dialog edits the file and the use of each layer, the other only the use of layers the model
 * already has. Load sets the default cutoff, Activate fills the controls, and Save writes them
 * back and clears MapDialogCancelled, which LayerDialogCancel sets. Layers count from 1, and the
 * arrays are indexed by that number.
 */
#include "maps/layer_files.h"

#include <optional>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "maps/display_model.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

const std::array<LayerRowLabel, 7> kLayerRowLabels{{
    {"  1 - ltd   (interstate)", 255, 96, 96},
    {"  2 - hwy   (highway)", 48, 117, 255},
    {" 3 - maj  (major road)", 120, 120, 120},
    {" 4 - sr  (street)", 144, 144, 144},
    {" 5 - rlr   (railroad)", 144, 144, 144},
    {" 6 - wt   (water)", 96, 203, 255},
    {" 7         (sector)", 160, 160, 160},
}};

namespace {

// The folder of a file name: up to and including its last "/" before the last character.
std::string FolderOf(const std::string& name) {
  const std::string t = Trim(name);
  // Keeps size() - 2 below from wrapping round. The search skips the last character, so
  // "maps/city/" gives "maps/" and "maps/city/a.dat" gives "maps/city/"; a name without a slash
  // gives an empty folder.
  if (t.size() < 2) return {};
  const size_t slash = t.rfind('/', t.size() - 2);
  return slash == std::string::npos ? std::string{} : t.substr(0, slash + 1);
}

std::string NoFileMessage(int k) {
  return "You must have a file for layer " + std::to_string(k) + " before you request layer " + std::to_string(k);
}

}  // namespace

void LayerFilesLoad(LayerFileControls& c, MapState& maps) {
  c.txtPrintMin = kCutoffDefaultText;
  maps.StreetCutoff = kCutoffDefault;
}

void LayerFilesActivate(LayerFileControls& c, const Session& s, const MapState& maps) {
  c.MapBase.clear();
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    // Cleared first, so a layer without a file shows as unused whatever the map state says.
    c.yes[i] = false;
    const std::string slot = s.model.Header.LayerFiles[i].trimmed();
    if (Trim(slot).empty()) {
      c.txtMapFile[i].clear();
      continue;
    }
    c.txtMapFile[i] = slot;
    c.yes[i] = maps.Layers[i].Use;
    // The first layer that yields a folder decides MapBase; later ones do not replace it.
    if (c.MapBase.empty()) c.MapBase = FolderOf(slot);
  }
}

void LayerFilesSetFile(LayerFileControls& c, int layer, const Session& s, Ui& ui) {
  if (layer < 1 || layer > kStreetLayerCount) return;
  FileDialogRequest r;
  r.kind = FileDialogKind::Open;
  r.title = kOpenMapFileTitle;
  r.filter = layer == 7 ? kSectorDrawingFilter : kStreetFileFilter;
  r.filterIndex = 1;
  r.initialFolder = !c.MapBase.empty() ? c.MapBase : Trim(s.sys.SysSettings.DefaultFilePath.trimmed());
  const std::optional<std::string> file = ui.FileDialog(r);
  // A cancelled dialog leaves the file name and MapBase untouched.
  if (!file || file->empty()) return;
  c.txtMapFile[static_cast<size_t>(layer)] = *file;
  if (c.MapBase.empty()) c.MapBase = FolderOf(*file);
}

bool LayerFilesSave(LayerFileControls& c, Session& s, MapState& maps, Ui& ui) {
  ModelHeader& h = s.model.Header;
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    StreetLayer& L = maps.Layers[i];
    if (!Trim(c.txtMapFile[i]).empty()) {
      // The name passes through the fixed field first, so it is compared in the same form as the
      // header's own copy.
      FixedText<66> field;
      field.set(c.txtMapFile[i]);
      // Another file: its streets are read again at the next drawing. What is put aside is the
      // layer as it was, so that a refused file brings back no file where the layer had none.
      if (field.trimmed() != h.LayerFiles[i].trimmed()) SetStreetsAside(L);
      // The header marks presence with -1 and the map state with true; MultiLayersActivate accepts
      // any nonzero value.
      h.LayerPresent[i] = -1;
      L.Present[0] = true;
      h.LayerFiles[i] = field;
      L.File[0] = field.trimmed();
      L.Use = c.yes[i];
    } else if (c.yes[i]) {
      ui.MsgBox(NoFileMessage(k));
      return false;
    } else {
      h.LayerPresent[i] = 0;
      L.Present[0] = false;
      h.LayerFiles[i].set("");
      L.File[0].clear();
      L.Use = false;
    }
  }
  maps.MapDialogCancelled = false;
  return true;
}

void MultiLayersLoad(MultiLayerControls& c, MapState& maps) {
  c.yes.fill(false);
  c.txtPrintMin = kCutoffDefaultText;
  maps.StreetCutoff = kCutoffDefault;
}

// Fills only check, the layers that have a file. The yes choices are not read from the map state,
// so they stay as MultiLayersLoad cleared them until the user sets them.
void MultiLayersActivate(MultiLayerControls& c, const Session& s) {
  for (int k = 1; k <= kStreetLayerCount; ++k)
    c.check[static_cast<size_t>(k)] = s.model.Header.LayerPresent[static_cast<size_t>(k)] != 0;
}

bool MultiLayersSave(MultiLayerControls& c, MapState& maps, Ui& ui) {
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    // A layer with a file takes the user's choice; one without may only be left unchosen, and
    // choosing it stops the save with a message.
    if (c.check[i]) {
      maps.Layers[i].Use = c.yes[i];
    } else if (c.yes[i]) {
      ui.MsgBox(NoFileMessage(k));
      return false;
    } else {
      maps.Layers[i].Use = false;
    }
  }
  maps.MapDialogCancelled = false;
  return true;
}

// Returns the text the box should show, so that it agrees with the cutoff stored: the user's own
// text when it parses, otherwise the default.
std::string CutoffChanged(const std::string& text, MapState& maps, Ui& ui) {
  const NumResult<float> v = ParseFloat32(text);
  if (v.ok()) {
    maps.StreetCutoff = v.value;
    return text;
  }
  // An emptied box is named, as the other refusals name it, where its text would stand.
  ui.MsgBox((text.empty() ? std::string("A blank") : text) + " is not a number the minimum distance must be a number");
  maps.StreetCutoff = kCutoffDefault;
  return kCutoffDefaultText;
}

void LayerDialogCancel(MapState& maps) { maps.MapDialogCancelled = true; }

}  // namespace tavri
