// Profile settings in settings.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/files/Profile.h"

namespace fs = std::filesystem;

namespace {

// Checks the settings calls against a real settings.ini under a temporary configuration folder,
// named by XDG_CONFIG_HOME or by HOME. Settings go in and out through the free functions, which
// find the file from the environment, or through a CProfile given its path. Put and Get handle the
// raw bytes, so tests can plant damaged text and compare the exact layout after a write. A rewrite
// has to keep what it could not read without letting it turn into settings.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    m_root = fs::temp_directory_path() / ("tarvas3-profile-" + std::to_string(seed()) + std::to_string(seed()));
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path Ini() const { return m_root / "config" / "tarvas3" / "settings.ini"; }
  void Put(const std::string& text) const {
    fs::create_directories(Ini().parent_path());
    std::ofstream(Ini(), std::ios::binary) << text;
  }
  std::string Get() const {
    std::ifstream in(Ini(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path m_root;
};

TEST_F(ProfileTest, RoundTripsIntegersAndStrings) {
  EXPECT_EQ(GetProfileInt("Settings", "Tutorial", 1), 1u);  // nothing there yet
  // The result is unsigned, so a default of -1 comes back as the largest UINT and needs a cast to
  // compare as negative.
  EXPECT_EQ(GetProfileInt("Settings", "MMPOS", -1), static_cast<UINT>(-1));
  EXPECT_EQ(GetProfileString("Settings", "Name", "none"), "none");
  EXPECT_EQ(GetProfileString("Settings", "Name"), "");

  ASSERT_TRUE(WriteProfileInt("Settings", "Tutorial", 0));  // makes the folder
  // -65536 * 3 - 7 is -196615, the decimal text expected in the file below.
  ASSERT_TRUE(WriteProfileInt("Settings", "MMPOS", -65536 * 3 - 7));
  ASSERT_TRUE(WriteProfileString("Settings", "Name", "\xB0\xA1\xB3\xAA = x"));  // code page 949 bytes
  // Blanks at both ends of a value are kept, in the file and when it is read back.
  ASSERT_TRUE(WriteProfileString("Recent File List", "File1", " spaced "));
  EXPECT_EQ(Get(), "[Settings]\nTutorial=0\nMMPOS=-196615\nName=\xB0\xA1\xB3\xAA = x\n\n"
                   "[Recent File List]\nFile1= spaced \n");

  EXPECT_EQ(GetProfileInt("Settings", "Tutorial", 1), 0u);
  EXPECT_EQ(static_cast<int>(GetProfileInt("settings", "mmpos", -1)), -196615);  // letter case does not matter
  EXPECT_EQ(GetProfileString("Settings", "Name"), "\xB0\xA1\xB3\xAA = x");
  EXPECT_EQ(GetProfileString("Recent File List", "File1"), " spaced ");
  // Text that is no number gives the caller's default, not 0.
  EXPECT_EQ(GetProfileInt("Settings", "Name", 5), 5u);  // not a number

  // Changing a key keeps its place and its first spelling; a new profile object reads the file.
  ASSERT_TRUE(WriteProfileInt("SETTINGS", "tutorial", 1));
  // A fresh object has only the file to go by, so this proves that the change reached the disc.
  CProfile reader(Ini().string());
  EXPECT_EQ(reader.GetProfileInt("Settings", "Tutorial", 7), 1u);
  // The 22 characters are the first two lines, 11 each with their line ends.
  EXPECT_EQ(Get().substr(0, 22), "[Settings]\nTutorial=1\n");

  // Removing a key and a section.
  ASSERT_TRUE(WriteProfileString("Settings", "Name", nullptr));
  // A null key removes the whole section, while the null value above removed just one key.
  ASSERT_TRUE(WriteProfileString("Recent File List", nullptr, nullptr));
  EXPECT_EQ(Get(), "[Settings]\nTutorial=1\nMMPOS=-196615\n");
  int files = 0;
  // The settings file counts 1 and anything else 100, so one leftover would make 101 and the sum
  // is 1 only when the file is alone.
  for (const auto& entry : fs::directory_iterator(Ini().parent_path())) files += entry.path() == Ini() ? 1 : 100;
  EXPECT_EQ(files, 1);  // no temporary file left
}

TEST_F(ProfileTest, SeesChangesMadeOnDiscAndFollowsTheFolder) {
  ASSERT_TRUE(WriteProfileInt("Settings", "TB1", 1));
  Put("[Settings]\r\nTB1 = 0\r\n; a comment\r\n\r\nTB2=1\r\n");  // edited by hand, with CR LF
  // The last value written through the calls was 1, so reading 0 shows that the file is looked at
  // again after an outside change.
  EXPECT_EQ(GetProfileInt("Settings", "TB1", 5), 0u);
  EXPECT_EQ(GetProfileInt("Settings", "TB2", 5), 1u);

  setenv("XDG_CONFIG_HOME", (m_root / "other").c_str(), 1);
  // The new folder has no file yet, so the default comes back and not the value from the old
  // folder.
  EXPECT_EQ(GetProfileInt("Settings", "TB1", 5), 5u);
  ASSERT_TRUE(WriteProfileInt("Settings", "TB1", 3));
  EXPECT_TRUE(fs::exists(m_root / "other" / "tarvas3" / "settings.ini"));

  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (m_root / "home").c_str(), 1);
  ASSERT_TRUE(WriteProfileInt("Settings", "TB9", 9));
  EXPECT_TRUE(fs::exists(m_root / "home" / ".config" / "tarvas3" / "settings.ini"));
}

TEST_F(ProfileTest, SkipsOnlyTheLinesItCannotRead) {
  // Both keys are read with the default 5, so a 5 in the table means that the key was not found.
  // The texts are std::string because a plain literal would end at its first zero byte.
  const struct {
    const char* what;
    std::string text;
    int tb1;  // what TB1 reads (default 5)
    int tb2;
  } cases[] = {
      {"a line of garbage", "[Settings]\nTB1=1\n\x01\x02garbage\nTB2=2\n", 1, 2},
      {"a zero byte", std::string("[Settings]\nTB1=1\nTB2=\0\nTB1=4\n", 27), 1, 5},
      {"an unclosed section: its keys belong nowhere", "[Settings]\nTB1=1\n[Sett\nTB2=2\n", 1, 5},
      {"a zero byte in a section header: its keys belong nowhere",
       std::string("[Settings]\nTB1=1\n[Sett\0ings]\nTB2=2\nTB1=7\n", 41), 1, 5},
      {"a section named again after a damaged one", "[Settings]\nTB1=1\n[Sett\nTB1=7\n[Settings]\nTB2=2\n", 1, 2},
      {"a key before any section", "TB1=1\n[Settings]\nTB2=2\n", 5, 2},
      {"a cut last line", "[Settings]\nTB1=1\nTB2", 1, 5},
      {"a cut value", "[Settings]\nTB1=1\nTB2=1", 1, 1},
      {"an empty key", "[Settings]\nTB1=1\n=3\nTB2=2\n", 1, 2},
      {"a repeated key: the first counts", "[Settings]\nTB1=1\nTB1=9\nTB2=2\n", 1, 2},
      {"random bytes", "\xFF\xFE\x80[]=\n\n", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(c.text);
    CProfile profile(Ini().string());
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt("Settings", "TB1", 5)), c.tb1);
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt("Settings", "TB2", 5)), c.tb2);
    // Writing keeps every setting, and the lines it could not read stay unread.
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "TB3", 3));
    // Read again from disc, since the rewrite could have moved a key from under a damaged header
    // into Settings, or lost one.
    CProfile again(Ini().string());
    EXPECT_EQ(static_cast<int>(again.GetProfileInt("Settings", "TB1", 5)), c.tb1);
    EXPECT_EQ(static_cast<int>(again.GetProfileInt("Settings", "TB2", 5)), c.tb2);
    EXPECT_EQ(again.GetProfileInt("Settings", "TB3", 5), 3u);
  }
}

TEST_F(ProfileTest, ARewriteKeepsTheLinesItCouldNotRead) {
  // The literal is split after \x01 because b, a and d are hex digits and would be taken into the
  // escape. "[Sou nd" is never closed, so the Volume below it belongs to no section.
  Put("junk before\n[Settings]\nTB1=1\n\x01" "bad\nTB2=2\n[Sou nd\nVolume=3\n[Map]\nZoom=2\n");
  ASSERT_TRUE(WriteProfileInt("Settings", "TB3", 3));
  ASSERT_TRUE(WriteProfileInt("Sound", "Volume", 4));  // a new section, not the damaged one
  // TB3 goes after the last key of Settings and before the damaged header. A blank line is put
  // ahead of each readable section, but not ahead of the damaged one, which stays as text.
  EXPECT_EQ(Get(),
            "junk before\n\n[Settings]\nTB1=1\n\x01" "bad\nTB2=2\nTB3=3\n[Sou nd\nVolume=3\n\n[Map]\nZoom=2\n\n"
            "[Sound]\nVolume=4\n");
  EXPECT_EQ(GetProfileInt("Map", "Zoom", 0), 2u);
  EXPECT_EQ(GetProfileInt("Sound", "Volume", 0), 4u);
}

TEST_F(ProfileTest, TrailingCarriageReturnsAndBlanksAreNotPartOfTheValue) {
  // Blanks mixed in with or standing before the trailing carriage returns go with them, so "2 \r
  // \r" reads as 2. A value without carriage returns keeps its final blank, as " spaced " does in
  // the round trip.
  Put("[Settings]\r\r\nTB1=5\r\r\nTB2=2 \r \r\nName=abc\t\r\r\r\n");
  CProfile profile(Ini().string());
  EXPECT_EQ(profile.GetProfileInt("Settings", "TB1", 7), 5u);
  EXPECT_EQ(profile.GetProfileInt("Settings", "TB2", 7), 2u);
  EXPECT_EQ(profile.GetProfileString("Settings", "Name"), "abc");
  ASSERT_TRUE(profile.WriteProfileInt("Settings", "TB3", 3));
  // The rewrite stores the trimmed values and ends each line with a plain LF.
  EXPECT_EQ(Get(), "[Settings]\nTB1=5\nTB2=2\nName=abc\nTB3=3\n");
}

TEST_F(ProfileTest, RefusesWhatTheFileCannotHold) {
  ASSERT_TRUE(WriteProfileInt("Settings", "TB1", 1));
  const std::string before = Get();
  EXPECT_FALSE(WriteProfileString("Settings", "TB1", "two\nlines"));
  // A carriage return at the end would be trimmed on the next read, so the value could not come
  // back as given.
  EXPECT_FALSE(WriteProfileString("Settings", "TB1", "cr\r"));
  // A line is split at its first equals sign, so this key would read back as A with the value
  // "B=1".
  EXPECT_FALSE(WriteProfileInt("Settings", "A=B", 1));
  EXPECT_FALSE(WriteProfileInt("Settings", "[TB]", 1));
  EXPECT_FALSE(WriteProfileInt("Settings", "", 1));
  EXPECT_FALSE(WriteProfileInt("Set]tings", "TB1", 1));
  EXPECT_FALSE(WriteProfileInt("Line\nBreak", "TB1", 1));
  EXPECT_FALSE(WriteProfileInt(nullptr, "TB1", 1));
  // Refusals leave the file the same byte for byte.
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(GetProfileInt("Settings", "TB1", 5), 1u);
  // Reading with a null section is no error; it gives the default.
  EXPECT_EQ(GetProfileInt(nullptr, "TB1", 5), 5u);
}

}  // namespace
