/*
 * Plays notices back as OK boxes and folds a long run into one summary box. ShowNotices passes
 * each notice to RowBoxes::Show and ends with Finish, which deals with what Show set aside. Code
 * that drives RowBoxes itself must end with Finish too, or the gathered boxes and requests are
 * lost.
 */
#include "base/notice.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tavri {

void AddNoticeOnce(Notices& notices, Notice notice) {
  if (std::find(notices.begin(), notices.end(), notice) == notices.end()) notices.push_back(std::move(notice));
}

std::string MoreNoticesText(size_t more) {
  return "There are " + std::to_string(more) + " more messages; Show Details lists them.";
}

NoticeRequests ShowNotices(Ui& ui, const Notices& notices) {
  RowBoxes boxes(ui);
  for (const Notice& n : notices) boxes.Show(n);
  return boxes.Finish();
}

void RowBoxes::Show(const Notice& notice) {
  // Noted before the box limit is looked at, so a notice that ends up in the summary still passes
  // its request on.
  if (notice.action == NoticeAction::ShowSisterPairs) requests_.showSisterPairs = true;
  if (shown_ < kNoticesShownOneByOne) {
    ++shown_;
    ui_.MsgBox(notice.text, MsgStyle(MsgButtons::OK), notice.title);
  } else {
    rest_.push_back(notice);
  }
}

NoticeRequests RowBoxes::Finish() {
  // A summary box in place of a single last box would save nothing.
  if (rest_.size() == 1) {
    ui_.MsgBox(rest_[0].text, MsgStyle(MsgButtons::OK), rest_[0].title);
  } else if (!rest_.empty()) {
    MsgStyle summary(MsgButtons::OK);
    for (const Notice& n : rest_) {
      if (!summary.details.empty()) summary.details += '\n';
      summary.details += n.text;
    }
    ui_.MsgBox(MoreNoticesText(rest_.size()), summary);
  }
  rest_.clear();
  shown_ = 0;
  // Handing the requests over also clears them, so the object can serve another run.
  return std::exchange(requests_, NoticeRequests{});
}

}  // namespace tavri
