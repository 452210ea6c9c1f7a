// What the season steps of the calendar share beyond their declarations in turn/Turn.h.
#pragma once
#include "world/Values.h"

class CCity;
class CCityList;

// The city that wins title i (0..9) this year, or null. The list is sorted in place, descending
// by technology i with a stable sort, so it carries the order of the previous title's sort;
// the leaders tied at the top are ordered by their TitleTieScore, and the first of them wins
// when its level is at least 100.
CCity* SelectTitleCity(CCityList& list, u32 title);
// 0 for an unowned city; -1 for the holder of title i; otherwise scale × 1000, 100 more for
// the least advanced city of the world, and 80 − the city's index.
s32 TitleTieScore(const CCity* city, u32 title);
// The level a city needs in a technology to take its title.
constexpr u8 kTitleLevel = 100;
