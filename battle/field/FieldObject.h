// Everything that stands on the battle field: the common base of corps, installations
// (palace, gate, wall pieces, houses), obstacles (trees and stones) and short-lived display
// effects, the owning lists that hold them, and the display effects' list.
#pragma once
#include <cstdint>
#include <vector>

#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWarCorps;
class CWarField;

enum WarObjectKind : u8 {
  kWarObjectInstallation = 1,
  kWarObjectObstacle = 2,
  kWarObjectEffect = 3,
  kWarObjectCorps = 4,
};

class CWarFieldObject {
 public:
  // Mark flags.
  static constexpr u8 kMarkContactTarget = 0x01;  // an effect: active
  static constexpr u8 kMarkRangedTarget = 0x02;
  static constexpr u8 kMarkBurning = 0x04;
  static constexpr u8 kMarkMeleeTarget = 0x08;    // a reachable melee target
  static constexpr u8 kStateMask = 0xC0;          // installations: state; effects: countdown

  CWarFieldObject() = default;
  virtual ~CWarFieldObject() = default;
  CWarFieldObject(const CWarFieldObject&) = delete;
  CWarFieldObject& operator=(const CWarFieldObject&) = delete;

  // Clears the target marks (contact, ranged, melee).
  virtual void ResetMarks();
  // The object stands on the cell; its picture is drawn 32 pixels above the cell's box.
  virtual void PlaceAt(const CMapPoint& cell);
  // The picture variant from the object's code.
  virtual void SetVariant(u32 code);
  virtual u8 Kind() const = 0;

  // The battle map view orders the object's pictures by it; -1 on construction.
  s32& DisplayKeyField() { return m_displayKey; }
  s32 DisplayKey() const { return m_displayKey; }
  u8& MarksField() { return m_marks; }
  u8 Marks() const { return m_marks; }
  bool HasMark(u8 mask) const { return (m_marks & mask) != 0; }
  void SetMark(u8 mask, bool on) { m_marks = static_cast<u8>(on ? m_marks | mask : m_marks & ~mask); }
  u8 State() const { return GetFieldU8(m_marks, kStateMask); }
  void SetState(u32 state) { SetFieldU8(m_marks, kStateMask, state & 3u); }
  u8& VariantField() { return m_variant; }
  u8 Variant() const { return m_variant; }
  // Where the picture is drawn, in field-picture pixels.
  CMapPoint& PicturePositionField() { return m_picture; }
  const CMapPoint& PicturePosition() const { return m_picture; }
  CMapPoint& PositionField() { return m_position; }
  const CMapPoint& Position() const { return m_position; }

 private:
  s32 m_displayKey = -1;
  u8 m_marks = 0;
  u8 m_variant = 0;
  CMapPoint m_picture;
  CMapPoint m_position;
};

// A palace, gate, wall piece or house. Only a gate and a palace have a state, a defence that
// matters and fire.
class CWarInstallation : public CWarFieldObject {
 public:
  enum Type : u8 { kPalace = 0, kGate = 1, kWallPiece = 2, kHouse = 3 };
  // States (mark bits 6-7).
  static constexpr u8 kGateDestroyed = 0;
  static constexpr u8 kGateOpen = 1;
  static constexpr u8 kGateClosed = 2;
  static constexpr u8 kPalaceFallen = 0;
  static constexpr u8 kPalaceStanding = 1;
  // The word.
  static constexpr u16 kOpenMask = 0x0001;
  static constexpr u16 kTypeMask = 0x0006;
  static constexpr u16 kDefenceMask = 0xFFC0;
  static constexpr u16 kMaxDefence = 800;
  // The culture item (by code) of the castle's defenders: fire is put out more easily and
  // attacks on the gate and the palace do less.
  static constexpr u8 kFortificationItemCode = 34;

  // An installation of the field, whose edges its gate states change.
  explicit CWarInstallation(CWarField& field) : m_field(field) {}

  // Variant = code - 1; type: 1 palace, 2..4 house, 5..12 wall piece, any other a gate.
  void SetVariant(u32 code) override;
  u8 Kind() const override { return kWarObjectInstallation; }

  // The installation code (variant + 1).
  u8 Code() const { return static_cast<u8>(Variant() + 1); }
  u8 Type() const { return static_cast<u8>(GetFieldU16(m_word, kTypeMask)); }
  bool IsGate() const { return Type() == kGate; }
  bool IsPalace() const { return Type() == kPalace; }
  // "성문" for a gate, "궁전" for every other type.
  const char* Name() const;
  u16 Word() const { return m_word; }

  u16 Defence() const { return GetFieldU16(m_word, kDefenceMask); }
  // Defence = min(value, 800). A positive value makes a palace standing; 0 destroys a gate or
  // fells a palace (its fire is then out).
  void SetDefence(u32 value);
  // Lowers the defence by n, not below 0; the new defence.
  u16 ReduceDefence(u32 n);
  // The corps' attack with the command on the gate or the palace: the defence lost grows with
  // the corps' strength and siege skill and falls with the defence and the distance; the new
  // defence.
  u16 TakeAttack(const CWarCorps& corps, u32 command);

  // A gate: 0 closed, 1 open, 2 and above destroyed. Open and closed set the edge south of
  // the gate; destroyed opens the edge in the gate's facing for good.
  void SetGateState(u32 state);
  void OpenGate() { SetGateState(1); }
  void CloseGate() { SetGateState(0); }
  bool IsGateOpen() const { return (m_word & kOpenMask) != 0; }
  // The direction a gate faces: code - 13 (13 north, 14 east, 15 south, 16 west); 4 for none.
  u8 FacingDirection() const;

  bool IsBurning() const { return HasMark(kMarkBurning); }
  // A burning gate blocks the edge south of it until the fire is out.
  void SetBurning(bool on);
  // The day's fire: it goes out (always when extinguish is set, else by ExtinguishChance),
  // or the defence falls to 70..95 %. True while the fire burns on with defence left.
  bool BurnStep(bool extinguish);
  // The chance in percent that the fire goes out, by the city on the battle cell: up to
  // 100, 120 with the culture item.
  u16 ExtinguishChance() const;
  // A palace: the position lies next to it. A gate: the gate's cell or the one south of it.
  bool IsAdjacentTo(const CMapPoint& p) const;

 private:
  void SetDefenceBits(u32 value) { SetFieldU16(m_word, kDefenceMask, value); }

  CWarField& m_field;
  u16 m_word = 0;
};

// A tree or a stone.
class CWarObstacle : public CWarFieldObject {
 public:
  void SetVariant(u32 code) override { VariantField() = static_cast<u8>(code - 1); }
  u8 Kind() const override { return kWarObjectObstacle; }
};

// A short-lived picture of the action animation.
class CWarEffect : public CWarFieldObject {
 public:
  static constexpr u8 kEffectKindMask = 0x7F;

  u8 Kind() const override { return kWarObjectEffect; }
  // The field object the effect follows (its anchor), or a number.
  std::uintptr_t& ParameterField() { return m_parameter; }
  std::uintptr_t Parameter() const { return m_parameter; }
  u8 EffectKind() const { return static_cast<u8>(m_effectKind & kEffectKindMask); }
  void SetEffectKind(u32 kind) {
    m_effectKind = static_cast<u8>((m_effectKind & ~kEffectKindMask) | (kind < kEffectKindMask ? kind : kEffectKindMask));
  }

 private:
  std::uintptr_t m_parameter = 0;
  u8 m_effectKind = 0;
};

// A list that owns its objects: they are deleted with the list.
template <class T>
class CWarObjectList {
 public:
  CWarObjectList() = default;
  ~CWarObjectList() { DeleteAll(); }
  CWarObjectList(const CWarObjectList&) = delete;
  CWarObjectList& operator=(const CWarObjectList&) = delete;

  // Takes the object over; returns it.
  T* AddTail(T* object) {
    m_items.push_back(object);
    return object;
  }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  // Null past either end.
  T* GetAt(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<std::size_t>(i)] : nullptr; }
  int Find(const void* object) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == object) return static_cast<int>(i);
    return -1;
  }
  // Unlinks the object when listed and deletes it when asked (otherwise the caller owns it);
  // true when it was listed.
  bool Remove(const void* object, bool destroy) {
    const int i = Find(object);
    if (i < 0) return false;
    T* item = m_items[static_cast<std::size_t>(i)];
    m_items.erase(m_items.begin() + i);
    if (destroy) delete item;
    return true;
  }
  void DeleteAll() {
    std::vector<T*> items;
    items.swap(m_items);
    for (T* item : items) delete item;
  }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<T*> m_items;
};

// The action animator's display effects.
class CWarEffectList : public CWarObjectList<CWarEffect> {
 public:
  // The request's low byte must be 3 (an effect) and its high byte is the effect kind (at most
  // 127); the new effect, inactive, with the parameter and the picture position. Null for any
  // other request.
  CWarEffect* AddEffect(u16 request, const CMapPoint& picturePosition, std::uintptr_t parameter);
  // Unlinks the object when listed and deletes it when asked; 0.
  int RemoveObject(const CWarFieldObject* object, bool destroy);
};
