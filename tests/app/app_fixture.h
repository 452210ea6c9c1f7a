// The headless platform for the application's tests, with its settings in a folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/dialog/Dialog.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char root[] = "/tmp/tarvas3-app-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    m_root = root;
    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    PlatformOptions options;
    options.nScreenWidth = m_width;
    options.nScreenHeight = m_height;
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    SetDialogBuilder(nullptr);
    PlatformShutdown();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);  // the settings and whatever the test saved
  }
  // Where screenshots go: $TARVAS3_SCREENSHOT_DIR, else the settings folder (removed after).
  std::string ScreenshotPath(const char* name) {
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    if (dir != nullptr && dir[0] != '\0') return std::string(dir) + "/" + name;
    m_shots.push_back(m_root + "/" + name);
    return m_shots.back();
  }
  ~AppTest() override {
    for (const std::string& shot : m_shots) std::remove(shot.c_str());
  }

  int m_width = 800;
  int m_height = 600;
  std::string m_root;
  std::vector<std::string> m_shots;
};
