// Display > "Google Earth": the globe page written for the model and shown in frmGE.
#include <QAction>
#include <QDir>

#include "globe/globe_command.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

void Form1::ConnectGlobeCommand() {
  ConnectMenuItem(*this, "mnuDisplayGE", [this] { DisplayGE(); });
}

void Form1::DisplayGE() {
  // The host lives on the stack for this one call, so the command can use it only until DisplayGE
  // returns.
  class Host : public GlobeHost {
   public:
    explicit Host(Form1& f) : f_(f) {}
    std::pair<int, int> MainWindowSizePx() const override {
      // The frame geometry takes in the title bar and borders, not just the client area.
      const QRect frame = f_.frameGeometry();
      return {frame.width(), frame.height()};
    }
    // Gives null when no window is loaded and also when the loaded one is not a GlobeWindow.
    GlobeWindow* LoadedGlobeWindow() override { return dynamic_cast<GlobeWindow*>(f_.frmGE_.data()); }
    GlobeWindow* LoadGlobeWindow() override {
      // With no factory set there is nothing to load.
      if (!f_.makeGlobeWindow_) return nullptr;
      f_.frmGE_ = f_.makeGlobeWindow_(&f_);
      return LoadedGlobeWindow();
    }
    std::string TempFolder() const override { return QDir::tempPath().toStdString(); }

   private:
    Form1& f_;
  };
  Host host(*this);
  tavri::DisplayGE(session_, globe_, ui_, settings_, host);
}

}  // namespace tavri
