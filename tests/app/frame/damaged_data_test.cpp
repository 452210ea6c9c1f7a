// The start on a damaged data folder, headless: each file the start and a new game read missing,
// empty, cut in half and with its first byte flipped. Each start runs in a child process up to the
// title and a new game of the first scenario; a file the game needs ends it with a message that
// names the file, one it can do without is passed over; none crashes and none writes into the
// data folder. Every row is printed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "platform/files/Files.h"
#include "platform/window/Input.h"
#include "platform/window/Wnd.h"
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

namespace {

namespace fs = std::filesystem;

std::string g_whole;  // the generated data set, written once

void RemoveWhole() {
  if (!g_whole.empty()) fs::remove_all(g_whole);
}

const std::string& WholeData() {
  if (!g_whole.empty()) return g_whole;
  char root[] = "/tmp/tarvas3-damaged-XXXXXX";
  if (mkdtemp(root) == nullptr) return g_whole;
  const std::string folder(root);
  const CGeneratedMap map = GenerateMap();
  CMovieSpec movie;
  movie.frames = 3;
  const std::vector<u8> avi = AviMovieImage(movie);
  const bool ok = WriteDefaultMessageFile(folder.c_str()) && WriteMapFiles(folder, map) &&
                  WriteDefaultNameFile(folder.c_str()) && WriteScenarioFiles(folder, map) && WritePictures(folder, map) &&
                  WriteFileReplacingAtPath(folder + "/Op.avi", avi.data(), avi.size());
  g_whole = folder;
  std::atexit(RemoveWhole);
  if (!ok) {
    RemoveWhole();
    g_whole.clear();
  }
  return g_whole;
}

enum class Damage { kMissing, kEmpty, kHalf, kHeaderByte };
const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kMissing: return "missing";
    case Damage::kEmpty: return "empty";
    case Damage::kHalf: return "cut in half";
    case Damage::kHeaderByte: return "header byte flipped";
  }
  return "";
}

std::vector<u8> ReadAll(const std::string& path) {
  std::vector<u8> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    u8 buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

// The folder's files with their sizes and change times, to see that nothing was written.
std::map<std::string, std::pair<std::uintmax_t, long long>> Listing(const std::string& folder) {
  std::map<std::string, std::pair<std::uintmax_t, long long>> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    out[entry.path().filename().string()] = {static_cast<std::uintmax_t>(info.st_size),
                                             static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return out;
}

// The new game: the first scenario decided on, the first ruler chosen, started.
void ChooseTheFirstScenario() {
  CDialog* scenario = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
  if (scenario == nullptr) return;
  HeadlessSchedule(100, [] {
    auto* rulers = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
    if (rulers == nullptr) return;
    // The first scenario ruler's row, after the created rulers' rows.
    const int row = CNewRulerStore::kSlotCount;
    rulers->m_list.EnsureVisible(row, FALSE);
    HeadlessRunUntilIdle();
    RECT r{};
    if (rulers->m_list.GetItemRect(row, &r, LVIR_BOUNDS)) {
      POINT p{r.left + 6, (r.top + r.bottom) / 2};
      rulers->m_list.ClientToScreen(&p);
      HeadlessClick(p.x, p.y);
      HeadlessRunUntilIdle();
    }
    HeadlessClickControl(rulers, IDOK);
  });
  HeadlessClickControl(scenario, CScenarioSelectDlg::kDecideId);
}

// A message box's texts, and its answer: Enter.
std::string g_boxes;
void AnswerBoxes() {
  CWnd* active = CWnd::GetActiveWindow();
  if (active != nullptr && active != AfxGetMainWnd() && active->GetWindowText() == "tarvas3") {
    for (CWnd* child = active->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
      const std::string text = child->GetWindowText();
      if (!text.empty() && text != "확인") g_boxes += text + "\n";
    }
    HeadlessKeyPress(VK_RETURN);
  }
  HeadlessSchedule(50, AnswerBoxes);
}

struct CStartResult {
  int status = -1;        // the child's exit status; -1 when it did not exit (a crash)
  bool title = false;     // the title was shown
  bool map = false;       // a new game of the first scenario showed its map
  std::string messages;   // what the boxes and the standard error stream said
};

class DamagedDataTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(WholeData().empty());
    m_data = m_root + "/data";
    m_user = m_root + "/share";
  }
  void TearDown() override {
    fs::remove_all(m_data);
    fs::remove_all(m_user);
    fs::remove_all(m_root + "/instance");
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }

  // The whole set linked into a folder of the test's own, the named file damaged.
  void MakeDamagedFolder(const std::string& name, Damage damage) {
    fs::remove_all(m_data);
    fs::create_directories(m_data);
    for (const auto& entry : fs::directory_iterator(WholeData())) {
      const std::string file = entry.path().filename().string();
      if (file == name) continue;
      fs::create_hard_link(entry.path(), m_data + "/" + file);
    }
    if (damage == Damage::kMissing) return;
    std::vector<u8> bytes = ReadAll(WholeData() + "/" + name);
    if (damage == Damage::kEmpty) bytes.clear();
    if (damage == Damage::kHalf) bytes.resize(bytes.size() / 2);
    if (damage == Damage::kHeaderByte && !bytes.empty()) bytes[0] ^= 0xFF;
    FILE* f = std::fopen((m_data + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
  }

  // The program's start in a child process, up to the title.
  CStartResult Start() {
    setenv("TARVAS3_DATA", m_data.c_str(), 1);
    setenv("XDG_DATA_HOME", m_user.c_str(), 1);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      alarm(120);  // a start that hangs ends as a crash would
      testing::internal::CaptureStderr();
      CTarvas3App app;
      app.SetInstanceFolder(m_root + "/instance");
      HeadlessSchedule(400, [] { HeadlessClick(400, 300); });  // past the opening movie
      HeadlessSchedule(50, AnswerBoxes);
      const bool started = app.InitInstance();
      CTarvas3Doc* doc = app.FindDocument();
      const bool title = started && doc != nullptr && doc->DisplayMode() == CTarvas3Doc::kDisplayTitle;
      bool map = false;
      if (title) {
        HeadlessSchedule(200, ChooseTheFirstScenario);
        // One tick runs the title's dialogs and the new game; a new game that fails leaves the
        // title, whose next tick would wait for the player.
        g_World.Tick();
        map = g_World.Phase() == 1 && doc->DisplayMode() == CTarvas3Doc::kDisplayStrategic;
      }
      std::string text = g_boxes + testing::internal::GetCapturedStderr();
      text.insert(0, map ? "M" : "-");
      text.insert(0, title ? "T" : "-");
      (void)!::write(fds[1], text.data(), text.size());
      ::close(fds[1]);
      _exit(started ? 0 : 1);
    }
    ::close(fds[1]);
    CStartResult result;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.title = text.size() >= 2 && text[0] == 'T';
    result.map = text.size() >= 2 && text[1] == 'M';
    if (text.size() >= 2) result.messages = text.substr(2);
    return result;
  }

  std::string m_data;
  std::string m_user;
};

TEST_F(DamagedDataTest, EachFileOfTheStartDamagedEndsWithItsNameOrIsPassedOver) {
  // The files the start and a new game read, and what each damage leads to, by damage (missing,
  // empty, cut in half, first byte flipped):
  //  S  the start stops with a message naming the file, the program's status 1;
  //  N  the message, and the game goes on without the file;
  //  R  the message, and the new game is refused: the title stays, no game is made;
  //  G  the game goes on without a word: the file is optional (the opening movie, the name file,
  //     a scenario the scenario list passes over), its first byte is no mark of its format, or
  //     what is missing is read as nothing when needed (the cells of a sheet past its cut).
  // `said` is how the message names the file.
  const struct {
    const char* name;
    const char* outcomes;
    const char* said;
  } files[] = {
      {"Message.zd", "SSSG", "Message.zd"},     {"MenXen.bmp", "SSGS", "MenXen.bmp"},
      {"WomenXek.bmp", "SSGS", "WomenXek.bmp"}, {"Products.bmp", "SSGS", "Products.bmp"},
      {"ItemsXen.bmp", "SSGS", "ItemsXen.bmp"}, {"Events.bmp", "SSGS", "Events.bmp"},
      {"MainCG.zd", "SSSG", "MainCG.zd"},       {"ZD.bmp", "NNNN", "ZD.bmp"},
      {"Op.avi", "GGGG", ""},                   {"MapFix.zd", "RRRG", "マップ固定デ―タファイル"},
      {"MapVar1.zd", "RRRG", "マップ可變デ―タファイル"}, {"SceDat1.zd", "GGGG", ""},
      {"NewName.zd", "GGGG", ""},               {"LargeMap.bmp", "NNNN", "LargeMap.bmp"},
  };
  {
    MakeDamagedFolder("", Damage::kMissing);
    const CStartResult whole = Start();
    ASSERT_EQ(whole.status, 0) << whole.messages;
    ASSERT_TRUE(whole.title) << whole.messages;
    ASSERT_TRUE(whole.map) << whole.messages;
  }
  for (const auto& file : files) {
    for (Damage damage : {Damage::kMissing, Damage::kEmpty, Damage::kHalf, Damage::kHeaderByte}) {
      SCOPED_TRACE(std::string(file.name) + " " + DamageName(damage));
      MakeDamagedFolder(file.name, damage);
      const auto before = Listing(m_data);
      const CStartResult r = Start();
      std::string said;
      for (std::size_t at = 0, end; at < r.messages.size(); at = end + 1) {
        end = r.messages.find('\n', at);
        if (end == std::string::npos) end = r.messages.size();
        const std::string line = r.messages.substr(at, end - at);
        if (line.rfind("ALSA lib", 0) != 0) said += line + "\n";
      }
      while (!said.empty() && said.back() == '\n') said.pop_back();
      for (char& c : said)
        if (c == '\n') c = '|';
      std::printf("%-13s %-20s exit %2d %-8s %-6s %s\n", file.name, DamageName(damage), r.status,
                  r.title ? "title" : "no title", r.map ? "map" : "no map", said.c_str());
      EXPECT_NE(r.status, -1) << "a crash";
      EXPECT_EQ(Listing(m_data), before) << "written into the data folder";
      const char outcome = file.outcomes[static_cast<int>(damage)];
      EXPECT_EQ(r.status, outcome == 'S' ? 1 : 0);
      EXPECT_EQ(r.title, outcome != 'S');
      EXPECT_EQ(r.map, outcome == 'N' || outcome == 'G');
      if (outcome != 'G') {
        EXPECT_NE(r.messages.find(file.said), std::string::npos) << r.messages;
      } else {
        EXPECT_EQ(said, "") << "a message for a file passed over";
      }
    }
  }
}

}  // namespace
