/*
 * Drives the menu command that shows the model in a globe window, with a fake window in place of
 * the real one. The fixture hands the main window a maker function; the command writes a page
 * beside the model's base path and passes its path to whatever that maker returned, and the fake
 * records each call.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "form1_fixture.h"
#include "globe/globe_command.h"
#include "sample/sample_market.h"
#include "session/session.h"

namespace tavri {
namespace {

// A globe window that shows nothing and keeps what it was asked.
class FakeGlobe : public QWidget, public GlobeWindow {
 public:
  using QWidget::QWidget;
  void Navigate(const std::string& page) override { navigated.push_back(page); }
  void ShowMaximized() override { ++shown; }
  std::vector<std::string> navigated;
  int shown = 0;
};

struct Form1Globe : Form1Fixture {
  Form1Globe() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    s.run.ModelBasePath = dir.File("riverton");
    form->SetGlobeWindowMaker([this](QWidget* parent) -> QWidget* {
      ++made;
      last = new FakeGlobe(parent);
      return last;
    });
  }
  TempDir dir;
  FakeGlobe* last = nullptr;
  int made = 0;
};

TEST_F(Form1Globe, GoogleEarthWritesThePageAndShowsItInTheGlobeWindow) {
  Trigger("mnuDisplayGE");
  EXPECT_TRUE(ui.Texts().empty());
  // Stops the test here when no window was made, since `last` would still be null below.
  ASSERT_EQ(made, 1);
  EXPECT_EQ(last->navigated, std::vector<std::string>{dir.File("rivertonGEtemp.html")});
  EXPECT_EQ(last->shown, 1);
  const std::string page = dir.Read("rivertonGEtemp.html");
  const QRect frame = form->frameGeometry();
  // The page is sized from the window's outer frame: a frame of 800 by 600 gives 750px by 450px.
  EXPECT_NE(page.find("width: " + std::to_string(frame.width() - 50) +
                      "px; height: " + std::to_string(frame.height() - 150) + "px;"),
            std::string::npos);

  Trigger("mnuDisplayGE");
  EXPECT_EQ(made, 1) << "the open window is used again";
  EXPECT_EQ(last->navigated.size(), 2u);

  delete last;  // the window closed: the next command makes a new one
  Trigger("mnuDisplayGE");
  EXPECT_EQ(made, 2);
  // One page, not three, because `last` now points to the newly made window.
  EXPECT_EQ(last->navigated.size(), 1u);
}

}  // namespace
}  // namespace tavri
