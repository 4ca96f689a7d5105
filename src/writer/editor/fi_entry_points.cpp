// The entry points whose commands are not built yet: each says so and changes nothing.
#include "base/ui.h"
#include "writer/editor/fi_command.h"

namespace tavri {

namespace {

void NotAvailable(FICommandContext& c) { c.ui.MsgBox(std::string(kNotAvailable)); }

}  // namespace

void ExecuteBold(FICommandContext& c) { NotAvailable(c); }
void FormatReport(FICommandContext& c) { NotAvailable(c); }
void PrintFI(FICommandContext& c) { NotAvailable(c); }
void WordDocument(FICommandContext& c) { NotAvailable(c); }
void WordTextFile(FICommandContext& c) { NotAvailable(c); }

}  // namespace tavri
