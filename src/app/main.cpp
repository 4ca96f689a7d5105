// The program: one Session, the Qt ports, and the main window.
#include <QApplication>

#include "base/paths.h"
#include "mainwindow/forms/form1.h"
#include "session.h"
#include "ui/qt_settings.h"
#include "ui/qt_ui.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tavri::Session session;
  session.env.programPath = tavri::ProgramPath();
  session.env.programFolder = tavri::ProgramFolder();
  tavri::QtUi ui;
  tavri::QtSettings settings;
  tavri::Form1 form(session, ui, settings);
  ui.SetParent(&form);
  form.show();
  return app.exec();
}
