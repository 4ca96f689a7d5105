/*
 * Runs Quit and MayCloseMainWindow against scripted answers and an in-memory store. With no model
 * there is one exit question; with sectors or facilities a save question comes first, and Yes
 * there leads to a second, exit question. A refused Quit returns false and leaves DoNotCancel set,
 * while an accepted one returns true and stores a non-empty recent list.
 */
#include "mainwindow/quit.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct QuitFixture : ::testing::Test {
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  int saved = 0, savedAs = 0;
  ModelSavers savers{[this] { ++saved; }, [this] { ++savedAs; }};

  void WithRecent() {
    s.run.Recent.RecentCount = 1;
    s.run.Recent.Paths[0] = "/data/a.bal";
  }
  std::string Num() const { return store.GetSetting(kRecentApp, kRecentSection, "num", "<none>"); }
};

TEST_F(QuitFixture, WithoutAModelYesWritesTheListAndEnds) {
  WithRecent();
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(Quit(s, ui, store, savers));
  EXPECT_EQ(ui.boxes[0].text, "Do you wish to exit tavri?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(Num(), "1");
  EXPECT_EQ(store.GetSetting(kRecentApp, kRecentSection, "file1"), "/data/a.bal");
  EXPECT_FALSE(s.run.DoNotCancel);
}

TEST_F(QuitFixture, WithoutAModelNoKeepsRunningAndWritesNothing) {
  WithRecent();
  ui.Answer(Answer::No);
  EXPECT_FALSE(Quit(s, ui, store, savers));
  EXPECT_TRUE(s.run.DoNotCancel);
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(QuitFixture, AModelAsksToSaveFirst) {
  WithRecent();
  s.model.Header.SectorCount = 1;
  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(Quit(s, ui, store, savers));
  EXPECT_EQ(ui.boxes[0].text, "Do you want to save the model before exiting Tavri Professional?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_TRUE(s.run.DoNotCancel);
  EXPECT_EQ(store.size(), 0u);

  // Reset by hand so the second attempt does not start from the flag the Cancel left.
  s.run.DoNotCancel = false;
  ui.Answer(Answer::No);
  EXPECT_TRUE(Quit(s, ui, store, savers));
  EXPECT_EQ(Num(), "1");
  EXPECT_EQ(saved + savedAs, 0);
}

TEST_F(QuitFixture, YesSavesByTheModelsPathThenAsksAgain) {
  s.model.Header.FacilityCount = 2;
  // ModelPath is still empty, so the first Yes goes to save-as; the No then answers the exit
  // question.
  ui.Answer(Answer::Yes).Answer(Answer::No);
  EXPECT_FALSE(Quit(s, ui, store, savers));
  EXPECT_EQ(savedAs, 1);
  EXPECT_EQ(ui.boxes[1].text, "Do you wish to exit Tavri Professional?");
  EXPECT_TRUE(s.run.DoNotCancel);

  s.run.ModelPath = "/data/m.bal";
  ui.Answer(Answer::Yes).Answer(Answer::Yes);
  EXPECT_TRUE(Quit(s, ui, store, savers));
  EXPECT_EQ(saved, 1);
}

TEST_F(QuitFixture, ClosingRunsQuitUnlessTheStartUpFailed) {
  s.run.DoNotCancel = true;
  ui.Answer(Answer::No);
  EXPECT_FALSE(MayCloseMainWindow(s, ui, store, savers));
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(MayCloseMainWindow(s, ui, store, savers));
  EXPECT_FALSE(s.run.DoNotCancel);

  // GetOut skips the questions: no answer is queued, and the box count stays at the two from
  // above.
  s.run.GetOut = true;
  EXPECT_TRUE(MayCloseMainWindow(s, ui, store, savers));
  EXPECT_EQ(ui.boxes.size(), 2u);
}

}  // namespace
}  // namespace tavri
