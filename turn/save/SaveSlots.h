// The save slots as the save-and-load dialog lists them: which slots hold a valid save, the
// rows of either mode, the slot a new save goes into, the texts of the columns and their sort.
#pragma once
#include <cstddef>
#include <vector>

#include "turn/save/SaveGame.h"

// One row of the slot list: the first 62 bytes of a state file, that is its header, the game's
// year and season and one byte nobody reads.
class CSaveSlotItem {
 public:
  static constexpr std::size_t kSize = 62;

  // Fresh: a cleared header, the game in 1188, season 0.
  CSaveSlotItem() = default;

  CSaveHeader& Header() { return m_header; }
  const CSaveHeader& Header() const { return m_header; }
  u16& YearField() { return m_year; }
  u16 Year() const { return m_year; }
  u8& SeasonField() { return m_season; }
  u8 Season() const { return m_season; }
  // The save mode's first row, which stands for a new slot: its save time is 0.
  bool IsNewEntry() const { return m_header.Time().year == 0; }

  template <class A>
  void Fields(A& a) {
    m_header.Fields(a);
    a.U16(m_year);
    a.U8(m_season);
    a.Reserved(1);
  }

 private:
  CSaveHeader m_header;
  u16 m_year = 1188;
  u8 m_season = 0;
};

// The text of the new entry in save mode.
extern const char kNewSaveEntryName[];

// "User<n>.zd" into a buffer of at least 16 bytes.
void SaveSlotBaseName(int n, char* buffer);
// Slot n is valid when its state file opens, its first 62 bytes can be read, its header names
// exactly this slot's base name and carries the 'B'. The item is filled when it is.
bool ReadSaveSlot(int n, CSaveSlotItem* item);
// Every slot from 1 to 21 is tried, and beyond that the scan goes on only through an unbroken
// run of valid slots. The number of valid slots; the first slot without a valid save goes into
// firstFree.
int CountSaveSlots(int& firstFree);
// The same scan, appending the valid slots' items in slot order.
int ScanSaveSlots(std::vector<CSaveSlotItem>& items, int& firstFree);
// The rows of the dialog: the valid slots in slot order, after the new entry in save mode.
std::vector<CSaveSlotItem> SaveSlotRows(bool saveMode);
// The base name a new save takes: the first free slot's, counted anew.
void NewSaveBaseName(char* buffer);

// The six columns: their titles and width weights (84 in all).
constexpr int kSaveSlotColumnCount = 6;
struct CSaveSlotColumn {
  const char* title;
  int weight;
  bool centred;
};
extern const CSaveSlotColumn kSaveSlotColumns[kSaveSlotColumnCount];

// The text a row shows in a column: the state file's name (the new entry's own text), then for
// a save the king, the nation, the players, the game's year and season, the save time. The new
// entry shows only its first column.
void SaveSlotColumnText(const CSaveSlotItem& item, int column, char* buffer, std::size_t size);

// Orders two rows by a column: 0 the slot numbers, 1 the kings' and 2 the nations' names with
// letters compared without regard to case, 3 the players, 4 the game's year then season, 5 the
// save times. The difference when the column's direction bit is set, its negation otherwise.
int CompareSaveSlotItems(const CSaveSlotItem& a, const CSaveSlotItem& b, int column, bool directionBit);
// Two names compared character by character, single-byte letters folded to one case and
// double-byte characters compared as they stand.
int CompareNamesIgnoringCase(const char* a, const char* b);
