// The text of a printed PDF, for tests that print and read back what came out.
#pragma once

#include <string>

namespace tavri {

// The text of a PDF, pages ended by form feeds, through pdftotext -layout (poppler-utils,
// installed by scripts/install-deps.sh); empty when it cannot run.
std::string PdfText(const std::string& pdf);

}  // namespace tavri
