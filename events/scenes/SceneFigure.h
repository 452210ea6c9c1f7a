// The figures who stand on a scene's stage (the host general, consorts, other persons, a unit's
// general, musicians and dancers) and the seats, the tables of the hall. Each figure stands on
// one of 30 stage positions, shows a picture of its kind, culture, pose and side of the hall,
// changes its pose at random, may say a line of small talk and names itself in the tooltip.
#pragma once
#include "world/Values.h"

class CCity;
class CGeneral;
class CUnit;
class CWife;

class CSceneFigure {
 public:
  static constexpr int kPositions = 30;
  // Kinds.
  static constexpr int kGeneral = 0;
  static constexpr int kConsort = 1;
  static constexpr int kPerson = 2;
  static constexpr int kUnitGeneral = 3;
  static constexpr int kMusicians = 4;
  static constexpr int kDancers = 5;
  // StepTalk's results.
  static constexpr int kStartTalking = 1;
  static constexpr int kStopTalking = 2;
  static constexpr int kNoTalk = 4;

  virtual ~CSceneFigure() = default;

  virtual u32 SpriteId() const = 0;
  virtual int RandomPose() = 0;
  virtual int StepTalk(int mayStart);
  virtual const char* TalkLine() const { return nullptr; }
  virtual const char* Name() const { return nullptr; }
  virtual int FigureType() const = 0;

  u8 Position() const { return m_position; }
  s16 X() const { return m_x; }
  s16 Y() const { return m_y; }
  s32 Z() const { return m_z; }
  u8 Pose() const { return m_pose; }
  void SetPose(u8 pose) { m_pose = pose; }
  u8& TalkCounter() { return m_talk; }
  bool IsTalking() const { return m_talk > 8; }
  u32& Shown() { return m_shown; }
  u8& Mood() { return m_mood; }
  // The overlay picture of a consort in pose 2, as the stage reads it (picture id + 100).
  u8 OverlayByte() const { return static_cast<u8>(156 + m_toggle + 100); }
  // The stage point and depth of a position (29 for larger ones).
  static s16 PositionX(u32 position);
  static s16 PositionY(u32 position);
  static s32 PositionZ(u32 position);

 protected:
  CSceneFigure(u32 position, u8 pose);
  // Pose 0 to 1 with the chance of pose1Chance in pose1Of (Random(of) != 0), back with 1 in 2.
  int StandardPose(u16 of);

  u8 m_position;
  s16 m_x;
  s16 m_y;
  s32 m_z;
  u8 m_pose;
  u8 m_talk;
  u32 m_shown = 0;
  u8 m_mood = 0;
  u32 m_toggle = 0;
  u8 m_frame = 0;
};

class CGeneralFigure : public CSceneFigure {
 public:
  explicit CGeneralFigure(CGeneral* person);
  u32 SpriteId() const override;
  int RandomPose() override { return StandardPose(3); }
  const char* TalkLine() const override;
  const char* Name() const override;
  int FigureType() const override { return kGeneral; }
  CGeneral* Person() const { return m_person; }

 private:
  CGeneral* m_person;
};

class CConsortFigure : public CSceneFigure {
 public:
  CConsortFigure(CWife* consort, u32 position);
  u32 SpriteId() const override;
  int RandomPose() override;
  const char* TalkLine() const override;
  const char* Name() const override;
  int FigureType() const override { return kConsort; }
  CWife* Consort() const { return m_consort; }

 private:
  CWife* m_consort;
};

class CPersonFigure : public CSceneFigure {
 public:
  CPersonFigure(CGeneral* person, u32 position);
  u32 SpriteId() const override;
  int RandomPose() override { return StandardPose(3); }
  int StepTalk(int mayStart) override;
  const char* TalkLine() const override;
  const char* Name() const override;
  int FigureType() const override { return kPerson; }
  CGeneral* Person() const { return m_person; }

 private:
  CGeneral* m_person;
};

class CUnitFigure : public CSceneFigure {
 public:
  explicit CUnitFigure(CUnit* unit);
  u32 SpriteId() const override;
  int RandomPose() override { return 0; }
  int StepTalk(int) override { return kNoTalk; }
  const char* Name() const override;
  int FigureType() const override { return kUnitGeneral; }

 private:
  CUnit* m_unit;
};

class CMusiciansFigure : public CSceneFigure {
 public:
  CMusiciansFigure(u32 style, u32 position);
  u32 SpriteId() const override;
  int RandomPose() override;
  int StepTalk(int) override { return kNoTalk; }
  const char* Name() const override { return "음악대"; }
  int FigureType() const override { return kMusicians; }

 private:
  u32 m_style;
};

class CDancersFigure : public CSceneFigure {
 public:
  CDancersFigure(u32 style, u32 position);
  u32 SpriteId() const override;
  int RandomPose() override;
  int StepTalk(int) override { return kNoTalk; }
  const char* Name() const override { return "무용수"; }
  int FigureType() const override { return kDancers; }

 private:
  u32 m_style;
};

// A table of the hall: seats 0-3 the places of the four large tables, 4-11 of the small ones.
class CSceneSeat {
 public:
  CSceneSeat(CCity* city, u32 index);
  u8 Index() const { return m_index; }
  s16 X() const { return m_x; }
  s16 Y() const { return m_y; }
  s32 Z() const { return m_z; }
  CCity* City() const { return m_city; }
  // The hall style of its city (0 without one).
  u32 Style() const;
  u32& Shown() { return m_shown; }

 private:
  u8 m_index;
  s16 m_x;
  s16 m_y;
  s32 m_z;
  CCity* m_city;
  u32 m_shown = 0;
};

// The hall style of a city, -1 without a city.
int HallStyleOf(const CCity* city);
