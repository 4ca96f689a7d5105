/*
 * Writes the loaded model to its current file or to a chosen one. Both saves run in the same
 * order: commit the last edit, ask the questions, keep a HeaderStamp, stamp the header for the
 * mode, check the file name in Tactics mode, then Write, with the HeaderStamp put back when that
 * fails. Write leaves the path and file stamp in the run flags, and ReplacesOnlyOwnFile compares
 * them at the next save. SaveModelEnabled links the parts too: a successful Save As sets it, a
 * refused Tactics name clears it, and OfferToSave picks the save by it.
 */
#include "mainwindow/save_model.h"

#include <algorithm>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/file_stamp.h"
#include "base/ui.h"
#include "mainwindow/captions.h"
#include "mainwindow/file_label.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/quit.h"
#include "model/model_file.h"
#include "model/save_as_file_name.h"
#include "session/main_window_port.h"
#include "session/model_kind.h"
#include "session/recent_models.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kErrorsFirst = "Errors must be corrected before model is saved.";

// The header fields a save stamps, to put back when the write fails.
struct HeaderStamp {
  FixedText<26> tag;
  int16_t version;
  int16_t release;
  explicit HeaderStamp(const ModelHeader& h) : tag(h.Tag), version(h.FormatVersion), release(h.Release) {}
  void Restore(ModelCommandContext& c) const {
    ModelHeader& h = c.s.model.Header;
    h.Tag = tag;
    h.FormatVersion = version;
    h.Release = release;
    // The window shows the format version as well, so the label goes back together with the
    // header.
    c.port.SetText(kMainWindow, "lblhead_33", std::to_string(version));
  }
};

// A save over the model file this program read or last wrote, which something has written since
// (another running copy of the program with the same model open), asks before it replaces that.
bool ReplacesOnlyOwnFile(ModelCommandContext& c, const std::string& path) {
  const RunFlags& run = c.s.run;
  // The stamp describes StampedPath alone, so a different path, as Save As may choose, passes
  // without this question.
  if (run.StampedPath != path || StampOf(path) == run.ModelFileStamp) return true;
  return c.ui.MsgBox(path + kChangedSinceRead, MsgStyle(MsgButtons::YesNo, MsgIcon::Exclamation, 2), "Save Model") ==
         Answer::Yes;
}

bool Write(ModelCommandContext& c, const std::string& path) {
  c.ui.SetStatus("Saving Model");
  c.port.ProcessPendingEvents();
  const bool written = WriteData(c.s, c.ui, path);
  c.ui.SetStatus("");
  // The stamp is taken after the write, so this program's own save does not look like an outside
  // change next time. A failed write keeps the earlier path and stamp.
  if (written) {
    c.s.run.StampedPath = path;
    c.s.run.ModelFileStamp = StampOf(path);
  }
  return written;
}

// With Save Model disabled, the next save offer goes to Save Model As, where another name can be
// chosen.
void RefuseTacticsName(ModelCommandContext& c, const char* message) {
  c.ui.MsgBox(message);
  EnableSaveModel(c, false);
}

}  // namespace

void CopyBaseValues(Model& m) {
  // The records count from 1. A negative header count becomes 0, and a count beyond the array is
  // cut to its size, so the loop stays inside it.
  const size_t sectors = std::min<size_t>(std::max<int16_t>(m.Header.SectorCount, 0), m.Sectors.size());
  for (size_t k = 1; k <= sectors; ++k) {
    SectorRec& sec = m.Sectors[k];
    sec.BaseFloatPct = sec.FloatPct;
    sec.BasePce = sec.Pce;
  }
  const size_t facilities = std::min<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0), m.Facilities.size());
  for (size_t f = 1; f <= facilities; ++f) m.Facilities[f].BaseDraw = m.Facilities[f].DrawPct;
}

void EnableSaveModel(ModelCommandContext& c, bool on) {
  c.s.fileMenu.SaveModelEnabled = on;
  c.port.SetEnabled(kMainWindow, "mnuFSavMod", on);
}

void SettleOpenWindows(ModelCommandContext& c) {
  if (c.settleWindows) c.settleWindows();
}

// The checkLast callback reports through AbortFlag. Without a callback the flag is cleared, so
// that one left set by an earlier command does not refuse this one.
bool CommitLastEdit(ModelCommandContext& c) {
  if (c.checkLast)
    c.checkLast();
  else
    c.s.run.AbortFlag = false;
  return !c.s.run.AbortFlag;
}

bool SaveModel(ModelCommandContext& c) {
  Session& s = c.s;
  if (!CommitLastEdit(c)) {
    c.ui.MsgBox(kErrorsFirst);
    return false;
  }
  const std::string path = s.run.ModelPath;
  if (path.empty()) {
    c.ui.MsgBox(" There is no current file. Use Save As to save file");
    return false;
  }
  if (c.ui.MsgBox(
          "Are you sure you wish to save the current model in " + path + "?  This will replace the existing file.",
          MsgButtons::YesNo, "Save Model") != Answer::Yes)
    return false;
  // Both questions come before the header is stamped and the base values are copied, so a No has
  // nothing to put back.
  if (!ReplacesOnlyOwnFile(c, path)) return false;
  const HeaderStamp before(s.model.Header);
  if (IsBalance(s.run)) {
    StampModelHeader(c, kBalanceTag);
    CopyBaseValues(s.model);
  } else {
    StampModelHeader(c, kTacticsTag);
    // The letter after the last dot of the whole path; without a dot, the path's first.
    const size_t dot = path.rfind('.');
    char letter = path[0];
    // For "/m/town.p1" the letter is p. A path that ends in its dot gives '\0', which passes the
    // test below.
    if (dot != std::string::npos && path.size() > 2) letter = dot + 1 < path.size() ? path[dot + 1] : '\0';
    if (letter == 'b' || letter == 'B') {
      RefuseTacticsName(c, "When in tactics mode the first letter of the extension should not be b.");
      return false;
    }
  }
  if (!Write(c, path)) {
    before.Restore(c);
    return false;
  }
  return true;
}

bool SaveModelAs(ModelCommandContext& c) {
  Session& s = c.s;
  if (!CommitLastEdit(c)) {
    c.ui.MsgBox(kErrorsFirst);
    return false;
  }
  // Base values are copied before the dialog, so a cancelled dialog keeps the copy.
  if (IsBalance(s.run)) CopyBaseValues(s.model);
  const std::string proposed = Trim(s.run.ModelPath);
  const std::string path = GetSaveAsFileName(s, c.ui, kSaveAsModel, proposed);
  if (path.empty() || !ReplacesOnlyOwnFile(c, path)) return false;

  const HeaderStamp before(s.model.Header);
  if (IsBalance(s.run)) {
    StampModelHeader(c, kBalanceTag);
  } else {
    StampModelHeader(c, kTacticsTag);
    // The file name is what follows the last "/", looked for from the next-to-last character.
    const size_t slash = path.size() >= 2 ? path.rfind('/', path.size() - 2) : std::string::npos;
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot == std::string::npos) {
      RefuseTacticsName(c,
                        "All tactics file names should have a file extension (example - myfile.p1).  File not saved.");
      return false;
    }
    if (dot + 1 < name.size() && (name[dot + 1] == 'b' || name[dot + 1] == 'B')) {
      RefuseTacticsName(c,
                        "When in tactics mode the first letter of the extension should not be b. File is not saved.");
      return false;
    }
  }
  if (!Write(c, path)) {
    before.Restore(c);
    return false;
  }
  // From here the chosen path is the current file, the one SaveModel reads.
  s.run.ModelPath = path;
  c.port.SetText(kMainWindow, "lblhead_37", ModelFileLabel(path));
  ShowFormCaptions(s, c.port);
  s.run.ModelBasePath = FileNoExt(path);
  EnableSaveModel(c, true);
  RecentOnSaveAs(s.run.Recent, path);
  c.port.ShowRecentItems(s.run.Recent);
  return true;
}

bool OfferToSave(ModelCommandContext& c, const std::string& question) {
  const Answer a = c.ui.MsgBox(question, MsgButtons::YesNoCancel);
  if (a == Answer::Cancel) return false;
  if (a == Answer::Yes) {
    if (c.s.fileMenu.SaveModelEnabled)
      SaveModel(c);
    else
      SaveModelAs(c);
  }
  return true;
}

// Both lambdas hold the context by reference, so it must outlive the returned savers.
ModelSavers MakeModelSavers(ModelCommandContext& c) {
  return ModelSavers{[&c] { SaveModel(c); }, [&c] { SaveModelAs(c); }};
}

}  // namespace tavri
