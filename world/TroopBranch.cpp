/*
 * Sets the starting values of a troop branch, sorts kind numbers into classes and feeds the fields
 * to the world checksum.
 */
#include "world/TroopBranch.h"

CTroopBranch::CTroopBranch()
    : m_name{}, m_kind(0), m_baseStrength(0), m_costUnit(0), m_movement(4), m_attacks(1) {}

// Class 3 is not returned; kinds from 8 up give 4.
u8 CTroopBranch::KindClass(u32 kind) {
  switch (kind) {
    case 0:
      return 0;
    case 1:
    case 6:
    case 7:
      return 1;
    case 2:
    case 3:
    case 4:
    case 5:
      return 2;
    default:
      return 4;
  }
}

void CTroopBranch::Hash(CWorldHash& h) const {
  h.Bytes(m_name, kNameSize);
  h.U8(m_kind);
  h.U8(m_baseStrength);
  h.U8(m_costUnit);
  h.U8(m_movement);
  h.U8(m_attacks);
}
