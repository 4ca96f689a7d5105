// FrmChn: the chains a report-writer row or a chain graph covers. Hidden, not unloaded, when it
// closes, so that the caller reads lstChainOut; unloaded whenever another model replaces the open
// one.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace tavri {

struct Session;

class FrmChn : public QDialog {
 public:
  explicit FrmChn(const Session& s, QWidget* parent = nullptr);

  // The items of lstChainOut: empty when nothing was chosen, "*" first for all chains.
  std::vector<std::string> ChosenChains() const;
  void reject() override;  // Escape: as the close box, the window's only button

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Move();
  void UseChains();

  const Session& s_;
  QListWidget* in_;
  QListWidget* out_;
};

}  // namespace tavri
