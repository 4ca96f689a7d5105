#include "base/notice.h"

#include <algorithm>
#include <utility>

namespace tavri {

void AddNoticeOnce(Notices& notices, Notice notice) {
  if (std::find(notices.begin(), notices.end(), notice) == notices.end()) notices.push_back(std::move(notice));
}

NoticeRequests ShowNotices(Ui& ui, const Notices& notices) {
  NoticeRequests requests;
  for (const Notice& n : notices) {
    ui.MsgBox(n.text, MsgStyle(MsgButtons::OK), n.title);
    if (n.action == NoticeAction::ShowSisterPairs) requests.showSisterPairs = true;
  }
  return requests;
}

}  // namespace tavri
