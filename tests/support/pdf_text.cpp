/*
 * Runs a shell command and collects its output in blocks; PdfText puts the path in single quotes,
 * so it must contain none.
 */
#include "support/pdf_text.h"

#include <cstdio>

namespace tavri {

std::string PdfText(const std::string& pdf) { return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace tavri
