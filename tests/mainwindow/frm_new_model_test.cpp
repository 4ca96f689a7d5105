#include "mainwindow/forms/frm_new_model.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>

#include "mainwindow/new_model.h"
#include "support/form_driver.h"

namespace tavri {
namespace {

TEST(FrmNewModelTest, AsksForTheTwoMaximaAndClosesOnlyWhenTheyPass) {
  std::vector<std::pair<std::string, std::string>> asked;
  bool pass = false;
  FrmNewModel dlg(nullptr, [&](const std::string& fac, const std::string& sec) {
    asked.emplace_back(fac, sec);
    return pass ? NewModelOutcome{false, "CmbFldMo"} : NewModelOutcome{true, "txtSecMax"};
  });
  EXPECT_EQ(dlg.windowTitle(), "New Model");
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  auto* fac = FindChild<QLineEdit>(&dlg, "txtFacMax");
  auto* sec = FindChild<QLineEdit>(&dlg, "txtSecMax");
  EXPECT_EQ(fac->text(), "0");
  EXPECT_EQ(sec->text(), "0");
  EXPECT_EQ(fac->alignment() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(FindChild<QLabel>(&dlg, "Label4")->text().toStdString(),
            "Please check all the information on the Header Info and Project Info sheets before entering the facility "
            "and sector information.      The other infomation should be entered after the facilities and sectors.  ");

  dlg.SetMaxima("12", " ");
  dlg.show();
  dlg.activateWindow();
  FindChild<QPushButton>(&dlg, "CmdOK")->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(asked.back(), (std::pair<std::string, std::string>{"12", " "}));
  EXPECT_TRUE(sec->hasFocus() || !dlg.isActiveWindow());

  pass = true;
  FindChild<QPushButton>(&dlg, "CmdOK")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  dlg.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &esc);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
}  // namespace tavri
