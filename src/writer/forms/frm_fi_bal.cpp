/*
 * Builds the Balance window entirely through the shared FrmFI constructor, adding nothing.
 */
#include "writer/forms/frm_fi_bal.h"

#include "writer/editor/fi_editor.h"

namespace tavri {

FrmFIBal::FrmFIBal(FIEditor& ed, FIWindowHost host, QWidget* parent) : FrmFI(ed, std::move(host), parent) {}

}  // namespace tavri
