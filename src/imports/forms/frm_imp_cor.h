// frmImpCor: "Import Correlation Information", the modeless dialog of File > Import > Customer
// Surveys. Loaded on first use and then only hidden, so its boxes keep their texts.
#pragma once

#include <QDialog>
#include <functional>

#include "imports/survey_import.h"

class QLineEdit;

namespace tavri {

class EntryBoxes;
class Ui;

class FrmImpCor : public QDialog {
  Q_OBJECT
 public:
  // context gives the main window's side of the import; findFile runs Find File on the fields.
  FrmImpCor(QWidget* parent, Ui& ui, std::function<SurveySiteContext()> context,
            std::function<void(ImpCorFields&)> findFile);

  void FindFile();
  void Import();
  void Cancel();
  void reject() override;

 private:
  ImpCorFields Fields() const;
  void Take(const ImpCorFields& f);

  std::function<SurveySiteContext()> context_;
  std::function<void(ImpCorFields&)> findFile_;
  QLineEdit* txtID_;
  QLineEdit* txtFile_;
  QLineEdit* txtVol_;
  EntryBoxes* boxes_;
};

}  // namespace tavri
