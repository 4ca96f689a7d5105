/*
 * Builds the page set-up dialog, fills it from the grid's print settings and, on OK, hands the
 * entries to PageSetupOK together with those settings, the output state and the open preview. The
 * constructor lays out the controls, loads them and then wires the buttons. Margin entries go
 * through EntryBoxes, whose ReadAll must succeed before Ok() stores anything. Values() reads the
 * controls as they stand at the call and serves both Ok() and the margin check.
 */
#include "output/forms/frm_pagesetup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "output/output_state.h"
#include "ui/entry_boxes.h"

namespace tavri {

FrmPagesetup::FrmPagesetup(Sheet& grid, OutputState& state, const PaperSize& paper, Ui& ui,
                           std::function<PreviewControl*()> preview, std::function<void(QWidget*)> headerFooter,
                           QWidget* parent)
    : QDialog(parent),
      grid_(grid),
      state_(state),
      paper_(paper),
      preview_(std::move(preview)),
      headerFooter_(std::move(headerFooter)) {
  setObjectName("frmPagesetup");
  setWindowTitle("Setup");
  // The dialog deletes itself once closed, so it has to be created with new, and the grid, state
  // and paper it refers to must live at least as long.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* orient = new QGroupBox("Page Orientation", this);
  auto* orientLayout = new QVBoxLayout(orient);
  const char* orientCaptions[] = {"Portrait", "Landscape"};
  for (int i = 0; i < 2; ++i) {
    orientation_[static_cast<size_t>(i)] = new QRadioButton(orientCaptions[i], orient);
    orientation_[static_cast<size_t>(i)]->setObjectName(QString("porientation_%1").arg(i));
    orientLayout->addWidget(orientation_[static_cast<size_t>(i)]);
  }

  auto* marginBox = new QGroupBox("Page Margins (inch)", this);
  auto* marginLayout = new QGridLayout(marginBox);
  // The caption order fixes the index for the whole dialog: 0 left, 1 right, 2 top, 3 bottom.
  // Loading, Values() and kMarginRules go by the same index.
  const char* marginCaptions[] = {"Left:", "Right:", "Top:", "Bottom:"};
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(marginBox);
    edit->setObjectName(QString("pagemargin_%1").arg(i));
    // One digit, the point, two digits: 0.00 to 9.99 inches, each digit may stay blank.
    edit->setInputMask("0.00");
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0.000") + 16);
    margins_[static_cast<size_t>(i)] = edit;
    auto* label = new QLabel(marginCaptions[i], marginBox);
    label->setBuddy(edit);
    // Two pairs of label and box to a row: i = 3 gives row 1, label in column 2, box in column 3.
    marginLayout->addWidget(label, i / 2, (i % 2) * 2);
    marginLayout->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }

  auto* hfBox = new QGroupBox("Header / Footer Display", this);
  auto* hfLayout = new QVBoxLayout(hfBox);
  auto* hfButton = new QPushButton("Change Header/Footer Attributes", hfBox);
  hfButton->setObjectName("Command1");
  // Buttons in a dialog are auto-default, so without this Enter would press this one instead of OK
  // while it has the focus.
  hfButton->setAutoDefault(false);
  hfLayout->addWidget(hfButton);

  auto* zoomBox = new QGroupBox("Preview Zoom", this);
  auto* zoomLayout = new QHBoxLayout(zoomBox);
  zoom_ = new QComboBox(zoomBox);
  zoom_->setObjectName("Combo1");
  // The combo's index is the position in kPreviewZooms, and Values() hands it on as zoomIndex, so
  // the entries must keep the table's order.
  for (const PreviewZoom& z : kPreviewZooms)
    zoom_->addItem(QString::fromUtf8(z.text.data(), static_cast<int>(z.text.size())));
  auto* zoomLabel = new QLabel("Zoom:", zoomBox);
  zoomLabel->setBuddy(zoom_);
  zoomLayout->addWidget(zoomLabel);
  zoomLayout->addWidget(zoom_, 1);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Command2_0");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Command2_1");
  cancel->setAutoDefault(false);

  auto* grid2 = new QGridLayout;
  grid2->addWidget(orient, 0, 0);
  grid2->addWidget(marginBox, 0, 1);
  grid2->addWidget(hfBox, 1, 0, 1, 2);
  grid2->addWidget(zoomBox, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid2);
  top->addLayout(buttons);

  // Load: the grid's margins and orientation, "Three Pages" whatever the preview last used.
  PageSetupValues v = PageSetupOnLoad(grid_.Print());
  boxes_ = new EntryBoxes(this, ui);
  for (size_t i = 0; i < 4; ++i) {
    margins_[i]->setText(QString::fromStdString(v.margins[i]));
    // Margins that each fit their box may still leave no page between them: a margin typed is
    // checked with the other of its pair as that one stands in force.
    boxes_->Add(margins_[i], kMarginRules[i], [this, i](const std::string& text) {
      // Values() supplies the orientation chosen at this moment; its margins are all replaced
      // below. With Left being checked (i = 0), the check sees the new Left beside the Right, Top
      // and Bottom in force, not what those boxes show.
      PageSetupValues now = Values();
      for (size_t k = 0; k < 4; ++k) now.margins[k] = boxes_->InForce(margins_[k]).toStdString();
      now.margins[i] = text;
      return MarginPairRefusal(now, static_cast<int>(i), paper_);
    });
  }
  boxes_->AddCancel(cancel);
  orientation_[v.landscape ? 1 : 0]->setChecked(true);
  zoom_->setCurrentIndex(v.zoomIndex);

  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(hfButton, &QPushButton::clicked, this, [this] {
    // What the editor stores takes effect at once, also when this dialog is then cancelled.
    if (headerFooter_) headerFooter_(this);
    emit settingsChanged();
  });
}

PageSetupValues FrmPagesetup::Values() const {
  PageSetupValues v;
  for (size_t i = 0; i < 4; ++i) v.margins[i] = margins_[i]->text().toStdString();
  // Only Portrait is asked, so anything but a checked Portrait counts as landscape.
  v.landscape = !orientation_[0]->isChecked();
  v.zoomIndex = zoom_->currentIndex();
  return v;
}

void FrmPagesetup::Ok() {
  // After a refused entry the settings stay as they were and the dialog stays open.
  if (!boxes_->ReadAll()) return;
  // The preview is asked for now and not kept from construction, since it may have opened or
  // closed while this dialog was up.
  PageSetupOK(Values(), grid_.Print(), state_, preview_ ? preview_() : nullptr);
  // Sent after the settings are stored, so a listener that paginates again reads the new ones.
  emit settingsChanged();
  accept();
}

}  // namespace tavri
