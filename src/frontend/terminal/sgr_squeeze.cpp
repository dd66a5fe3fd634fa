/*
 * Filters a stream of terminal output so that colour and attribute changes are written only when
 * something is about to show them. The feed loop folds each rendition sequence into wanted_, and
 * settle writes the difference from shown_ just before text, an erase or an unknown escape goes
 * out. A sequence that apply rejects makes the stream opaque: renditions then pass through
 * untouched until one that starts with a reset is understood. Pieces must arrive in stream order,
 * since the renditions and a cut-off sequence carry over between calls.
 */
#include "frontend/terminal/sgr_squeeze.hpp"

#include <charconv>
#include <vector>

namespace zorka::terminal {
namespace {
constexpr char kEsc = '\x1b';

// Final bytes of control sequences that neither print nor erase: cursor
// moves, the scrolling region and mode switches.
bool rendition_free(char final) {
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case 'f':
    case 'd':
    case 'r':
    case 'h':
    case 'l': return true;
    // An unlisted final byte counts as depending on the rendition, which costs at most an early
    // colour change.
    default: return false;
  }
}

// An empty parameter counts as 0, so ESC[m is a reset and ;1 is a reset followed by bold. Trailing
// characters or an overflow make it fail.
bool number(std::string_view token, int& value) {
  if (token.empty()) {
    value = 0;
    return true;
  }
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc{} && end == token.data() + token.size();
}
}  // namespace

// Works on a copy and stores it only at the end, so a list rejected halfway leaves r as it was and
// feed can still settle the old wanted_.
bool SgrSqueeze::apply(Rendition& r, std::string_view params) {
  std::vector<std::string_view> tokens;
  for (std::size_t from = 0;;) {
    const std::size_t semi = params.find(';', from);
    tokens.push_back(params.substr(from, semi == std::string_view::npos ? std::string_view::npos : semi - from));
    if (semi == std::string_view::npos) break;
    from = semi + 1;
  }
  Rendition next = r;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    int n = 0;
    if (!number(tokens[i], n)) return false;
    if (n == 0) {
      next = {};
    } else if (n >= 1 && n <= 9) {
      next.attrs |= 1U << n;
    } else if (n == 22) {
      next.attrs &= ~((1U << 1) | (1U << 2));
    } else if (n >= 23 && n <= 29 && n != 26) {
      // 24 clears bit 4 and 27 clears bit 7; 25 ends both blink speeds, bits 5 and 6.
      next.attrs &= ~(1U << (n - 20));
      if (n == 25) next.attrs &= ~(1U << 6);
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
      next.fg = std::string(tokens[i]);
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      next.bg = std::string(tokens[i]);
    } else if (n == 39) {
      next.fg.clear();
    } else if (n == 49) {
      next.bg.clear();
    } else if (n == 38 || n == 48) {
      // 38;5;N or 38;2;R;G;B (48 for the background).
      int kind = 0;
      if (i + 1 >= tokens.size() || !number(tokens[i + 1], kind) || (kind != 5 && kind != 2)) return false;
      const std::size_t count = kind == 5 ? 1 : 3;
      if (i + 1 + count >= tokens.size()) return false;
      std::string colour(tokens[i]);
      for (std::size_t k = 1; k <= count + 1; ++k) {
        int part = 0;
        if (!number(tokens[i + k], part)) return false;
        colour += ';';
        colour += tokens[i + k];
      }
      (n == 38 ? next.fg : next.bg) = colour;
      // Skips the arguments so they are not read as codes: in 38;5;196;1, i goes from 0 to 2 and
      // the loop's step lands on the 1.
      i += count + 1;
    } else {
      return false;
    }
  }
  r = next;
  return true;
}

void SgrSqueeze::settle(std::string& out) {
  if (opaque_ || (known_ && shown_ == wanted_)) return;
  // An attribute is dropped only through a full reset: going from bold with colour 31 to plain 31
  // sends 0;31, while going from 31 to the default colour sends 39.
  const bool reset = !known_ || (shown_.attrs & ~wanted_.attrs) != 0;
  const Rendition base = reset ? Rendition{} : shown_;
  std::string params = reset ? "0" : "";
  const auto add = [&params](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  for (unsigned n = 1; n <= 9; ++n) {
    if ((wanted_.attrs & ~base.attrs & (1U << n)) != 0) add(std::to_string(n));
  }
  if (wanted_.fg != base.fg) add(wanted_.fg.empty() ? "39" : wanted_.fg);
  if (wanted_.bg != base.bg) add(wanted_.bg.empty() ? "49" : wanted_.bg);
  if (params == "0") params.clear();
  out += kEsc;
  out += '[';
  out += params;
  out += 'm';
  shown_ = wanted_;
  known_ = true;
}

std::string SgrSqueeze::feed(std::string_view bytes, bool settle_at_end) {
  std::string data = std::move(partial_);
  partial_.clear();
  data.append(bytes);
  std::string out;
  out.reserve(data.size());
  std::size_t i = 0;
  while (i < data.size()) {
    const char c = data[i];
    if (c != kEsc) {
      // These draw nothing, so a held change can wait past them.
      if (c == '\r' || c == '\b' || c == '\x0e' || c == '\x0f') {
        out += c;
        ++i;
        continue;
      }
      // Text (or another control): it shows in the rendition wanted.
      std::size_t end = i;
      while (end < data.size() && data[end] != kEsc && data[end] != '\r' && data[end] != '\b') ++end;
      settle(out);
      out.append(data, i, end - i);
      i = end;
      continue;
    }
    if (i + 1 >= data.size()) break;  // cut off: kept for the next piece
    const char kind = data[i + 1];
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < data.size() && data[j] >= 0x30 && data[j] <= 0x3F) ++j;
      const std::size_t params_end = j;
      while (j < data.size() && data[j] >= 0x20 && data[j] <= 0x2F) ++j;
      if (j >= data.size()) break;
      const std::string_view sequence(data.data() + i, j + 1 - i);
      const std::string_view params(data.data() + i + 2, params_end - (i + 2));
      const char final = data[j];
      i = j + 1;
      if (final == 'm' && params_end == j) {
        if (opaque_) {
          // Passed on as it is until a reset makes the rendition known again.
          out += sequence;
          Rendition fresh;
          if ((params.empty() || params.front() == '0' || params.front() == ';') && apply(fresh, params)) {
            shown_ = wanted_ = fresh;
            known_ = true;
            opaque_ = false;
          }
          continue;
        }
        if (apply(wanted_, params)) continue;  // held until something shows it
        // The unknown sequence builds on what came before it, so the held change must reach the
        // terminal first.
        settle(out);
        out += sequence;
        opaque_ = true;
        continue;
      }
      if (!rendition_free(final)) settle(out);
      out += sequence;
      continue;
    }
    if (kind == '(' || kind == ')') {
      if (i + 2 >= data.size()) break;
      out.append(data, i, 3);  // a character set: no rendition in it
      i += 3;
      continue;
    }
    // Any other escape: sent as it comes, after the rendition it may keep.
    settle(out);
    out.append(data, i, 2);
    if (kind == '8' || kind == 'c') known_ = false;  // restores or resets the rendition
    i += 2;
  }
  // Everything from an unfinished escape on is kept: after a piece ending in ESC[3, a next one
  // starting with 1m is read as ESC[31m.
  partial_.assign(data, i, std::string::npos);
  if (settle_at_end) {
    out += partial_;
    partial_.clear();
    settle(out);
  }
  return out;
}

}  // namespace zorka::terminal
