/*
 * Checks the text FormatCellText writes for a cell and for a picture hit over it. The cells are
 * made by hand from layout values and a base cost, without a field. Open ground shows its name,
 * movement and effect, while trees, houses and palaces show a name alone.
 */
#include <string>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "gtest/gtest.h"

namespace {

CWarCell Cell(u8 terrain, u8 installation, u8 ground, s8 cost) {
  CWarCell cell;
  cell.SetFromLayout(terrain, installation, ground, 0);
  cell.BaseCostField() = cost;
  return cell;
}

std::string Text(const CWarCell* cell, const CWarFieldObject* picture = nullptr) {
  char buffer[64];
  FormatCellText(buffer, sizeof buffer, cell, picture);
  return buffer;
}

TEST(CellTextTest, TheCellUnderTheMouse) {
  // The base cost given is 0 but the text shows movement 2; the paddy's 3 appears unchanged.
  const CWarCell river = Cell(76, 0, 0, 0);
  const CWarCell paddy = Cell(0, 0, 6, 3);
  const CWarCell tree = Cell(0, 0, 1, 3);
  const CWarCell house = Cell(0, 0, 10, 19);
  const CWarCell palace = Cell(25, 1, 0, 19);
  EXPECT_EQ(Text(&river), "강     이동: 2 효과: " + std::to_string(river.EffectClass(1)));
  EXPECT_EQ(Text(&paddy), "논     이동: 3 효과: " + std::to_string(paddy.EffectClass(1)));
  EXPECT_EQ(Text(&tree), "나무  ");
  EXPECT_EQ(Text(&house), "가옥  ");
  EXPECT_EQ(Text(&palace), "궁전  ");
  EXPECT_EQ(Text(nullptr), "");
}

TEST(CellTextTest, ThePictureHitNamesPalacesAndHousesButNotGates) {
  CWarField field;
  CWarInstallation palace(field), house(field), gate(field);
  palace.SetVariant(1);
  house.SetVariant(2);
  gate.SetVariant(15);
  const CWarCell plain = Cell(0, 0, 0, 1);
  EXPECT_EQ(Text(&plain, &palace), "궁전  ");
  EXPECT_EQ(Text(&plain, &house), "가옥  ");
  // A gate adds no name, so the cell's own text remains.
  EXPECT_EQ(Text(&plain, &gate), Text(&plain));
  EXPECT_EQ(Text(nullptr, &gate), "");
}

}  // namespace
