#include "mainwindow/forms/form1.h"

#include "mainwindow/captions.h"
#include "session.h"
#include "ui/qt_ui.h"

namespace tavri {

Form1::Form1(Session& session, Ui& ui, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), session_(session), ui_(ui), settings_(settings) {
  setObjectName("Form1");
  resize(1024, 720);
  SetFormCaptions();
}

void Form1::SetFormCaptions() { setWindowTitle(ToQt(FormCaption(session_.run.ModelPath))); }

}  // namespace tavri
