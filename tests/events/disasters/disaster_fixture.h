// Small worlds for the disasters: a plain map of area 0, cities in their areas, messages that
// name their number and the box texts caught from the error stream.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "events/disasters/Disasters.h"
#include "events/events_fixture.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"

class DisasterTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    ResetDisasterServices();
    g_DisasterTally = CDisasterTally();
    for (u32 i = 0; i < kAreaCount; ++i) {
      CArea* area = g_World.Area(i);
      area->CodeField() = static_cast<u8>(i);
      area->SetName(("A" + std::to_string(i)).c_str());
      area->PlagueField() = 0;
      area->CultureZoneField() = 0;
      area->ClassField() = 0;
    }
  }
  void TearDown() override {
    ResetDisasterServices();
    EventsTest::TearDown();
  }

  // Every cell within r of the centre becomes the area.
  static void PaintArea(const CMapPoint& centre, int r, u8 area) {
    CMapPointList cells;
    cells.CollectWithin(centre, r);
    for (const CMapPoint& p : cells) At(p).AreaAssign(area);
  }
  static void PaintLand(const CMapPoint& centre, int r, u8 land) {
    CMapPointList cells;
    cells.CollectWithin(centre, r);
    for (const CMapPoint& p : cells) At(p).LandTypeAssign(land);
  }
  static void StartCapture() { testing::internal::CaptureStderr(); }
  static std::string EndCapture() { return testing::internal::GetCapturedStderr(); }
};
