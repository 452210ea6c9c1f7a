// The disasters of the map: the plague and the earthquake, the swarms and the storm that walk
// across the land, the cold wave. Each runs whole inside its season step; what the player sees
// goes through the launchers and the map panes, which show nothing without a main frame.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CArmyUnit;
class CCity;
class CEventCommand;
class CMapCell;

// ---- shared pieces ----
// The area's index 0..55; 56 for none (a position whose area is none, or the spare record).
u8 DisasterAreaIndex(const CArea* area);
// The name of the area of the position; empty for a position off the map or of no area.
const char* AreaNameAt(const CMapPoint& position);
// Up to 30 random map cells until the test holds; (-1, -1) after 30 failures.
void FindDisasterCell(CMapPoint& out, bool (*test)(const CMapPoint& cell));
// The poor-harvest mark on the cell, unless it lies off the map or the city that holds its
// territory has the fields or the ranch.
void MarkPoorHarvest(const CMapPoint& cell);
// The city's defence falls by (200 − architecture)⁺ / 2, the owner told; soldiers clamped.
void DisasterHitsCity(CCity* city);

// ---- plague ----
void StartPlague(const CMapPoint& position);
bool RandomPlague();
void EndPlagues();
void PlagueHitsCity(CCity* city);
void PlagueNotices(CArea* area);
void PlagueEndNotices(CArea* area);

// ---- earthquake ----
void StartEarthquake(const CMapPoint& position);
bool RandomEarthquake();
// The strength 0..2 of an earthquake at the position (one draw unless a city stands there).
u8 EarthquakeStrength(const CMapPoint& position);
// The damage level of the strength at the distance from the centre; -1 outside the strike.
int QuakeDamageLevel(u32 strength, int distance);
void ShakeMapPanes(const CMapPoint& position);
void EarthquakeNotices(const CMapPoint& position, u32 strength);
void EarthquakeDamage(const CMapPoint& position, u32 strength);
void QuakeHitsCity(CCity* city, u32 level);
void QuakeHitsFacility(const CMapPoint& cell, u32 level);
void QuakeHitsSea(const CMapPoint& cell, u32 level);

// ---- the wandering disasters ----
bool StartSpringSwarm();
bool StartStorm();
bool StartWesternSwarm();
bool StartEasternSwarm();
// The late summer's draw when the storm did not come: never strikes.
bool TrySeaDisaster();
void RunSpringSwarm(const CMapPoint& position);
void RunStorm(const CMapPoint& position, u32 strength);
void RunWesternSwarm(const CMapPoint& position);
void RunEasternSwarm(const CMapPoint& position);
// The start cells' tests.
bool IsSpringSwarmCell(const CMapPoint& cell);
bool IsStormCell(const CMapPoint& cell);
bool IsWesternSwarmCell(const CMapPoint& cell);
bool IsEasternSwarmCell(const CMapPoint& cell);
// The swarm's strike on the cell; 1 ends the walk (the piper came, or a protected city).
int SwarmHitsCell(const CMapPoint& cell, bool special);
void SwarmHitsCity(CCity* city);
void SwarmHitsFacility(const CMapPoint& cell);
void StormSweep(const CMapPoint& position, int radius, bool flagged);
void StormHitsFleet(CArmyUnit* army, bool flagged);
// The stranger's bargain in the rich player city the western swarm reached.
void PiperScene(CCity* city);
// The storm's animation on the main map at the position, with its one flagged strike.
void PlayDisasterAnimationAt(const CMapPoint& position);

// ---- cold wave ----
bool StartColdWave();
bool IsColdWaveCell(const CMapPoint& cell);
void RunColdWave(const CMapPoint& position);
void ColdWaveNotices(CArea* area);
void ColdWaveSweep(CArea* area);
void MarkColdCell(const CMapPoint& position);

// What the disasters play: the piper's script (its result) by default through the event
// script player. Tests set their own.
struct CDisasterServices {
  int (*m_playScript)(CEventCommand* commands, int music);
};
extern CDisasterServices g_DisasterServices;
void ResetDisasterServices();

// How often each disaster struck since the counts were cleared (the autoplayer prints them).
struct CDisasterTally {
  u32 plagues = 0;
  u32 earthquakes = 0;
  u32 springSwarms = 0;
  u32 storms = 0;
  u32 westernSwarms = 0;
  u32 easternSwarms = 0;
  u32 coldWaves = 0;
  u32 piperScenes = 0;
  u32 lastWalkSteps = 0;  // the steps the last walk took
};
extern CDisasterTally g_DisasterTally;
