// The title phase's dialogs: the scenario, then the rulers to play, until one leads on.
#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/World.h"

namespace {

void CopyName(char* fileName, const std::string& name) {
  if (!fileName) return;
  std::strncpy(fileName, name.c_str(), 259);
  fileName[259] = '\0';
}

}  // namespace

int RunTitleLoop(char* fileName) {
  if (fileName) fileName[0] = '\0';
  CNewRulerStore* store = g_World.NewRulerStore();
  for (;;) {
    if (store && store->NeedsInit()) store->Init();
    int scenario = store ? store->Scenario() : -1;
    if (scenario == -1) {
      std::string loadName;
      CScenarioSelectDlg scenarioDlg(&loadName);
      const INT_PTR result = scenarioDlg.DoModal();
      if (result == CScenarioSelectDlg::kLoadResult && !loadName.empty()) {
        CopyName(fileName, loadName);
        return 1;
      }
      if (result < 1 || result > 4) return 0;
      scenario = static_cast<int>(result) - 1;
    }

    std::string loadName;
    CGameSelectDlg gameDlg(&loadName, store, scenario);
    const INT_PTR result = gameDlg.DoModal();
    if (result == 1) {
      // The running game stays as it was until the new one can be built.
      std::vector<u8> image;
      if (ReadScenarioImage(static_cast<u32>(gameDlg.Scenario()), image) != 2) {
        if (store) store->Reset();
        continue;
      }
      g_World.SetOption(kOptionScenario, static_cast<u32>(gameDlg.Scenario()));
      g_World.ClearPlayerNations();
      for (u8 nation : gameDlg.ChosenNations()) g_World.AddPlayerNation(g_World.Nation(nation));
      if (store) {
        store->ScenarioField() = -1;
        for (u32 seat = 0; seat < CNewRulerStore::kSeatCount; ++seat) store->SeatField(seat) = CNewRulerStore::kSeatFree;
      }
      return 1;
    }
    if (result >= 2 && result <= 4) return static_cast<int>(result);
    if (store) store->Reset();
    // A store that held a scenario went straight to the rulers: the scenario dialog follows.
  }
}
