// What the window remembers between runs: its scale, picture shape, full
// screen and volume, in a small text file of its own under the XDG config
// folder ($XDG_CONFIG_HOME/zorka/window.conf, or ~/.config/zorka/window.conf).
// None of it touches a game or a recording. A file that cannot be read as
// written here is ignored with a one-line warning, and the next run writes a
// sound one in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorka::window {

struct WindowSettings {
  int scale = 2;             // 1..8
  bool crt_aspect = false;   // the CRT's 4:3 picture
  bool full_screen = false;  // at start-up
  int volume = 100;          // 0..100
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The settings file's path, or "" when neither XDG_CONFIG_HOME nor HOME
// names an absolute folder.
std::string settings_path();

// The settings a text holds, or nothing with `error` saying what is wrong
// and on which line. Lines are `name = value`; blank lines and lines that
// begin with # are skipped; a name left out keeps its default.
std::optional<WindowSettings> parse_settings(std::string_view text, std::string& error);
std::string format_settings(const WindowSettings& settings);

// The remembered settings: the defaults when there is no file, and when the
// file is broken, after one warning line on stderr.
WindowSettings load_settings(const std::string& path);
// Writes the settings in place of the file (a new file moved over it, so a
// crash never leaves half a file); a failure is one warning line on stderr.
void save_settings(const std::string& path, const WindowSettings& settings);

}  // namespace zorka::window
