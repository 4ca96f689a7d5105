/*
 * Pins the caption's fixed prefix, whose two trailing blanks stay even without a path.
 */
#include "mainwindow/captions.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

TEST(CaptionsTest, ProgramNameTwoBlanksThenModelPath) {
  EXPECT_EQ(FormCaption(""), "Tavri Professional  ");
  EXPECT_EQ(FormCaption("/data/m.bal"), "Tavri Professional  /data/m.bal");
}

}  // namespace
}  // namespace tavri
