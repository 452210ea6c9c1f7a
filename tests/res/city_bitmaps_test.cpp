// The city window's drawn bitmaps: the three state marks and the ten unit buttons' four looks.
#include <gtest/gtest.h>

#include <set>

#include "platform/window/Resource.h"
#include "res/Resource.h"

namespace {

int Width(const BYTE* bmp) { return bmp[18] | bmp[19] << 8; }
int Height(const BYTE* bmp) { return bmp[22] | bmp[23] << 8; }

TEST(CityBitmaps, EveryUnitButtonLookAndTheStateMarksExist) {
  std::set<std::vector<BYTE>> distinct;
  for (UINT id = 770; id <= 809; ++id) {
    DWORD size = 0;
    const BYTE* bmp = FindBitmapResource(id, &size);
    ASSERT_NE(bmp, nullptr) << id;
    EXPECT_EQ(Width(bmp), 45) << id;
    EXPECT_EQ(Height(bmp), 36) << id;
    distinct.insert(std::vector<BYTE>(bmp, bmp + size));
  }
  EXPECT_EQ(distinct.size(), 40u);  // a shape and colour per kind, four looks each
  DWORD size = 0;
  const BYTE* states = FindBitmapResource(IDB_CITY_STATES, &size);
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(Width(states), 48);
  EXPECT_EQ(FindBitmapResource(769, &size), nullptr);
  EXPECT_EQ(FindBitmapResource(810, &size), nullptr);
}

}  // namespace
