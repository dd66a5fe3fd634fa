/*
 * Tests the window's settings from text to file: parsing and formatting, loading and saving in a
 * temporary folder, and the choice of path from the environment. The parser reports a fault
 * through its error string and returns nullopt; the loader turns that into a warning on stderr and
 * falls back to the defaults.
 */
#include "frontend/window/window_settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zorka::window {
namespace {

TEST(WindowSettings, TheFileIsReadAsWrittenAndAnythingElseIsRefusedWithItsLine) {
  const WindowSettings some{.scale = 3, .crt_aspect = true, .full_screen = true, .volume = 40};
  std::string error;
  // Formatting and parsing must be inverses, or saved settings would come back changed.
  EXPECT_EQ(parse_settings(format_settings(some), error), some);
  EXPECT_EQ(parse_settings("", error), WindowSettings{});
  // Comments, blank lines, outer spaces, a missing space around '=' and a CR before the newline
  // are all accepted; settings not named keep their defaults.
  EXPECT_EQ(parse_settings("# a comment\n\n  scale=4  \r\n", error), (WindowSettings{.scale = 4}));
  struct Case {
    const char* text;
    const char* error;
  };
  const Case broken[] = {
      {"scale = 9\n", "line 1: '9' is not a value for scale"},
      {"scale = 2\nvolume = 101\n", "line 2: '101' is not a value for volume"},
      {"volume = -1\n", "line 1: '-1' is not a value for volume"},
      {"aspect = 16:9\n", "line 1: '16:9' is not a value for aspect"},
      {"full_screen = maybe\n", "line 1: 'maybe' is not a value for full_screen"},
      {"colour = green\n", "line 1: unknown setting 'colour'"},
      {"\n\nscale 2\n", "line 3: not 'name = value'"},
  };
  for (const Case& c : broken) {
    // Cleared so that a message left by the previous row cannot pass for this one's.
    error.clear();
    EXPECT_EQ(parse_settings(c.text, error), std::nullopt) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart. The folder is removed but not
    // created, so saving has to make both it and the zorka folder inside.
    folder_ = std::filesystem::temp_directory_path() / ("zorka-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path() const { return (folder_ / "zorka" / "window.conf").string(); }
  std::filesystem::path folder_;
};

TEST_F(SettingsFile, SavedSettingsComeBackAndTheFoldersAreMade) {
  EXPECT_EQ(load_settings(path()), WindowSettings{});  // no file yet: the defaults, silently
  const WindowSettings some{.scale = 1, .crt_aspect = true, .full_screen = false, .volume = 0};
  save_settings(path(), some);
  EXPECT_EQ(load_settings(path()), some);
  // Nothing is left beside it.
  int files = 0;
  // Counts every entry in the folder, so a temporary file left by saving would make it 2.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_ / "zorka")) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, ABrokenFileIsIgnoredWithOneWarningLine) {
  // The test writes this file itself, and ofstream does not create missing folders.
  std::filesystem::create_directories(folder_ / "zorka");
  { std::ofstream(path()) << "scale = 2\nvolume = loud\n"; }
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_settings(path()), WindowSettings{});
  const std::string said = testing::internal::GetCapturedStderr();
  // Compared whole, so a second line of output would fail as well.
  EXPECT_EQ(said,
            "zorka: ignoring the window's settings in " + path() + ": line 2: 'loud' is not a value for volume\n");
  // A file far larger than settings can be is not read whole.
  { std::ofstream(path()) << std::string(100000, '#'); }
  // A single line of '#' is a valid comment to the parser, so this warning can only come from the
  // check on size.
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_settings(path()), WindowSettings{});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than a settings file"), std::string::npos);
}

TEST(WindowSettings, TheFileLivesInTheXdgConfigFolder) {
  const char* saved_config = std::getenv("XDG_CONFIG_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned; afterwards the old
  // pointers are only compared with null.
  const std::string config = saved_config != nullptr ? saved_config : "";
  const std::string home = saved_home != nullptr ? saved_home : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(settings_path(), "/somewhere/config/zorka/window.conf");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as XDG says
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(settings_path(), "/home/player/.config/zorka/window.conf");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable set there is no place for the file, and the path is empty.
  EXPECT_EQ(settings_path(), "");
  // Puts the environment back for later tests in this process. A variable that was unset at the
  // start stays unset, as both were just removed.
  if (saved_config != nullptr) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (saved_home != nullptr) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace zorka::window
