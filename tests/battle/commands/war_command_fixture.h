// The war commands on a small field: both sides' armies with their corps placed where the test
// says and in the day order, the order run through the queue to its end, and what was told.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/commands/WarOrderQueue.h"
#include "battle/forces/forces_fixture.h"

class WarCommandTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    static std::vector<std::string> storage;
    storage.clear();
    const u32 ids[] = {3106, 3107, 3108, 3109, 3110, 3111, 3119, 3120, 3121, 3122, 3123, 3127, 3128, 3129, 3130,
                       3131, 3132, 3133, 3134, 3135, 3136, 3139, 3140, 3141, 3142, 3143, 3146, 9387};
    for (u32 id : ids) storage.push_back("M" + std::to_string(id) + " {person1} {person2} {string1}");
    std::vector<std::pair<u32, const char*>> texts;
    for (std::size_t i = 0; i < storage.size(); ++i) texts.push_back({ids[i], storage[i].c_str()});
    LoadTexts(texts);
  }

  // The field anew: a gate of the defence on the cell when asked.
  void GateField(const CMapPoint& gate, u16 defence) {
    std::vector<u8> layout(kWarLayoutSize, 0);
    layout[static_cast<std::size_t>(4 * WarCellIndex(gate) + 1)] = CWarCell::kInstallationGate;
    CWarFieldChoice choice;
    choice.gateDefence = defence;
    m_field->BuildFromLayout(layout.data(), choice);
  }
  void PlainField() {
    std::vector<u8> layout(kWarLayoutSize, 0);
    m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
  }
  // The army's corps of the number stands on the cell and is in the day order.
  CWarCorps* At(CWarArmy* army, u32 number, const CMapPoint& at) {
    CWarCorps* corps = army->Corps(number);
    EXPECT_NE(corps, nullptr);
    Place(corps, at);
    if (m_day.Find(corps) < 0) m_day.AddTail(corps);
    return corps;
  }
  static CWarOrderQueue& Queue() { return *g_World.Battle().Queue(); }
  // The order and a stop run to the end; the passes taken.
  static int Run(u32 type, const void* argument, CWarCorps* corps) {
    CWarOrderQueue& q = Queue();
    q.Clear();
    q.Enqueue(type, reinterpret_cast<WarOrderArg>(argument), corps);
    q.EnqueueStop();
    int passes = 0;
    while (q.Step() && passes < 100) ++passes;
    return passes;
  }
  // How often the portrait text starting "M<id>" was shown.
  static int Count(const std::string& portraits, u32 id) {
    const std::string key = "M" + std::to_string(id);
    int n = 0;
    for (std::size_t at = portraits.find(key); at != std::string::npos; at = portraits.find(key, at + 1)) ++n;
    return n;
  }
  // Seeds the generator so that its next draw of the range is the value.
  static void SeedForDraw(u16 range, u16 value) {
    for (u32 seed = 1; seed < 1000000; ++seed) {
      SeedRandom(seed);
      if (Ahead({range})[0] == value) return;
    }
    ADD_FAILURE() << "no seed draws " << value;
  }
  static void Wits(CWarCorps* corps, u8 wits) { corps->General()->WitsField() = wits; }
};
