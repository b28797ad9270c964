/*
 * Checks what an empty CDS_Stack returns and its written form, which lists items bottom first and
 * round-trips through Read, so pops come back in reverse push order.
 */
#include "data_structures/DS_Stack.h"

#include <gtest/gtest.h>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

TEST(DSStack, PopAndTopOfEmptyAreRealZero) {
  CDS_Stack s;
  RValue v = s.Pop();
  EXPECT_TRUE(v.IsReal());
  EXPECT_EQ(v.real, 0.0);
  EXPECT_EQ(s.Top(), nullptr);
  EXPECT_EQ(s.Size(), 0);
}

TEST(DSStack, WrittenFormBottomFirst) {
  CDS_Stack s;
  s.Push(1.0);
  s.Push("a");
  EXPECT_EQ(s.Write(), Cat({"65000000", "02000000", kOne, kA}));
  CDS_Stack t;
  ASSERT_EQ(t.Read(s.Write()), DSReadResult::kOk);
  EXPECT_EQ(t.Pop().str, "a");
  EXPECT_EQ(t.Pop().real, 1.0);
}

}  // namespace
}  // namespace zorvex
