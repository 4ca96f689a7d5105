/*
 * Checks that a pool gives equal texts one id, returns the text for an id, and renumbers what is
 * left after Compact.
 */
#include "base/text_pool.h"

#include <gtest/gtest.h>

#include <string>

namespace tavri {
namespace {

TEST(TextPool, EachDistinctTextOnce) {
  TextPool pool;
  const uint32_t a = pool.Intern("alpha");
  const uint32_t b = pool.Intern("beta");
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.Intern(std::string("alpha")), a);
  EXPECT_EQ(pool.Intern(""), pool.Intern(""));
  EXPECT_EQ(pool.Get(b), "beta");
  EXPECT_EQ(pool.size(), 3u);
}

TEST(TextPool, ManyTextsAndTextsFromThePoolItself) {
  TextPool pool;
  for (int i = 0; i < 50000; ++i) pool.Intern("text " + std::to_string(i));
  const uint32_t id = pool.Intern("text 123");
  // The block of characters grows while a text that points into it is added.
  const uint32_t part = pool.Intern(pool.Get(id).substr(1));
  EXPECT_EQ(pool.Get(part), "ext 123");
  EXPECT_EQ(pool.Get(pool.Intern("text 49999")), "text 49999");
  // The 50000 numbered texts and "ext 123"; the other texts interned again were already there.
  EXPECT_EQ(pool.size(), 50001u);
}

TEST(TextPool, CompactKeepsTheLiveTexts) {
  TextPool pool;
  const uint32_t dead = pool.Intern("dead");
  const uint32_t live = pool.Intern("live");
  // Marks are indexed by id, one for each text in the pool, and the remap is read by the old id.
  std::vector<bool> marks(pool.size(), false);
  marks[live] = true;
  const std::vector<uint32_t> remap = pool.Compact(marks);
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool.Get(remap[live]), "live");
  EXPECT_EQ(pool.Intern("live"), remap[live]);
  // The dropped text can be added again, and must not be taken for the live one that was kept.
  EXPECT_NE(pool.Intern("dead"), remap[live]);
  (void)dead;
}

}  // namespace
}  // namespace tavri
