// The Display menu's commands.
#include <QAction>

#include "maps/map_state.h"
#include "maps/path_display.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_dp.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"

namespace tavri {

void Form1::ConnectDisplayCommands() {
  if (auto* path = findChild<QAction*>("mnuDisplayPath"))
    connect(path, &QAction::triggered, this, [this] { DisplayPath(); });
}

void Form1::DisplayPath() {
  if (!PrepareDisplay()) {
    unsetCursor();
    return;
  }
  SetPathDisplayFlags(maps_->Flags);
  if (!PreparePathDisplay(session_.model, *maps_, ui_)) return;
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  const QRect frame = frameGeometry();
  dp->ShowPathDisplay(TwipsFromPx(this, frame.width()), TwipsFromPx(this, frame.height()));
  dp->InitPicFull();
}

}  // namespace tavri
