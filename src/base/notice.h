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

// A run of boxes longer than this is a hang by another name on a large market: the first ones
// are shown one by one, then one box says how many more there are and lists them.
inline constexpr size_t kNoticesShownOneByOne = 10;

// "There are 1490 more messages; Show Details lists them."
std::string MoreNoticesText(size_t more);

// Shows the notices as OK boxes, in order: every one of them when there are at most one more
// than kNoticesShownOneByOne, else the first kNoticesShownOneByOne and one box with the rest
// behind its Show Details. The requests of all of them are passed on.
NoticeRequests ShowNotices(Ui& ui, const Notices& notices);

// The same for a loop that says something of a row as it meets it: the first boxes show at once,
// the rest are gathered for Finish.
class RowBoxes {
 public:
  explicit RowBoxes(Ui& ui) : ui_(ui) {}
  void Show(const Notice& notice);
  // The box of the gathered ones (a single one shown as it is); what every notice asked for.
  NoticeRequests Finish();

 private:
  Ui& ui_;
  size_t shown_ = 0;
  Notices rest_;
  NoticeRequests requests_;
};

}  // namespace tavri
