// Style layers of a Sheet: interning, resolution and the block setters.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/sheet_data.h"

namespace tavri {

namespace {

// A patch that changes one field, for the single-field setters.
template <class Field, class Value>
StylePatch PatchOf(Field StylePatch::*field, Value value) {
  // Every other field of the patch stays an empty optional, which ToAttrs reads as "leave this
  // field alone".
  StylePatch p;
  p.*field = value;
  return p;
}

}  // namespace

namespace sheet_detail {

// Copies only the fields whose bit is in the layer's `set`; the others hold plain defaults there
// and must not reach `into`. Since a set field overwrites what was there, callers lay the weakest
// layer first and the strongest last. A new style field needs a bit, a line here and a place in
// AttrsHash.
void Overlay(Attrs& into, const Attrs& layer) {
  const uint32_t s = layer.set;
  if (s == 0) return;
  if (s & kAttrFontName) into.fontName = layer.fontName;
  if (s & kAttrFontSize) into.fontSize = layer.fontSize;
  if (s & kAttrBold) into.bold = layer.bold;
  if (s & kAttrItalic) into.italic = layer.italic;
  if (s & kAttrUnderline) into.underline = layer.underline;
  if (s & kAttrStrikeout) into.strikeout = layer.strikeout;
  if (s & kAttrHAlign) into.hAlign = layer.hAlign;
  if (s & kAttrVAlign) into.vAlign = layer.vAlign;
  if (s & kAttrBackColor) into.backColor = layer.backColor;
  if (s & kAttrForeColor) into.foreColor = layer.foreColor;
  if (s & kAttrBorderLeft) into.borderLeft = layer.borderLeft;
  if (s & kAttrBorderTop) into.borderTop = layer.borderTop;
  if (s & kAttrBorderRight) into.borderRight = layer.borderRight;
  if (s & kAttrBorderBottom) into.borderBottom = layer.borderBottom;
  if (s & kAttrBorderColor) into.borderColor = layer.borderColor;
  if (s & kAttrMultiLine) into.multiLine = layer.multiLine;
  if (s & kAttrLocked) into.locked = layer.locked;
  if (s & kAttrFormat) into.format = layer.format;
  if (s & kAttrFormula) into.formula = layer.formula;
  if (s & kAttrPicture) into.picture = layer.picture;
  // The result sets the union: a layer with bold over one with italic leaves both bits on.
  into.set |= s;
}

// Rebuilds the layer from a default Attrs instead of just clearing bits, so a dropped field goes
// back to its default value. The hash mixes every field, set or not, and a leftover value would
// keep two layers that set the same things from sharing an id.
Attrs Without(const Attrs& a, uint32_t fields) {
  const uint32_t keep = a.set & ~fields;
  if (keep == a.set) return a;
  Attrs out;
  Attrs kept = a;
  kept.set = keep;
  Overlay(out, kept);
  return out;
}

// Covers unset fields as well, so layers must keep defaults in them to be found again.
size_t AttrsHash::operator()(const Attrs& a) const {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
  uint32_t size;
  // The size is hashed by its bit pattern, because converting it to an integer would lose
  // fractions of a point.
  std::memcpy(&size, &a.fontSize, sizeof size);
  mix(a.set);
  mix(a.fontName);
  mix(size);
  mix((a.bold ? 1u : 0u) | (a.italic ? 2u : 0u) | (a.underline ? 4u : 0u) | (a.strikeout ? 8u : 0u) |
      (a.multiLine ? 16u : 0u) | (a.locked ? 32u : 0u));
  mix(static_cast<uint64_t>(a.hAlign) | (static_cast<uint64_t>(a.vAlign) << 8));
  mix((uint64_t{a.backColor.r} << 16) | (a.backColor.g << 8) | a.backColor.b);
  mix((uint64_t{a.foreColor.r} << 16) | (a.foreColor.g << 8) | a.foreColor.b);
  mix((uint64_t{a.borderColor.r} << 16) | (a.borderColor.g << 8) | a.borderColor.b);
  mix(static_cast<uint64_t>(a.borderLeft) | (static_cast<uint64_t>(a.borderTop) << 8) |
      (static_cast<uint64_t>(a.borderRight) << 16) | (static_cast<uint64_t>(a.borderBottom) << 24));
  // Decimals, held to 0..15 by ToAttrs, take bits 8 to 11, well clear of the flags at bits 40 to
  // 43.
  mix(static_cast<uint64_t>(a.format.kind) | (static_cast<uint64_t>(a.format.decimals) << 8) |
      (a.format.separator ? 1ull << 40 : 0) | (a.format.dollarSign ? 1ull << 41 : 0) |
      (a.format.required ? 1ull << 42 : 0) | (a.format.whole ? 1ull << 43 : 0));
  mix(static_cast<uint64_t>(a.format.maxLength));
  mix(a.formula);
  mix(a.picture);
  return static_cast<size_t>(h);
}

// Gives equal layers one id, so callers can compare ids instead of contents, as Apply does to see
// whether a cell changed. Id 0 means "sets nothing" and is never handed out for a layer with a
// field set.
uint32_t AttrTable::Intern(const Attrs& a) {
  if (a.set == 0) return 0;
  auto it = ids_.find(a);
  if (it != ids_.end()) return it->second;
  // The id is the index the layer is about to take in `list_`, so it has to be read before the
  // push.
  const uint32_t id = static_cast<uint32_t>(list_.size());
  list_.push_back(a);
  ids_.emplace(a, id);
  return id;
}

// Slot 0 is kept filled with the empty layer, so the next new layer gets id 1. Ids handed out
// earlier mean nothing after this.
void AttrTable::Clear() {
  list_.assign(1, Attrs{});
  ids_.clear();
}

// Turns a block into real column and row numbers. Whole columns run over rows 1 to `rows` and
// whole rows over columns 1 to `cols`, leaving out the headings at 0. The flags are kept beside
// the numbers because Apply picks the layer to write by them.
Span Clip(const Block& b, int cols, int rows) {
  Span s;
  s.wholeCols = b.WholeCols();
  s.wholeRows = b.WholeRows();
  s.wholeSheet = s.wholeCols && s.wholeRows;
  // Puts the ends in order, then limits them: 5 to 2 with a max of 4 gives 2 to 4, and -1 to 3
  // gives 1 to 3. A start of 0 stays, which lets a block name headings. A start past the max
  // leaves lo above hi, an empty span that loops skip.
  auto order = [](int a, int z, int max, int& lo, int& hi) {
    if (a > z) std::swap(a, z);
    lo = a < 0 ? 1 : a;
    hi = std::min(z, max);
  };
  if (s.wholeRows) {
    s.c1 = 1;
    s.c2 = cols;
  } else {
    order(b.c1, b.c2, cols, s.c1, s.c2);
  }
  if (s.wholeCols) {
    s.r1 = 1;
    s.r2 = rows;
  } else {
    order(b.r1, b.r2, rows, s.r1, s.r2);
  }
  return s;
}

}  // namespace sheet_detail

using namespace sheet_detail;

namespace {

// Both ways to a font size, ToAttrs and SetSheetFont, pass through here.
float ClampFontSize(float size) { return std::clamp(size, kMinFontSize, kMaxFontSize); }

}  // namespace

Sheet::Data::Data() {
  // The base sets every field, so a lookup that finds nothing in the layers above always ends with
  // a value.
  base.set = kAttrAllFields;
  // The default font name must be the first one pushed, as the base refers to it by index 0.
  fontNames.push_back(FontSpec{}.name);
  base.fontName = 0;
  base.fontSize = FontSpec{}.size;
  base.backColor = kRgbWhite;
  base.foreColor = kRgbBlack;
  base.borderColor = kRgbBlack;
}

// Rows get an entry only when one is needed, so `rowInfo` may be shorter than the sheet. Growing
// it can move the entries: a reference from here is good only until the next call that grows it.
sheet_detail::RowInfo& Sheet::Data::TouchRow(int r) {
  if (static_cast<size_t>(r) >= rowInfo.size()) rowInfo.resize(static_cast<size_t>(r) + 1);
  return rowInfo[static_cast<size_t>(r)];
}

Sheet::Data::Attrs Sheet::Data::Resolve(int c, int r) const {
  Attrs out = base;
  if (!InSheet(c, r)) return out;
  uint32_t ids[3];
  LayerIds(c, r, ids);
  // The ids come strongest first, so they are laid in reverse: if ids[2] sets bold on and ids[0]
  // sets it off, the cell is not bold.
  for (int i = 2; i >= 0; --i) {
    if (ids[i] != 0) Overlay(out, attrs.Get(ids[i]));
  }
  return out;
}

// Finds the one field without building the whole style: the first layer that sets it wins, as in
// Resolve. The reference points into the stored styles, so use it before the next style change.
const CellFormat& Sheet::Data::FormatAt(int c, int r) const {
  if (InSheet(c, r)) {
    uint32_t ids[3];
    LayerIds(c, r, ids);
    for (uint32_t id : ids) {
      if (id != 0) {
        const Attrs& a = attrs.Get(id);
        if (a.set & kAttrFormat) return a.format;
      }
    }
  }
  return base.format;
}

// Headings never have a formula, even when the base sets one.
const Formula* Sheet::Data::FormulaAt(int c, int r) const {
  if (!InSheet(c, r) || c < 1 || r < 1) return nullptr;
  uint32_t ids[3];
  LayerIds(c, r, ids);
  uint32_t formula = base.formula;
  for (uint32_t id : ids) {
    if (id != 0) {
      const Attrs& a = attrs.Get(id);
      // The bit decides, not the value: a layer that sets formula 0 ends the search and so hides a
      // formula from a weaker layer or the base.
      if (a.set & kAttrFormula) {
        formula = a.formula;
        break;
      }
    }
  }
  // Stored numbers are one above the index, leaving 0 for "none": formula 1 is formulas[0].
  return formula == 0 ? nullptr : &formulas[formula - 1];
}

// Searches as FormulaAt does, with the same one-based numbers into `pictures`. It does not look at
// the cell's format; Sheet::Picture checks that first.
const SheetPicture* Sheet::Data::PictureAt(int c, int r) const {
  if (!InSheet(c, r) || c < 1 || r < 1) return nullptr;
  uint32_t ids[3];
  LayerIds(c, r, ids);
  uint32_t picture = base.picture;
  for (uint32_t id : ids) {
    if (id != 0) {
      const Attrs& a = attrs.Get(id);
      if (a.set & kAttrPicture) {
        picture = a.picture;
        break;
      }
    }
  }
  return picture == 0 ? nullptr : &pictures[picture - 1];
}

bool Sheet::Data::LockedAt(int c, int r) const {
  if (InSheet(c, r)) {
    uint32_t ids[3];
    LayerIds(c, r, ids);
    for (uint32_t id : ids) {
      if (id != 0) {
        const Attrs& a = attrs.Get(id);
        if (a.set & kAttrLocked) return a.locked;
      }
    }
  }
  return base.locked;
}

FontSpec Sheet::Data::FontOf(const Attrs& a) const {
  FontSpec f;
  f.name = fontNames[a.fontName];
  f.size = a.fontSize;
  f.bold = a.bold;
  f.italic = a.italic;
  f.underline = a.underline;
  f.strikeout = a.strikeout;
  return f;
}

// Names are matched exactly, case included, and new ones go at the end, so the indexes already
// held by layers stay right.
uint32_t Sheet::Data::FontNameId(const std::string& name) {
  auto it = std::find(fontNames.begin(), fontNames.end(), name);
  if (it != fontNames.end()) return static_cast<uint32_t>(it - fontNames.begin());
  fontNames.push_back(name);
  return static_cast<uint32_t>(fontNames.size() - 1);
}

// Turns a patch into a layer, setting a bit for each field given. It can add to the font names and
// formulas even before anything is applied to a cell.
Sheet::Data::Attrs Sheet::Data::ToAttrs(const StylePatch& p, bool* formulaOk) {
  Attrs a;
  if (p.fontName) {
    a.set |= kAttrFontName;
    a.fontName = FontNameId(*p.fontName);
  }
  if (p.fontSize) {
    a.set |= kAttrFontSize;
    a.fontSize = ClampFontSize(*p.fontSize);
  }
  auto flag = [&a](const std::optional<bool>& v, uint32_t field, bool& slot) {
    if (v) {
      a.set |= field;
      slot = *v;
    }
  };
  flag(p.bold, kAttrBold, a.bold);
  flag(p.italic, kAttrItalic, a.italic);
  flag(p.underline, kAttrUnderline, a.underline);
  flag(p.strikeout, kAttrStrikeout, a.strikeout);
  flag(p.multiLine, kAttrMultiLine, a.multiLine);
  flag(p.locked, kAttrLocked, a.locked);
  if (p.hAlign) {
    a.set |= kAttrHAlign;
    a.hAlign = *p.hAlign;
  }
  if (p.vAlign) {
    a.set |= kAttrVAlign;
    a.vAlign = *p.vAlign;
  }
  if (p.backColor) {
    a.set |= kAttrBackColor;
    a.backColor = *p.backColor;
  }
  if (p.foreColor) {
    a.set |= kAttrForeColor;
    a.foreColor = *p.foreColor;
  }
  if (p.borderColor) {
    a.set |= kAttrBorderColor;
    a.borderColor = *p.borderColor;
  }
  auto line = [&a](const std::optional<BorderLine>& v, uint32_t field, BorderLine& slot) {
    if (v) {
      a.set |= field;
      slot = *v;
    }
  };
  line(p.borderLeft, kAttrBorderLeft, a.borderLeft);
  line(p.borderTop, kAttrBorderTop, a.borderTop);
  line(p.borderRight, kAttrBorderRight, a.borderRight);
  line(p.borderBottom, kAttrBorderBottom, a.borderBottom);
  if (p.format) {
    a.set |= kAttrFormat;
    a.format = *p.format;
    // Limits the copy in the layer; the caller's format is left as it was.
    a.format.decimals = std::clamp(a.format.decimals, 0, 15);
    a.format.maxLength = std::clamp(a.format.maxLength, 0, kSheetTextLimit);
  }
  if (p.formula) {
    // An empty text is a real setting, "no formula here", which differs from a patch that does not
    // mention formulas.
    if (p.formula->empty()) {
      a.set |= kAttrFormula;
      a.formula = 0;
    } else {
      // A formula with the same text is used again, so setting one formula on many blocks neither
      // parses nor stores it twice.
      auto same =
          std::find_if(formulas.begin(), formulas.end(), [&](const Formula& f) { return f.text() == *p.formula; });
      if (same != formulas.end()) {
        a.set |= kAttrFormula;
        a.formula = static_cast<uint32_t>(same - formulas.begin()) + 1;
      } else if (std::optional<Formula> parsed = Formula::Parse(*p.formula)) {
        formulas.push_back(std::move(*parsed));
        a.set |= kAttrFormula;
        // Read after the push, the size is the one-based number: the first formula stored gets 1.
        a.formula = static_cast<uint32_t>(formulas.size());
      } else if (formulaOk) {
        *formulaOk = false;
      }
    }
  }
  return a;
}

// Writes the patch to the layer that fits the block's shape: base, columns, rows or single cells.
// The newest call must win, so stronger layers that set the same fields either lose them or, for
// columns under rows, are overridden on the cells. Telling the observer is left to the caller.
void Sheet::Data::Apply(const Block& block, const Attrs& patch) {
  if (!bands.empty() && BandsMeet(block)) Materialize();
  const uint32_t fields = patch.set;
  if (fields == 0) return;
  const Span s = Clip(block, cols, rows);

  // Re-interns layers, remembering the last answer: a block's cells mostly share one layer.
  struct Memo {
    // No layer has this id, so the first lookup always misses; 0 would not do, as it is a valid id
    // for "no layer".
    uint32_t from = UINT32_MAX;
    uint32_t to = 0;
  };
  auto overlaid = [this](uint32_t id, const Attrs& layer, Memo& memo) {
    if (id != memo.from) {
      // A copy, because the stored layer may be shared by many cells and must not change under
      // them.
      Attrs a = attrs.Get(id);
      Overlay(a, layer);
      memo = {id, attrs.Intern(a)};
    }
    return memo.to;
  };
  // Layers with none of the fields keep their id and do not disturb the memo.
  auto without = [this, fields](uint32_t id, Memo& memo) {
    if (id == 0 || (attrs.Get(id).set & fields) == 0) return id;
    if (id != memo.from) memo = {id, attrs.Intern(Without(attrs.Get(id), fields))};
    return memo.to;
  };
  // In a rewrite a cell's own layer counts only once the rewrite set it, and only the cells
  // whose layer changed are measured again.
  const bool rewriting = rewriteMark != 0;
  auto dropFrom = [&](int c, int r, Cell& cell, Memo& memo) {
    if (!StyleLive(cell)) return;
    const uint32_t now = without(cell.attrs, memo);
    if (rewriting && now != cell.attrs) {
      MarkChanged(Block::Cell(c, r));
      rewriteCellsChanged = true;
    }
    cell.attrs = now;
  };
  auto setOn = [&](int c, int r, Cell& cell, const Attrs& layer, Memo& memo) {
    // A layer not yet set in this rewrite is started from nothing, yet the result is compared with
    // the old id. If the cell was bold and the rewrite makes it bold again, Intern returns the
    // same id and nothing is measured again.
    const uint32_t now = overlaid(StyleLive(cell) ? cell.attrs : 0, layer, memo);
    if (rewriting && now != cell.attrs) {
      MarkChanged(Block::Cell(c, r));
      rewriteCellsChanged = true;
    }
    cell.attrs = now;
    // Without the mark FinishRewrite would take this layer for a leftover and clear it.
    cell.styleMark = rewriteMark;
  };

  if (s.wholeSheet) {
    // The patch goes into the base, and the same fields are then taken out of all cells, columns
    // and rows so that it shows through. Their other fields stay.
    Overlay(base, patch);
    Memo memo;
    for (size_t c = 0; c < cells.size(); ++c) {
      std::vector<Cell>& column = cells[c];
      for (size_t r = 0; r < column.size(); ++r) dropFrom(static_cast<int>(c), static_cast<int>(r), column[r], memo);
    }
    for (ColInfo& info : colInfo) info.attrs = without(info.attrs, memo);
    for (RowInfo& info : rowInfo) info.attrs = without(info.attrs, memo);
    return;
  }

  if (s.wholeCols) {
    // Two memos, since laying the patch on and taking its fields out give different answers for
    // the same id.
    Memo band, clear;
    for (int c = s.c1; c <= s.c2; ++c) {
      ColInfo& info = colInfo[static_cast<size_t>(c)];
      info.attrs = overlaid(info.attrs, patch, band);
      std::vector<Cell>& column = cells[static_cast<size_t>(c)];
      for (size_t r = 1; r < column.size(); ++r) dropFrom(c, static_cast<int>(r), column[r], clear);
      // Rows that override these fields would hide the newer band: pin it on their cells.
      const size_t lastRow = std::min(rowInfo.size(), static_cast<size_t>(rows) + 1);
      for (size_t r = 1; r < lastRow; ++r) {
        const uint32_t overridden = attrs.Get(rowInfo[r].attrs).set & fields;
        if (overridden == 0) continue;
        Cell& cell = Touch(c, static_cast<int>(r));
        Memo pin;  // each row may pin other fields
        // Keeps just the fields this row overrides. With a patch of bold and back colour over a
        // row that sets back colour, the cell gets the back colour, and bold reaches it from the
        // column.
        setOn(c, static_cast<int>(r), cell, Without(patch, kAttrAllFields & ~overridden), pin);
      }
    }
    return;
  }

  // Rows already win over columns, so nothing needs pinning here; only the cells' own settings
  // have to go.
  if (s.wholeRows) {
    Memo band, clear;
    for (int r = s.r1; r <= s.r2; ++r) {
      RowInfo& info = TouchRow(r);
      info.attrs = overlaid(info.attrs, patch, band);
      for (int c = 1; c <= cols; ++c) {
        std::vector<Cell>& column = cells[static_cast<size_t>(c)];
        // A column shorter than this row has no cell there to clear, and none is made.
        if (static_cast<size_t>(r) < column.size()) dropFrom(c, r, column[static_cast<size_t>(r)], clear);
      }
    }
    return;
  }

  Memo memo;
  for (int c = s.c1; c <= s.c2; ++c) {
    for (int r = s.r1; r <= s.r2; ++r) {
      setOn(c, r, Touch(c, r), patch, memo);
    }
  }
}

CellStyle Sheet::Data::ToStyle(const Attrs& a) const {
  CellStyle s;
  s.font = FontOf(a);
  s.hAlign = a.hAlign;
  s.vAlign = a.vAlign;
  s.backColor = a.backColor;
  s.foreColor = a.foreColor;
  s.borderLeft = a.borderLeft;
  s.borderTop = a.borderTop;
  s.borderRight = a.borderRight;
  s.borderBottom = a.borderBottom;
  s.borderColor = a.borderColor;
  s.multiLine = a.multiLine;
  s.locked = a.locked;
  s.format = a.format;
  if (a.formula != 0) s.formula = formulas[a.formula - 1].text();
  return s;
}

// ---- Sheet: style calls

void Sheet::ApplyStyle(const Block& block, const StylePatch& patch) {
  // With no flag passed, a formula that does not parse is left out of the layer and the rest of
  // the patch still applies.
  d_->Apply(block, d_->ToAttrs(patch, nullptr));
  // During a rewrite the observer hears once, from EndRewrite.
  if (d_->rewriteMark == 0) NotifyCells(block);
}

// Ends a running rewrite first, as pictures live in a table of their own. Each call stores another
// picture, even an equal one, and sets the picture and its format together, since Picture needs
// both.
void Sheet::SetPicture(const Block& block, SheetPicture picture) {
  d_->AbandonRewrite();
  d_->pictures.push_back(std::move(picture));
  Attrs a;
  a.set = kAttrFormat | kAttrPicture;
  a.format = CellFormat::Picture();
  a.picture = static_cast<uint32_t>(d_->pictures.size());
  d_->Apply(block, a);
  NotifyCells(block);
}

const SheetPicture* Sheet::Picture(int c, int r) const {
  // The format decides: a cell later given another kind of format shows no picture, though its
  // layer may still name one.
  if (d_->FormatAt(c, r).kind != CellKind::Picture) return nullptr;
  return d_->PictureAt(c, r);
}

// The format is one field, so it replaces the old one whole, decimals, length limit and all.
void Sheet::SetFormat(const Block& block, const CellFormat& format) {
  ApplyStyle(block, PatchOf(&StylePatch::format, format));
}

void Sheet::SetLocked(const Block& block, bool locked) { ApplyStyle(block, PatchOf(&StylePatch::locked, locked)); }

// An empty text removes the formula. On a text that does not parse it returns false with no cell
// changed, though a running rewrite has ended by then.
bool Sheet::SetFormula(const Block& block, std::string_view formula) {
  d_->AbandonRewrite();
  StylePatch p;
  p.formula = std::string(formula);
  bool ok = true;
  const Attrs a = d_->ToAttrs(p, &ok);
  if (!ok) return false;
  d_->Apply(block, a);
  NotifyCells(block);
  return true;
}

void Sheet::SetBackColor(const Block& block, Rgb color) { ApplyStyle(block, PatchOf(&StylePatch::backColor, color)); }

void Sheet::SetForeColor(const Block& block, Rgb color) { ApplyStyle(block, PatchOf(&StylePatch::foreColor, color)); }

void Sheet::SetFontName(const Block& block, const std::string& name) {
  ApplyStyle(block, PatchOf(&StylePatch::fontName, name));
}

void Sheet::SetFontSize(const Block& block, float points) { ApplyStyle(block, PatchOf(&StylePatch::fontSize, points)); }

void Sheet::SetBold(const Block& block, bool on) { ApplyStyle(block, PatchOf(&StylePatch::bold, on)); }

void Sheet::SetItalic(const Block& block, bool on) { ApplyStyle(block, PatchOf(&StylePatch::italic, on)); }

void Sheet::SetUnderline(const Block& block, bool on) { ApplyStyle(block, PatchOf(&StylePatch::underline, on)); }

void Sheet::SetStrikeout(const Block& block, bool on) { ApplyStyle(block, PatchOf(&StylePatch::strikeout, on)); }

void Sheet::SetHAlign(const Block& block, HAlign align) { ApplyStyle(block, PatchOf(&StylePatch::hAlign, align)); }

void Sheet::SetVAlign(const Block& block, VAlign align) { ApplyStyle(block, PatchOf(&StylePatch::vAlign, align)); }

void Sheet::SetMultiLine(const Block& block, bool on) { ApplyStyle(block, PatchOf(&StylePatch::multiLine, on)); }

// Sides not named keep their lines, but a cell has one border colour, so the colour given here
// applies to its other sides too.
void Sheet::SetBorder(const Block& block, unsigned sides, BorderLine line, Rgb color) {
  StylePatch p;
  if (sides & kBorderLeft) p.borderLeft = line;
  if (sides & kBorderTop) p.borderTop = line;
  if (sides & kBorderRight) p.borderRight = line;
  if (sides & kBorderBottom) p.borderBottom = line;
  // With no side named, the colour must not be applied alone, or it would recolour the borders
  // already there.
  if ((sides & kBorderAll) == 0) return;
  p.borderColor = color;
  ApplyStyle(block, p);
}

void Sheet::SetOutline(const Block& block, BorderLine line, Rgb color) {
  // Clipping gives a whole column real ends: in a sheet of 10 rows its top line goes on row 1 and
  // its bottom line on row 10.
  const Span s = Clip(block, d_->cols, d_->rows);
  if (s.c1 > s.c2 || s.r1 > s.r2) return;
  // Each call touches one side only, so a corner cell collects two lines and a block of one cell
  // all four.
  SetBorder(Block::Range(s.c1, s.r1, s.c1, s.r2), kBorderLeft, line, color);
  SetBorder(Block::Range(s.c2, s.r1, s.c2, s.r2), kBorderRight, line, color);
  SetBorder(Block::Range(s.c1, s.r1, s.c2, s.r1), kBorderTop, line, color);
  SetBorder(Block::Range(s.c1, s.r2, s.c2, s.r2), kBorderBottom, line, color);
}

CellStyle Sheet::Style(int c, int r) const { return d_->ToStyle(d_->Resolve(c, r)); }

// Within one sheet and one state of its base, equal keys mean equal styles, with no need to
// resolve them. Different keys may still look alike, as the same setting can come from different
// layers.
StyleKey Sheet::StyleKeyOf(int c, int r) const {
  if (!d_->InSheet(c, r)) return {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  uint32_t ids[3];
  d_->LayerIds(c, r, ids);
  return {ids[0], ids[1], ids[2]};
}

CellFormat Sheet::Format(int c, int r) const { return d_->FormatAt(c, r); }

bool Sheet::IsLocked(int c, int r) const { return d_->LockedAt(c, r); }

bool Sheet::HasFormula(int c, int r) const { return d_->FormulaAt(c, r) != nullptr; }

void Sheet::SetSheetFont(const FontSpec& font) {
  // The sheet's own layer only: cells, rows and columns that set a font of their own keep it.
  Attrs& b = d_->base;
  // The base already has every bit set, so the values are written straight in.
  b.fontName = d_->FontNameId(font.name);
  b.fontSize = ClampFontSize(font.size);
  b.bold = font.bold;
  b.italic = font.italic;
  b.underline = font.underline;
  b.strikeout = font.strikeout;
  NotifyLayout();
}

FontSpec Sheet::SheetFont() const { return d_->FontOf(d_->base); }

}  // namespace tavri
