// frmPagesetup, the page set-up dialog ("Setup"): orientation, margins in inches, the way to the
// header and footer editor, and the zoom the print preview opens with.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "output/print_preview.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tavri {

class EntryBoxes;
struct OutputState;

class FrmPagesetup : public QDialog {
  Q_OBJECT
 public:
  // `preview` gives the open preview (null when none); `headerFooter` shows the header and footer
  // editor modally over this dialog.
  // `paper` is the document's, on which the margins must leave a page.
  FrmPagesetup(Sheet& grid, OutputState& state, const PaperSize& paper, Ui& ui,
               std::function<PreviewControl*()> preview, std::function<void(QWidget*)> headerFooter, QWidget* parent);

  PageSetupValues Values() const;

 signals:
  // The grid's print settings changed (OK, or the header and footer editor closed).
  void settingsChanged();

 private:
  void Ok();

  Sheet& grid_;
  OutputState& state_;
  const PaperSize& paper_;
  EntryBoxes* boxes_ = nullptr;
  std::function<PreviewControl*()> preview_;
  std::function<void(QWidget*)> headerFooter_;
  std::array<QRadioButton*, 2> orientation_{};
  std::array<QLineEdit*, 4> margins_{};
  QComboBox* zoom_ = nullptr;
};

}  // namespace tavri
