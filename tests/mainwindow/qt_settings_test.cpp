/*
 * Checks that values saved through one QtSettings are read back by a second one on the same ini
 * file, and that an absent key yields the caller's default.
 */
#include "ui/qt_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(QtSettingsTest, KeepsValuesByAppSectionKeyAcrossInstances) {
  TempDir dir;
  QString ini = QString::fromStdString(dir.File("settings.ini"));
  {
    QtSettings s(ini);
    EXPECT_EQ(s.GetSetting("dadazev1", "model", "num", "0"), "0");
    s.SaveSetting("dadazev1", "model", "num", "2");
    s.SaveSetting("dadazev1", "model", "file1", "/data/a b.bal");
  }
  // Opened after the first instance is destroyed, so the values must come from the file.
  QtSettings again(ini);
  EXPECT_EQ(again.GetSetting("dadazev1", "model", "num"), "2");
  EXPECT_EQ(again.GetSetting("dadazev1", "model", "file1"), "/data/a b.bal");
  again.DeleteSetting("dadazev1", "model", "num");
  EXPECT_EQ(again.GetSetting("dadazev1", "model", "num", "none"), "none");
}

}  // namespace
}  // namespace tavri
