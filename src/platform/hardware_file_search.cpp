// File search: is there an entry that matches a pattern and an attribute
// mask? The last part of the pattern may hold the wildcards `*` (any run of
// characters, dots included) and `?` (any one character); the directories
// before it are taken as written, with '/' between them. A final ".*"
// also matches names without an extension, so "*.*" matches every name as
// it does on DOS. Names compare as the host's file system compares them
// (case-sensitively on Linux), so a name the search finds is a name that
// load_plane can open.
//
// Attributes as a DOS search treats them: ordinary files always match; a
// directory only with 10h in the mask, a hidden entry (a dot-file here)
// only with 02h, and a system entry (here: a device, pipe or socket) only
// with 04h. Read-only (01h) and archive (20h) do not restrict the search,
// and the host keeps no volume label for 08h to find.
#include <filesystem>
#include <string>

#include "platform/hardware_services.hpp"

namespace zorka::platform {
namespace {
namespace fs = std::filesystem;

bool has_wildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Glob match of `name` against `pattern` with `*` and `?`, in linear steps
// per backtrack (no exponential blow-up on many stars).
bool glob_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool name_matches(std::string_view pattern, std::string_view name) {
  if (glob_match(pattern, name)) {
    return true;
  }
  // "NAME.*" also finds "NAME" with no extension.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos) {
    return glob_match(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

bool attributes_admit(const fs::file_status& status, std::string_view name, std::uint16_t mask) {
  const bool special = name == "." || name == "..";
  if (!special && !name.empty() && name.front() == '.' && (mask & ATTR_HIDDEN) == 0) {
    return false;
  }
  if (fs::is_directory(status)) {
    return (mask & ATTR_DIRECTORY) != 0;
  }
  if (!fs::is_regular_file(status)) {
    return (mask & ATTR_SYSTEM) != 0;
  }
  return true;
}

// The entry's status, following a symbolic link; a dangling link counts as
// the link itself, an ordinary entry.
fs::file_status entry_status(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    status = fs::symlink_status(path, ec);
  }
  if (fs::is_symlink(status)) {
    status = fs::file_status(fs::file_type::regular);
  }
  return status;
}
}  // namespace

std::int16_t HardwareServices::file_exists(std::string_view pattern, std::int16_t attributes) {
  if (pattern.empty() || pattern.find('\0') != std::string_view::npos) {
    return 0;
  }
  const auto mask = static_cast<std::uint16_t>(attributes);
  const std::size_t slash = pattern.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  std::string_view directory = ".";
  if (slash == 0) {
    directory = "/";
  } else if (slash != std::string_view::npos) {
    directory = pattern.substr(0, slash);
  }
  if (name.empty() || has_wildcards(directory)) {
    return 0;
  }

  if (!has_wildcards(name)) {
    const fs::path path{std::string(pattern)};
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
      return 0;
    }
    return attributes_admit(entry_status(path), name, mask) ? 1 : 0;
  }

  std::error_code ec;
  for (fs::directory_iterator it{fs::path{std::string(directory)}, ec}, end; !ec && it != end; it.increment(ec)) {
    const std::string entry_name = it->path().filename().string();
    if (name_matches(name, entry_name) && attributes_admit(entry_status(it->path()), entry_name, mask)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace zorka::platform
