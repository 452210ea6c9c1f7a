// Season step 3: once a year each of the ten city titles moves to the city that leads its
// technology.
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

constexpr u32 kPaneHintCity = 3;
constexpr u32 kPaneTagCity = 13;

void SetTitle(CCity* city, u32 title, bool on) {
  city->SetTitle(title, on);
  CTarvas3App::UpdatePanes(kPaneHintCity, kPaneTagCity, city, 0);
}

void AnnounceTitle(CCity* winner, u32 title) {
  ShowCityMapPopup(winner, MessageTextCS(2000, winner, TechnologyName(title)), CityTitleName(title));
  const bool player = winner->IsPlayerCity();
  ShowDisasterNotice(3, MessageTextC(2001 + title, winner), static_cast<int>(title), player ? 5 : -1);
  if (player) g_World.Chronicle().AddEvent(10, MessageTextCS(9248, winner, CityTitleName(title)), winner->OwnerNation());
}

}  // namespace

// The holder of the title scores -1, below the 0 of an unowned city and below an owned rival. For
// the others scale weighs most, then the bonus of 100, then the lower table index: scale 3 with
// the bonus at index 12 gives 3000 + 100 + 80 - 12 = 3168.
s32 TitleTieScore(const CCity* city, u32 title) {
  if (city->IsUnowned()) return 0;
  if (city->HasFacility(title)) return -1;
  return static_cast<s32>(city->Scale()) * 1000 + (city->IsTopTechCity() ? 100 : 0) + 80 - g_World.IndexOf(city);
}

// Sorts the caller's list in place, so its order changes with every title; the caller may not rely
// on it. Null when the list is empty or the best city is below kTitleLevel.
CCity* SelectTitleCity(CCityList& list, u32 title) {
  if (list.GetCount() == 0) return nullptr;
  list.SortByKey(title + 1, true);
  const u8 top = list.GetAt(0)->TechLevel(static_cast<u8>(title));
  CCityList tied;
  for (CCity* city : list)
    if (city->TechLevel(static_cast<u8>(title)) == top) tied.AddTail(city);
  if (tied.GetCount() > 1) {
    // Scores from -1 up, as unsigned keys in the same order.
    SortPtrListByKey(tied, [](CCity* city, u32 t) { return static_cast<u32>(TitleTieScore(city, t) + 1); }, title, true);
  }
  CCity* winner = tied.GetAt(0);
  // The tied cities share one level, so testing the first of them settles it for the whole group.
  return winner->TechLevel(static_cast<u8>(title)) >= kTitleLevel ? winner : nullptr;
}

void SeasonStepCityTitles() {
  if (g_World.Season() != 0 || g_World.YearsElapsedField() < 2) return;
  CCityList cities;
  cities.Collect(kCityQueryPlaced);
  for (u32 title = 0; title < CCity::kTechCount; ++title) {
    CCity* winner = SelectTitleCity(cities, title);
    // With no city good enough the loop goes on before the holder is looked up, so he keeps the
    // title.
    if (!winner) continue;
    CCity* holder = nullptr;
    for (CCity* city : cities) {
      if (city->HasFacility(title)) {
        holder = city;
        break;
      }
    }
    // The title is taken from the holder before the new one is announced and marked, so two cities
    // never carry it at once. A holder who wins again loses it and gets it straight back, without
    // an announcement.
    if (holder) SetTitle(holder, title, false);
    if (winner != holder) AnnounceTitle(winner, title);
    SetTitle(winner, title, true);
  }
}
