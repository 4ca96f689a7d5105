#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "base/settings_store.h"

namespace tavri {
namespace {

TEST(ScriptedUiTest, PlaysQueuedAnswersAndLogsEveryBox) {
  ScriptedUi ui;
  // Answers to one kind of box are used in the order queued; a nullopt input plays a cancelled
  // prompt.
  ui.Answer(Answer::No).Answer(Answer::Yes).Input("12").Input(std::nullopt).File("/tmp/m.bal");
  EXPECT_EQ(ui.MsgBox("Save?", MsgStyle(MsgButtons::YesNoCancel), "Title"), Answer::No);
  EXPECT_EQ(ui.MsgBox("Sure?", MsgButtons::YesNo), Answer::Yes);
  EXPECT_EQ(ui.InputBox("Key?", "Prompt", "*"), std::optional<std::string>("12"));
  EXPECT_EQ(ui.InputBox("Key?"), std::nullopt);
  EXPECT_EQ(ui.FileDialog({}), std::optional<std::string>("/tmp/m.bal"));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Save?");
  EXPECT_EQ(ui.boxes[0].title, "Title");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ui.boxes[1].title, "");  // no title given: logged empty
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_TRUE(ui.AllAnswersUsed());
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Save?", "Sure?"}));
  // Taking the texts empties the log, so a second call finds nothing.
  EXPECT_TRUE(ui.TakeTexts().empty());
}

TEST(ScriptedUiTest, UnqueuedBoxFailsTheTestWithItsText) {
  // Passes only if the block produces exactly one non-fatal failure whose message contains the
  // given text.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi ui;
        ui.MsgBox("Nobody expected this");
      },
      "Nobody expected this");
}

TEST(ScriptedUiTest, AnswerEveryBoxWithOneButton) {
  ScriptedUi ui;
  // One standing answer serves any number of boxes, and they are still logged.
  ui.AnswerAllWith(Answer::OK);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.MsgBox("corrupt"), Answer::OK);
  EXPECT_EQ(ui.boxes.size(), 3u);
}

TEST(SettingsStoreTest, MemoryStoreByAppSectionKey) {
  MemorySettings s;
  EXPECT_EQ(s.GetSetting("dadazev1", "model", "num", "0"), "0");
  s.SaveSetting("dadazev1", "model", "num", "2");
  // The same key under another section, which must survive the deletion below.
  s.SaveSetting("dadazev1", "other", "num", "9");
  EXPECT_EQ(s.GetSetting("dadazev1", "model", "num"), "2");
  EXPECT_EQ(s.GetSetting("dadazev1", "other", "num"), "9");
  s.DeleteSetting("dadazev1", "model", "num");
  EXPECT_EQ(s.GetSetting("dadazev1", "model", "num", "x"), "x");
}

}  // namespace
}  // namespace tavri
