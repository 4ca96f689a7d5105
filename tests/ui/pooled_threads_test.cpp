// A picture printed at printer resolution leaves Qt's pooled threads running after the print; the
// form tests' end stops them and waits until none is left (tests/support/pooled_threads.h).
#include "support/pooled_threads.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "support/temp_dir.h"
#include "ui/print_job.h"

namespace tavri {
namespace {

TEST(PooledThreads, APrintedPictureLeavesThemRunningAndTheEndStopsEveryOne) {
  TempDir dir;
  PrintChoice choice;
  choice.outputFile = (std::filesystem::path(dir.path()) / "map.pdf").string();
  PrintJob job(choice, "Tavri");
  ASSERT_NE(job.Printer(), nullptr);
  QImage picture(1500, 1500, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter;
  ASSERT_TRUE(painter.begin(job.Printer()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(painter.viewport(), picture.convertToFormat(QImage::Format_ARGB32)
                                            .scaled(4000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  ASSERT_TRUE(job.Finish(painter));
  EXPECT_GT(PooledThreadCount(), 0);
  EXPECT_TRUE(EndPooledThreads());
  EXPECT_EQ(PooledThreadCount(), 0);
}

}  // namespace
}  // namespace tavri
