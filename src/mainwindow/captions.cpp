/*
 * Stores the open model's caption in the session before SetFormCaptions runs, since that call
 * receives only session and port.
 */
#include "mainwindow/captions.h"

#include "mainwindow/startup.h"
#include "session/session.h"

namespace tavri {

std::string FormCaption(const std::string& modelPath) { return "Tavri Professional  " + modelPath; }

void ShowFormCaptions(Session& s, MainWindowPort& port) {
  s.fileMenu.FormCaption = FormCaption(s.run.ModelPath);
  SetFormCaptions(s, port);
}

}  // namespace tavri
