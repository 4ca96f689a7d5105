#include "reports/lifestyle/forms/frm_life_style.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "reports/lifestyle/lifestyle_editor.h"
#include "session/session.h"
#include "ui/clipboard_keys.h"
#include "ui/menu_action.h"
#include "ui/qt_ui.h"
#include "ui/sheet_view.h"

namespace tavri {

FrmLifeStyle::FrmLifeStyle(Session& s, Ui& ui, Sheet& spfacil1, QWidget* parent)
    : QDialog(parent), s_(s), ui_(ui), spfacil1_(spfacil1) {
  setObjectName("frmLifeStyle");
  setWindowTitle(QString::fromUtf8(kLifestyleEditorTitle));
  setModal(true);
  auto* layout = new QGridLayout(this);

  bar_ = new QMenuBar(this);
  bar_->setObjectName("mnuLifeStyleBar");
  for (const EditorMenuItem& item : kLifestyleEditorMenu) {
    auto* action = bar_->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(item.name);
  }
  layout->setMenuBar(bar_);
  // Worked by keys (Alt, the arrows, Enter) the menu bar holds the focus while its command runs:
  // the command acts on the control that had the focus before.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now != bar_ && now->window() == this) beforeMenu_ = now;
  });

  auto* label = new QLabel(QString::fromUtf8(kLifestyleEditorLabel), this);
  label->setObjectName("Label1");
  head_ = new QLabel(this);
  head_->setObjectName("lblLifeHead");
  QFont bold = head_->font();
  bold.setBold(true);
  head_->setFont(bold);
  auto* heading = new QHBoxLayout;
  heading->addWidget(label);
  heading->addWidget(head_);
  heading->addStretch();
  layout->addLayout(heading, 0, 0);

  spLife_.SetEvents(&events_);
  view_ = new SheetView(spLife_, this);
  view_->setObjectName("spLife");
  layout->addWidget(view_, 1, 0);

  auto* apply = new QPushButton(QString::fromUtf8(kLifestyleApplyCaption), this);
  apply->setObjectName("cmdApply");
  apply->setAutoDefault(false);
  auto* cancel = new QPushButton(QString::fromUtf8(kLifestyleCancelCaption), this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  // A click on a button, or its access key, leaves the focus, and an open entry, in the grid:
  // Apply reads that entry as Enter does, and a refused one keeps the window open on its cell.
  // Ctrl+Tab from the grid reaches them, its focus loss ending the entry first.
  apply->setFocusPolicy(Qt::TabFocus);
  cancel->setFocusPolicy(Qt::TabFocus);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 2, 0);
  layout->setRowStretch(1, 1);

  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  auto on = [this](const char* name, auto run) {
    ConnectMenuItem(*this, name, [this, run] {
      run();
      BackFromMenu();
    });
  };
  auto copy = [this] {
    if (const std::optional<std::string> text = LifestyleCopy(ActiveGrid(), ui_)) {
      QGuiApplication::clipboard()->setText(ToQt(*text));
    }
  };
  auto paste = [this] { LifestylePaste(ActiveGrid(), FromQt(QGuiApplication::clipboard()->text()), ui_); };
  on("mnuCopy", copy);
  on("mnuPaste", paste);
  ConnectClipboardKeys(view_, copy, paste);
  on("mnuSet", [this] { LifestyleGroupCommand(ActiveGrid(), spLife_, ui_, LifestyleGroupOp::Set); });
  on("mnuAdd", [this] { LifestyleGroupCommand(ActiveGrid(), spLife_, ui_, LifestyleGroupOp::Add); });
  on("mnuMult", [this] { LifestyleGroupCommand(ActiveGrid(), spLife_, ui_, LifestyleGroupOp::Multiply); });
  on("mnuReadWeights", [this] { ReadWeightsCommand(s_, spLife_, ui_); });
  on("mnuWriteWeights", [this] { WriteWeightsCommand(s_, spLife_, ui_); });
}

FrmLifeStyle::~FrmLifeStyle() {
  spLife_.SetEvents(nullptr);
  // The view observes the sheet, which is destroyed after the widgets otherwise.
  delete view_;
  view_ = nullptr;
}

void FrmLifeStyle::ShowModal(const std::string& heading) {
  head_->setText(ToQt(heading));
  setWindowTitle(ToQt(LifestyleEditorTitle(heading)));
  // The whole screen also where no window manager maximises it.
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
}

void FrmLifeStyle::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ActivateLifestyleEditor(s_, spLife_);
  view_->setFocus(Qt::OtherFocusReason);
}

Sheet* FrmLifeStyle::ActiveGrid() {
  QWidget* focus = focusWidget();
  if (!focus || focus == bar_) focus = beforeMenu_;
  if (focus && (focus == view_ || view_->isAncestorOf(focus))) return &spLife_;
  return nullptr;
}

void FrmLifeStyle::BackFromMenu() {
  // A message the command showed may have left the focus on the bar, where no key works.
  QWidget* focus = focusWidget();
  if ((!focus || focus == bar_) && beforeMenu_) beforeMenu_->setFocus(Qt::MenuBarFocusReason);
}

void FrmLifeStyle::Apply() {
  if (!CommitLifestyleEdit(spLife_)) return;
  ApplyLifestyleEditor(s_, spLife_, spfacil1_);
  hide();
  done(Accepted);
}

void FrmLifeStyle::reject() {
  // Cancel stores nothing: an entry still open goes with the window, unread.
  if (spLife_.IsEditing()) spLife_.CancelEdit();
  hide();
  QDialog::reject();
}

}  // namespace tavri
