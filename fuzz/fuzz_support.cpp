/*
 * Gives fuzz targets a scripted user, a fixed starting session and the checks that turn a broken
 * rule into an abort. The round-trip check encodes a model, reads it into a new session, encodes
 * that and compares the bytes. The number checks walk the model's records, using the header's
 * counts as loop bounds once these are known to fit. Failed checks all end in PropertyFailed,
 * which does not return, so code after a check may rely on it.
 */
#include "fuzz_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <initializer_list>
#include <memory>
#include <vector>

#include "calc/read_model.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "session/session.h"

namespace tavri {

Answer AnsweringUi::MsgBox(const std::string&, MsgStyle style, const std::string&) {
  switch (style.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return Answer::Yes;
    // Cancel rather than Retry, so that code which tries again on Retry is not sent round without
    // end.
    case MsgButtons::RetryCancel: return Answer::Cancel;
    case MsgButtons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::OK;
  }
}
std::optional<std::string> AnsweringUi::InputBox(const std::string&, const std::string&, const std::string&,
                                                 tavri::InputPlacement) {
  return std::nullopt;
}
// Acts as a cancelled dialog until a target sets `file`; afterwards each request gets that same
// path, whatever it asks for.
std::optional<std::string> AnsweringUi::FileDialog(const FileDialogRequest&) { return file; }
std::optional<std::string> AnsweringUi::FolderDialog(const std::string&, const std::string&) { return std::nullopt; }
std::optional<PrintChoice> AnsweringUi::PrinterDialog(const PrintDialogRequest&) { return std::nullopt; }

void StartFuzzSession(Session& s) {
  s.env.today = FixedClock(Date{2010, 4, 27});
  s.env.programPath = "/nonexistent/tavri";
  s.env.programFolder = "/nonexistent/";
  // 4u << 20 is 4,194,304 bytes; a harness that needs larger arrays raises the limit after this
  // call.
  s.env.memoryLimit = 4u << 20;
  s.sys.SysHeader = DefaultSysHeader();
  s.sys.SysSettings = DefaultSysSettings();
  s.sys.SysFolder = "/nonexistent/";
}

void PropertyFailed(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  // The abort is what libFuzzer sees as a crash; the message goes out first, on stderr, so the
  // reason stands beside the saved input.
  std::abort();
}

namespace {

// The model written, read back into a fresh session with the same environment and system file.
std::unique_ptr<Session> ReadBack(const std::vector<uint8_t>& written, const Session& s, Ui& ui) {
  auto again = std::make_unique<Session>();
  // With the same environment and system file on both sides, a difference found later comes from
  // the model's bytes and not from the settings it was read under.
  again->env = s.env;
  again->sys = s.sys;
  if (!ReadModelBytes(*again, ui, written, "/fuzz/again.bal")) PropertyFailed("a written model does not read back");
  return again;
}

// The file the model writes, less what a read derives again rather than takes from the file: the
// sister bars (built again from the pairs and the model's extent, which takes in the bars read, so
// they move a little with each save and read) and the distances (read, but never current after a
// read of the current layout, so the next save leaves them out).
std::vector<uint8_t> Comparable(Session& s, const SaveStamp& stamp) {
  // The session is changed for the encoding only: the bars and the flag are kept here and put back
  // before returning, so the caller's model ends as it began.
  const Vec1<BarrierRec> bars = s.model.SisterBarriers;
  const bool distances = s.calc.DistancesCalculated;
  // The bars are blanked in place rather than removed, so the array keeps its size. Vec1 counts
  // from 1, hence the bounds.
  for (size_t i = 1; i <= s.model.SisterBarriers.size(); ++i) s.model.SisterBarriers[i] = BarrierRec{};
  s.calc.DistancesCalculated = false;
  std::vector<uint8_t> bytes = EncodeModelFile(s, stamp);
  s.model.SisterBarriers = bars;
  s.calc.DistancesCalculated = distances;
  return bytes;
}

}  // namespace

void CheckWritesAndReadsBack(const Session& s, Ui& ui, bool afterOneRead) {
  const SaveStamp stamp = MakeSaveStamp(s.env);
  // What WriteData writes of the model as it stands reads back.
  ReadBack(EncodeModelFile(s, stamp), s, ui);
  // Saved as Save Model saves it (stamped with the program's version, so that every section is
  // read as written), it reads back to the same model.
  Session saved;
  // Works on a copy because s is const and both the version stamp and Comparable write to the
  // session.
  saved.model = s.model;
  saved.calc = s.calc;
  saved.run = s.run;
  saved.env = s.env;
  saved.sys = s.sys;
  saved.model.Header.FormatVersion = ProgramVersion;
  saved.model.Header.Release = ProgramRelease;
  std::vector<uint8_t> written = EncodeModelFile(saved, stamp);
  std::unique_ptr<Session> again = ReadBack(written, s, ui);
  Session* before = &saved;
  std::unique_ptr<Session> once;
  // The first read may reorder a model that came from elsewhere, for example by sorting its
  // sectors. Here the model after one read becomes the reference and is compared with the model
  // after two, so that reordering does not count as a difference.
  if (afterOneRead) {
    written = EncodeModelFile(*again, stamp);
    // `once` takes over the session that `before` points to; without it, assigning the next read
    // to `again` would destroy the reference model.
    once = std::move(again);
    before = once.get();
    again = ReadBack(written, s, ui);
  }
  // From here `written` no longer holds the full file that was read back, but the reduced form in
  // which both models are compared.
  written = Comparable(*before, stamp);
  const std::vector<uint8_t> rewritten = Comparable(*again, stamp);
  if (rewritten != written) {
    // Finds the first differing byte, stopping at the end of the shorter file: if 100 bytes equal
    // the start of 120, `at` is 100 and only the sizes tell them apart.
    size_t at = 0;
    while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) ++at;
    std::fprintf(stderr, "the files differ from byte %zu (sizes %zu and %zu)\n", at, written.size(), rewritten.size());
    // The variable's value is a path prefix: the reference goes to <value>.1 and the reread model
    // to <value>.2. These are the reduced forms, not complete saves.
    if (const char* keep = std::getenv("TAVRI_FUZZ_KEEP_FILES")) {
      std::FILE* a = std::fopen((std::string(keep) + ".1").c_str(), "wb");
      std::FILE* b = std::fopen((std::string(keep) + ".2").c_str(), "wb");
      if (a && b) {
        std::fwrite(written.data(), 1, written.size(), a);
        std::fwrite(rewritten.data(), 1, rewritten.size(), b);
      }
      // Closed one by one, since one file may have opened where the other did not.
      if (a) std::fclose(a);
      if (b) std::fclose(b);
    }
    PropertyFailed("a saved model reads back to another model");
  }
}

namespace {

// Refuses both infinities and NaN.
void Finite(float v, const char* what) {
  if (!std::isfinite(v)) PropertyFailed(what);
}

template <class T>
void Within(int16_t count, const Vec1<T>& records, const char* what) {
  // A count equal to the size passes, as records are numbered from 1: 20 of 20 is full, 21 of 20
  // fails. The sign is tested before the cast, which would turn -1 into a huge number.
  if (count < 0 || static_cast<size_t>(count) > records.size()) PropertyFailed(what);
}

}  // namespace

void CheckCounts(const Session& s) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  Within(h.FacilityCount, m.Facilities, "facility count beyond its array");
  Within(h.SectorCount, m.Sectors, "sector count beyond its array");
  Within(h.BarrierCount, m.Barriers, "barrier count beyond its array");
  Within(h.CurveOverrideCount, m.CurveOverrides, "curve override count beyond its array");
  Within(h.ImageOverrideCount, m.ImageOverrides, "image override count beyond its array");
  Within(h.RadiusOverrideCount, m.RadiusOverrides, "radius override count beyond its array");
  Within(h.SisterPairCount, m.SisterPairs, "sister-pair count beyond its array");
  Within(h.SurveyCount, m.Surveys, "survey count beyond its array");
  Within(h.SiteCount, m.SiteEvals, "site count beyond its array");
}

void CheckNumbersFinite(const Session& s) {
  // Must come first: the loops below cast the counts to size_t and index with them, so a negative
  // or oversized count would run past the arrays.
  CheckCounts(s);
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  for (size_t f = 1; f <= static_cast<size_t>(h.FacilityCount); ++f) {
    const FacilityRec& r = m.Facilities[f];
    for (float v : {r.X, r.Y, r.ObservedVolume, r.DrawPct, r.Image, r.Curve, r.Radius, r.Operation, r.ExteriorCondition,
                    r.Rating1, r.Rating2, r.Rating3, r.Rating4, r.Rating5, r.BaseDraw}) {
      Finite(v, "a facility holds a number that is not finite");
    }
  }
  for (size_t i = 1; i <= static_cast<size_t>(h.SectorCount); ++i) {
    const SectorRec& r = m.Sectors[i];
    for (float v :
         {r.X, r.Y, r.BasePce, r.Pce, r.BaseFloatPct, r.FloatPct, r.Area, r.CensusTract, r.NatProp, r.Radius}) {
      Finite(v, "a sector holds a number that is not finite");
    }
    for (float v : m.ExtraSecCols[i].Values) Finite(v, "an extra sector column holds a number that is not finite");
  }
  for (size_t i = 1; i <= static_cast<size_t>(h.BarrierCount); ++i) {
    const BarrierRec& b = m.Barriers[i];
    for (float v : {b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY, b.Weight1, b.Weight2}) {
      Finite(v, "a barrier holds a number that is not finite");
    }
  }
  // One loop serves the three override lists, which share a record type; each is walked up to its
  // own count, not to the size of its array.
  auto overrides = [&](const Vec1<OverrideRec>& list, int16_t count) {
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i) Finite(list[i].Value, "an override that is not finite");
  };
  overrides(m.CurveOverrides, h.CurveOverrideCount);
  overrides(m.ImageOverrides, h.ImageOverrideCount);
  overrides(m.RadiusOverrides, h.RadiusOverrideCount);
  for (size_t i = 1; i <= static_cast<size_t>(h.SisterPairCount); ++i) {
    Finite(m.SisterPairs[i].Strength1, "a sister pair's strength that is not finite");
    Finite(m.SisterPairs[i].Strength2, "a sister pair's strength that is not finite");
  }
}

// pos_ stops at size_, which keeps the subtraction in Rest from wrapping. With a 2-byte input the
// third call gives 0 and Rest is then empty, so short inputs still make valid choices.
uint8_t FuzzInput::Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

// The view points into the fuzzer's own buffer and does not use up the bytes: it must not outlive
// the input, and a later Byte still moves on from the same place.
std::string_view FuzzInput::Rest() const {
  return std::string_view(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
}

}  // namespace tavri
