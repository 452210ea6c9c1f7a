// Save games. Slot n is the pair of files "User<n>.zdp" (a 58-byte header, then the whole game
// state) and "User<n>.zdc" (the chronicle), in the user's folder; saves of the original beside
// the data are read too. Every field is written at its width, little-endian, in the order of
// the field lists (SaveRecords.h); the files of the original load as they are.
//
// A save writes both files under temporary names and renames them only when both were written
// whole, so a failed save leaves the previous one as it was. A load reads both files whole and
// checks them before the world changes: a damaged state file never reaches the running game.
// SaveGame and LoadGame themselves are declared in turn/Turn.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/Values.h"

constexpr std::size_t kSaveHeaderSize = 58;
// A state file without road cells and wall points; each road cell adds 6 bytes, each wall
// point 4.
constexpr std::size_t kStateFileFixedSize = 1368308;
constexpr std::size_t kChronicleFileSize = 373000;
// The longest base name the header holds ("User99999.zd").
constexpr std::size_t kSaveBaseNameMax = 12;

// The local time of a save, to the minute.
struct CSaveTime {
  u16 year = 0;
  u8 month = 0;  // 1..12
  u8 day = 0;
  u8 hour = 0;
  u8 minute = 0;
};

// Orders two save times by year, month, day, hour and minute: the first difference, 0 when equal.
int CompareSaveTimes(const CSaveTime& a, const CSaveTime& b);

// The 58 bytes at the start of a state file.
class CSaveHeader {
 public:
  static constexpr int kNameSize = 13;
  static constexpr int kKingSize = 17;
  static constexpr int kNationSize = 19;
  static constexpr u8 kValidMark = 'B';

  // Cleared.
  CSaveHeader() { Clear(); }

  // Empty names, the mark 'B' set, the time 0, no players.
  void Clear();
  // The save time from the platform's local clock.
  void StampTime();
  // The slot number read from the base name: the decimal digits (at most five) just before
  // the last '.' among the name's first 12 characters; 0 when there are none.
  int SlotNumber() const;

  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  u8& MarkField() { return m_mark; }
  bool IsMarkedValid() const { return m_mark == kValidMark; }
  CSaveTime& Time() { return m_time; }
  const CSaveTime& Time() const { return m_time; }
  char* KingField() { return m_king; }
  const char* King() const { return m_king; }
  char* NationField() { return m_nation; }
  const char* Nation() const { return m_nation; }
  u8& PlayersField() { return m_players; }
  u8 Players() const { return m_players; }

  template <class A>
  void Fields(A& a) {
    a.Text(m_name, kNameSize);
    a.U8(m_mark);
    a.U16(m_time.year);
    a.U8(m_time.month);
    a.U8(m_time.day);
    a.U8(m_time.hour);
    a.U8(m_time.minute);
    a.Text(m_king, kKingSize);
    a.Text(m_nation, kNationSize);
    a.U8(m_players);
    a.Reserved(1);
  }

 private:
  // One byte more than the file holds, always 0, ends even a full field.
  char m_name[kNameSize + 1];
  u8 m_mark;
  CSaveTime m_time;
  char m_king[kKingSize + 1];
  char m_nation[kNationSize + 1];
  u8 m_players;
};

// Sections 2 to 19 of the state file (everything after the header) from the world.
void WriteGameState(std::vector<u8>& out);
// Checks sections 2 to 19 against the layout and every table; only when they hold, resets the
// world's tables, fills them, rebuilds the lists and switches music and effects by the options
// word. False for a damaged state, the world untouched then. Draws no random number.
bool ReadGameState(const u8* data, std::size_t size);
// Resets every table whose records the state file holds, from index 0 and in the load's
// order, so that the spare records stand as a load leaves them.
void ResetSavedTables();
// The check alone; with a place given, the offset of the first field that failed.
bool CheckGameState(const u8* data, std::size_t size, std::size_t* failedAt = nullptr);

// The chronicle file's 373,000 bytes from the world's chronicle.
void WriteChronicle(std::vector<u8>& out);

// The checksum of what a save holds (sections 2 to 19 and the chronicle): equal for a game and
// the same game saved and loaded again, unlike CWorld::Checksum, which also covers the spare
// records, the battle, the war report and the war music.
std::uint64_t SavedStateChecksum();
