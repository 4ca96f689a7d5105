// The one mechanism that reads a window's entry boxes, on a small window of its own: what Enter,
// Tab, a click on OK and on Cancel do with a refused entry, where the focus is on opening, and a
// box that goes while the window stays.
#include "ui/entry_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr EntryRule kCount{"Count", EntryKind::Whole, 1, 20};
constexpr EntryRule kOwnWords{.name = "Share", .max = 100, .words = " The share must be a number from 0 to 100"};

struct Probe {
  Probe() {
    auto* layout = new QVBoxLayout(&window);
    for (QLineEdit*& b : {std::ref(count), std::ref(share)}) {
      b = new QLineEdit(&window);
      layout->addWidget(b);
    }
    count->setObjectName("count");
    share->setObjectName("share");
    ok = new QPushButton("OK", &window);
    ok->setDefault(true);
    cancel = new QPushButton("Cancel", &window);
    cancel->setAutoDefault(false);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    boxes = new EntryBoxes(&window, ui);
    boxes->Add(count, kCount);
    boxes->Add(share, kOwnWords);
    boxes->AddCancel(cancel);
    boxes->Show(count, "5");
    boxes->Show(share, "50");
    QObject::connect(ok, &QPushButton::clicked, &window, [this] {
      if (boxes->ReadAll()) window.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    ui.AnswerAllWith(Answer::OK);
  }
  void Open() {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  static void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

  ScriptedUi ui;
  QDialog window;
  QLineEdit* count;
  QLineEdit* share;
  QPushButton* ok;
  QPushButton* cancel;
  EntryBoxes* boxes;
};

// Each way of sending an entry off reads it alike: the refusal in the rule's words (the box's own
// where it has them), the value in force back, selected, the focus kept, the window still up.
TEST(EntryBoxes, ARefusalIsAlikeOnEnterTabAndOkAndKeepsTheFocus) {
  struct Row {
    const char* box;
    const char* typed;
    const char* message;
    const char* inForce;
  };
  const Row rows[] = {
      {"count", "abc", "\"abc\": Count must be a number (1 to 20)", "5"},
      {"count", "2.5", "\"2.5\": Count must be a whole number (1 to 20)", "5"},
      {"count", "", "A blank: Count must be a number (1 to 20)", "5"},
      {"share", "101", " The share must be a number from 0 to 100", "50"},
  };
  enum class Off { Enter, Tab, Ok };
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" " + std::to_string(static_cast<int>(off)));
      Probe p;
      p.Open();
      auto* box = p.window.findChild<QLineEdit*>(r.box);
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClicks(box, r.typed);
      if (off == Off::Enter)
        QTest::keyClick(box, Qt::Key_Return);
      else if (off == Off::Tab)
        QTest::keyClick(box, Qt::Key_Tab);
      else
        QTest::mouseClick(p.ok, Qt::LeftButton);
      Probe::Settle();
      ASSERT_EQ(p.ui.boxes.size(), 1u);
      EXPECT_EQ(p.ui.boxes[0].text, r.message);
      EXPECT_TRUE(p.window.isVisible());
      EXPECT_EQ(p.window.result(), 0);
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), r.inForce);
      EXPECT_EQ(box->selectedText().toStdString(), r.inForce);
    }
  }
}

// Cancel, Escape and the close box leave without reading a box, also right after a refusal.
TEST(EntryBoxes, CancelEscapeAndTheCloseBoxNeverJudge) {
  enum class Way { Cancel, Escape, Close };
  for (const Way way : {Way::Cancel, Way::Escape, Way::Close}) {
    SCOPED_TRACE(static_cast<int>(way));
    Probe p;
    p.Open();
    p.count->setFocus(Qt::TabFocusReason);
    p.count->setText("99");
    QTest::keyClick(p.count, Qt::Key_Return);
    Probe::Settle();
    ASSERT_EQ(p.ui.boxes.size(), 1u);
    p.count->setText("99");
    if (way == Way::Cancel)
      QTest::mouseClick(p.cancel, Qt::LeftButton);
    else if (way == Way::Escape)
      QTest::keyClick(p.count, Qt::Key_Escape);
    else
      p.window.close();
    Probe::Settle();
    EXPECT_EQ(p.ui.boxes.size(), 1u);
    EXPECT_FALSE(p.window.isVisible());
    EXPECT_EQ(p.window.result(), QDialog::Rejected);
  }
}

// Each time the window opens, the focus is in its first box with its text selected, wherever it
// was when the window last closed.
TEST(EntryBoxes, EveryOpeningPutsTheFocusInTheFirstBox) {
  Probe p;
  for (QWidget* leftOn : std::initializer_list<QWidget*>{p.ok, p.cancel, p.share}) {
    p.Open();
    EXPECT_EQ(QApplication::focusWidget(), p.count);
    EXPECT_EQ(p.count->selectedText().toStdString(), "5");
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(p.count->text().toStdString(), "7");
    p.boxes->Show(p.count, "5");
    leftOn->setFocus(Qt::MouseFocusReason);
    p.window.hide();
  }
  p.boxes->OpenIn(p.share);
  p.Open();
  EXPECT_EQ(QApplication::focusWidget(), p.share);
}

// A box that goes while its window stays is forgotten as the object it was: its last events read
// nothing and touch no line edit that is no more.
TEST(EntryBoxes, ABoxDestroyedWithTheFocusInItReadsNothing) {
  Probe p;
  p.Open();
  p.count->setFocus(Qt::TabFocusReason);
  p.count->setText("abc");
  delete p.count;
  Probe::Settle();
  EXPECT_TRUE(p.ui.boxes.empty());
  p.share->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(p.boxes->ReadAll());
}

// A box whose Enter and Tab hand its text to the window's command keeps the focus for the next
// entry, the key going no further; a list read as a box is judged on leaving it, on Enter and on
// OK alike, and its refusal gives the list the focus back.
TEST(EntryBoxes, ASubmittedBoxAndAListAreReadOnEveryKeyAlike) {
  enum class Off { Enter, Tab, Ok };
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    SCOPED_TRACE(static_cast<int>(off));
    Probe p;
    auto* entry = new QLineEdit(&p.window);
    auto* list = new QComboBox(&p.window);
    list->setEditable(true);
    list->addItems({"Harvest", "Corner"});
    list->setCurrentIndex(-1);
    p.window.layout()->addWidget(entry);
    p.window.layout()->addWidget(list);
    std::vector<std::string> handed;
    p.boxes->AddSubmitted(entry, kJudgedByCommand, [&](const std::string& text) {
      handed.push_back(text);
      entry->clear();
      return true;
    });
    p.boxes->AddList(list, kJudgedByCommand, [&](const std::string& text) {
      if (list->findText(QString::fromStdString(text)) >= 0 || text.empty()) return true;
      p.ui.MsgBox("\"" + text + "\" is no chain");
      list->setEditText("");
      return false;
    });
    EXPECT_EQ(EntryBoxes::RuleOf(list->lineEdit()), &kJudgedByCommand);
    p.Open();
    if (off != Off::Ok) {
      entry->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(entry, "12");
      QTest::keyClick(entry, off == Off::Enter ? Qt::Key_Return : Qt::Key_Tab);
      Probe::Settle();
      EXPECT_EQ(handed, std::vector<std::string>{"12"});
      EXPECT_EQ(QApplication::focusWidget(), entry);
      EXPECT_TRUE(p.window.isVisible());
    }
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(list, "Nowhere");
    if (off == Off::Ok)
      QTest::mouseClick(p.ok, Qt::LeftButton);
    else
      QTest::keyClick(list, off == Off::Enter ? Qt::Key_Return : Qt::Key_Tab);
    Probe::Settle();
    EXPECT_EQ(p.ui.TakeTexts(), std::vector<std::string>{"\"Nowhere\" is no chain"});
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(p.window.isVisible());
    QTest::keyClicks(list, "corner");
    QTest::keyClick(list, Qt::Key_Return);
    Probe::Settle();
    EXPECT_EQ(p.ui.TakeTexts(), std::vector<std::string>{"\"corner\" is no chain"});
    list->setEditText("Corner");
    QTest::keyClick(list, Qt::Key_Return);
    Probe::Settle();
    EXPECT_TRUE(p.ui.TakeTexts().empty());
    EXPECT_EQ(p.window.result(), QDialog::Accepted);
  }
}

// A box put right at each key shows what its correction makes of the text, selected, so the next
// key replaces it, without a word; a text that stands is left as typed.
TEST(EntryBoxes, ACorrectedBoxIsPutRightAtEachKey) {
  struct Row {
    const char* typed;
    const char* shows;
    const char* selected;
  };
  const Row rows[] = {{"7", "7", ""}, {"x", "1", "1"}, {"0", "1", "1"}, {"", "1", "1"}, {"12", "12", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    Probe p;
    auto* page = new QLineEdit("1", &p.window);
    p.window.layout()->addWidget(page);
    constexpr EntryRule kPage{"Page", EntryKind::Whole, 1, 99};
    p.boxes->AddCorrected(page, kPage, [](const std::string& text) {
      return text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text == "0" ? "1" : text;
    });
    p.Open();
    page->setFocus(Qt::TabFocusReason);
    page->selectAll();
    QTest::keyClick(page, Qt::Key_Backspace);
    QTest::keyClicks(page, r.typed);
    EXPECT_EQ(page->text().toStdString(), r.shows);
    EXPECT_EQ(page->selectedText().toStdString(), r.selected);
    QTest::keyClick(page, Qt::Key_Tab);
    Probe::Settle();
    EXPECT_TRUE(p.ui.boxes.empty());
    EXPECT_EQ(p.boxes->InForce(page).toStdString(), r.shows);
  }
}

// In a window without a default button, Enter in a box presses the button named for it once the
// box has taken its entry; a refused entry presses nothing.
TEST(EntryBoxes, EnterPressesTheNamedButtonOnceTheBoxTakesItsEntry) {
  struct Row {
    const char* typed;
    bool pressed;
  };
  for (const Row& r : {Row{"7", true}, Row{"99", false}, Row{"", false}}) {
    SCOPED_TRACE(r.typed);
    Probe p;
    p.ok->setDefault(false);
    p.boxes->EnterPresses(p.ok);
    p.Open();
    p.count->setFocus(Qt::TabFocusReason);
    p.count->selectAll();
    QTest::keyClick(p.count, Qt::Key_Delete);
    QTest::keyClicks(p.count, r.typed);
    QTest::keyClick(p.count, Qt::Key_Return);
    Probe::Settle();
    EXPECT_EQ(p.window.result() == QDialog::Accepted, r.pressed);
    EXPECT_EQ(p.ui.boxes.size(), r.pressed ? 0u : 1u);
  }
}

// The value a refusal puts back is what the program last showed in the box, set through the
// entry boxes or straight on the box, and a text too long for its field stays to be shortened.
TEST(EntryBoxes, ARefusalPutsBackWhatTheProgramLastShowed) {
  constexpr EntryRule kName{.name = "Name", .kind = EntryKind::Text, .maxLength = 4, .keepsRefused = true};
  struct Row {
    const char* shownBy;  // "boxes", "box": how the program put "7" in the box
    EntryRule const* rule;
    const char* typed;
    const char* message;
    const char* shows;
  };
  const Row rows[] = {
      {"boxes", &kCount, "abc", "\"abc\": Count must be a number (1 to 20)", "7"},
      {"box", &kCount, "21", "\"21\": Count is out of range (1 to 20)", "7"},
      {"box", &kName, "Riverton", "\"Riverton\": Name is too long (at most 4 characters)", "Riverton"},
      {"box", &kName, "", "A blank: Name must not be empty", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.shownBy) + " \"" + r.typed + "\"");
    Probe p;
    auto* box = new QLineEdit(&p.window);
    p.window.layout()->addWidget(box);
    p.boxes->Add(box, *r.rule);
    p.Open();
    if (std::string(r.shownBy) == "boxes")
      p.boxes->Show(box, "7");
    else
      box->setText("7");
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, r.typed);
    QTest::keyClick(box, Qt::Key_Tab);
    Probe::Settle();
    EXPECT_EQ(p.ui.Texts(), std::vector<std::string>{r.message});
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text().toStdString(), r.shows);
    // The value in force shown again is selected for the next key to type over; a text kept to be
    // shortened is not, the cursor at its end.
    EXPECT_EQ(box->selectedText().toStdString(), r.rule->keepsRefused ? "" : r.shows);
    if (r.rule->keepsRefused) {
      EXPECT_EQ(box->cursorPosition(), box->text().size());
    }
  }
}

// A box read at each edit refuses the key that leaves it refused at once, and takes each text
// its rule takes on the way; leaving it then reads it again without a word.
TEST(EntryBoxes, ABoxReadAtEachEditRefusesTheKeyThatLeavesItRefused) {
  Probe p;
  std::vector<std::string> taken;
  auto* box = new QLineEdit(&p.window);
  p.window.layout()->addWidget(box);
  p.boxes->AddJudged(box, kCount, [&taken](const std::string& text) {
    taken.push_back(text);
    return true;
  });
  p.boxes->ReadEachEdit(box);
  p.Open();
  p.boxes->Show(box, "5");
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QTest::keyClicks(box, "1x");
  Probe::Settle();
  EXPECT_EQ(p.ui.Texts(), std::vector<std::string>{"\"1x\": Count must be a number (1 to 20)"});
  EXPECT_EQ(box->text().toStdString(), "1");
  EXPECT_EQ(box->selectedText().toStdString(), "1");
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Tab);
  Probe::Settle();
  EXPECT_EQ(p.ui.Texts().size(), 1u);
  EXPECT_EQ(taken, (std::vector<std::string>{"1", "1"}));
}

// A box checked at each change of its text shows what its check puts back, selected, so the next
// key replaces it; every text it shows is in force, and Enter, Tab and OK then refuse nothing.
TEST(EntryBoxes, ABoxCheckedAsTypedShowsWhatItsCheckPutsBack) {
  struct Row {
    const char* typed;
    std::vector<std::string> messages;
    const char* shows;
    bool putBack;
  };
  const std::vector<Row> rows{
      {"ab", {"a", "b"}, "100", true},
      {"35", {}, "35", false},
      {"-5", {"-"}, "5", false},  // "-" put back 100, selected; the 5 replaced it
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    Probe p;
    auto* typedBox = new QLineEdit(&p.window);
    typedBox->setObjectName("typed");
    p.window.layout()->addWidget(typedBox);
    p.boxes->AddTyped(typedBox, kCheckedAsTyped, [&p](const std::string& text) {
      if (text.find_first_not_of("0123456789") == std::string::npos && !text.empty()) return text;
      p.ui.MsgBox(text.substr(text.size() - 1));
      return std::string("100");
    });
    p.boxes->Show(typedBox, "100");
    p.Open();
    typedBox->setFocus(Qt::TabFocusReason);
    typedBox->selectAll();
    QTest::keyClicks(typedBox, r.typed);
    EXPECT_EQ(p.ui.TakeTexts(), r.messages);
    EXPECT_EQ(typedBox->text().toStdString(), r.shows);
    EXPECT_EQ(p.boxes->InForce(typedBox).toStdString(), r.shows);
    EXPECT_EQ(QApplication::focusWidget(), typedBox);
    if (r.putBack) {
      EXPECT_EQ(typedBox->selectedText().toStdString(), r.shows);
    }
    // A text the window shows there is taken as it is: nothing is checked.
    p.boxes->Show(typedBox, "x");
    EXPECT_TRUE(p.ui.TakeTexts().empty());
    p.boxes->Show(typedBox, r.shows);
    QTest::keyClick(typedBox, Qt::Key_Tab);
    EXPECT_TRUE(p.ui.TakeTexts().empty());
  }
}

// Enter in a box whose entry is taken moves on to the box named, as Tab would, reading nothing
// twice; a refused entry keeps the focus where it was.
TEST(EntryBoxes, EnterTakenMovesOnToTheBoxNamed) {
  Probe p;
  p.boxes->EnterMovesTo(p.count, p.share);
  p.Open();
  p.count->setFocus(Qt::TabFocusReason);
  p.count->setText("99");
  QTest::keyClick(p.count, Qt::Key_Return);
  Probe::Settle();
  EXPECT_EQ(p.ui.TakeTexts(), std::vector<std::string>{"\"99\": Count is out of range (1 to 20)"});
  EXPECT_EQ(QApplication::focusWidget(), p.count);
  p.count->setText("7");
  QTest::keyClick(p.count, Qt::Key_Return);
  Probe::Settle();
  EXPECT_TRUE(p.ui.TakeTexts().empty());
  EXPECT_EQ(QApplication::focusWidget(), p.share);
  EXPECT_EQ(p.boxes->InForce(p.count).toStdString(), "7");
  EXPECT_TRUE(p.window.isVisible());
}

// In a window that is no dialog Escape closes nothing: in a box it puts the value in force back,
// selected, and leaving a box for the window's cancel button (EXIT) puts it back without a word.
TEST(EntryBoxes, InAWindowThatStaysEscapeAndItsCancelPutTheValueInForceBack) {
  ScriptedUi ui;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  auto* exit = new QPushButton("EXIT", &window);
  for (QWidget* w : std::initializer_list<QWidget*>{box, other, exit}) layout->addWidget(w);
  auto* boxes = new EntryBoxes(&window, ui);
  boxes->Add(box, kCount);
  boxes->AddCancel(exit);
  boxes->Show(box, "5");
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QTest::keyClicks(box, "abc");
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(box->text().toStdString(), "5");
  EXPECT_EQ(box->selectedText().toStdString(), "5");
  EXPECT_TRUE(window.isVisible());
  QTest::keyClicks(box, "abc");
  exit->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(box->text().toStdString(), "5");
  EXPECT_TRUE(ui.TakeTexts().empty());
}

// A window may open in a control that is no box of the mechanism (a list, a file name): each
// opening gives it the focus.
TEST(EntryBoxes, AWindowOpensInTheControlNamedEveryTime) {
  Probe p;
  auto* list = new QLineEdit(&p.window);
  p.window.layout()->addWidget(list);
  p.boxes->OpenIn(list);
  for (int opening = 0; opening < 2; ++opening) {
    p.Open();
    EXPECT_EQ(QApplication::focusWidget(), list) << opening;
    p.ok->setFocus(Qt::MouseFocusReason);
    p.window.hide();
  }
}

}  // namespace
}  // namespace tavri
