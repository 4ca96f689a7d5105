/*
 * Checks how notices are gathered and then shown to the user. AddNoticeOnce builds the list
 * without repeats, and ShowNotices puts it up as message boxes and returns the requests the
 * notices carried. ScriptedUi stands in for the user: answers are set up before the call, and the
 * boxes shown are read from its log afterwards.
 */
#include "base/notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(Notices, ARepeatedNoticeIsKeptOnceAndTheOrderStays) {
  Notices notices;
  AddNoticeOnce(notices, Notice("first"));
  AddNoticeOnce(notices, Notice("second", NoticeAction::ShowSisterPairs));
  AddNoticeOnce(notices, Notice("first"));
  // The same text under another title is a different notice, so the list ends with three.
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
  // An empty list yields no request.
  EXPECT_FALSE(ShowNotices(ui, {}).showSisterPairs);
}

// However many rows a command finds at fault, the user presses Enter at most eleven times and
// still sees every one of them.
TEST(Notices, ALongRunShowsTheFirstTenThenOneBoxWithTheRest) {
  struct Case {
    size_t notices;
    size_t boxes;
    size_t listed;  // behind the last box's Show Details
  };
  // Eleven notices still get a box each, as a summary of one would save nothing. With twelve, ten
  // boxes are followed by a summary of 2; with 1500 the summary holds 1500 - 10 = 1490.
  const Case cases[] = {{0, 0, 0}, {10, 10, 0}, {11, 11, 0}, {12, 11, 2}, {1500, 11, 1490}};
  for (const Case& c : cases) {
    Notices notices;
    for (size_t k = 1; k <= c.notices; ++k) notices.emplace_back(" Sector " + std::to_string(k) + " has leakage >100");
    // Only a notice the summary holds asks for the sister-pair tab.
    if (c.listed > 0) notices.back().action = NoticeAction::ShowSisterPairs;
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    const NoticeRequests requests = ShowNotices(ui, notices);
    SCOPED_TRACE(c.notices);
    ASSERT_EQ(ui.boxes.size(), c.boxes);
    // The only notice with a request is the last one, inside the summary, so this shows that
    // requests are collected from listed notices too.
    EXPECT_EQ(requests.showSisterPairs, c.listed > 0);
    // Leave before back() is called on an empty log.
    if (c.boxes == 0) continue;
    EXPECT_EQ(ui.boxes[0].text, " Sector 1 has leakage >100");
    const LoggedBox& last = ui.boxes.back();
    if (c.listed == 0) {
      EXPECT_EQ(last.text, notices.back().text);
      EXPECT_EQ(last.details, "");
      continue;
    }
    EXPECT_EQ(ui.boxes[9].text, " Sector 10 has leakage >100");
    EXPECT_EQ(last.text, "There are " + std::to_string(c.listed) + " more messages; Show Details lists them.");
    EXPECT_EQ(last.buttons, MsgButtons::OK);
    // rfind from position 0 can match only at the start, so this checks that the details begin
    // with the eleventh notice.
    EXPECT_EQ(last.details.rfind(" Sector 11 has leakage >100\n", 0), 0u);
    EXPECT_TRUE(last.details.ends_with("\n Sector " + std::to_string(c.notices) + " has leakage >100"));
    // Lines are joined without a trailing break, so 2 notices give one newline.
    EXPECT_EQ(static_cast<size_t>(std::count(last.details.begin(), last.details.end(), '\n')), c.listed - 1);
  }
}

}  // namespace
}  // namespace tavri
