/*
 * Builds the Tactics window entirely through the shared FrmFI constructor, adding nothing.
 */
#include "writer/forms/frm_fi_tac.h"

#include "writer/editor/fi_editor.h"

namespace tavri {

FrmFITac::FrmFITac(FIEditor& ed, FIWindowHost host, QWidget* parent) : FrmFI(ed, std::move(host), parent) {}

}  // namespace tavri
