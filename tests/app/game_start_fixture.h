// A game started as a player starts one, for the tests that need the real frame over a real
// world: the generated data set written once per process into a temporary folder (removed at
// exit), then the title's movie clicked away, the scenario decided, the first scenario ruler
// checked and 시작.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Headless.h"
#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/World.h"

namespace game_start {

inline std::string& DataFolder() {
  static std::string folder;
  return folder;
}

inline void RemoveData() {
  if (!DataFolder().empty()) std::filesystem::remove_all(DataFolder());
}

// The generated set with a short opening movie in $TMPDIR (else /tmp), written on the first call;
// extra writes what a test needs besides. Empty when it could not be written.
inline const std::string& GeneratedData(bool (*extra)(const std::string& folder) = nullptr) {
  std::string& folder = DataFolder();
  if (!folder.empty()) return folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-game-XXXXXX";
  if (mkdtemp(root.data()) == nullptr) return folder;
  const CGeneratedMap map = GenerateMap();
  CMovieSpec movie;
  movie.frames = 3;
  const std::vector<u8> avi = AviMovieImage(movie);
  const bool ok = WriteDefaultMessageFile(root.c_str()) && WriteMapFiles(root, map) &&
                  WriteDefaultNameFile(root.c_str()) && WriteScenarioFiles(root, map) && WritePictures(root, map) &&
                  WriteFileReplacingAtPath(root + "/Op.avi", avi.data(), avi.size()) &&
                  (extra == nullptr || extra(root));
  folder = root;
  std::atexit(RemoveData);
  if (!ok) {
    RemoveData();
    folder.clear();
  }
  return folder;
}

// The title's clicks, scheduled on the virtual clock; call before the application's
// InitInstance and run StartGame after it.
inline void ScheduleMovieClick() {
  HeadlessSchedule(400, [] { HeadlessClick(400, 300); });
}

// The scenario decided, the first ruler of the scenario checked (the created rulers' rows come
// first), 시작; the world then runs into its first command phase.
inline void StartGame() {
  HeadlessSchedule(200, [] {
    CDialog* scenario = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(scenario, nullptr);
    HeadlessSchedule(100, [] {
      auto* rulers = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
      ASSERT_NE(rulers, nullptr);
      const int row = CNewRulerStore::kSlotCount;
      rulers->m_list.EnsureVisible(row, FALSE);
      HeadlessRunUntilIdle();
      RECT r{};
      ASSERT_TRUE(rulers->m_list.GetItemRect(row, &r, LVIR_BOUNDS));
      POINT p{r.left + 6, (r.top + r.bottom) / 2};
      rulers->m_list.ClientToScreen(&p);
      HeadlessClick(p.x, p.y);
      HeadlessRunUntilIdle();
      HeadlessClickControl(rulers, IDOK);
    });
    HeadlessClickControl(scenario, CScenarioSelectDlg::kDecideId);
  });
  g_World.Tick();
  g_World.SetPhase(-1);
  HeadlessRunUntilIdle();
}

}  // namespace game_start
