// Messages that pure functions hand back with their results, for the command that ran them to
// show through Ui in the order they arose.
//
// A calculation never talks to a person itself: it may run on a worker thread, inside a loop that
// would repeat the same box thousands of times, or in a test. It records what it would have said;
// the command shows each notice once as an OK box and passes any request for the window layer on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/ui.h"

namespace tavri {

// What the window layer should do after the box, beyond showing it.
enum class NoticeAction {
  None,
  ShowSisterPairs,  // switch tabdata to the sister-pair tab and focus spSister
};

struct Notice {
  std::string text;
  std::string title;  // empty: the program's name
  NoticeAction action = NoticeAction::None;

  Notice() = default;
  explicit Notice(std::string text_, NoticeAction action_ = NoticeAction::None, std::string title_ = {})
      : text(std::move(text_)), title(std::move(title_)), action(action_) {}

  friend bool operator==(const Notice&, const Notice&) = default;
};

using Notices = std::vector<Notice>;

// Adds the notice unless an identical one is already there: a condition met on every element of
// a long loop is reported once per command.
void AddNoticeOnce(Notices& notices, Notice notice);

// What the notices asked of the window layer.
struct NoticeRequests {
  bool showSisterPairs = false;
};

// Shows every notice as an OK box, in order.
NoticeRequests ShowNotices(Ui& ui, const Notices& notices);

}  // namespace tavri
