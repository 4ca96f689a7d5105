#include "mainwindow/forms/form1.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(Form1Test, EmptyMainWindowIsTitledWithTheProgramName) {
  Session s;
  ScriptedUi ui;
  MemorySettings settings;
  Form1 form(s, ui, settings);
  form.show();
  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle().toStdString(), "Tavri Professional  ");
  s.run.ModelPath = "/data/market.bal";
  form.SetFormCaptions();
  EXPECT_EQ(form.windowTitle().toStdString(), "Tavri Professional  /data/market.bal");
}

}  // namespace
}  // namespace tavri
