#include <gtest/gtest.h>

#include "platform/CMyKeyStatus.h"

namespace tsumugi {
namespace {

TEST(KeyStatus, KeyDownMarksOnlyCodesOfTheTable) {
  CMyKeyStatus table;
  for (int32_t code = 0; code < CMyKeyStatus::kKeyCount; ++code) ASSERT_EQ(table.keys[code], 0);
  table.MarkKeyDown(0x41);
  table.MarkKeyDown(0xFF);
  table.MarkKeyDown(0);
  EXPECT_EQ(table.State(0x41), 3);
  EXPECT_EQ(table.State(0xFF), 3);
  EXPECT_EQ(table.State(0), 3);

  // Codes past the table leave every cell as it was and read as no event.
  CMyKeyStatus before = table;
  for (int32_t code : {256, 0x141, -1, INT32_MIN, INT32_MAX}) {
    table.MarkKeyDown(code);
    EXPECT_EQ(table.State(code), 0) << code;
  }
  for (int32_t code = 0; code < CMyKeyStatus::kKeyCount; ++code) EXPECT_EQ(table.keys[code], before.keys[code]);
}

TEST(KeyStatus, ClearEndsTheFrameEvents) {
  CMyKeyStatus table;
  table.MarkKeyDown(0x26);
  table.keys[0x10] = 1;  // readers may leave other bits behind
  table.Clear();
  for (int32_t code = 0; code < CMyKeyStatus::kKeyCount; ++code) ASSERT_EQ(table.keys[code], 0) << code;
  table.MarkKeyDown(0x28);
  EXPECT_EQ(table.State(0x26), 0);
  EXPECT_EQ(table.State(0x28), 3);
}

}  // namespace
}  // namespace tsumugi
