// The animation steps of every event the battle shows.
#include <vector>

#include "app/frame/Tarvas3Frame.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/WarScreens.h"
#include "units/army/TroopSlot.h"
#include "world/World.h"

// Integer square root, rounded down. The first loop finds a power of two not below the result,
// then Newton steps lower it until they stop falling: 10 starts at 4, goes to 3 and returns 3.
// Zero has to leave early, since g would drop to 0 and then be a divisor.
u32 ISqrt32(u32 x) {
  if (x == 0) return 0;
  u32 g = 1;
  u32 h = x;
  while (g < h) {
    g <<= 1;
    h >>= 1;
  }
  for (;;) {
    const u32 next = (x / g + g) / 2;
    if (next >= g) return g;
    g = next;
  }
}

namespace {

using Obj = std::uintptr_t;
constexpr u32 kNone = 0xFFFFFFFFu;
constexpr u8 kCounter = 2, kMove = 1, kStep = 19, kHold = 67, kRelease = 68, kFrame = 255;
constexpr u8 kPlay = 80, kLoop = 81, kStopSound = 82, kPlayWait = 83;
// The ambusher's drop below its cell before it rises, one pixel a frame.
constexpr int kAmbusherDrop = 80;

// Sums are made in int and cut to 16 bits here, so results must fit that range.
CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }
CMapPoint Add(const CMapPoint& a, const CMapPoint& b) { return P(a.x + b.x, a.y + b.y); }
CMapPoint Sub(const CMapPoint& a, const CMapPoint& b) { return P(a.x - b.x, a.y - b.y); }
CMapPoint CellPicture(const CMapPoint& cell) { return Sub(CellToScreenPoint(cell), P(0, 32)); }
// Cell x sits in the low 16 bits and y in the next 16. The casts restore the sign: 0x0003FFFF
// gives x -1 and y 3.
CMapPoint UnpackCell(WarOrderArg a) { return P(static_cast<s16>(a & 0xFFFF), static_cast<s16>((a >> 16) & 0xFFFF)); }

// The kind is tested before the cast, so null or another kind of object gives null. Callers use
// this as their type test.
CWarCorps* AsCorps(CWarFieldObject* object) {
  return object != nullptr && object->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(object) : nullptr;
}
CWarInstallation* AsInstallation(CWarFieldObject* object) {
  return object != nullptr && object->Kind() == kWarObjectInstallation ? static_cast<CWarInstallation*>(object) : nullptr;
}
CWarFieldObject* ObjectArg(WarOrderArg a) { return reinterpret_cast<CWarFieldObject*>(a); }
// The battle's corps lists and object lists share their layout: a list argument read as objects.
const CTypedPtrList<CWarFieldObject>* ObjectListArg(WarOrderArg a) {
  return reinterpret_cast<const CTypedPtrList<CWarFieldObject>*>(a);
}
const CWarCorpsList* CorpsListArg(WarOrderArg a) { return reinterpret_cast<const CWarCorpsList*>(a); }

bool IsWater(const CMapPoint& cell) {
  const CWarField* field = g_World.Battle().FieldField();
  // The inside test has to come before Cell(). Without a field, or off its edge, the answer is not
  // water.
  return field != nullptr && IsInsideWarField(cell) && (field->Cell(cell).Marks() & 0x02) != 0;
}

bool Minimised() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr && frame->m_hWnd != nullptr && frame->IsIconic();
}

// The step list being built for one event.
class Builder {
 public:
  explicit Builder(CWarAnimator& a) : m_a(a) {}

  void Step(const void* object, u8 code, u32 param, const CMapPoint& point = CMapPoint(0, 0)) {
    // The parameter is cut to 8 bits; larger values have to travel in the point or in the object
    // slot.
    m_a.AppendStep(reinterpret_cast<Obj>(object), code, static_cast<u8>(param), point);
  }
  // The time travels in the object slot because the parameter holds no more than 255, and Flame
  // can ask for a frame of 750.
  void Frame(u32 ms) { m_a.AppendStep(ms, kFrame, 0); }
  void Sound(u8 code, u32 id = 0) { m_a.AppendStep(0, code, static_cast<u8>(id)); }
  void Hold(const CWarCorps* x, u32 pose, u32 facing, const CMapPoint& offset = CMapPoint(0, 0)) {
    // Facing takes the low two bits and the pose those above: pose 3 with facing 2 gives 14. A
    // facing above 3 would spill into the pose.
    Step(x, kHold, facing + 4 * pose, offset);
  }
  void Release(const CWarCorps* x, u32 facing) { Step(x, kRelease, facing); }
  void Counter(const CWarCorps* x, u32 j, u8 code = kCounter) { Step(x, code, j); }
  // T turns toward C; the facing it takes, or kNone.
  u32 TurnToward(CWarFieldObject* target, const CWarCorps* c) {
    CWarCorps* t = AsCorps(target);
    // Installations and corps that fail this test keep their pose; the kNone returned makes
    // TurnBack skip them. The result must therefore be handed to TurnBack unchanged.
    if (t == nullptr || !t->CanAct(0x20000004)) return kNone;
    const u32 f = OppositeWarDirection(c->Facing());
    Hold(t, 3, f);
    return f;
  }
  void TurnBack(CWarFieldObject* target, u32 f) {
    if (CWarCorps* t = AsCorps(target); t != nullptr && f != kNone) Release(t, f);
  }
  void Shout(const CWarCorps* c) {
    // The draw comes before the other tests, so a corps that cannot shout uses up a random number
    // as well. Testing first would change the numbers later draws get.
    const bool roll = Random(3) == 0;
    if (!roll || c->BranchKind() != 4 || c->IsAboard()) return;
    Counter(c, 0);
    Frame(0);
    Sound(kPlayWait, 25);
    Sound(kStopSound);
    Frame(0);
  }
  CWarEffect* Effect(u32 kind, const CMapPoint& at, const CWarFieldObject* anchor) {
    // The effect kind goes in the high byte above a fixed low byte of 3, so kind 13 is passed as
    // 3331.
    return m_a.Effects().AddEffect(static_cast<u16>(3 + 256 * kind), at, reinterpret_cast<Obj>(anchor));
  }
  // Six frames of blows: the attackers' counters swing.
  void Blows(const std::vector<CWarCorps*>& attackers) {
    for (u32 i = 0; i < 6; ++i) {
      // The attackers share one frame and so swing together; the blows last 6 times 150 however
      // many there are.
      for (CWarCorps* x : attackers) Counter(x, i % 2);
      Frame(150);
    }
  }

  void Move(CWarCorps* c, u32 variant, WarOrderArg argument);
  void Attack(CWarCorps* c, WarOrderArg argument, bool charge);
  void AllOut(CWarCorps* c, WarOrderArg argument);
  void Volley(CWarCorps* c, CWarFieldObject* t, bool fire);
  void Shot(CWarCorps* c, CWarFieldObject* t, bool cannon);
  void Flame(const CTypedPtrList<CWarFieldObject>* objects, WarOrderArg argument);
  BOOL Leave(CWarCorps* corps, u32 variant, WarOrderArg argument);
  void Engagement(CWarCorps* a, WarOrderArg argument);
  void Hit(CWarCorps* x, WarOrderArg argument);
  void Fires(CWarCorps* x, u32 variant, WarOrderArg argument);

 private:
  CWarAnimator& m_a;
};

// Variant 0 walks to the cell in the argument, 1 jumps there in three stages, and 2 lunges towards
// it and comes back. Variants 3 and 4 are a pair that begins and ends a held pose; their argument
// is a sound id, not a cell.
void Builder::Move(CWarCorps* c, u32 variant, WarOrderArg argument) {
  const u8 f = c->Facing();
  switch (variant) {
    case 0: {
      const CMapPoint t = UnpackCell(argument);
      const CMapPoint from = c->PicturePosition();
      const CMapPoint d = Sub(CellPicture(t), from);
      const u8 kind = c->BranchKind();
      const bool fast = kind >= 2 && kind <= 5 && !c->IsAboard();
      if (fast && !Minimised()) {
        CWarEffect* dust = Effect(1, Add(from, P(10, 16)), c);
        dust->PositionField() = c->Position();
        dust->MarksField() = static_cast<u8>((dust->Marks() & 0x3F) | (3u << 6));
        Step(dust, 13, 3);
      }
      // True when the step crosses between land and water, which calls for the change of sound
      // halfway.
      const bool w = IsWater(c->Position()) != IsWater(t);
      if (w && c->CanAmbush()) Step(c, 11, 0);
      const int moveSound = c->MoveSound();
      for (int i = 1; i <= 6; ++i) {
        // The change comes after three of the six steps. The old loop is stopped first; entering
        // water starts loop 26, leaving it starts the corps' own sound, or silence if that is
        // negative.
        if (i == 4 && w) {
          Sound(kStopSound);
          if (IsWater(t)) {
            Sound(kLoop, 26);
          } else if (moveSound >= 0) {
            Sound(kLoop, static_cast<u32>(moveSound));
          }
          Step(c, 64, 0);
        }
        // Each position is worked out from the start, not from the one before, so rounding does
        // not add up and the sixth lands exactly on the target: 32 pixels give 5, 10, 16, 21, 26,
        // 32. Fast corps also change their counter at a slower rhythm, 0, 1, 1, 0, 0, 1.
        Step(c, kMove, fast ? static_cast<u32>(i % 4) / 2 : static_cast<u32>(i % 2), Add(from, P(d.x * i / 6, d.y * i / 6)));
        Frame(fast ? 20 : 40);
      }
      Frame(0);
      break;
    }
    case 1: {
      const CMapPoint from = c->PicturePosition();
      const CMapPoint d = Sub(CellPicture(UnpackCell(argument)), from);
      static constexpr s16 kOx[4] = {0, -4, 0, 4}, kOy[4] = {4, 0, -4, 0};
      Step(c, 11, 0);
      Hold(c, 5, f, P(kOx[f], kOy[f]));
      Frame(100);
      // Three uneven jumps instead of a walk: a sixth of the way, five sixths, then the cell
      // itself. For 48 pixels that is 8, 40 and 48.
      Step(c, kStep, 0, Add(from, P(d.x / 6, d.y / 6)));
      Frame(100);
      Step(c, kStep, 1, Add(from, P(d.x * 5 / 6, d.y * 5 / 6)));
      Frame(100);
      Step(c, kStep, 3, Add(from, d));
      Frame(300);
      Release(c, f);
      Frame(0);
      break;
    }
    case 2: {
      const CMapPoint from = c->PicturePosition();
      const CMapPoint d = Sub(CellPicture(UnpackCell(argument)), from);
      Step(c, 11, 0);
      Hold(c, 5, f);
      // The corps goes a sixth of the way and is then put back at its starting point, so its place
      // does not change.
      Step(c, kStep, 1, Add(from, P(d.x / 6, d.y / 6)));
      Frame(200);
      Step(c, kStep, 3, from);
      Frame(200);
      Release(c, f);
      Frame(0);
      break;
    }
    case 3:
      // An argument of -1 means no sound. Variant 3 leaves the pose held and the sound looping, so
      // variant 4 has to follow with an argument that agrees on whether there is a loop to stop.
      if (static_cast<int>(argument) != -1) Sound(kLoop, static_cast<u32>(argument));
      Hold(c, 1, f);
      Frame(0);
      break;
    case 4:
      if (static_cast<int>(argument) != -1) Sound(kStopSound);
      Release(c, f);
      Frame(0);
      break;
    default: break;
  }
}

void Builder::Attack(CWarCorps* c, WarOrderArg argument, bool charge) {
  CWarFieldObject* t = ObjectArg(argument);
  const u8 f = c->Facing();
  // A target that is neither corps nor installation, or null, adds no steps. The charge marking
  // with code 3 is used against corps alone: set to 1 here and back to 0 after the blows.
  if (AsCorps(t) != nullptr) {
    Hold(c, 2, f);
    if (charge) Step(c, 3, 1);
    const u32 turned = TurnToward(t, c);
    Shout(c);
    Sound(kLoop, 18);
    Frame(0);
    Blows({c});
    TurnBack(t, turned);
    if (charge) {
      Sound(kStopSound);
      Step(c, 3, 0);
      Release(c, f);
    } else {
      Release(c, f);
      Sound(kStopSound);
    }
    Frame(30);
  } else if (AsInstallation(t) != nullptr) {
    Hold(c, 2, f);
    Shout(c);
    Sound(kLoop, 34);
    Frame(0);
    Blows({c});
    Sound(kStopSound);
    Release(c, f);
    Frame(30);
  }
}

void Builder::AllOut(CWarCorps* c, WarOrderArg argument) {
  const CWarCorpsList* list = CorpsListArg(argument);
  if (list == nullptr || list->GetCount() == 0) {
    Frame(0);
    return;
  }
  // Entry 0 is the target and the rest are the attackers. The corps c serves just to tell which
  // way the target turns; it swings only if it is listed too.
  CWarCorps* t = list->GetAt(0);
  std::vector<CWarCorps*> attackers;
  for (int i = 1; i < list->GetCount(); ++i) attackers.push_back(list->GetAt(i));
  for (CWarCorps* x : attackers) Hold(x, 2, x->Facing());
  const u32 turned = TurnToward(t, c);
  Sound(kLoop, 18);
  Frame(0);
  Blows(attackers);
  TurnBack(t, turned);
  for (CWarCorps* x : attackers) Release(x, x->Facing());
  Sound(kStopSound);
  Frame(30);
}

// Works out a scattered path for each arrow first, then plays them frame by frame with staggered
// starts. The paths have equal numbers of points, so one index fits both paths and quarters. The
// target must not be null.
void Builder::Volley(CWarCorps* c, CWarFieldObject* t, bool fire) {
  const u8 f = c->Facing();
  Hold(c, 4, f);
  const u32 turned = TurnToward(t, c);
  Frame(0);
  Sound(kLoop, 20);
  const u8 cls = c->KindClass();
  const CMapPoint a = cls == 3 ? P(0, -23) : cls == 7 ? P(0, -46) : P(0, 0);
  const CMapPoint cc = c->Position(), tc = t->Position();
  CMapPoint launch = cc;
  // Class 7 shoots from the cell diagonally before its own, unless the target stands on that cell,
  // which would leave no direction to compute.
  if (cls == 7 && !(tc == Sub(cc, P(1, 1)))) launch = Sub(cc, P(1, 1));
  // The direction is added to the first kind of a range: plain arrows start at 5, fire arrows
  // eight higher at 13.
  const u32 kind = (fire ? 13u : 5u) + WarDirection8To(launch, tc);
  const CMapPoint delta = Sub(CellToScreenPoint(tc), Add(CellToScreenPoint(cc), a));
  const s32 dx = delta.x, dy = delta.y;
  const s32 length = static_cast<s32>(ISqrt32(static_cast<u32>(dx * dx + dy * dy)));
  const CMapPoint p0 = Add(a, P(36, 46));
  const s32 qx = 4 * (tc.x - cc.x), qy = 4 * (tc.y - cc.y);
  // One arrow for every full 300 soldiers plus two, so 1000 soldiers shoot 5. The two extra keep
  // the vectors below from being empty, which next.back() relies on.
  const int n = c->TroopSlot().Soldiers() / 300 + 2;

  std::vector<std::vector<CMapPoint>> paths(static_cast<std::size_t>(n));
  std::vector<CMapPoint> quarters;
  // A point every 8 pixels. With a length of 0 the loop does not run, so there is no division by
  // zero and no arrow flies.
  for (s32 s = 0; s < length; s += 8) {
    for (int j = 0; j < n; ++j) {
      const s32 jy = static_cast<s32>(Random(10)) - 5;
      const s32 jx = static_cast<s32>(Random(10)) - 5;
      // The height follows a parabola: the offset is 0 at the start, nears dy at the end and rises
      // in between. On a level shot of length 80, s = 40 gives 40 * 40 / 80 - 40, or 20 pixels
      // above the line. The random part scatters the arrows.
      paths[static_cast<std::size_t>(j)].push_back(Add(p0, P(dx * s / length + jx, (dy + s) * s / length - s + jy)));
    }
    // The matching place on the ground in quarter cells from the shooter, on the straight line
    // without the arc.
    quarters.push_back(P(qx * s / length, qy * s / length));
  }
  std::vector<CWarEffect*> arrows;
  std::vector<s32> counters;
  s32 counter = 0;
  for (int j = 0; j < n; ++j) {
    arrows.push_back(Effect(kind, P(0, 0), c));
    counters.push_back(counter);
    // Each arrow waits at least two frames longer than the one before. A counter of -7 lets its
    // arrow go in the eighth frame.
    counter -= 2 + static_cast<s32>(Random(15));
  }
  std::vector<std::size_t> next(static_cast<std::size_t>(n), 0);
  const std::size_t points = quarters.size();
  int started = 0;
  // The last arrow starts last and the paths are equally long, so once it is through the others
  // are too.
  while (next.back() < points) {
    bool startedNow = false;
    for (std::size_t j = 0; j < arrows.size(); ++j) {
      if (next[j] >= points) {
        Step(arrows[j], kMove, 0);
        continue;
      }
      if (++counters[j] > 0) {
        if (counters[j] == 1) startedNow = true;
        Step(arrows[j], 65, 0, quarters[next[j]]);
        Step(arrows[j], kMove, 1, paths[j][next[j]]);
        ++next[j];
      }
    }
    // Starts lie at least two frames apart, so a frame launches one arrow at most and started
    // counts arrows. The shooter gets counter 1 at a launch and 0 between launches, until the last
    // one is off.
    if (startedNow) {
      Counter(c, 1, 5);
      ++started;
    } else if (started < n) {
      Counter(c, 0, 5);
    }
    Frame(5);
  }
  for (CWarEffect* e : arrows) Step(e, kMove, 0);
  Frame(0);
  for (CWarEffect* e : arrows) Step(e, 66, 0);
  Frame(0);
  TurnBack(t, turned);
  Release(c, f);
  Sound(kStopSound);
  Frame(0);
}

void Builder::Shot(CWarCorps* c, CWarFieldObject* t, bool cannon) {
  const u8 f = c->Facing();
  Hold(c, 4, f);
  const u32 turned = TurnToward(t, c);
  Frame(30);
  Counter(c, 1, 6);
  Sound(kPlay, cannon ? 30 : 28);
  const CMapPoint cc = c->Position(), tc = t->Position();
  const CMapPoint delta = Sub(CellToScreenPoint(tc), CellPicture(cc));
  const s32 dx = delta.x, dy = delta.y;
  const s32 length = static_cast<s32>(ISqrt32(static_cast<u32>(dx * dx + dy * dy)));
  const s32 qx = 4 * (tc.x - cc.x), qy = 4 * (tc.y - cc.y);
  const CMapPoint o = cannon ? P(40, 16) : P(40, 0);
  // The ball begins at the lowest 16-bit coordinates, far outside the view, until the first move
  // step gives it a real place.
  CWarEffect* ball = Effect(cannon ? 23 : 21, P(-32768, -32768), c);
  for (s32 s = 0; s < length; s += 8) {
    Step(ball, 65, 0, P(qx * s / length, qy * s / length));
    // The same arc as in Volley, without scatter, for a single ball.
    Step(ball, kMove, 1, Add(o, P(dx * s / length, (dy + s) * s / length - s)));
    Frame(12);
  }
  Sound(kPlay, cannon ? 31 : 29);
  Step(ball, kMove, 0);
  Frame(5);
  Step(ball, 66, 0);
  Frame(0);
  // The impact is anchored to the target, while the ball was anchored to the shooter.
  CWarEffect* impact = cannon ? Effect(24, P(14, 23), t) : Effect(22, P(16, 8), t);
  Step(impact, 13, 0);
  Frame(200);
  Step(impact, 13, 1);
  Frame(200);
  Step(impact, 13, 3);
  Frame(0);
  Step(impact, 66, 0);
  Frame(0);
  TurnBack(t, turned);
  Release(c, f);
  Frame(0);
}

void Builder::Flame(const CTypedPtrList<CWarFieldObject>* objects, WarOrderArg argument) {
  static constexpr u8 kKinds[12] = {25, 26, 31, 36, 41, 46, 47, 48, 53, 58, 63, 68};
  static constexpr s16 kOx[12] = {0, 31, 41, 64, 50, 26, -72, -145, -158, -137, -124, -52};
  static constexpr s16 kOy[12] = {-32, -49, 4, 10, 37, 47, 46, 38, 11, 6, -46, -32};
  // The last entry is the corps that throws the flame; the corps before it are its victims.
  // Without a corps in last place just an empty frame is added.
  CWarCorps* c = objects != nullptr && objects->GetCount() > 0 ? AsCorps(objects->GetAt(objects->GetCount() - 1)) : nullptr;
  if (c == nullptr) {
    Frame(0);
    return;
  }
  const u8 f = c->Facing();
  const u32 away = OppositeWarDirection(f);
  std::vector<CWarCorps*> victims;
  for (int i = objects->GetCount() - 2; i >= 0; --i)
    if (CWarCorps* v = AsCorps(objects->GetAt(i))) victims.push_back(v);
  Hold(c, 0, f);
  // The same test guards the release below, so the victims released are those held here.
  for (CWarCorps* v : victims)
    if (v->CanAct(0x20000000)) Hold(v, 3, away);
  Frame(0);
  const CMapPoint p = UnpackCell(argument);
  const CMapPoint cc = c->Position();
  // The tables hold three entries per facing, with the straight one in the middle. A diagonal aim
  // moves one entry sideways: facing 0 starts at 1 and a target with larger x gives 2. Facings 2
  // and 3 swap the sign, and the index stays within 0 to 11.
  int g = 3 * f + 1;
  const int ex = p.x - cc.x, ey = p.y - cc.y;
  int count;
  if (ex != 0 && ey != 0) {
    count = WarCellDistance(cc, p) - 1;
    switch (f) {
      case 0: g += ex >= 0 ? 1 : -1; break;
      case 1: g += ey >= 0 ? 1 : -1; break;
      case 2: g += ex >= 0 ? -1 : 1; break;
      default: g += ey >= 0 ? -1 : 1; break;
    }
  } else {
    count = p == cc ? 1 : WarCellDistance(cc, p);
  }
  // The count divides 750 below and so must be at least 1. The flame lasts about 750 at whatever
  // range: three frames of 250, or one of 750.
  if (count < 1) count = 1;
  const CMapPoint at = P(kOx[g], kOy[g]);
  CWarEffect* flame = Effect(kKinds[g], at, c);
  // Effect positions are in quarter cells, hence the factor 4.
  flame->PositionField() = P(4 * cc.x, 4 * cc.y);
  Sound(kPlay, 32);
  for (int i = 0; i < count; ++i) {
    Step(flame, 8, static_cast<u32>(i), at);
    Frame(static_cast<u32>(750 / count));
  }
  Step(flame, 8, 3);
  Frame(0);
  for (CWarCorps* v : victims)
    if (v->CanAct(0x20000000)) Release(v, away);
  Release(c, f);
  Sound(kStopSound);
  // The flame's pictures are gone: the effect goes with them.
  Step(flame, 66, 0);
  Frame(0);
}

BOOL Builder::Leave(CWarCorps* corps, u32 variant, WarOrderArg argument) {
  const CWarCorpsList* list = CorpsListArg(argument);
  // Nothing to show for an empty list.
  if (list == nullptr || list->GetCount() == 0) return FALSE;
  if (corps == nullptr && variant == 0) Sound(kPlay, 21);
  // The time of a round shrinks with the number of corps: 4 give 12, and more than 50 give 0.
  const u32 t = 50u / static_cast<u32>(list->GetCount());
  for (u32 r = 0; r < 5; ++r) {
    for (CWarCorps* x : *list) {
      if (!x->IsOnField()) continue;
      // These changes are made on the corps at once, while the steps are being built, and not by a
      // step. They are needed a single time, before the corps' first step.
      if (r == 0) {
        x->SetMark(CWarCorps::kMarkHoldsPose, true);
        x->SetFlag(CWarCorps::kPoseMask, (x->Marks() >> 6) != 0 ? 6u : 0u);
        x->SetVariant(x->Flag(CWarCorps::kPictureDirectionMask));
      }
      Step(x, 25, r);
    }
    Frame(t);
  }
  return TRUE;
}

// An argument of 0 lets the ambusher rise into view; otherwise the corps strikes the object in the
// argument. If that object is not a corps, the attacker swings with no opponent held.
void Builder::Engagement(CWarCorps* a, WarOrderArg argument) {
  const u8 f = a->Facing();
  if (argument == 0) {
    // The picture is lowered right away, before the steps play. The 80 steps of the loop then
    // bring it back up to where it was.
    a->PicturePositionField().y = static_cast<s16>(a->PicturePosition().y + kAmbusherDrop);
    Sound(kLoop, 19);
    Step(a, 11, 0);
    Hold(a, 7, f);
    for (int i = 0; i < kAmbusherDrop; ++i) {
      Step(a, 24, 0);
      Frame(1);
    }
    Sound(kStopSound);
    // With code 24 a parameter of 0 means one more pixel of the rise, so the facing is sent plus
    // one to keep it apart from 0.
    Step(a, 24, f + 1u);
    Frame(1);
    return;
  }
  CWarCorps* m = AsCorps(ObjectArg(argument));
  const u32 away = OppositeWarDirection(f);
  Sound(kLoop, 18);
  if (m != nullptr) Hold(m, 3, away);
  Hold(a, 2, f);
  Frame(0);
  Blows({a});
  Release(a, f);
  if (m != nullptr) Release(m, away);
  Sound(kStopSound);
  Frame(50);
}

// With a corps given, it and the optional object in the argument are hit; without one, the
// argument is a list. Objects with no soldiers or defence left get the first step but not the
// sliding one.
void Builder::Hit(CWarCorps* x, WarOrderArg argument) {
  std::vector<CWarFieldObject*> h;
  if (x != nullptr) {
    h.push_back(x);
    if (argument != 0) h.push_back(ObjectArg(argument));
  } else if (const auto* list = ObjectListArg(argument)) {
    for (CWarFieldObject* e : *list) h.push_back(e);
  }
  CWarInstallation* installation = nullptr;
  std::vector<CWarFieldObject*> shown;
  for (CWarFieldObject* e : h) {
    Step(e, 48, 0);
    if (CWarInstallation* i = AsInstallation(e)) {
      installation = i;
      if (i->Defence() > 0) shown.push_back(e);
    } else if (CWarCorps* c = AsCorps(e)) {
      if (c->TroopSlot().Soldiers() > 0) shown.push_back(e);
    }
  }
  Frame(0);
  if (!shown.empty()) {
    // Sixteen frames move the point from 39 to 54 below the picture's origin, then it rests for
    // 400.
    for (int k = 15; k >= 0; --k) {
      for (CWarFieldObject* e : shown) Step(e, 48, 1, Add(e->PicturePosition(), P(38, 54 - k)));
      Frame(5);
    }
  }
  Frame(400);
  if (installation != nullptr) Step(installation, 48, 0);
  Step(nullptr, 48, 0);
  Frame(0);
}

void Builder::Fires(CWarCorps* x, u32 variant, WarOrderArg argument) {
  std::vector<CWarFieldObject*> objects;
  // The argument has two forms. It is a list when the variant is not 0 or a corps comes with it;
  // alone with variant 0 it is a single object. A corps without an argument stands for itself.
  if (variant != 0 || (x != nullptr && argument != 0)) {
    if (const auto* list = ObjectListArg(argument))
      for (CWarFieldObject* e : *list) objects.push_back(e);
  } else if (argument == 0) {
    if (x != nullptr) objects.push_back(x);
  } else {
    objects.push_back(ObjectArg(argument));
  }
  bool any = false;
  for (CWarFieldObject* e : objects) {
    const bool burning = e->HasMark(CWarFieldObject::kMarkBurning);
    any = any || burning;
    Step(e, 4, burning ? 1 : 0);
  }
  if (any) Sound(kPlay, 33);
  Frame(0);
}

}  // namespace

// Splits the order's type into the event in the low 16 bits and the variant above, then lets the
// builder append the steps. TRUE does not promise steps: a missing corps gives TRUE with none
// added. FALSE means an unknown event or an empty list of leaving corps.
BOOL CWarAnimator::BuildActionAnimation(const CWarOrder& order) {
  Builder b(*this);
  const u32 type = order.m_type & 0xFFFF;
  const u32 variant = order.m_type >> kOrderVariantShift;
  CWarCorps* c = order.m_corps;
  const WarOrderArg arg = order.m_argument;
  switch (type) {
    case kEventStep:
      if (c != nullptr) b.Move(c, variant, arg);
      return TRUE;
    case kEventNormalAttack:
    case kEventCharge:
      if (c != nullptr) b.Attack(c, arg, type == kEventCharge);
      return TRUE;
    case kEventAllOutAttack:
      if (c != nullptr) b.AllOut(c, arg);
      return TRUE;
    case kEventArchery:
    case kEventFireArrows:
      if (c != nullptr && arg != 0) b.Volley(c, ObjectArg(arg), type == kEventFireArrows);
      return TRUE;
    case kEventStones:
    case kEventCannon:
      if (c != nullptr && arg != 0) b.Shot(c, ObjectArg(arg), type == kEventCannon);
      return TRUE;
    case kEventFlame:
      // For this event the order's corps field carries an object list, so c must not be used as a
      // corps here.
      b.Flame(reinterpret_cast<const CTypedPtrList<CWarFieldObject>*>(c), arg);
      return TRUE;
    case kEventHide: {
      std::vector<CWarCorps*> corps;
      if (c != nullptr) {
        corps.push_back(c);
      } else if (const CWarCorpsList* list = CorpsListArg(arg)) {
        for (CWarCorps* x : *list) corps.push_back(x);
      }
      for (CWarCorps* x : corps) {
        if (!x->IsHidden() && x->DisplayKey() < 0) {
          b.Step(x, 24, x->Facing() + 1u);
        } else {
          b.Step(x, 11, 0);
        }
      }
      b.Frame(0);
      return TRUE;
    }
    case kEventBetrayal:
      // The step's object is the address of the army's corps list, not a corps.
      if (c != nullptr && c->Army() != nullptr) b.Step(&c->Army()->CorpsList(), 12, 0);
      if (const CWarCorpsList* revealed = CorpsListArg(arg))
        for (CWarCorps* x : *revealed) b.Step(x, 24, x->Facing() + 1u);
      b.Frame(200);
      return TRUE;
    case kEventEncouragement: {
      std::vector<CWarEffect*> effects;
      if (const CWarCorpsList* list = CorpsListArg(arg))
        for (CWarCorps* x : *list) effects.push_back(b.Effect(71, P(30, 0), x));
      b.Sound(kPlay, 54);
      for (u32 f = 0; f < 4; ++f) {
        // The effects share the frames, so the four pictures take 400 in all for one corps or for
        // many.
        for (CWarEffect* e : effects) b.Step(e, 13, f);
        b.Frame(100);
      }
      for (CWarEffect* e : effects) b.Step(e, 66, 0);
      b.Frame(0);
      return TRUE;
    }
    case kEventGate:
      b.Sound(kPlayWait, 35);
      b.Frame(0);
      if (arg != 0) b.Step(ObjectArg(arg), 14, 0);
      b.Frame(50);
      return TRUE;
    case kEventTurn:
      if (c != nullptr) b.Step(c, 15, static_cast<u32>(arg));
      b.Frame(0);
      return TRUE;
    case kEventInstallationFalls:
      if (arg != 0) {
        b.Step(ObjectArg(arg), 4, 0);
        b.Step(ObjectArg(arg), 33, 0);
      }
      b.Frame(400);
      return TRUE;
    case kEventEngagement:
      if (c != nullptr) b.Engagement(c, arg);
      return TRUE;
    case kEventLeaveField: return b.Leave(c, variant, arg);
    case kEventFiresOut: b.Fires(c, variant, arg); return TRUE;
    case kEventTripledBlow: {
      if (c == nullptr) return TRUE;
      CWarEffect* e = b.Effect(70, P(30, 0), c);
      b.Sound(kPlay, 61);
      for (u32 i = 0; i < 9; ++i) {
        // Pictures 0, 1, 2 run three times over nine frames, 900 in all, before picture 3 and the
        // effect's removal.
        b.Step(e, 22, i % 3);
        b.Frame(100);
      }
      b.Step(e, 22, 3);
      b.Frame(0);
      b.Step(e, 66, 0);
      b.Frame(0);
      return TRUE;
    }
    case kOrderSound:
    case kOrderSoundLoop:
    case kOrderSoundStop:
      if (type == kOrderSoundStop) {
        b.Sound(kStopSound);
      } else {
        // The argument is the sound id here and is cut to 8 bits by Sound; a stop order ignores
        // it.
        b.Sound(type == kOrderSound ? kPlay : kLoop, static_cast<u32>(arg));
      }
      b.Frame(0);
      return TRUE;
    case kEventHit: b.Hit(c, arg); return TRUE;
    default: return FALSE;
  }
}
