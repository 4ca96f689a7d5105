/*
 * Builds street files in memory, either as binary records or as DXF lines, and then writes the
 * finished bytes to disk. The encoders touch no file, so their output can be inspected or altered
 * before WriteStreetFile takes it. Their options add, drop or spoil separators, sections and
 * coordinates.
 */
#include "maps/street_file_writer.h"

#include <cstring>
#include <fstream>

#include "base/number_format.h"

namespace tavri {

namespace {

// Shifting the bits out fixes the byte order whatever the machine: 1.0 is 0x3F800000 and is stored
// as 00 00 80 3F.
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutRecord(std::vector<uint8_t>& out, float x, float y) {
  PutFloat(out, x);
  PutFloat(out, y);
}

}  // namespace

std::vector<uint8_t> EncodeBinaryStreets(const std::vector<StreetPolyline>& lines, const BinaryStreetOptions& o) {
  std::vector<uint8_t> out;
  for (int i = 0; i < o.leadingSeparators; ++i) PutRecord(out, 0, 0);
  for (size_t l = 0; l < lines.size(); ++l) {
    // Separators go before each polyline but the first, so two polylines with the default options
    // give one between them and one at the end.
    if (l > 0)
      for (int i = 0; i < o.separatorsBetween; ++i) PutRecord(out, 0, 0);
    for (const StreetVertex& v : lines[l]) PutRecord(out, v.x, v.y);
  }
  if (o.trailingSeparator && !lines.empty()) PutRecord(out, 0, 0);
  // The cap of 7 keeps this short of a whole 8-byte record.
  for (int i = 0; i < o.partialRecordBytes && i < 7; ++i) out.push_back(0x41);
  return out;
}

std::string EncodeDxfStreets(const std::vector<StreetPolyline>& lines, const DxfStreetOptions& o) {
  const std::string nl = o.crlf ? "\r\n" : "\n";
  std::string out;
  const auto line = [&](const std::string& t) { out += t + nl; };
  const auto number = [&](float v) {
    const std::string t = GeneralNumber(v);
    return o.paddedNumbers ? "  " + t + "  " : t;
  };
  if (o.header) {
    for (const char* t : {"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) line(t);
  }
  // Runs on across polylines: after one of three vertices, the next polyline starts at 4.
  int64_t vertex = 0;
  for (const StreetPolyline& pl : lines) {
    for (const char* t : {"0", "POLYLINE", "8"}) line(t);
    line(o.layerName);
    for (const char* t : {"66", "1", "0"}) line(t);
    for (const StreetVertex& v : pl) {
      ++vertex;
      // No "0" is written here, because the polyline's opening lines or the previous vertex block
      // already ended with it.
      line("VERTEX");
      line("8");
      line(o.layerName);
      line("10");
      line(o.badXAt == vertex ? o.badText : number(v.x));
      line("20");
      line(o.badYAt == vertex ? o.badText : number(v.y));
      line("30");
      line("0.0");
      line("0");
    }
    if (!o.seqend) continue;
    // The last vertex's closing "0" serves as the group code for this name.
    line("SEQEND");
    line("8");
    line(o.layerName);
  }
  if (o.header) {
    line("0");
    line("ENDSEC");
  }
  // "EOF" has its group code before it, except right after a vertex block's own closing "0".
  if (o.eof) {
    if (o.seqend || o.header) line("0");
    line("EOF");
  }
  return out;
}

namespace {
template <typename Bytes>
bool WriteBytes(const std::string& path, const Bytes& bytes) {
  // Binary mode keeps the line ends as encoded, and an existing file is replaced.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}
}  // namespace

bool WriteStreetFile(const std::string& path, const std::string& bytes) { return WriteBytes(path, bytes); }
bool WriteStreetFile(const std::string& path, const std::vector<uint8_t>& bytes) { return WriteBytes(path, bytes); }

}  // namespace tavri
