// The disasters that walk across the map, one cell a frame: the spring swarm, the storm and the
// western and eastern swarms, with the piper's bargain that can end the western swarm.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/disasters/DisasterSupport.h"
#include "events/disasters/Disasters.h"
#include "events/scenes/TalkScene.h"
#include "units/army/ArmyUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/text/Message.h"

using namespace disasters;

namespace {

// Real directions run from 0 to 3, so 4 can mean that no step has been taken yet.
constexpr u8 kNoDirection = 4;
constexpr u32 kFrameMs = 128;
constexpr u32 kSpriteTag = 22;
constexpr u8 kFacilityWallKind = 13;
constexpr u8 kFacilityNoneKind = 14;
constexpr u32 kSawmill = 5;
constexpr u32 kProtection = 0;  // the city's event mark: the piper's protection
constexpr u32 kPiperEvent = 10;
constexpr u32 kPiperTalkScene = 10;
constexpr int kSpringEffect = 13;
constexpr int kStormEffect = 12;
constexpr int kWesternEffect = 14;
constexpr int kEasternEffect = 15;

// Off the map the result is kAreaCount, which callers must rule out before they use it as an
// index.
u8 AreaIndexAt(const CMapPoint& p) {
  return IsMapPointInMap(p) ? DisasterAreaIndex(g_World.Map().AreaAt(p)) : kAreaCount;
}

bool OnLand(const CMapPoint& p) { return !IsSeaAt(p) && !IsLakeAt(p); }

// The city nearest to the cell stands 5 to 10 steps away, in the cell's area; that city.
CCity* NearCityOfArea(const CMapPoint& cell) {
  // Only the nearest city counts: a cell 3 steps from one city and 7 from another is refused.
  CCity* city = g_World.CityList().NearestTo(cell, nullptr);
  if (city == nullptr) return nullptr;
  const int d = MapDistance(city->Position(), cell);
  if (d < 5 || d > 10) return nullptr;
  return AreaIndexAt(city->Position()) == AreaIndexAt(cell) ? city : nullptr;
}

// A null city has no sawmill, so cells in nobody's territory are open to damage.
bool HasSawmill(const CCity* city) { return city != nullptr && city->HasFacility(kSawmill); }

bool HasWallAt(const CMapPoint& p) { return g_World.Map().FacilityKindAt(p) == kFacilityWallKind; }

// ---- the sprite on the panes ----

class CWalkAnimation {
 public:
  explicit CWalkAnimation(int effect) : m_effect(effect) {}

  // Shows the first frame at once and leaves the effect playing; End must follow to stop the sound
  // and remove the sprite.
  void Start(const CMapPoint& position, s32 picture) {
    CentreMainView(position);
    theSoundManager.PlayEffect(m_effect, TRUE, 1, 0);
    Frame(position, picture);
  }
  // The sprite at the position with the picture in every pane, then the frame's delay.
  void Frame(const CMapPoint& position, s32 picture) {
    // The panes are handed the address of this member, not of the argument, so the animation
    // object has to stay alive until End has cleared the sprite.
    m_position = position;
    MarkDelay();
    // A missing frame or pane is skipped, so the walk also runs when the splitter shows fewer than
    // four panes. The top left pane gets a different hint from the others.
    if (CTarvas3Frame* frame = CTarvas3Frame::Main())
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
          if (CTarvas3View* pane = frame->GetSplitter().GetPaneSafe(row, col))
            pane->OnUpdateHint(row == 0 && col == 0 ? 9u : 10u, kSpriteTag, &m_position, static_cast<u32>(picture));
    WaitDelay(kFrameMs);
  }
  void End() {
    CTarvas3App::UpdatePanes(2, kSpriteTag, nullptr, 0);
    theSoundManager.StopEffect(m_effect, 0, TRUE);
  }

 private:
  int m_effect;
  CMapPoint m_position;  // the record the panes' sprite names while it shows
};

// A walk: its position, direction, waypoint and the cities that served as waypoints.
struct CWalk {
  CMapPoint position;
  CMapPoint waypoint;
  u8 direction = kNoDirection;
  // The walk goes on while this is above zero. It is lost by chance after steps, or for certain
  // when walls shut the walk in.
  int strength = 0;
  // No city is left to head for: the walk keeps its last waypoint and turns at random.
  bool lost = false;
  CCityList used;

  // Heads for the nearest city not used before and adds it to the used list, so a walk never aims
  // at the same city twice. The waypoint is a random valid cell within 2 steps of that city, or
  // the city's own cell if none is found.
  void NextWaypoint() {
    CCity* city = g_World.CityList().NearestToExcept(position, used);
    if (city == nullptr) {
      // Without any city at all there is no earlier waypoint to keep, so the walk's own cell gives
      // it a defined value.
      if (used.IsEmpty()) waypoint = position;
      lost = true;
      return;
    }
    used.AddTail(city);
    CMapPointList near;
    near.CollectWithin(city->Position(), 2);
    CMapPoint p;
    near.RandomValidPoint(p);
    waypoint = IsMapPointInMap(p) ? p : city->Position();
  }
  // The direction toward the waypoint, or a random one once no city is left.
  u8 Toward() const { return lost ? static_cast<u8>(Random(4)) : DirectionToward(position, waypoint); }
  // Two draws in four keep the direction to the waypoint and one each turns it to either side. A
  // result that would reverse the last step is turned aside; on the first step there is nothing to
  // reverse and kNoDirection skips that test.
  u8 ChooseDirection(u8 previous) const {
    u8 d = Toward();
    const u16 r = Random(4);
    if (r == 2) d = NextDirection(d);
    else if (r == 3) d = PreviousDirection(d);
    if (previous != kNoDirection && d == ReverseDirection(previous)) d = PreviousDirection(d);
    return d;
  }
  // A quarter of the draws keep the old direction and a quarter head for the waypoint. The rest
  // look at the four neighbouring cells: facilities of kind 1 or 2 come first, then any other
  // facility, and the waypoint if there is none. The result may point straight back, which the
  // caller has to handle.
  u8 ChooseFacilityDirection(u8 previous) const {
    const u16 r = Random(4);
    if (r == 0) return previous;
    if (r == 1) return Toward();
    u8 a[4], b[4];
    int na = 0, nb = 0;
    for (u8 d = 0; d < 4; ++d) {
      CMapPoint p = position;
      StepMapPoint(p, d);
      if (!IsMapPointInMap(p)) continue;
      const u8 kind = g_World.Map().FacilityKindAt(p);
      if (kind == 1 || kind == 2) a[na++] = d;
      if (kind != kFacilityNoneKind) b[nb++] = d;
    }
    if (na > 0) return a[Random(static_cast<u16>(na))];
    if (nb > 0) return b[Random(static_cast<u16>(nb))];
    return Toward();
  }
  // A lost walk is never near, because its waypoint is stale and would otherwise keep forcing new
  // turns.
  bool Near(int steps) const { return !lost && MapDistance(position, waypoint) < steps; }
  // One step; false when it left the map.
  bool Step() {
    ++g_DisasterTally.lastWalkSteps;
    StepMapPoint(position, direction);
    return IsMapPointInMap(position);
  }
  // A new waypoint is chosen only on the exact cell; coming near merely makes the walks reconsider
  // their direction more often.
  void AfterStep() {
    if (!lost && position == waypoint) NextWaypoint();
  }
};

// Hidden windows and stopped music around a walk.
class CWalkScreen {
 public:
  // Keeps what StopMusicNoted returned so that End can restore it. The walks leave their loops by
  // break, not return, so that End is reached on each way out.
  void Begin() {
    HideInfoWindows();
    m_music = StopMusicNoted();
  }
  void End() {
    RestoreMusic(m_music);
    ShowInfoWindows();
  }

 private:
  int m_music = -1;
};

void LoseStrength(CWalk& walk, u8 percent) {
  if (Chance(percent)) --walk.strength;
}

// ---- the swarms of late summer ----

void RunLateSwarm(const CMapPoint& start, bool western) {
  // Each round picks a direction, strikes the current cell, gets round walls and then steps. The
  // start cell is therefore struck, while a cell on which the swarm dies is not.
  CWalk walk;
  g_DisasterTally.lastWalkSteps = 0;
  walk.position = start;
  // Gives a strength of 3 to 5.
  walk.strength = 3 + Random(3);
  GameMessage("%s", MessageTextS(western ? 2028 : 2029, AreaNameAt(start)));
  walk.NextWaypoint();
  walk.direction = walk.ChooseDirection(kNoDirection);
  CWalkScreen screen;
  screen.Begin();
  // Paired with the ResumeMusic after the loop, which has the same condition.
  if (!western) theSoundManager.PauseMusic();
  const int effect = western ? kWesternEffect : kEasternEffect;
  const s32 firstFrame = western ? 251 : 253;
  CWalkAnimation animation(effect);
  animation.Start(walk.position, firstFrame);
  int turn = 0;
  u32 frame = 0;
  while (walk.strength > 0) {
    // Directions are reconsidered after every second turn, or on every round within 3 steps of the
    // waypoint.
    if (walk.Near(4)) turn = 2;
    if (turn >= 2) {
      const u8 d = walk.Toward();
      // A swarm already heading for its waypoint may stray to a side; one off course may follow
      // nearby facilities instead.
      u8 next = d == walk.direction ? walk.ChooseDirection(walk.direction) : walk.ChooseFacilityDirection(walk.direction);
      // ChooseFacilityDirection does not rule out going back, so a reversal is made a turn to the
      // side here.
      if (next == ReverseDirection(walk.direction)) next = PreviousDirection(next);
      walk.direction = next;
      turn = 0;
    }
    // The cell is struck for both swarms, but only the western one stops on a 1, which means that
    // the piper came or the territory is protected.
    if (SwarmHitsCell(walk.position, western) == 1 && western) break;
    CMapPoint ahead = walk.position;
    StepMapPoint(ahead, walk.direction);
    // Tries the other three directions in turn, the way back included, and takes the first that
    // has no wall.
    if (HasWallAt(ahead)) {
      bool free = false;
      for (u8 k = 1; k <= 3 && !free; ++k) {
        const u8 d = static_cast<u8>((walk.direction + k) % 4);
        CMapPoint p = walk.position;
        StepMapPoint(p, d);
        if (!HasWallAt(p)) {
          walk.direction = d;
          free = true;
        }
      }
      if (!free) {
        // No step is taken when walls stand on all sides, so the certain loss of strength is what
        // ends the loop. Until then the same cell is struck again each round.
        --walk.strength;
        ++turn;
        continue;
      }
    }
    if (!walk.Step()) break;
    // The frame counter is raised first, so the western swarm alternates 252, 251, 252 after its
    // opening 251.
    animation.Frame(walk.position, firstFrame + static_cast<s32>(++frame % 2));
    walk.AfterStep();
    // Tested after the frame is drawn, so the swarm is seen reaching the sea or the mountain where
    // it dies.
    if (IsSeaAt(walk.position) || IsMountainAt(walk.position)) break;
    const bool heavy = western ? IsRiverAt(walk.position) || IsDesertAt(walk.position) : IsDesertAt(walk.position);
    LoseStrength(walk, heavy ? 70 : 10);
    ++turn;
  }
  animation.End();
  if (!western) theSoundManager.ResumeMusic();
  screen.End();
}

// ---- the storm ----

// The storm's first heading: a random placed city of the areas its start area sends it to.
bool StormFirstTarget(const CMapPoint& start, CMapPoint& waypoint) {
  const u8 area = AreaIndexAt(start);
  static constexpr u8 kWest[] = {0, 31};
  static constexpr u8 kWestAndNorth[] = {0, 31, 2};
  static constexpr u8 kSouthWest[] = {5, 3};
  static constexpr u8 kSouthEast[] = {2, 18};
  const u8* first = nullptr;
  int count = 0;
  switch (area) {
    case 14: case 15: first = kWest; count = 2; break;
    case 16: first = kWestAndNorth; count = 3; break;
    case 17:
      // Area 17 is split at column 175, each part with its own pair of target areas.
      if (start.x < 175) first = kSouthWest;
      else first = kSouthEast;
      count = 2;
      break;
    case 26:
      waypoint = CMapPoint(220, 13);
      return false;
    default:
      waypoint = start;
      return false;
  }
  // The cities of the areas are pooled before the draw, so an area with more cities is the
  // likelier target.
  CCityList cities;
  for (int i = 0; i < count; ++i) {
    CCityList some;
    some.Collect(kCityQueryPlaced, nullptr, g_World.Area(first[i]));
    for (CCity* city : some) cities.AddTail(city);
  }
  CCity* city = cities.RandomPick(nullptr);
  if (city == nullptr) {
    waypoint = start;
    return false;
  }
  CMapPointList near;
  near.CollectWithin(city->Position(), 2);
  CMapPoint p;
  near.RandomValidPoint(p);
  waypoint = IsMapPointInMap(p) ? p : city->Position();
  return true;
}

// Three pictures cycle for each size: 245 to 247 above strength 2, otherwise 242 to 244. Strength
// 2 at frame 4 gives 243.
s32 StormPicture(int strength, u32 frame) { return (strength > 2 ? 245 : 242) + static_cast<s32>(frame % 3); }

// Percent chance of losing one strength on this cell. The first match decides, and desert makes
// the loss certain.
u8 StormLossChance(const CMapPoint& p) {
  if (IsSeaAt(p)) return 5;
  if (IsForestAt(p)) return 20;
  if (IsMountainAt(p)) return 80;
  if (IsDesertAt(p)) return 100;
  return 10;
}

// The kind is checked before the cast, so StormHitsFleet gets nothing but armies that are on
// water.
void FleetTest(const CMapPoint& cell, bool flagged) {
  CUnit* unit = g_World.Map().UnitAt(cell);
  if (unit == nullptr || !unit->IsUsed()) return;
  u8 kind = 0;
  if (unit->Kind(kind) == kUnitKindArmy && unit->IsOnWater()) StormHitsFleet(static_cast<CArmyUnit*>(unit), flagged);
}

// ---- the piper ----

CEventCommand& Add(CEventCommand* commands, int& n) { return commands[n++]; }

}  // namespace

// ---- start cells ----

bool IsSpringSwarmCell(const CMapPoint& cell) {
  if (!IsPlainAt(cell) && !IsDesertAt(cell)) return false;
  const u8 a = AreaIndexAt(cell);
  const bool areaFits = a == 1 || a == 2 || (a >= 4 && a <= 9) || a == 33 || a == 34;
  return areaFits && NearCityOfArea(cell) != nullptr;
}

// Area 17 fits as a whole, areas 14 to 16 only in rows 101 to 150.
bool IsStormCell(const CMapPoint& cell) {
  const u8 a = AreaIndexAt(cell);
  return a == 17 || ((a == 14 || a == 15 || a == 16) && cell.y >= 101 && cell.y <= 150);
}

bool IsWesternSwarmCell(const CMapPoint& cell) {
  if (!OnLand(cell) || IsMountainAt(cell)) return false;
  const u8 a = AreaIndexAt(cell);
  // Must come before the zone is read, because AreaIndexAt may return an index past the last area.
  if (a >= kAreaCount) return false;
  const u8 zone = g_World.Area(a)->CultureZone();
  if (zone != 5 && zone != 6) return false;
  const CCity* city = NearCityOfArea(cell);
  // The mark comes from a bargain in PiperScene. It keeps later swarms from starting near that
  // city, besides ending those that walk into its territory.
  return city != nullptr && !city->EventMark(kProtection);
}

bool IsEasternSwarmCell(const CMapPoint& cell) {
  if (!OnLand(cell) || IsMountainAt(cell)) return false;
  const u8 a = AreaIndexAt(cell);
  // These three areas are left out even where their culture zone would fit.
  if (a >= kAreaCount || a == 3 || a == 27 || a == 35) return false;
  const u8 zone = g_World.Area(a)->CultureZone();
  if (zone != 1 && zone != 2 && zone != 4) return false;
  return NearCityOfArea(cell) != nullptr;
}

// ---- the starts ----

bool StartSpringSwarm() {
  if (!Chance(30)) return false;
  CMapPoint p;
  FindDisasterCell(p, IsSpringSwarmCell);
  if (!IsMapPointInMap(p)) return false;
  RunSpringSwarm(p);
  return true;
}

bool StartStorm() {
  if (!Chance(30)) return false;
  CMapPoint p;
  FindDisasterCell(p, IsStormCell);
  if (!IsMapPointInMap(p)) return false;
  // The strength of 2 to 4 is also the storm's first radius.
  RunStorm(p, 2 + Random(3));
  return true;
}

bool StartWesternSwarm() {
  if (!Chance(30)) return false;
  CMapPoint p;
  FindDisasterCell(p, IsWesternSwarmCell);
  if (!IsMapPointInMap(p)) return false;
  RunWesternSwarm(p);
  return true;
}

bool StartEasternSwarm() {
  if (!Chance(30)) return false;
  CMapPoint p;
  FindDisasterCell(p, IsEasternSwarmCell);
  if (!IsMapPointInMap(p)) return false;
  RunEasternSwarm(p);
  return true;
}

bool TrySeaDisaster() {
  if (!Chance(30)) return false;
  // Fifty draws, tested for sea; the sea never strikes.
  for (int i = 0; i < 50; ++i) {
    CMapPoint p;
    RandomMapPoint(p);
    if (IsMapPointInMap(p)) (void)IsSeaAt(p);
  }
  return false;
}

// ---- the walks ----

void RunSpringSwarm(const CMapPoint& start) {
  ++g_DisasterTally.springSwarms;
  CWalk walk;
  g_DisasterTally.lastWalkSteps = 0;
  walk.position = start;
  walk.strength = 3 + Random(3);
  GameMessage("%s", MessageTextS(2019, AreaNameAt(start)));
  walk.NextWaypoint();
  CWalkScreen screen;
  screen.Begin();
  CWalkAnimation animation(kSpringEffect);
  animation.Start(walk.position, 248);
  walk.direction = walk.ChooseDirection(kNoDirection);
  int turn = 0;
  u32 frame = 0;
  while (walk.strength > 0) {
    // Directions are reconsidered after three steps, or on every step within 7 steps of the
    // waypoint.
    if (walk.Near(8)) turn = 3;
    if (turn > 2) {
      // On course, the swarm may stray to a side. Off course, it turns to the waypoint four times
      // in five and otherwise holds its direction.
      const u8 d = walk.Toward();
      if (d == walk.direction)
        walk.direction = walk.ChooseDirection(walk.direction);
      else if (Random(5) != 0)
        walk.direction = d == ReverseDirection(walk.direction) ? PreviousDirection(d) : d;
      turn = 0;
    }
    if (CCity* city = g_World.Map().CitySiteAt(walk.position)) {
      // Both the damage and the poor harvest need the draw and a city without a sawmill.
      if (Random(2) == 1 && !HasSawmill(city)) {
        DisasterHitsCity(city);
        MarkPoorHarvest(city->Position());
      }
    } else {
      const u8 kind = g_World.Map().FacilityKindAt(walk.position);
      // Kind 14 means no facility, so this range takes in walls as well. A draw either marks the
      // harvest or destroys the facility, never both, and a sawmill prevents only the destruction.
      if (kind >= 1 && kind <= 13) {
        if (Random(2) == 0)
          MarkPoorHarvest(walk.position);
        else if (!HasSawmill(g_World.Map().TerritoryCityAt(walk.position)))
          g_World.Map().DestroyFacility(walk.position);
      }
    }
    if (!walk.Step()) break;
    animation.Frame(walk.position, 248 + static_cast<s32>(++frame % 3));
    walk.AfterStep();
    if (IsSeaAt(walk.position) || IsMountainAt(walk.position)) break;
    LoseStrength(walk, IsPlainAt(walk.position) || IsDesertAt(walk.position) ? 10 : 20);
    ++turn;
  }
  animation.End();
  screen.End();
}

void RunWesternSwarm(const CMapPoint& position) {
  ++g_DisasterTally.westernSwarms;
  RunLateSwarm(position, true);
}

void RunEasternSwarm(const CMapPoint& position) {
  ++g_DisasterTally.easternSwarms;
  RunLateSwarm(position, false);
}

// Strength doubles as the radius of the sweep, so a fading storm also strikes a narrower band.
void RunStorm(const CMapPoint& start, u32 strength) {
  ++g_DisasterTally.storms;
  CWalk walk;
  g_DisasterTally.lastWalkSteps = 0;
  walk.position = start;
  walk.strength = static_cast<int>(strength);
  GameMessage("%s", MessageTextS(2020, AreaNameAt(start)));
  CWalkScreen screen;
  screen.Begin();
  CWalkAnimation animation(kStormEffect);
  u32 frame = 0;
  animation.Start(walk.position, StormPicture(walk.strength, frame));
  // Sets the waypoint that the loop measures against, so it must run before the first round.
  bool heading = StormFirstTarget(start, walk.waypoint);
  // Every storm sets out to the northwest, whatever its target.
  walk.direction = kDirectionNorthWest;
  int turn = 0;
  while (walk.strength > 0) {
    // Within 9 steps of the waypoint the direction is reconsidered on every step, otherwise after
    // ten. A storm without a target city may have its own start as waypoint and so can turn from
    // the first step.
    if (MapDistance(walk.position, walk.waypoint) < 10) turn = 10;
    if (turn >= 10) {
      u8 next = walk.direction;
      // On course, the storm goes northeast one time in four and northwest otherwise. Off course,
      // it holds its direction one time in five and otherwise turns to the target.
      if (heading) {
        const u8 d = DirectionToward(walk.position, walk.waypoint);
        if (d == walk.direction)
          next = Chance(25) ? kDirectionNorthEast : kDirectionNorthWest;
        else
          next = Random(5) == 0 ? walk.direction : d;
      } else {
        // First the chance to turn, by current direction, then the new direction: northeast 35
        // percent, southeast 15, southwest 35, northwest 15.
        static constexpr u8 kTurnChance[4] = {30, 70, 90, 30};
        if (Chance(kTurnChance[walk.direction % 4])) {
          const u16 r = Random(100);
          next = r < 35 ? kDirectionNorthEast : r < 50 ? kDirectionSouthEast : r < 85 ? kDirectionSouthWest : kDirectionNorthWest;
        }
      }
      // A draw straight back is dropped and the storm keeps its direction.
      if (next != ReverseDirection(walk.direction)) walk.direction = next;
      turn = 0;
    }
    StormSweep(walk.position, walk.strength, false);
    if (!walk.Step()) break;
    animation.Frame(walk.position, StormPicture(walk.strength, ++frame));
    // Once the storm has reached or passed the waypoint's row it stops steering for good and
    // drifts by chance.
    if (walk.position.y <= walk.waypoint.y) heading = false;
    LoseStrength(walk, StormLossChance(walk.position));
    ++turn;
  }
  animation.End();
  screen.End();
}

// A storm that stays in place: one sweep of radius 1, then ten more frames. The flag makes that
// sweep ignore the protections a fleet normally has.
void PlayDisasterAnimationAt(const CMapPoint& position) {
  CWalkAnimation animation(kStormEffect);
  animation.Start(position, StormPicture(1, 0));
  StormSweep(position, 1, true);
  for (u32 i = 1; i <= 10; ++i) animation.Frame(position, StormPicture(1, i));
  animation.End();
}

// ---- the strikes ----

int SwarmHitsCell(const CMapPoint& cell, bool special) {
  if (!IsMapPointInMap(cell)) return 0;
  CCity* t = g_World.Map().TerritoryCityAt(cell);
  // The piper's price is 10000 gold, so the city must hold that much, and the scene gives lines to
  // the adviser, so there must be one.
  if (special && t != nullptr && !g_World.IsEventDone(kPiperEvent) && g_World.Year() >= 1284 &&
      t->OwnerIndex() < kNationCount && t->IsPlayerCity() && g_World.Map().HasFacilityAt(cell) && t->Gold() >= 10000) {
    CNation* owner = t->OwnerNation();
    const CCity* capital = owner != nullptr ? owner->Capital() : nullptr;
    if (capital != nullptr && capital->Style() == 6 && Adviser(owner) != nullptr) {
      // Stopped early so that the swarm's sound does not run on under the scene.
      theSoundManager.StopEffect(kWesternEffect, 0, TRUE);
      PiperScene(t);
      // Marked whatever the answer was, so the piper comes once in a game.
      g_World.MarkEventDone(kPiperEvent);
      return 1;
    }
  }
  if (CCity* city = g_World.Map().CitySiteAt(cell)) {
    if (special && t != nullptr && t->EventMark(kProtection)) return 1;
    SwarmHitsCity(city);
    return 0;
  }
  if (g_World.Map().HasFacilityAt(cell)) {
    if (special && t != nullptr && t->EventMark(kProtection)) return 1;
    SwarmHitsFacility(cell);
  }
  return 0;
}

// The two draws are independent, so a city can suffer both, one or neither. A sawmill prevents
// both.
void SwarmHitsCity(CCity* city) {
  if (city == nullptr) return;
  if (Chance(30) && !HasSawmill(city)) {
    DisasterHitsCity(city);
    MarkPoorHarvest(city->Position());
  }
  if (Chance(80) && !HasSawmill(city)) {
    MarkPoorHarvest(city->Position());
    const u32 half = city->TechLevel(CCity::kTechArchitecture) / 2u;
    // The values are unsigned, so the test keeps 100 - half from wrapping round when half is above
    // 100.
    const u32 kept = MulDivU32(city->Food(), half < 100 ? 100 - half : 0, 100);
    // The limit of 50000 keeps the result within 16 bits.
    city->FoodRef() = static_cast<u16>(std::min<u32>(kept, 50000));
  }
}

void SwarmHitsFacility(const CMapPoint& cell) {
  if (HasSawmill(g_World.Map().TerritoryCityAt(cell))) return;
  MarkPoorHarvest(cell);
  const u8 kind = g_World.Map().FacilityKindAt(cell);
  if (Chance(kind == 1 || kind == 2 ? 50 : 30)) {
    g_World.Map().DestroyFacility(cell);
    // The facility is gone, so the mark set above is taken back; it stays only on facilities that
    // survive.
    g_World.Map().Cell(cell).SetPoorHarvestMark(false);
  }
}

// Each cell within the radius is struck once. The marks are not cleared here, so overlapping
// sweeps along the storm's path skip the cells already hit.
void StormSweep(const CMapPoint& position, int radius, bool flagged) {
  CMapPointList cells;
  cells.CollectWithin(position, radius);
  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell)) continue;
    CMapCell& c = g_World.Map().Cell(cell);
    if (c.HasDisasterHitMark()) continue;
    c.SetDisasterHitMark(true);
    if (CCity* city = g_World.Map().CitySiteAt(cell)) {
      MarkPoorHarvest(city->Position());
      // The harvest is marked in any case; a sawmill prevents only the damage to the city.
      if (Chance(30) && !HasSawmill(city)) DisasterHitsCity(city);
      continue;
    }
    if (g_World.Map().HasFacilityAt(cell)) {
      MarkPoorHarvest(cell);
      if (Chance(30)) {
        const CCity* holder = g_World.Map().TerritoryCityAt(cell);
        if (!HasSawmill(holder)) {
          g_World.Map().DestroyFacility(cell);
          c.SetPoorHarvestMark(false);
        }
      }
    }
    // Reached by cells with and without a facility, but not by city sites, so a unit on a city's
    // cell is not tested.
    FleetTest(cell, flagged);
  }
}

// A flagged storm ignores the home city's facility 4, spares no branch and uses the full 100
// percent.
void StormHitsFleet(CArmyUnit* army, bool flagged) {
  if (army == nullptr) return;
  CCity* home = army->HomeCity();
  if (!flagged && home != nullptr && home->HasFacility(4)) return;
  // The loss in percent grows with the home city's poor navigation and the leader's poor navy
  // aptitude; every slot keeps a soldier.
  u32 lossPercent = 100;
  if (!flagged) {
    const s32 navigation = home != nullptr ? home->TechLevel(CCity::kTechNavigation) : 0;
    const CGeneral* leader = army->Leader();
    const s32 aptitude = leader != nullptr ? leader->TroopAptitude(3) : 0;
    // Navigation 50 and aptitude 2 give 150 * 5 / 15 + 1, or 51 percent. With neither home city
    // nor leader it is 94, and navigation of 200 or aptitude of 7 leaves 1 percent.
    lossPercent = static_cast<u32>(MulDiv(std::max(0, 200 - navigation), std::max(0, 7 - aptitude), 15) + 1);
  }
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    const CTroopSlot& slot = army->TroopSlot(i);
    if (!slot.HasSoldiers() || (!flagged && slot.BranchIndex() == 4)) continue;
    const u32 s = slot.Soldiers();
    // At 100 percent a slot of 10 loses 9, and a slot of 1 loses nothing. The subtraction relies
    // on empty slots having been skipped above.
    const u32 loss = std::min<u32>(s - 1, s * std::min<u32>(lossPercent, 100) / 100);
    if (loss == 0) continue;
    army->LoseSlotSoldiers(i, loss);
    // Half of the lost soldiers, rounded down, return to the home city as wounded; without a home
    // city they are gone.
    if (home != nullptr) home->AddWounded(loss / 2);
  }
}

void PiperScene(CCity* city) {
  ++g_DisasterTally.piperScenes;
  CNation* owner = city->OwnerNation();
  CGeneral* king = owner != nullptr ? owner->King() : nullptr;
  CGeneral* adviser = Adviser(owner);
  // The commands and the talk scene hold pointers to this local person, so it must outlive both.
  CGeneral stranger;
  MakeEventPersonPiper(&stranger);
  // Exactly as many slots as there are Add calls below. A further command needs a larger array.
  CEventCommand commands[29];
  int n = 0;
  Add(commands, n).SetPersonCard1(king);
  Add(commands, n).SetPersonCard2(adviser);
  Add(commands, n).SetTextUpperLeft(MessageText(4159));
  Add(commands, n).SetTextLowerRight(MessageTextPP(4160, adviser, king));
  Add(commands, n).SetTextUpperLeft(MessageText(4161));
  Add(commands, n).SetTextLowerRight(MessageTextPP(4162, adviser, king));
  Add(commands, n).SetTextUpperLeft(MessageText(4163));
  Add(commands, n).SetMessage(MessageText(4164));
  Add(commands, n).SetPersonCard1(king);
  Add(commands, n).SetPersonCard2(&stranger);
  Add(commands, n).SetTextUpperLeft(MessageText(4165));
  Add(commands, n).SetTextLowerRight(MessageText(4166));
  Add(commands, n).SetTextUpperLeft(MessageText(4167));
  Add(commands, n).SetTextLowerRight(MessageText(4168));
  Add(commands, n).SetTextCentre(MessageText(4169));
  Add(commands, n).SetTextLowerRight(MessageText(4170));
  Add(commands, n).SetTextUpperLeft(MessageText(4171));
  Add(commands, n).SetTextCentre(MessageText(4172));
  Add(commands, n).SetTextLowerRight(MessageText(4173));
  Add(commands, n).SetTextOp(16, MessageText(4174));
  Add(commands, n).SetTextLowerRight(MessageText(4175));
  Add(commands, n).SetEnd();
  Add(commands, n).SetTextUpperLeft(MessageText(4176));
  Add(commands, n).SetTextLowerRight(MessageText(4177));
  Add(commands, n).SetTextUpperLeft(MessageText(4178));
  Add(commands, n).SetTextLowerRight(MessageText(4179));
  Add(commands, n).SetMessage(MessageText(4180));
  Add(commands, n).SetMessage(MessageText(4181));
  Add(commands, n).SetEnd();
  // A result of 1 seals the bargain; any other result leads to the loss of the king's children.
  const int result = g_DisasterServices.m_playScript(commands, TalkSceneMusic(kPiperEvent));
  if (result == 1) {
    city->EventMarkRef(kProtection).Set(1);
    // SwarmHitsCell has checked for 10000 gold, so the full price is paid: 12000 leaves 2000.
    city->GoldField() = SubMinU16(city->Gold(), 10000, 0);
  } else {
    TalkSceneCast cast;
    cast.words[0] = king;
    cast.words[1] = &stranger;
    CEventTalkScene(kPiperTalkScene).Run(&cast);
    if (king != nullptr) {
      CGeneralList sons;
      sons.Collect(kPersonQueryInUse | kPersonQueryKindChild);
      for (CGeneral* child : sons) {
        // The query returns children of all fathers, so the king's own are picked out here; the
        // daughters' query takes the king directly.
        if (child->FatherIndex() != king->Index()) continue;
        PlayEffect(1);
        if (adviser) adviser->Say(MessageTextS(4185, child->Name()));
        king->Say(MessageTextPS(4187, king, child->Name()));
        child->Die(nullptr, false);
      }
      CDaughterList daughters;
      daughters.Collect(kDaughterQueryInUse | kDaughterQueryChild, nullptr, king);
      for (CDaughter* daughter : daughters) {
        PlayEffect(1);
        if (adviser) adviser->Say(MessageTextS(4186, daughter->Name()));
        king->Say(MessageTextPS(4187, king, daughter->Name()));
        // Comes last because the messages above still need her name.
        daughter->Clear();
      }
    }
  }
  // Ends the scene's music on both paths, before the walk's screen restores the music it had
  // stopped.
  theSoundManager.StopMusic(0);
}
