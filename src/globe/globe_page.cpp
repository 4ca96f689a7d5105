/*
 * Builds the globe page as one string: fixed script lines from tables, with a block for each
 * sector and facility in between. GlobePagePath chooses the file, RebuildGlobeChains fills the
 * chain table, and GlobePageText then reads the model and that table, so the table must be rebuilt
 * first. Numbers pass through Finite and the number pictures, names through AppendScriptString,
 * and the key through GlobePageKey, before they reach the text. The line tables are fragments that
 * open and close each other's braces, so their order matters.
 */
#include "globe/globe_page.h"

#include <algorithm>
#include <cmath>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/paths.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "model/model.h"
#include "reports/chain_groups.h"

namespace tavri {

namespace {

constexpr std::string_view kBlankLine = "   ";

// The notice lines are a comment of no effect; the second is a blank line.
constexpr std::array<std::string_view, 4> kNotice = {
    "Globe page of a Tavri Professional model: its sectors and facilities on a 3-D globe.", kBlankLine,
    "Written anew by Display > Google Earth each time it runs; changes made here are lost.",
    "The globe window answers the loader and icon addresses below itself."};

struct Line {
  int indent;
  std::string_view text;
};

// Adds the CR LF itself, so texts passed in carry no line end.
void Put(std::string& out, int indent, std::string_view text) {
  out.append(static_cast<size_t>(indent), ' ');
  out += text;
  out += "\r\n";
}
void Put(std::string& out, const Line& l) { Put(out, l.indent, l.text); }
void Blank(std::string& out) { Put(out, 0, kBlankLine); }

// Stops inside init(); the brace that closes it is the first line of kInitCB, so the two tables
// must be written one after the other.
constexpr std::array<Line, 10> kScriptStart = {{{4, "var ge;"},
                                                {4, "var placemark;"},
                                                {4, "var icon;"},
                                                {4, "var myicon;"},
                                                {0, kBlankLine},
                                                {4, "google.load(\"earth\", \"1\");"},
                                                {0, kBlankLine},
                                                {4, "function init() {"},
                                                {6, "var content = document.getElementById('content');"},
                                                {6, "google.earth.createInstance('content', initCB, failureCB);"}}};

// Leaves initCB open. The placemarks and both views are written into its body, where ge is already
// set, and kScriptEnd closes it.
constexpr std::array<Line, 17> kInitCB = {{{4, "}"},
                                           {0, kBlankLine},
                                           {4, "function initCB(instance) {"},
                                           {6, "ge = instance;"},
                                           {6, "ge.getWindow().setVisibility(true);"},
                                           {0, kBlankLine},
                                           {0, kBlankLine},
                                           {6, "// add a navigation control"},
                                           {6, "ge.getNavigationControl().setVisibility(ge.VISIBILITY_AUTO);"},
                                           {6, "ge.getOptions().setScaleLegendVisibility(true);"},
                                           {6, "ge.getOptions().setStatusBarVisibility(true);"},
                                           {0, kBlankLine},
                                           {6, "// add some layers"},
                                           {6, "ge.getLayerRoot().enableLayerById(ge.LAYER_BORDERS, true);"},
                                           {6, "ge.getLayerRoot().enableLayerById(ge.LAYER_ROADS, true);"},
                                           {0, kBlankLine},
                                           {6, "// create the placemark"}}};

// Uses the placemark and myicon that Placemark has just assigned, and declares the point whose
// latitude and longitude come next.
constexpr std::array<Line, 5> kStyleLines = {
    {{6, "var style = ge.createStyle(''); //create a new style"},
     {6, "style.getIconStyle().setIcon(myicon); //apply the icon to the style"},
     {6, "placemark.setStyleSelector(style); //apply the style to the placemark"},
     {0, kBlankLine},
     {6, "var point = ge.createPoint('');"}}};

// Written once a placemark's description is closed. The script reuses one placemark variable, so
// each must be appended before the next block assigns a new one.
constexpr std::array<Line, 4> kAppend = {{{0, kBlankLine},
                                          {6, "// add the placemark to the earth DOM"},
                                          {6, "ge.getFeatures().appendChild(placemark);"},
                                          {0, kBlankLine}}};

// The remaining arguments of an la.set( call that GlobePageText has begun with latitude and
// longitude; the line with the bracket closes that call.
constexpr std::array<Line, 7> kFirstView = {{{14, "0, // altitude"},
                                             {14, "ge.ALTITUDE_RELATIVE_TO_GROUND,"},
                                             {14, "0, // heading"},
                                             {14, "0, // straight-down tilt"},
                                             {14, "3000 // range (inverse of zoom)"},
                                             {6, ");"},
                                             {6, "ge.getView().setAbstractView(la);"}}};

// Applies the second view, closes initCB and registers init, which the page's loader has to call
// for anything to be drawn.
constexpr std::array<Line, 9> kScriptEnd = {{{6, "ge.getView().setAbstractView(la);"},
                                             {0, kBlankLine},
                                             {4, "}"},
                                             {0, kBlankLine},
                                             {4, "function failureCB(errorCode) {"},
                                             {4, "}"},
                                             {4, "google.setOnLoadCallback(init);"},
                                             {0, kBlankLine},
                                             {4, "</script>"}}};

// Turns NaN and the infinities into 0, so that only real numbers are formatted into the script.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

void AppendHex4(std::string& out, char32_t cp) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

// The code point of one Windows-1252 byte at or above 0x80.
char32_t HighCodePoint(uint8_t b) {
  // The byte is decoded to UTF-8 and its code point put together again from the two or three
  // bytes. For 0x80 these are E2 82 AC, which give 0x2000 + 0x80 + 0x2C = 0x20AC.
  const std::string utf8 = DecodeCp1252(std::string_view(reinterpret_cast<const char*>(&b), 1));
  const auto u = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(utf8[i])); };
  if (utf8.size() == 2) return ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
  if (utf8.size() == 3) return ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
  // A decoded text of another length leaves the byte's own value as the code point.
  return b;
}

// The pictures of the description items, parsed once per page.
struct Pictures {
  NumberPicture key{"#.##"};
  NumberPicture grouped0{"#,##0"};
  NumberPicture whole0{"##0"};
  NumberPicture oneDecimal{"#.0"};
  NumberPicture percent1{"#.0%"};
  NumberPicture grouped{"#,###"};
  NumberPicture whole{"###"};
  NumberPicture percent{"##%"};
};

// Keys are stored in hundredths, so 1250 is shown as 12.5. For a whole number such as 1200 the
// picture can leave a bare point at the end, which is stripped.
std::string KeyText(const NumberPicture& picture, int32_t key) {
  std::string text = picture.Format(static_cast<double>(key) / 100);
  return StripEndDot(text);
}

// Each item is a single-quoted script string followed by a plus sign, so the caller must end the
// list with another string. Label and value go in unescaped: pass only fixed labels and formatted
// numbers.
void Item(std::string& out, std::string_view label, const std::string& value) {
  out.append(9, ' ');
  out += "'<li> ";
  out += label;
  out += value;
  out += " '+\r\n";
}

// Writes one placemark up to the open bracket of setDescription; the caller must add the
// description strings and close the call. The name is Windows-1252 and is escaped here, while the
// icon address is written as it stands.
void Placemark(std::string& out, std::string_view icon, float x, float y, std::string_view name) {
  Put(out, 6, "placemark = ge.createPlacemark('');");
  Put(out, 6, "// Define a custom icon.");
  Put(out, 6, "myicon = ge.createIcon('');");
  out.append(6, ' ');
  out += "myicon.setHref('";
  out += icon;
  out += "');\r\n";
  for (const Line& l : kStyleLines) Put(out, l);
  // Y is the latitude and X the longitude.
  Put(out, 6, "point.setLatitude(" + GlobeCoordinate(y) + ");");
  Put(out, 6, "point.setLongitude(" + GlobeCoordinate(x) + ");");
  Put(out, 6, "placemark.setGeometry(point);");
  out.append(6, ' ');
  out += "placemark.setName(\"";
  AppendScriptString(out, name);
  out += "\");\r\n";
  Put(out, 6, "placemark.setDescription(");
}

}  // namespace

// The key lands inside the src attribute of the loader's script tag, so only letters and digits
// may pass. Any other stored value gives an empty key, and the address then ends in "key=".
std::string GlobePageKey(std::string_view stored) {
  if (stored.size() != 15) return {};
  for (char c : stored) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
  }
  return std::string(stored);
}

std::string GlobePagePath(const std::string& modelBasePath, FixedText<66>& defaultFolder,
                          const std::string& tempFolder) {
  // No separator is added: a base path ending in "town" gives "townGEtemp.html" beside the model.
  if (!modelBasePath.empty()) return modelBasePath + std::string(kGlobePageName);
  std::string folder = Trim(CutAtNul(defaultFolder.str()));
  // A null field stays null instead of turning into an empty text.
  if (!defaultFolder.isNull()) defaultFolder.set(folder);
  if (folder.empty()) folder = tempFolder;
  return WithSlash(folder) + std::string(kGlobePageName);
}

void RebuildGlobeChains(Model& m, ChainTable& t) {
  // Built in a table of its own and moved over member by member, because assigning the whole table
  // would replace the colours too.
  ChainTable built = BuildChainTable(m, {});
  t.ChainCount = built.ChainCount;
  t.ChainName = std::move(built.ChainName);
  t.ChainFacCount = std::move(built.ChainFacCount);
  t.FacChainIndx = std::move(built.FacChainIndx);
  // With no facility in use, the text slot 1 still supplies a chain, with a count of one facility.
  // The tables are indexed from 1, here as in the loops below.
  if (FacilitiesInUse(m) == 0 && !m.FacilityTexts.empty()) {
    FixedText<16>& chain = m.FacilityTexts[1].Chain;
    const std::string name = ChainName(chain.str());
    chain.set(name);
    t.ChainCount = 1;
    t.ChainName[1] = name;
    t.ChainFacCount[1] = 1;
    t.FacChainIndx[1] = 1;
    return;
  }
  StoreTrimmedChains(m, GroupChains(m));
}

// A negative chain count is taken as none. Counts of 3, 1 and 2 facilities give the entries 1, 20
// and 2, since a single-facility chain does not use up a turn.
std::vector<int> ChainIconEntries(const ChainTable& t) {
  const auto count = static_cast<size_t>(std::max<int16_t>(t.ChainCount, 0));
  std::vector<int> entry(count + 1, 0);
  int k = 0;
  for (size_t j = 1; j <= count && j <= t.ChainFacCount.size(); ++j) {
    if (t.ChainFacCount[j] == 1) {
      entry[j] = kSingleFacilityIcon;
      continue;
    }
    // Entry 20 is kept for single facilities, so the turn after 19 goes back to 1.
    if (++k == 20) k = 1;
    entry[j] = k;
  }
  return entry;
}

void AppendScriptString(std::string& out, std::string_view cp1252) {
  for (char ch : cp1252) {
    // Unsigned, because char may be signed and bytes from 0x80 up would then compare as negative
    // below.
    const auto b = static_cast<uint8_t>(ch);
    // In the cases, continue moves on to the next character; only bytes without a case of their
    // own reach the range tests after the switch.
    switch (b) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '<':
      case '>':
      case '&': AppendHex4(out, b); continue;
      default: break;
    }
    if (b < 0x20 || b == 0x7F) {
      AppendHex4(out, b);
    } else if (b >= 0x80) {
      AppendHex4(out, HighCodePoint(b));
    } else {
      out += ch;
    }
  }
}

std::string GlobeKeyText(int32_t key) { return KeyText(NumberPicture("#.##"), key); }

std::string GlobeCoordinate(float value) {
  // Negative zero also equals 0.0f, so it is written as plain 0 and not with a minus sign.
  const float v = Finite(value);
  return GeneralNumber(v == 0.0f ? 0.0f : v);
}

// Writes the page strictly from top to bottom: the head with the loader, the script with sectors
// first and facilities second, the two views, and the body with the globe's element. The model and
// the table are only read.
std::string GlobePageText(const Model& m, const ChainTable& t, const GlobePageInput& in) {
  const Pictures pic;
  const size_t facilities = FacilitiesInUse(m);
  const size_t sectors = SectorsInUse(m);
  std::string out;
  // Only an estimate to spare reallocations; a longer page still grows as needed.
  out.reserve(2048 + (facilities + sectors) * 1000);

  Put(out, 0, "<!--");
  for (std::string_view notice : kNotice) Put(out, 0, notice);
  Put(out, 0, "-->");
  Blank(out);
  Put(out, 0,
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
  Put(out, 0, "<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  Put(out, 2, "<head>");
  Put(out, 4, "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>");
  Put(out, 4, "<title>Google Earth in TavriPro</title>");
  Put(out, 4,
      "<script src=\"" + std::string(kGlobeLoaderAddress) + "/jsapi?key=" + GlobePageKey(in.key) + "\"></script>");
  Blank(out);
  Put(out, 4, "<script type=\"text/javascript\">");
  for (const Line& l : kScriptStart) Put(out, l);
  for (const Line& l : kInitCB) Put(out, l);

  for (size_t i = 1; i <= sectors; ++i) {
    const SectorRec& r = m.Sectors[i];
    // A sector beyond the end of the demographic table gets a default record, so its items are
    // still written.
    const SectorDemo demo = i <= m.SectorDemos.size() ? m.SectorDemos[i] : SectorDemo{};
    Placemark(out, kGlobeSectorIcon, r.X, r.Y, KeyText(pic.key, r.MapKey));
    Put(out, 9, "'<ul><b>Sector Information</b><p>'+");
    Put(out, 9, "'<ul>   '+");
    Item(out, "Population - ", pic.grouped0.Format(static_cast<double>(r.CurrentPop)));
    Item(out, "PCE - ", pic.whole0.Format(Finite(r.Pce)));
    Item(out, "Household Income - ", pic.grouped0.Format(static_cast<double>(demo.MedianIncome)));
    Item(out, "Household Size - ", pic.oneDecimal.Format(static_cast<double>(demo.HouseholdSize) / 100));
    // The value is in tenths of a percent: 125 becomes the fraction 0.125 for the percent picture.
    // At 1 or below the item is left out.
    if (demo.HispanicPct > 1)
      Item(out, "% Hispanic - ", pic.percent1.Format(static_cast<double>(demo.HispanicPct) / 1000));
    // Ends the string sum that the items left open with their plus signs, and closes
    // setDescription.
    Put(out, 9, "'</ul></p>');");
    for (const Line& l : kAppend) Put(out, l);
  }

  const std::vector<int> icons = ChainIconEntries(t);
  std::string name;
  for (size_t f = 1; f <= facilities; ++f) {
    const FacilityRec& r = m.Facilities[f];
    // Stays in force when the facility has no index in the table, or one that is zero, negative or
    // beyond the chains.
    int entry = kSingleFacilityIcon;
    if (f <= t.FacChainIndx.size()) {
      const auto j = static_cast<size_t>(std::max<int16_t>(t.FacChainIndx[f], 0));
      if (j >= 1 && j < icons.size()) entry = icons[j];
    }
    // Entries count from 1 and the path array from 0, so entry 1 takes the first path.
    const std::string icon = std::string(kGlobeIconAddress) + std::string(kChainIconPaths[entry - 1]);
    name = KeyText(pic.key, r.MapKey);
    name += "  ";
    // The name's bytes are appended undecoded, as Placemark expects Windows-1252 and escapes them
    // itself.
    name.append(reinterpret_cast<const char*>(r.Name.bytes().data()), r.Name.size());
    Placemark(out, icon, r.X, r.Y, name);
    const float size = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
    Put(out, 9, "'<ul> '+");
    Item(out, "Volume - ", pic.grouped.Format(Finite(r.ObservedVolume)));
    Item(out, "Size - ", pic.grouped.Format(Finite(size)));
    Item(out, "Image - ", pic.whole.Format(Finite(r.Image)));
    Item(out, "Curve - ", pic.whole.Format(Finite(r.Curve)));
    // DrawPct holds whole percents, so 45 becomes 0.45 for the percent picture.
    Item(out, "Draw - ", pic.percent.Format(Finite(Finite(r.DrawPct) / 100.0f)));
    Put(out, 9, "'</ul>');");
    for (const Line& l : kAppend) Put(out, l);
  }

  const std::string lat = GlobeCoordinate(in.centreLat);
  const std::string lon = GlobeCoordinate(in.centreLon);
  Put(out, 6, "// look at the placemark we created");
  Put(out, 6, "var la = ge.createLookAt('');");
  // This view has a range of 3000. The one set after it has 10000 and runs last, so it is the view
  // the script ends on.
  Put(out, 6, "la.set(" + lat + ", " + lon + ",");
  for (const Line& l : kFirstView) Put(out, l);
  Put(out, 6, "// Fly to model center");
  Put(out, 6, "var la = ge.createLookAt('');");
  Put(out, 6, "la.set(" + lat + ", " + lon + ", 0, ge.ALTITUDE_RELATIVE_TO_GROUND, 0, 0, 10000);");
  for (const Line& l : kScriptEnd) Put(out, l);
  Put(out, 2, "</head>");
  Put(out, 2, "<body style=\"font-family: Arial;font-size:13px;border: 0 none;\">");
  // The globe is smaller than the main window by 50 pixels across and 150 down: a window of 1024
  // by 768 gives 974 by 618.
  Put(out, 4,
      "<div id=\"content\" style=\"width: " + std::to_string(in.mainWidthPx - 50) +
          "px; height: " + std::to_string(in.mainHeightPx - 150) + "px;\">");
  Put(out, 4, "</div>");
  Put(out, 4, "<br/><br/>");
  Put(out, 2, "</body>");
  Put(out, 0, "</html>");
  return out;
}

}  // namespace tavri
