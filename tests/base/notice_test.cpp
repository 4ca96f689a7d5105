#include "base/notice.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(Notices, ARepeatedNoticeIsKeptOnceAndTheOrderStays) {
  Notices notices;
  AddNoticeOnce(notices, Notice("first"));
  AddNoticeOnce(notices, Notice("second", NoticeAction::ShowSisterPairs));
  AddNoticeOnce(notices, Notice("first"));
  AddNoticeOnce(notices, Notice("first", NoticeAction::None, "A title"));
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[1].text, "second");
  EXPECT_EQ(notices[2].title, "A title");
}

TEST(Notices, AreShownAsOkBoxesAndPassTheirRequestsOn) {
  Notices notices{Notice("one"), Notice("two", NoticeAction::ShowSisterPairs, "T")};
  ScriptedUi ui;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  NoticeRequests requests = ShowNotices(ui, notices);
  EXPECT_TRUE(requests.showSisterPairs);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "one");
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(ui.boxes[1].title, "T");
  EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::OK);
  EXPECT_FALSE(ShowNotices(ui, {}).showSisterPairs);
}

}  // namespace
}  // namespace tavri
