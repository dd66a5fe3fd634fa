/*
 * Keeps the window's scale, aspect, full screen and volume in a small text file between runs.
 * Loading reads the file whole, within a size limit, and parses it strictly: one bad line gives up
 * the whole file, and the defaults are used with a warning. Saving writes a temporary file beside
 * the real one and renames it into place. An empty path turns both off, and no failure here is
 * thrown to the caller as an error.
 */
#include "frontend/window/window_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zorka::window {
namespace {

// A settings file is a few dozen bytes; anything much larger is not one.
constexpr std::size_t kMostBytes = 4096;

void warn(const std::string& message) { std::fprintf(stderr, "zorka: %s\n", message.c_str()); }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole text must be the number: "8x" stops before the end, and an empty text or "+5" isn't a
// number to from_chars. A value too large for int fails as well.
std::optional<int> whole_number(std::string_view text, int lowest, int highest) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

std::optional<bool> yes_or_no(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// For /a/b/c the loop makes /a and /a/b, and the last line makes /a/b/c. The search starts at 1 to
// pass over the root's slash. A name that exists already counts as made, whatever it is; errno
// tells the caller about other failures.
bool make_folder(const std::string& path) {
  // Every folder on the way, each private to the user as XDG asks.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string settings_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over as if the variable were unset. With no absolute path in either
  // variable the result is empty, which loading and saving take as nothing to do.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/zorka/window.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zorka/window.conf";
  return {};
}

// On failure error holds the reason with its line number, counted from 1 with blank and comment
// lines included. Names left out keep their defaults, and of a name given twice the later line
// wins.
std::optional<WindowSettings> parse_settings(std::string_view text, std::string& error) {
  WindowSettings settings;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The rest is cut off before the line is looked at, so the continue below can't loop on the
    // same line. A last line without a newline leaves nothing.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    const std::string at = "line " + std::to_string(number) + ": ";
    if (equals == std::string_view::npos) {
      error = at + "not 'name = value'";
      return std::nullopt;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    bool good = false;
    if (name == "scale") {
      const auto scale = whole_number(value, 1, 8);
      if ((good = scale.has_value())) settings.scale = *scale;
    } else if (name == "aspect") {
      if ((good = value == "4:3" || value == "1:1")) settings.crt_aspect = value == "4:3";
    } else if (name == "full_screen") {
      const auto full = yes_or_no(value);
      if ((good = full.has_value())) settings.full_screen = *full;
    } else if (name == "volume") {
      const auto volume = whole_number(value, 0, 100);
      if ((good = volume.has_value())) settings.volume = *volume;
    } else {
      error = at + "unknown setting '" + std::string(name) + "'";
      return std::nullopt;
    }
    if (!good) {
      error = at + "'" + std::string(value) + "' is not a value for " + std::string(name);
      return std::nullopt;
    }
  }
  return settings;
}

// The names and values must stay ones that parse_settings() accepts, or the next run would ignore
// the whole file. The first line begins with # and is skipped there.
std::string format_settings(const WindowSettings& settings) {
  return "# zorka's window as it was last left; rewritten whenever a window closes\n"
         "scale = " +
         std::to_string(settings.scale) + "\naspect = " + (settings.crt_aspect ? "4:3" : "1:1") +
         "\nfull_screen = " + (settings.full_screen ? "yes" : "no") + "\nvolume = " + std::to_string(settings.volume) +
         "\n";
}

WindowSettings load_settings(const std::string& path) {
  if (path.empty()) return {};
  // O_NONBLOCK keeps the opening of a named pipe from waiting for a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. Neither gets past the check for an ordinary file
  // below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // A file that isn't there yet is normal, so the defaults are used without a warning.
    if (errno != ENOENT && errno != ENOTDIR) warn("ignoring " + path + ": " + std::strerror(errno));
    return {};
  }
  std::string text;
  std::string problem;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "not an ordinary file";
  } else {
    // The byte beyond the limit tells the two cases apart: a file of 4096 bytes is read, and one
    // of 4097 is refused.
    char buffer[kMostBytes + 1];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = std::strerror(errno);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kMostBytes) {
        problem = "larger than a settings file can be";
        break;
      }
    }
  }
  ::close(fd);
  std::optional<WindowSettings> settings;
  if (problem.empty()) settings = parse_settings(text, problem);
  if (!settings) {
    warn("ignoring the window's settings in " + path + ": " + problem);
    return {};
  }
  return *settings;
}

void save_settings(const std::string& path, const WindowSettings& settings) {
  if (path.empty()) return;
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !make_folder(path.substr(0, slash))) {
    warn("cannot remember the window's settings in " + path + ": " + std::strerror(errno));
    return;
  }
  // The temporary file lies in the same folder because rename() can't cross file systems.
  // mkstemp() replaces the six X's in place, so the string then holds the real name.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    warn("cannot remember the window's settings in " + path + ": " + std::strerror(errno));
    return;
  }
  const std::string text = format_settings(settings);
  bool ok = true;
  std::size_t done = 0;
  // write() may take only part of the text, so done moves on and the rest is tried again.
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The reason is kept now, as the calls that follow may change errno.
  int error = ok ? 0 : errno;
  // mkstemp makes it 0600; a settings file is no secret, so it gets the usual
  // 0644 where it can (and keeps 0600 where it cannot).
  if (ok) (void)::fchmod(fd, 0644);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // Renaming comes only after everything was written and closed without error, so a failed save
  // leaves the earlier settings as they were.
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    warn("cannot remember the window's settings in " + path + ": " + std::strerror(error != 0 ? error : EIO));
  }
}

}  // namespace zorka::window
