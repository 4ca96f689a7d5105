/*
 * A window over one FIEditor: it builds the menus, the report buttons and the grid view, and turns
 * a click into a function run on a fresh FICommandContext. Command is the usual path: it commits
 * the open cell, checks the model or its figures where asked, blocks the window, runs the function
 * and calls Refresh. The editor holds the state (the shown flag, the Save flag, the file label)
 * and Refresh carries it to the widgets. Copy, paste and exit do not pass through Command. The
 * window also receives the grid's events and answers the commands' requests for dialogs through
 * its host.
 */
#include "writer/forms/frm_fi.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/ui.h"
#include "grids/grid_clipboard.h"
#include "session/session.h"
#include "ui/clipboard_keys.h"
#include "ui/menu_action.h"
#include "ui/popup_keys.h"
#include "ui/sheet_view.h"
#include "ui/window_front.h"
#include "writer/editor/execute_output.h"
#include "writer/editor/fi_captions.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A twip is 1/1440 inch, and adding 0.5 before the cut rounds to the nearest pixel. At 96 dpi, 300
// twips give 20 pixels and 100 twips (6.67) give 7.
int Px(const QWidget* w, double twips) { return static_cast<int>(twips * w->logicalDpiX() / 1440.0 + 0.5); }
int Twips(const QWidget* w, int px) { return static_cast<int>(px * 1440.0 / w->logicalDpiX() + 0.5); }

// Room between the button panel and the grid.
constexpr int kPanelGap = 60;
// The label above the grid.
constexpr int kLabelHeight = 300;

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  // Reached by the Tab key only: a click on a button does not take the keyboard focus from the
  // grid.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace

FrmFI::FrmFI(FIEditor& ed, FIWindowHost host, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint),
      ed_(ed),
      host_(std::move(host)) {
  setObjectName(Q(ed_.WindowName()));
  setWindowTitle(Q(ed_.IsBalance() ? kFIBalCaption : kFITacCaption));
  auto* body = new QWidget(this);
  setCentralWidget(body);

  buttons_ = new QScrollArea(body);
  buttons_->setObjectName("fraButtons");
  buttons_->setFrameShape(QFrame::NoFrame);
  buttons_->setWidgetResizable(true);
  buttons_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panel = new QWidget;
  // The buttons and labels share the 4800 twips left of the grid: a smaller font, tight buttons
  // and labels that wrap keep every caption whole.
  QFont small = panel->font();
  small.setPointSizeF(8);
  panel->setFont(small);
  panel->setStyleSheet("QPushButton { padding: 2px 5px; }");
  BuildButtons(panel);
  buttons_->setWidget(panel);

  lblFIFile_ = new QLabel(body);
  lblFIFile_->setObjectName("lblFIFile");
  QFont bold = lblFIFile_->font();
  bold.setBold(true);
  lblFIFile_->setFont(bold);
  lblFIFile_->setTextFormat(Qt::PlainText);

  view_ = new SheetView(ed_.spFI, body);
  view_->setObjectName("spFI");
  // The sheet calls back into this window for entry checks, refusals and mouse clicks, until the
  // destructor takes the registration back.
  ed_.spFI.SetEvents(this);
  ConnectClipboardKeys(
      view_, [this] { Copy(); }, [this] { Paste(); });

  // The order matters: Refresh looks up the mnuSave action by name, so the menus must exist, and
  // LayOutGrid measures the window, so the size is set before it.
  BuildMenus();
  resize(1024, 720);
  LayOutGrid();
  Refresh();
}

FrmFI::~FrmFI() {
  // The sheet belongs to the editor, which must still be alive here; without this it would keep a
  // pointer to a destroyed window.
  ed_.spFI.SetEvents(nullptr);
  // The view goes before the editor whose grid it shows.
  delete view_;
  view_ = nullptr;
}

// Walks kFIMenu and makes the items that have a caption for this window's kind. A menu must stand
// in the table before its items, since they look up their parent with menus.at, which throws when
// it is absent. Each plain item also needs an entry in `actions` under the same name.
void FrmFI::BuildMenus() {
  const bool bal = ed_.IsBalance();
  std::map<std::string_view, QMenu*> menus;
  // The ModelUse given with a command sets what Command demands first: the three Execute items and
  // Format Report need current figures, while the file, print and Word items need nothing of the
  // model.
  std::map<std::string_view, std::function<void()>> actions{
      {"mnuEditCopy", [this] { Copy(); }},
      {"mnuEditPaste", [this] { Paste(); }},
      {"mnusaveas", [this] { Command([](FICommandContext& c) { SaveFIAs(c.s, c.ui, c.ed); }, ModelUse::None); }},
      {"mnuSave", [this] { Command([](FICommandContext& c) { SaveFI(c.ui, c.ed); }, ModelUse::None); }},
      {"mnuExNew",
       [this] { Command([](FICommandContext& c) { ExecuteNewOutput(c, WindowRun(c.ed)); }, ModelUse::Figures); }},
      {"mnuExAppend",
       [this] { Command([](FICommandContext& c) { ExecuteAppendOutput(c, WindowRun(c.ed)); }, ModelUse::Figures); }},
      {"mnuExBold",
       [this] {
         Command(
             [](FICommandContext& c) {
               CommitFICell(c.ed);
               ExecuteBold(c);
             },
             ModelUse::Figures);
       }},
      {"mnuPrint",
       [this] {
         Command(
             [](FICommandContext& c) {
               CommitFICell(c.ed);
               PrintFI(c);
             },
             ModelUse::None);
       }},
      {"mnuFormatReport",
       [this] {
         Command(
             [](FICommandContext& c) {
               CommitFICell(c.ed);
               FormatReport(c);
             },
             ModelUse::Figures);
       }},
      {"mnuWordDoc", [this] { Command([](FICommandContext& c) { WordDocument(c); }, ModelUse::None); }},
      {"mnuWordTxt", [this] { Command([](FICommandContext& c) { WordTextFile(c); }, ModelUse::None); }},
      {"mnuExit",
       [this] {
         // Exit does for itself the parts of Command it needs: the commit before, and Refresh
         // after, which hides the window when ed_.shown is false. The main window is called up
         // last.
         CommitFICell(ed_);
         ExitFI(ed_);
         Refresh();
         if (host_.showMainWindow) host_.showMainWindow();
       }},
  };
  for (const FIMenuItem& item : kFIMenu) {
    const std::string_view caption = bal ? item.balance : item.tactics;
    if (caption.empty()) continue;
    const bool opensMenu = item.name == "mnuEdit" || item.name == "mnuWord";
    if (opensMenu) {
      QMenu* m = menuBar()->addMenu(Q(caption));
      m->setObjectName(Q(item.name));
      // A QMenu and its action are separate objects; both get the name, so a search for either
      // type finds it.
      m->menuAction()->setObjectName(Q(item.name));
      menus[item.name] = m;
      if (item.name == "mnuEdit") editMenu_ = m;
      continue;
    }
    QAction* a = item.parent.empty() ? menuBar()->addAction(Q(caption)) : menus.at(item.parent)->addAction(Q(caption));
    a->setObjectName(Q(item.name));
    const auto it = actions.find(item.name);
    if (it == actions.end()) MissingByName(*this, "command for the menu item", Q(item.name));
    connect(a, &QAction::triggered, this, it->second);
  }
}

void FrmFI::BuildButtons(QWidget* panel) {
  const bool bal = ed_.IsBalance();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  const int reports = bal ? static_cast<int>(kBalReportLabels.size()) : static_cast<int>(kTacReportLabels.size());
  // The index i serves as grid row, name suffix and report number for BalAddRptRow or
  // TacAddRptRow, so the label tables must keep the order those functions expect. Only the label
  // names count from 1: i = 0 gives cmdAddRpt_0 and Label1.
  for (int i = 0; i < reports; ++i) {
    QPushButton* add = Button(panel, QString("cmdAddRpt_%1").arg(i), Q(FIAddCaption(bal, i)));
    QPushButton* insert = Button(panel, QString("cmdInsertRpt_%1").arg(i), Q(FIInsertCaption(bal, i)));
    auto* label = new QLabel(Q(FILabelText(bal ? kBalReportLabels[i] : kTacReportLabels[i])), panel);
    label->setObjectName(QString("Label%1").arg(i + 1));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(add, i, 0);
    grid->addWidget(insert, i, 1);
    grid->addWidget(label, i, 2);
    connect(add, &QPushButton::clicked, this, [this, i, bal] {
      Command([i, bal](FICommandContext& c) { bal ? BalAddRptRow(c, i, "A") : TacAddRptRow(c, i, "A"); });
    });
    connect(insert, &QPushButton::clicked, this, [this, i, bal] {
      Command([i, bal](FICommandContext& c) { bal ? BalAddRptRow(c, i, "I") : TacAddRptRow(c, i, "I"); });
    });
    // The correlation report needs a customer survey.
    if (bal && i == 7) {
      // The flag is read once, while the buttons are being built.
      for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(insert), static_cast<QWidget*>(label)})
        w->setEnabled(host_.s.corrReport.Enabled);
    }
  }
  // From here `row` is the next free grid row; of two widgets sharing a row, only the second
  // advances it.
  int row = reports;
  grid->setRowMinimumHeight(row++, 8);
  QPushButton* addComment = Button(panel, "cmdAddComment", "Add Comment");
  QPushButton* insertComment = Button(panel, "cmdInsertComment", "Insert Comment");
  QPushButton* del = Button(panel, "cmdDelRow", bal ? "Delete Selected Row" : "Delete Row");
  grid->addWidget(addComment, row, 0, 1, 2);
  grid->addWidget(insertComment, row++, 2, Qt::AlignLeft);
  grid->addWidget(del, row++, 0, 1, 2);
  connect(addComment, &QPushButton::clicked, this,
          [this] { Command([](FICommandContext& c) { AddFIComment(c.ed, "A"); }, ModelUse::None); });
  connect(insertComment, &QPushButton::clicked, this,
          [this] { Command([](FICommandContext& c) { AddFIComment(c.ed, "I"); }, ModelUse::None); });
  connect(del, &QPushButton::clicked, this,
          [this] { Command([](FICommandContext& c) { DeleteFIRows(c.ed); }, ModelUse::None); });

  if (!bal) {
    using Handler = void (*)(FICommandContext&);
    // Matched to kScenarioButtons by position alone: a change of order or number there must be
    // made here too, or a button runs another one's command.
    constexpr Handler handlers[] = {CmdOpenFacil, CmdCloseFacil, CmdMonth, CmdYear, CmdAdjustFloat, CmdReleaseFloat};
    grid->setRowMinimumHeight(row++, 8);
    for (size_t k = 0; k < kScenarioButtons.size(); ++k) {
      const FIButton& b = kScenarioButtons[k];
      QPushButton* button = Button(panel, Q(b.name), Q(b.caption));
      // Two buttons to a row: an even k goes left across columns 0 and 1, an odd k right in column
      // 2. So k = 3 lands on the right of the second row (3 / 2 = 1).
      const bool left = k % 2 == 0;
      grid->addWidget(button, row + static_cast<int>(k / 2), left ? 0 : 2, 1, left ? 2 : 1,
                      left ? Qt::Alignment() : Qt::AlignLeft);
      const Handler h = handlers[k];
      connect(button, &QPushButton::clicked, this, [this, h] { Command(h); });
    }
    // Six buttons at two to a row fill three rows; more of them would need a larger step.
    row += 3;
  }
  // The empty row below the last button takes the spare height, which keeps the rows above packed
  // at the top.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);
}

// FIGridLayout works in twips from the outer frame, not the client area. A negative width or
// height in its answer keeps the view's present one. The label and panel are then placed from the
// grid: at 96 dpi the label starts 20 pixels above it and is 18 high, and the panel ends 4 pixels
// to its left.
void FrmFI::LayOutGrid() {
  QWidget* body = centralWidget();
  if (!body || !view_) return;
  const QRect frame = frameGeometry();
  const FIGridPlace p = FIGridLayout(ed_.IsBalance(), Twips(this, frame.width()), Twips(this, frame.height()));
  QRect r = view_->geometry();
  r.moveLeft(Px(this, p.left));
  r.moveTop(Px(this, p.top));
  if (p.width >= 0) r.setWidth(Px(this, p.width));
  if (p.height >= 0) r.setHeight(Px(this, p.height));
  view_->setGeometry(r);
  lblFIFile_->setGeometry(r.left(), r.top() - Px(this, kLabelHeight), r.width(), Px(this, kLabelHeight) - 2);
  // The panel reaches down at least to the grid's bottom edge, even where that lies below the
  // body.
  buttons_->setGeometry(0, 0, r.left() - Px(this, kPanelGap), std::max(body->height(), r.bottom()));
}

void FrmFI::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOutGrid();
}

void FrmFI::closeEvent(QCloseEvent* event) {
  // No close box: only E&XIT leaves the window.
  if (event->spontaneous())
    event->ignore();
  else
    QMainWindow::closeEvent(event);
}

// Built anew for each command, so the host is asked for its printer each time and a change there
// takes effect with the next command.
FICommandContext FrmFI::Ctx() {
  FICommandContext c{host_.s, host_.ui, host_.pool, ed_, host_.processPendingEvents, host_.grids, host_.port, this};
  c.formatReport = host_.formatReport;
  c.printer = host_.printer ? host_.printer() : nullptr;
  c.documents = host_.documents;
  c.showMainWindow = [this](bool toPageLimit) {
    // A host without a page-limit function still gets its main window shown.
    if (toPageLimit && host_.showPageLimit)
      host_.showPageLimit();
    else if (host_.showMainWindow)
      host_.showMainWindow();
  };
  return c;
}

// Runs one command at a time; a call made while another runs is dropped, not queued.
void FrmFI::Command(const std::function<void(FICommandContext&)>& command, ModelUse use) {
  if (running_) return;
  // The early returns below must clear this flag again, or the window would take no further
  // command.
  running_ = true;
  // Comes before the model checks, so what was typed in the open cell is already committed when
  // one of them stops the command.
  CommitFICell(ed_);
  // A command that reads the model finds what the user left in the main window stored; a refused
  // store leaves the user at the main window's failing cell and runs nothing here.
  if (use == ModelUse::Reads && !host_.s.mainEdit.CommitPending()) {
    running_ = false;
    return;
  }
  // A run prints the calculation's figures: of the model as it now is, whatever changed while the
  // window stood open (rows deleted or added, a typed value, another model, the mode switch).
  if (use == ModelUse::Figures && host_.s.mainEdit.CurrentFigures() == FiguresNow::Stopped) {
    running_ = false;
    return;
  }
  // Nothing of this window starts while a command runs, also when it lets pending events through.
  menuBar()->setEnabled(false);
  buttons_->setEnabled(false);
  FICommandContext c = Ctx();
  command(c);
  menuBar()->setEnabled(true);
  buttons_->setEnabled(true);
  running_ = false;
  Refresh();
  // A command may leave the sheet in edit mode, on a new row for instance; the on-screen editor is
  // opened only now, with the panel enabled and the view refreshed.
  if (ed_.spFI.IsEditing()) OpenRowEditor();
}

// Brings the widgets into line with the editor. Showing and hiding act only where ed_.shown and
// the real visibility differ, so repeated calls on an open window neither resize nor raise it.
void FrmFI::Refresh() {
  lblFIFile_->setText(Q(ed_.lblFIFile));
  RequiredChild<QAction>(*this, "mnuSave").setEnabled(ed_.saveEnabled);
  if (view_) view_->SyncNow();
  if (ed_.shown && !isVisible()) {
    // Without a window manager a window is not maximised: fill the screen's work area anyway.
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
  } else if (!ed_.shown && isVisible()) {
    hide();
  }
}

void FrmFI::OpenRowEditor() {
  Sheet& g = ed_.spFI;
  // The view must know the sheet's present rows before an index is asked for the active one.
  view_->SyncNow();
  view_->setFocus(Qt::OtherFocusReason);
  // The qualified name picks the base class's one-argument edit, whatever SheetView declares under
  // that name.
  view_->QAbstractItemView::edit(view_->sheetModel().IndexOf(g.ActiveCol(), g.ActiveRow()));
  if (auto* line = qobject_cast<QLineEdit*>(view_->Editor())) {
    // Qt selects the whole text when an editor opens; with the selection cleared and the cursor at
    // the end, typing adds to the row instead of replacing it.
    line->deselect();
    line->end(false);
  }
  // No editor could open (the window is hidden): the row keeps its text.
  if (!view_->Editor() && g.IsEditing()) g.CancelEdit();
}

std::vector<std::string> FrmFI::ChooseChains() {
  // With no dialog supplied the answer is "*"; the two requests below answer with nothing instead.
  if (!host_.chooseChains) return {"*"};
  std::vector<std::string> chosen = host_.chooseChains(*this);
  // The answer is held in a local so that this window can come forward again before the command
  // goes on.
  BringToFront(*this);
  return chosen;
}

std::optional<BasisChoice> FrmFI::BasisOfSales() {
  if (!host_.basisOfSales) return std::nullopt;
  std::optional<BasisChoice> choice = host_.basisOfSales(*this);
  BringToFront(*this);
  return choice;
}

const Sheet* FrmFI::WhatIfTactics() {
  if (!host_.whatIfTactics) return nullptr;
  const Sheet* tactics = host_.whatIfTactics(*this);
  BringToFront(*this);
  return tactics;
}

void FrmFI::Copy() {
  // Committed first, so a row still being typed is copied with its new text.
  CommitFICell(ed_);
  QGuiApplication::clipboard()->setText(QString::fromStdString(EGCopy(ed_.spFI)));
}

void FrmFI::Paste() {
  PasteFIRows(host_.ui, ed_, QGuiApplication::clipboard()->text().toStdString());
  // This path does not go through Command and its Refresh, so the view is synced here to show the
  // pasted rows.
  view_->SyncNow();
}

// An entry is good when FIRowRefusal has no message for it. EntryRefused asks the same function
// for the text to show, so check and message cannot disagree.
bool FrmFI::AcceptsEntry(int, int, std::string_view text) { return FIRowRefusal(text).empty(); }

void FrmFI::EntryRefused(int, int, std::string_view text) {
  const std::string refusal = FIRowRefusal(text);
  // Edit mode ends before the box opens, so the sheet is not left editing while the user reads;
  // the focus returns to the grid afterwards.
  if (ed_.spFI.IsEditing()) ed_.spFI.CancelEdit();
  if (!refusal.empty()) host_.ui.MsgBox(refusal);
  ed_.spFI.GiveFocus();
}

void FrmFI::MouseUp(int button, int) {
  // editMenu_ is set only when the menu table gave this window an Edit menu.
  if (button == kMouseRight && editMenu_) editMenu_->popup(PopUpPoint());
}

}  // namespace tavri
