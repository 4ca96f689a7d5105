// What the main window's commands ask of its windows, by objectName. The core decides every
// text, choice and state; the window only shows it. The program's window implements this; core
// tests record the calls.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavri {

struct RecentModels;

// The windows the main window owns; "Form1" is the main window itself.
inline constexpr std::string_view kMainWindow = "Form1";

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  virtual void ShowMaximized() = 0;
  // One pass over the pending window events, with the commands that need a model disabled.
  virtual void ProcessPendingEvents() = 0;
  // Closes the main window without Quit: the program ends.
  virtual void CloseWithoutQuit() = 0;

  // The caption of a window (object empty) or the text of a control: label, text box, button,
  // frame, menu item or option.
  virtual void SetText(std::string_view window, std::string_view object, const std::string& text) = 0;
  virtual void SetTabCaption(int tab, const std::string& text) = 0;
  virtual void SetEnabled(std::string_view window, std::string_view object, bool enabled) = 0;
  virtual void SetVisible(std::string_view window, std::string_view object, bool visible) = 0;
  // Selects an option button (the others of its array are cleared).
  virtual void SetChecked(std::string_view object, bool checked) = 0;
  // A setting list of the main window: its entries, and the entry chosen (-1: none).
  virtual void SetListEntries(std::string_view object, std::span<const std::string_view> entries) = 0;
  virtual void SetListIndex(std::string_view object, int index) = 0;

  // The File menu's recent-model items: items 1 and 2 are created as the count needs them.
  virtual void ShowRecentItems(const RecentModels& recent) = 0;
};

}  // namespace tavri
