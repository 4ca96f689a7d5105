// The text of a printed PDF, and the output of the other tools tests read files back with.
#pragma once

#include <string>

namespace tavri {

// The text of a PDF, pages ended by form feeds, through pdftotext -layout (poppler-utils,
// installed by scripts/install-deps.sh); empty when it cannot run.
std::string PdfText(const std::string& pdf);

// What a shell command writes to its standard output; empty when it cannot run.
std::string CommandOutput(const std::string& command);

}  // namespace tavri
