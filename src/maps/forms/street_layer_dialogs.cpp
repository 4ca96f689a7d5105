/*
 * Builds three modal dialogs and carries their contents to and from the plain structs the map
 * functions work on. A button's path is mostly the same: Gather copies the controls into a struct,
 * a free function such as LayerFilesSetFile works on it, and Show or Focus brings the outcome
 * back. Prepare comes before exec(): it loads only while loaded_ is false, but runs the activation
 * step at each showing. Arrays of controls are indexed by market or layer number from 1, so slot 0
 * stays null. QtStreetLayerDialogs creates each dialog when it is first asked for.
 */
#include "maps/forms/street_layer_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "maps/map_state.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so a focused one would take Enter. With that off,
  // the default stays the one button given setDefault: Continue or the save button.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Edit(QWidget* parent, const QString& name, int minWidth) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMinimumWidth(minWidth);
  return e;
}

// A layer's row label in its colour on the highlight text colour.
QLabel* RowLabel(QWidget* parent, int layer) {
  // Layers count from 1 and the table from 0: layer 1 reads entry 0, so layer must be at least 1.
  const LayerRowLabel& r = kLayerRowLabels[static_cast<size_t>(layer - 1)];
  QLabel* l = Label(parent, QStringLiteral("lblLayer_%1").arg(layer), QString::fromLatin1(r.text));
  // A child label lets its parent's background show through; without the fill the Window colour
  // set below would not be painted.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(r.r, r.g, r.b));
  p.setColor(QPalette::Window, p.color(QPalette::HighlightedText));
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A dialog without a close box: its buttons are the ways out.
void NoCloseBox(QDialog* d) { d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); }

}  // namespace

// --- frmMapMkt

FrmMapMkt::FrmMapMkt(Session& s, MapState& maps, Ui& ui, MainWindowPort& port, QWidget* parent)
    : QDialog(parent), s_(s), maps_(maps), ui_(ui), port_(port) {
  setObjectName("frmMapMkt");
  setWindowTitle("Fill in the market number and path for the map files");
  setModal(true);
  auto* grid = new QGridLayout(this);
  static constexpr const char* kLabels[] = {"First Market", "Second Market", "Third Market", "Fourth Market"};
  static constexpr const char* kSetPath[] = {"Set Path for 1st Market Map Files", "Set Path for 2nd Market Map Files",
                                             "Set Path for 3rd Market Map Files", "Set Path for 4th Market Map Files"};
  for (int n = 1; n <= 4; ++n) {
    const auto i = static_cast<size_t>(n);
    // Each market takes two grid rows, its list above its path: market 3 gets rows 4 and 5. Four
    // markets fill rows 0 to 7, which is why the sector file starts at row 8 and the buttons stand
    // in row 10.
    const int row = 2 * (n - 1);
    grid->addWidget(Label(this, QStringLiteral("Label2_%1").arg(n - 1), kLabels[n - 1]), row, 0);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("cmbMkt_%1").arg(n));
    combo->setEditable(false);
    combo->setMinimumWidth(220);
    cmbMkt_[i] = combo;
    grid->addWidget(combo, row, 1);
    QPushButton* set = Button(this, QStringLiteral("cmdSetFilePath_%1").arg(n), kSetPath[n - 1]);
    grid->addWidget(set, row, 2);
    // n is captured by value because the click comes long after the loop has ended. Focus follows
    // Show, so the control the step names already holds its new contents.
    connect(set, &QPushButton::clicked, this, [this, n] {
      MapMarketControls c = Gather();
      MapMarketContext x{s_, maps_, ui_, port_};
      const MapDialogStep step = MapMarketSetPath(c, n, x);
      Show(c);
      Focus(step.focus);
    });
    txtMapPath_[i] = Edit(this, QStringLiteral("txtMapPath_%1").arg(n), 420);
    grid->addWidget(txtMapPath_[i], row + 1, 1, 1, 2);
  }
  QPushButton* sector = Button(this, "cmdSector", "Select Sector File");
  grid->addWidget(sector, 8, 2);
  grid->addWidget(Label(this, "Label2_4", "Sector  File"), 9, 0);
  txtSector_ = Edit(this, "txtSector", 420);
  grid->addWidget(txtSector_, 9, 1, 1, 2);
  connect(sector, &QPushButton::clicked, this, [this] {
    MapMarketControls c = Gather();
    MapMarketContext x{s_, maps_, ui_, port_};
    MapMarketSelectSector(c, x);
    Show(c);
  });
  auto* buttons = new QHBoxLayout;
  QPushButton* cancel = Button(this, "cmdCancel", "Cancel");
  QPushButton* cont = Button(this, "cmdContinue", "Continue");
  cont->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(cont);
  grid->addLayout(buttons, 10, 0, 1, 3);
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
  connect(cont, &QPushButton::clicked, this, [this] { cmdContinueClick(); });
  // The folders and the sector file are any text a file name may hold; each showing opens in the
  // first market's list.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddCancel(cancel);
  boxes_->OpenIn(cmbMkt_[1]);
}

// The lists are filled before Gather, which reads their current indexes. Of the loaded struct just
// the sector file is written back here; the lists and paths are set by the Show in Activate, which
// Prepare calls right after.
void FrmMapMkt::Load() {
  for (int n = 1; n <= 4; ++n) {
    QComboBox* combo = cmbMkt_[static_cast<size_t>(n)];
    combo->clear();
    for (const std::string& item : MarketListItems(n)) combo->addItem(Q(item));
  }
  MapMarketControls c = Gather();
  MapMarketContext x{s_, maps_, ui_, port_};
  MapMarketLoad(c, x);
  txtSector_->setText(Q(c.txtSector));
  loaded_ = true;
}

void FrmMapMkt::Activate() {
  MapMarketControls c = Gather();
  MapMarketContext x{s_, maps_, ui_, port_};
  MapMarketActivate(c, x);
  Show(c);
}

void FrmMapMkt::Prepare() {
  if (!loaded_) Load();
  Activate();
}

void FrmMapMkt::ShowModal() {
  Prepare();
  exec();
}

MapMarketControls FrmMapMkt::Gather() const {
  MapMarketControls c;
  for (size_t n = 1; n <= 4; ++n) {
    c.cmbMkt[n] = cmbMkt_[n]->currentIndex();
    c.txtMapPath[n] = S(txtMapPath_[n]->text());
  }
  c.txtSector = S(txtSector_->text());
  return c;
}

void FrmMapMkt::Show(const MapMarketControls& c) {
  for (size_t n = 1; n <= 4; ++n) {
    // An index past the end leaves the list with nothing selected: with three items, 0 to 2 are
    // used as they are and 3 becomes -1.
    cmbMkt_[n]->setCurrentIndex(c.cmbMkt[n] <= cmbMkt_[n]->count() - 1 ? c.cmbMkt[n] : -1);
    txtMapPath_[n]->setText(Q(c.txtMapPath[n]));
  }
  txtSector_->setText(Q(c.txtSector));
}

// An empty name leaves the focus where it is, and a name without a matching control is ignored.
void FrmMapMkt::Focus(const std::string& name) {
  if (name.empty()) return;
  if (auto* w = OwnControl(*this, Q(name))) w->setFocus(Qt::OtherFocusReason);
}

// done() ends the exec() in ShowModal; a dialog that was only prepared and never shown has no such
// loop and is just hidden. Cancel comes through here too and also gives Accepted, so the dialog's
// result does not tell Cancel from Continue: that is left to MapMarketCancel.
void FrmMapMkt::Hide() {
  if (isVisible())
    done(QDialog::Accepted);
  else
    hide();
}

void FrmMapMkt::cmdContinueClick() {
  MapMarketControls c = Gather();
  MapMarketContext x{s_, maps_, ui_, port_};
  const MapDialogStep step = MapMarketContinue(c, x);
  Focus(step.focus);
  // Without step.hide the dialog stays open, with the focus on the control the step named.
  if (step.hide) Hide();
}

void FrmMapMkt::cmdCancelClick() {
  MapMarketCancel(maps_);
  Hide();
}

void FrmMapMkt::closeEvent(QCloseEvent* e) {
  // The close box unloads the dialog: the next showing loads it again.
  MapMarketCancel(maps_);
  loaded_ = false;
  // For a visible dialog the base handler calls reject(), which leads through cmdCancelClick to
  // Hide and so ends exec(). MapMarketCancel therefore runs a second time on this path and must
  // bear it.
  QDialog::closeEvent(e);
}

// QDialog calls this for Esc. Without the override Esc would close the dialog and skip
// MapMarketCancel. Unlike the close box, it leaves loaded_ set.
void FrmMapMkt::reject() { cmdCancelClick(); }

// --- the two street-layer dialogs

LayerDialogBase::LayerDialogBase(MapState& maps, Ui& ui, QWidget* parent) : QDialog(parent), maps_(maps), ui_(ui) {
  setModal(true);
  NoCloseBox(this);
}

void LayerDialogBase::ShowModal() {
  Prepare();
  exec();
}

// loaded_ stays set, so the next Prepare does not load again and a changed cut-off is still in its
// box.
void LayerDialogBase::cmdCancelClick() {
  LayerDialogCancel(maps_);
  if (isVisible())
    done(QDialog::Rejected);
  else
    hide();
}

void LayerDialogBase::closeEvent(QCloseEvent* e) {
  LayerDialogCancel(maps_);
  QDialog::closeEvent(e);
}

void LayerDialogBase::reject() { cmdCancelClick(); }

// Call it after the rows are in the grid, because the footer spans columnCount() columns: five in
// FrmMap, four in FrmMultiMap. It takes two grid rows, row and row + 1. It also creates boxes_,
// which ShowCutoff, SaveClick and FrmMap's OpenIn use, so those must come later.
void LayerDialogBase::AddFooter(QGridLayout* grid, int row, const char* saveCaption) {
  auto* line = new QHBoxLayout;
  auto* text =
      Label(this, "lblPrintMin", "Do not display layer 4 streets if the distance across the map is greater than");
  line->addWidget(text);
  txtPrintMin_ = Edit(this, "txtPrintMin", 60);
  txtPrintMin_->setMaximumWidth(90);
  line->addWidget(txtPrintMin_);
  line->addStretch();
  grid->addLayout(line, row, 0, 1, grid->columnCount());
  auto* buttons = new QHBoxLayout;
  QPushButton* cancel = Button(this, "cmdCancel", "Cancel");
  QPushButton* save = Button(this, "cmdSave", saveCaption);
  save->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  grid->addLayout(buttons, row + 1, 0, 1, grid->columnCount());
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveClick(); });
  // The cut-off takes every number as it is typed and puts 100 back for anything else.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddTyped(txtPrintMin_, kCheckedAsTyped,
                   [this](const std::string& text) { return CutoffChanged(text, maps_, ui_); });
  boxes_->AddCancel(cancel);
}

void LayerDialogBase::ShowCutoff(const std::string& text) { boxes_->Show(txtPrintMin_, Q(text)); }

void LayerDialogBase::SaveClick() {
  // When ReadAll returns false, Save is not called and the dialog stays open.
  if (boxes_->ReadAll()) Save();
}

// Adds a row's yes/no options in a frame of their own.
static QFrame* Options(QWidget* parent, int index, QRadioButton*& yes, QRadioButton*& no) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("Frame1_%1").arg(index));
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  // Radio buttons with the same parent exclude each other. The frame as parent limits that to one
  // row; directly on the dialog, a yes for one layer would clear the choice of another.
  yes = new QRadioButton("yes", frame);
  yes->setObjectName(QStringLiteral("optYes_%1").arg(index));
  no = new QRadioButton("no", frame);
  no->setObjectName(QStringLiteral("optNo_%1").arg(index));
  no->setChecked(true);
  row->addWidget(yes);
  row->addWidget(no);
  return frame;
}

FrmMap::FrmMap(Session& s, MapState& maps, Ui& ui, QWidget* parent) : LayerDialogBase(maps, ui, parent), s_(s) {
  setObjectName("FrmMap");
  setWindowTitle("Map File Information");
  auto* grid = new QGridLayout(this);
  int col = 0;
  for (const char* head : {"Layer", "(rec use)", "File", "", "Use now"}) {
    grid->addWidget(Label(this, QStringLiteral("lblHead_%1").arg(col), head), 0, col);
    ++col;
  }
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    grid->addWidget(RowLabel(this, k), k, 0, 1, 2);
    txtMapFile_[i] = Edit(this, QStringLiteral("txtMapFile_%1").arg(k - 1), 420);
    grid->addWidget(txtMapFile_[i], k, 2);
    QPushButton* set = Button(this, QStringLiteral("cmdSetFile_%1").arg(k - 1), "set file");
    grid->addWidget(set, k, 3);
    connect(set, &QPushButton::clicked, this, [this, k] {
      LayerFileControls c = Gather();
      LayerFilesSetFile(c, k, s_, ui_);
      // MapBase has no control of its own: Gather takes it from c_, so a new value must be stored
      // there or the next Gather would bring back the old one.
      c_.MapBase = c.MapBase;
      Show(c);
    });
    // The control names count from 0 here but from 1 in FrmMultiMap: layer 1 is optYes_0 in this
    // dialog and optYes_1 in the other.
    grid->addWidget(Options(this, k - 1, optYes_[i], optNo_[i]), k, 4);
  }
  AddFooter(grid, kStreetLayerCount + 1, "Save info and display map");
  // The file names are any text the layer files may have; the dialog opens in the first.
  boxes_->OpenIn(txtMapFile_[1]);
}

void FrmMap::Prepare() {
  if (!loaded_) {
    LayerFilesLoad(c_, maps_);
    ShowCutoff(c_.txtPrintMin);
    loaded_ = true;
  }
  // File names and options come from the controls, so of what LayerFilesLoad put in c_, the
  // cut-off (by way of its box) and MapBase are what reach this struct.
  LayerFileControls c = Gather();
  LayerFilesActivate(c, s_, maps_);
  c_.MapBase = c.MapBase;
  Show(c);
}

LayerFileControls FrmMap::Gather() const {
  LayerFileControls c;
  for (size_t i = 1; i <= kStreetLayerCount; ++i) {
    c.txtMapFile[i] = S(txtMapFile_[i]->text());
    c.yes[i] = optYes_[i]->isChecked();
  }
  c.txtPrintMin = S(txtPrintMin_->text());
  c.MapBase = c_.MapBase;
  return c;
}

// The cut-off is not written here; it goes through ShowCutoff. Of each pair the wanted button is
// checked and Qt clears the other, because the checked button of an exclusive pair cannot be
// unchecked directly.
void FrmMap::Show(const LayerFileControls& c) {
  for (size_t i = 1; i <= kStreetLayerCount; ++i) {
    txtMapFile_[i]->setText(Q(c.txtMapFile[i]));
    (c.yes[i] ? optYes_[i] : optNo_[i])->setChecked(true);
  }
}

void FrmMap::Save() {
  LayerFileControls c = Gather();
  // A false return keeps the dialog open with its contents as they were.
  if (!LayerFilesSave(c, s_, maps_, ui_)) return;
  if (isVisible())
    done(QDialog::Accepted);
  else
    hide();
}

FrmMultiMap::FrmMultiMap(Session& s, MapState& maps, Ui& ui, QWidget* parent)
    : LayerDialogBase(maps, ui, parent), s_(s) {
  setObjectName("FrmMultiMap");
  setWindowTitle("Multiple Market Map File Information");
  auto* grid = new QGridLayout(this);
  int col = 0;
  for (const char* head : {"Layer", "(rec use)", "Files Found", "Use now"}) {
    grid->addWidget(Label(this, QStringLiteral("lblHead_%1").arg(col), head), 0, col);
    ++col;
  }
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    grid->addWidget(RowLabel(this, k), k, 0, 1, 2);
    check_[i] = new QCheckBox(this);
    check_[i]->setObjectName(QStringLiteral("Check1_%1").arg(k));
    // The box only reports what Prepare finds; the analyst chooses with yes and no.
    check_[i]->setEnabled(false);
    grid->addWidget(check_[i], k, 2, Qt::AlignCenter);
    grid->addWidget(Options(this, k, optYes_[i], optNo_[i]), k, 3);
  }
  AddFooter(grid, kStreetLayerCount + 1, "Display map");
}

// The first showing loads the cut-off and sets each layer to no. Later showings refresh just the
// check marks, so the options and the cut-off stay as they were left. Changes MultiLayersActivate
// makes to other fields of c do not reach the controls.
void FrmMultiMap::Prepare() {
  MultiLayerControls c = Gather();
  if (!loaded_) {
    MultiLayersLoad(c, maps_);
    for (size_t i = 1; i <= kStreetLayerCount; ++i) optNo_[i]->setChecked(true);
    ShowCutoff(c.txtPrintMin);
    loaded_ = true;
  }
  MultiLayersActivate(c, s_);
  for (size_t i = 1; i <= kStreetLayerCount; ++i) check_[i]->setChecked(c.check[i]);
}

MultiLayerControls FrmMultiMap::Gather() const {
  MultiLayerControls c;
  for (size_t i = 1; i <= kStreetLayerCount; ++i) {
    c.check[i] = check_[i]->isChecked();
    c.yes[i] = optYes_[i]->isChecked();
  }
  c.txtPrintMin = S(txtPrintMin_->text());
  return c;
}

void FrmMultiMap::Save() {
  MultiLayerControls c = Gather();
  if (!MultiLayersSave(c, maps_, ui_)) return;
  if (isVisible())
    done(QDialog::Accepted);
  else
    hide();
}

// --- the dialogs of the display commands

FrmMapMkt* QtStreetLayerDialogs::MarketDialog() {
  // The dialog becomes a child of parent_, which deletes it. The plain pointer is not cleared
  // then, so call this only while parent_ lives.
  if (!mkt_) mkt_ = new FrmMapMkt(s_, maps_, ui_, port_, parent_);
  return mkt_;
}

FrmMap* QtStreetLayerDialogs::LayerDialog() {
  if (!map_) map_ = new FrmMap(s_, maps_, ui_, parent_);
  return map_;
}

FrmMultiMap* QtStreetLayerDialogs::MultiLayerDialog() {
  if (!multi_) multi_ = new FrmMultiMap(s_, maps_, ui_, parent_);
  return multi_;
}

void QtStreetLayerDialogs::ShowMarketDialog() {
  // Stands before ShowModal and lasts until it returns; both calls of MarketDialog() give the same
  // dialog.
  ShownOverAsker over(*MarketDialog());
  MarketDialog()->ShowModal();
}

void QtStreetLayerDialogs::ShowLayerDialog(bool multiMarket) {
  if (multiMarket) {
    ShownOverAsker over(*MultiLayerDialog());
    MultiLayerDialog()->ShowModal();
  } else {
    ShownOverAsker over(*LayerDialog());
    LayerDialog()->ShowModal();
  }
}

}  // namespace tavri
