/*
 * Checks which cursor the map's pan mode gets from a directory: the hand icon file when it can be
 * read, else Qt's open hand.
 */
#include "maps/forms/map_window_support.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPixmap>

#include "maps/hand_icon.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(PanCursor, TheProgramsOwnHandIconElseTheOpenHand) {
  TempDir dir;
  EXPECT_EQ(LoadPanCursor(dir.path() + "/").shape(), Qt::OpenHandCursor);
  // An unreadable file is no pointer; the name is found whatever its case.
  dir.Write("Hand.ico", "not an icon");
  EXPECT_EQ(LoadPanCursor(dir.path() + "/").shape(), Qt::OpenHandCursor);
  // A second directory keeps the unreadable Hand.ico away from the good HAND.ICO, so the bitmap
  // cursor can come only from the latter.
  TempDir other;
  const std::vector<uint8_t> bytes = HandIconBytes();
  other.Write("HAND.ICO", std::string(bytes.begin(), bytes.end()));
  const QCursor hand = LoadPanCursor(other.path() + "/");
  EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
  EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
  EXPECT_EQ(hand.pixmap().toImage().pixelColor(0, 0).alpha(), 0);
}

}  // namespace
}  // namespace tavri
