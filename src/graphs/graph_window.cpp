#include "graphs/graph_window.h"

namespace tavri {

GraphWindowState::GraphWindowState() {
  // At load only the growth chart's area is shown.
  graphs[2].visible = true;
}

}  // namespace tavri
