// The program: one Session, the Qt ports, the splash window and then the main window.
#include <QApplication>
#include <memory>

#include "base/paths.h"
#include "globe/forms/frm_ge.h"
#include "globe/forms/globe_web.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_splash.h"
#include "mainwindow/forms/frm_status.h"
#include "session/session.h"
#include "ui/button_keys.h"
#include "ui/popup_keys.h"
#include "ui/print_job.h"
#include "ui/qt_settings.h"

int main(int argc, char** argv) {
  tavri::PrepareGlobeEngine();
  QApplication app(argc, argv);
  tavri::PressFocusedButtonsOnEnter(app);
  tavri::OpenPopUpsByKeys(app);
  // The main window ends the program itself; the splash closing first must not.
  app.setQuitOnLastWindowClosed(false);
  tavri::Session session;
  session.env.programPath = tavri::ProgramPath();
  session.env.programFolder = tavri::ProgramFolder();
  session.paper = tavri::DefaultPrinterPaper();
  tavri::StatusUi ui;
  tavri::QtSettings settings;
  std::unique_ptr<tavri::Form1> form;

  tavri::FrmSplash splash;
  QObject::connect(&splash, &tavri::FrmSplash::Finished, [&] {
    form = std::make_unique<tavri::Form1>(session, ui, settings);
    form->SetGlobeWindowMaker(
        [](QWidget* parent) -> QWidget* { return new tavri::FrmGE(tavri::ShippedCesiumFolder(), parent); });
    ui.SetParent(form.get());
    ui.SetStatusWindow(form->StatusWindow());
    form->Load();
  });
  splash.show();
  return app.exec();
}
