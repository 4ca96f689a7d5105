// An OpenDocument text written whole by the program: the paragraphs with their fonts and spacing,
// and the page they are laid out on (size, orientation, margins), which a word processor takes
// from the package's styles.
#pragma once

#include <string>
#include <vector>

#include "output/document_output.h"

namespace tavri {

// The bytes of the .odt: a zip of mimetype (first, stored, as the format asks), content.xml,
// styles.xml and the manifest, every entry stored.
std::string OdtPackage(const std::vector<DocParagraph>& paragraphs, const DocPage& page);

}  // namespace tavri
