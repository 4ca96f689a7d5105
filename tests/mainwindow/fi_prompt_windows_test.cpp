// The report-writer windows with the program's own dialogs (QtUi), as on a desktop: every prompt
// of a request button stands on the editor that asked, and however it closes the editor is in
// front and active again with its rows, never left behind the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop_form1.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "ui/qt_ui.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

using Act = std::function<void(QDialog&)>;

struct FIPromptWindowsTest : DesktopForm1 {
  FIPromptWindowsTest() {
    Start({.facilities = 12, .sectors = 30}, [](Session& m) {
      m.model.ForecastCount = 2;
      m.model.Forecasts[1].Name.set("Steady");
      m.model.Forecasts[2].Name.set("Fast growth");
    });
  }
  ~FIPromptWindowsTest() override {
    for (const char* w : {"frmFIBal", "frmFITac"})
      if (QWidget* window = form->Window(w)) window->hide();
  }

  // The editor of the mode, opened as Start New FI File opens it, with one row of its own.
  QWidget* OpenEditor(const char* mode) {
    s.run.ModelKind = mode;
    QAction* start = FindChild<QAction>(form.get(), "mnuRWNewFI");
    start->setEnabled(true);
    start->trigger();
    QApplication::processEvents();
    QWidget* editor = form->Window(std::string(mode) == "Balance" ? "frmFIBal" : "frmFITac");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isActiveWindow());
    return editor;
  }
  FIEditor& Editor() { return s.run.ModelKind == "Balance" ? form->FI().bal : form->FI().tac; }

  // The dialogs the next click shows, answered in order as each shows; what each stood on is kept.
  void WhenShown(std::vector<Act> acts) {
    pending = std::deque<Act>(acts.begin(), acts.end());
    Poll(400);
  }
  void Poll(int tries) {
    QTimer::singleShot(5, [this, tries] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      const bool fresh = box && box->isVisible() && !box->property("answered").toBool();
      if (!fresh && tries > 0) return Poll(tries - 1);
      ASSERT_TRUE(fresh) << "no dialog showed; " << pending.size() << " answers left";
      owners.push_back(box->parentWidget());
      if (auto* msg = qobject_cast<QMessageBox*>(box)) texts.push_back(msg->text().toStdString());
      box->setProperty("answered", true);
      Act act = std::move(pending.front());
      pending.pop_front();
      act(*box);
      box->setProperty("answered", false);
      if (!pending.empty()) Poll(400);
    });
  }
  void Click(QWidget* editor, const char* button) {
    FindChild<QPushButton>(editor, button)->click();
    QApplication::processEvents();
  }

  static Act Type(const char* text) {
    return [text](QDialog& box) {
      static_cast<QInputDialog&>(box).setTextValue(text);
      box.accept();
    };
  }
  static Act Press(QMessageBox::StandardButton button) {
    return [button](QDialog& box) { static_cast<QMessageBox&>(box).button(button)->click(); };
  }
  static Act Escape() {
    return [](QDialog& box) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&box, &escape);
    };
  }
  static Act ClickIn(const char* button) {
    return [button](QDialog& box) { FindChild<QPushButton>(&box, button)->click(); };
  }
  static Act Fill(std::vector<std::pair<const char*, QString>> boxes, const char* button) {
    return [boxes = std::move(boxes), button](QDialog& box) {
      for (const auto& [name, text] : boxes) FindChild<QLineEdit>(&box, name)->setText(text);
      FindChild<QPushButton>(&box, button)->click();
    };
  }

  std::deque<Act> pending;
  std::vector<QWidget*> owners;
  std::vector<std::string> texts;
};

QString KeyOf(const Session& s, int f) {
  return QString::number(s.model.Facilities[static_cast<size_t>(f)].MapKey / 100.0);
}

// Each Tactics prompt, answered and cancelled: every dialog stood on the editor, and afterwards
// the editor is active in front with its rows and the row the prompt added.
TEST_F(FIPromptWindowsTest, TheTacticsPromptsStandOnTheEditorAndGiveItBack) {
  QWidget* tac = OpenEditor("Tactics");
  SetFIRows(Editor().spFI, {"$ unsaved"});
  const QString key = KeyOf(s, 1);
  struct Path {
    const char* what;
    const char* button;
    std::vector<Act> acts;
    bool adds;
  };
  const std::vector<Path> paths{
      {"T9, the chain dialog", "cmdAddRpt_8", {ClickIn("cmdExit")}, true},
      {"T12, the forecast then Escape in Basis of Sales", "cmdAddRpt_11", {Type("1"), Escape()}, false},
      {"T12, the forecast then Cancel", "cmdAddRpt_11", {Type("2"), ClickIn("cmdCancel")}, false},
      {"T12, the forecast then a study facility",
       "cmdAddRpt_11",
       {Type("1"), Fill({{"txtFacil", key}}, "CmdOK")},
       true},
      {"T12, the forecast cancelled", "cmdAddRpt_11", {[](QDialog& box) { box.reject(); }}, false},
      {"T17, What If cancelled", "cmdAddRpt_16", {ClickIn("cmdCancel")}, false},
      {"T17, Add to FI", "cmdAddRpt_16", {Fill({{"txtFacility", key}, {"txtNumOfTac", "1"}}, "cmdRunReport")}, true},
  };
  size_t rows = 1;
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    owners.clear();
    WhenShown(p.acts);
    Click(tac, p.button);
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(owners.size(), p.acts.size());
    for (QWidget* owner : owners) EXPECT_EQ(owner, tac);
    EXPECT_TRUE(tac->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), tac);
    if (p.adds) ++rows;
    const std::vector<std::string> now = FIRows(Editor().spFI);
    ASSERT_EQ(now.size(), rows);
    EXPECT_EQ(now.front(), "$ unsaved");
  }
  const std::vector<std::string> now = FIRows(Editor().spFI);
  EXPECT_EQ(now[1], "T9 *");
  EXPECT_EQ(now[2], "T12 1 " + key.toStdString() + " 0 ");
  EXPECT_EQ(now[3].substr(0, 4 + static_cast<size_t>(key.size())), "T17 " + key.toStdString());
  // The What If dialog goes back to the main window, which owns it for its own report.
  EXPECT_EQ(form->findChild<QDialog*>("FrmWhatIf")->parentWidget(), form.get());
}

// The Balance prompts: the sort code's input box, its refusal, and the chain dialog.
TEST_F(FIPromptWindowsTest, TheBalancePromptsStandOnTheEditorAndGiveItBack) {
  QWidget* bal = OpenEditor("Balance");
  struct Path {
    const char* what;
    const char* button;
    std::vector<Act> acts;
    std::vector<std::string> texts;
  };
  const std::vector<Path> paths{
      {"B6 cancelled", "cmdAddRpt_5", {[](QDialog& box) { box.reject(); }}, {}},
      {"B6 a wrong code, then Cancel",
       "cmdAddRpt_5",
       {Type("x"), Press(QMessageBox::Cancel)},
       {"x is not a valid sort column"}},
      {"B6 a wrong code, Retry, then a chain",
       "cmdAddRpt_5",
       {Type("12"), Press(QMessageBox::Retry), Type("3"), ClickIn("cmdExit")},
       {"12 is not a valid sort column"}},
      {"B9, the chain dialog", "cmdAddRpt_8", {ClickIn("cmdExit")}, {}},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    owners.clear();
    texts.clear();
    WhenShown(p.acts);
    Click(bal, p.button);
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(owners.size(), p.acts.size());
    for (QWidget* owner : owners) EXPECT_EQ(owner, bal);
    EXPECT_EQ(texts, p.texts);
    EXPECT_EQ(QApplication::activeWindow(), bal);
  }
  EXPECT_EQ(FIRows(Editor().spFI), (std::vector<std::string>{"B6 3 *", "B9 *"}));
}

}  // namespace
}  // namespace tavri
