#include "mainwindow/forms/frm_district_sum_rpt.h"

#include <QFormLayout>
#include <QLineEdit>

namespace tavri {

FrmDistrictSumRpt::FrmDistrictSumRpt(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmDistrictSumRpt");
  auto* form = new QFormLayout(this);
  struct Field {
    const char* name;
    const char* label;
  };
  for (Field f : {Field{"txtFacNum", "Facility number"}, Field{"txtSecGrp", "Sector group number"},
                  Field{"txtFacGrp", "Facility group number"}, Field{"txtYrDif", "Years to the secondary date"}}) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(f.name);
    form->addRow(f.label, edit);
  }
}

}  // namespace tavri
