// The pan pointer "Hand.ico" that ships beside the system file: an open hand drawn by the
// program itself, 32 x 32 pixels, 32-bit colour with transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavri {

inline constexpr const char* kHandIconName = "Hand.ico";

// The icon file's bytes.
std::vector<uint8_t> HandIconBytes();

// Writes it, whole or not at all (RuntimeError on failure).
void WriteHandIcon(const std::string& path);

}  // namespace tavri
