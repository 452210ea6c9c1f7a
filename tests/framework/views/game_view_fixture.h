// Helpers of the game view, navigator and movie tests: a headless screen with a test frame
// (CGameFrame) whose game view shows a picture of the document, a data folder for movies written
// with FFmpeg's encoders, and the silent audio device.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/app/GameFrame.h"
#include "framework/views/GameView.h"
#include "framework/views/MovieCtrl.h"
#include "platform/audio/Audio.h"
#include "platform/loop/Clock.h"
#include "platform/audio/Mci.h"
#include "platform/loop/Pump.h"
#include "platform/movie_builder.h"
#include "framework/visual/vo_fixture.h"

// The colour a movie pixel shows on the screen.
inline COLORREF MovieRgb(std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The colours of the movies' pictures, one after another.
inline constexpr std::uint32_t kMovieColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

class GameViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAudioDeviceOverride(std::shared_ptr<CAudioDevice>(CreateSilentAudioDevice()));
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    ASSERT_TRUE(CMovieCtrl::RegisterClass());
    std::snprintf(m_folder, sizeof m_folder, "/tmp/tarvas3-view-XXXXXX");
    ASSERT_NE(mkdtemp(m_folder), nullptr);
    setenv("TARVAS3_DATA", m_folder, 1);
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    if (frame != nullptr && ::IsWindow(m_hFrame)) frame->DestroyWindow();
    frame = nullptr;
    delete doc;
    doc = nullptr;
    PlatformShutdown();
    SetAudioDeviceOverride(nullptr);
    for (const std::string& f : m_files) std::remove(f.c_str());
    m_files.clear();
    rmdir(m_folder);
    unsetenv("TARVAS3_DATA");
  }

  // A frame at (x, y) whose view (of the class) shows a picture of the size, fitted to it.
  template <class V = CGameView>
  V* MakeFrame(int width, int height, int x = 0, int y = 0, const RECT* pFrameRect = nullptr) {
    doc = new CGameDoc;
    doc->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(V);
    context.m_pCurrentDoc = doc;
    frame = new CGameFrame;
    const RECT r = pFrameRect != nullptr ? *pFrameRect : RECT{x, y, x + 300, y + 200};
    EXPECT_TRUE(frame->Create(nullptr, "game view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &r, nullptr, &context));
    m_hFrame = frame->m_hWnd;
    auto* view = dynamic_cast<V*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    EXPECT_NE(view, nullptr);
    if (width > 0) {
      CDIB* picture = MakePicture(width, height, [](int px, int py) { return static_cast<DWORD>((px / 8 + py / 8) % 200 + 20); });
      picture->AddRef();
      doc->SetImage(picture, CGameView::kMainViewId);
    }
    frame->InitialUpdateFrame(doc, TRUE);
    HeadlessRunUntilIdle();
    return view;
  }

  // Writes a movie into the data folder.
  void WriteMovie(const char* name, const movie_test::MovieSpec& spec = movie_test::MovieSpec()) {
    m_files.push_back(std::string(m_folder) + "/" + name);
    ASSERT_TRUE(movie_test::WriteMovie(m_files.back(), spec));
  }
  void WriteBytes(const char* name, const std::vector<std::uint8_t>& bytes) {
    m_files.push_back(std::string(m_folder) + "/" + name);
    FILE* out = std::fopen(m_files.back().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    if (!bytes.empty()) {
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    }
    std::fclose(out);
  }
  std::string Folder() const { return m_folder; }

  CGameFrame* frame = nullptr;
  CGameDoc* doc = nullptr;

 private:
  HWND m_hFrame = nullptr;
  char m_folder[64] = "/tmp/tarvas3-view-XXXXXX";
  std::vector<std::string> m_files;
};
