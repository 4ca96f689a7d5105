// main() of the form tests: one QApplication (offscreen) around the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/pooled_threads.h"
#include "ui/button_keys.h"
#include "ui/popup_keys.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // As the program's main has it, so that the keys reach the windows as they do there.
  tavri::PressFocusedButtonsOnEnter(app);
  tavri::OpenPopUpsByKeys(app);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Nothing of the tests may still run when the process ends and the leak checker stops it.
  tavri::EndPooledThreads();
  return result;
}
