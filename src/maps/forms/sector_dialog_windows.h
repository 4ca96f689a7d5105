// The sector selection and thematic dialogs as every map window opens them: each made on its
// first use and then kept, hidden, for the rest of the run.
#pragma once

#include <QPointer>
#include <map>
#include <memory>

#include "maps/sector_dialogs.h"

class QWidget;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class FrmShowSelSec;
class FrmThematic;

class SectorDialogWindows : public SectorDialogPort {
 public:
  SectorDialogWindows(Session& session, MapState& maps, Ui& ui, QWidget* parent);
  ~SectorDialogWindows() override;

  void LoadSelSecFields() override;
  void LoadThematicFields() override;
  void ShowSelSec() override;
  void ShowThematic() override;
  void SelectLegendOn() override;

  FrmShowSelSec& SelSec();
  FrmThematic& Thematic();

  // The dialogs as one map window opens them: they stand on `asker` whichever window is in front
  // as they show (the activation a message box gives back may not have come yet), so that closing
  // them hands that window the front again. Kept as long as these dialogs.
  SectorDialogPort& For(QWidget& asker);

 private:
  class AskedFrom;
  void ShowSelSecOver(QWidget* asker);
  void ShowThematicOver(QWidget* asker);
  std::map<const QWidget*, std::unique_ptr<AskedFrom>> askers_;
  Session& session_;
  MapState& maps_;
  Ui& ui_;
  QWidget* parent_;
  QPointer<FrmShowSelSec> selSec_;
  QPointer<FrmThematic> thematic_;
};

}  // namespace tavri
