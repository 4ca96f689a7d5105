// The print preview's toolbar pictures, drawn by the program itself and shipped beside it:
// RIGHT.BMP, LEFT.BMP, ZOOM.BMP, PRINT.BMP, SETUP.BMP, CLOSE.BMP and the disabled RIGHTDIS.BMP
// and LEFTDIS.BMP. 16 x 16 pixels, 24-bit Windows bitmaps on the toolbar's grey.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

inline constexpr std::string_view kToolbarPictureNames[] = {"RIGHT.BMP", "LEFT.BMP",  "ZOOM.BMP",     "PRINT.BMP",
                                                            "SETUP.BMP", "CLOSE.BMP", "RIGHTDIS.BMP", "LEFTDIS.BMP"};

// The bytes of one of the pictures named above; empty for any other name.
std::vector<uint8_t> ToolbarPictureBytes(std::string_view name);

// Writes every picture into the folder, each whole or not at all (RuntimeError on failure).
void WriteToolbarPictures(const std::string& folder);

}  // namespace tavri
