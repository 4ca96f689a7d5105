// Writes street-layer files from polylines, in the two forms the map's readers take: binary
// records (.qxb) and DXF text (.qxm, .dxf). The sample market's streets are written with it, and
// tests build the files they read with it, sound or damaged on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavri {

struct StreetVertex {
  float x = 0;
  float y = 0;
};
using StreetPolyline = std::vector<StreetVertex>;

struct BinaryStreetOptions {
  // Separator records before the first polyline, between two, and after the last.
  int leadingSeparators = 0;
  int separatorsBetween = 1;
  bool trailingSeparator = true;
  // Bytes of one more record after everything (0-7): a file cut inside its last record.
  int partialRecordBytes = 0;
};

// The binary form: 8-byte records of two little-endian singles; X = 0 separates polylines.
std::vector<uint8_t> EncodeBinaryStreets(const std::vector<StreetPolyline>& lines, const BinaryStreetOptions& o = {});

struct DxfStreetOptions {
  bool crlf = true;    // line ends CR LF, else LF
  bool header = true;  // a HEADER section and ENTITIES opening before the polylines
  bool eof = true;     // the closing "EOF" line
  bool seqend = true;  // each polyline closed by SEQEND (else the next line follows its last vertex)
  std::string layerName = "0";
  // Vertex (counted from 1 over the whole file) whose X or Y line gets `badText` instead.
  std::optional<int64_t> badXAt = std::nullopt;
  std::optional<int64_t> badYAt = std::nullopt;
  std::string badText = "abc";
  bool paddedNumbers = false;  // numbers written with blanks round them
};

// The DXF text form: per polyline POLYLINE, a VERTEX block of nine positional lines per vertex
// (8, layer, 10, X, 20, Y, 30, Z, 0), then SEQEND; "EOF" at the end.
std::string EncodeDxfStreets(const std::vector<StreetPolyline>& lines, const DxfStreetOptions& o = {});

// Writes the bytes to a file; false when it cannot be written.
bool WriteStreetFile(const std::string& path, const std::string& bytes);
bool WriteStreetFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tavri
