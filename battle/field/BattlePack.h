// The container every battle pack shares ("WarMap.zd", "WLandCG.zd", "WInstCG.zd",
// "WHurdCG.zd", "WMarkCG.zd", "WCorpsCG.zd"), little-endian: a u32 count of entries, then
// count + 1 u32 absolute offsets; entry n occupies the bytes offset[n] up to offset[n + 1].
#pragma once
#include <vector>

#include "world/Values.h"

class CFile;

// The result of a read that failed: the entry number is not below the count, the offsets are
// out of order or lie outside the file, the entry does not fit the buffer, or a read came
// short.
constexpr s32 kPackEntryDamaged = -1;

// Reads entry n into the buffer of the given capacity; its size in bytes, or kPackEntryDamaged
// with nothing written past the buffer.
s32 ReadPackEntry(CFile& file, u32 n, void* buffer, u32 capacity);
// Reads entry n into a new buffer of its size; the size, or kPackEntryDamaged with the buffer
// emptied.
s32 ReadPackEntry(CFile& file, u32 n, std::vector<u8>& entry);
