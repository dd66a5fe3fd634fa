/*
 * Finds a key name by linear search; both "Backslash" entries give 28h.
 */
#include "frontend/shared/scan_codes.hpp"

namespace zorka::shared {

int scan_code_of(std::string_view code) {
  for (const KeyPosition& key : kKeyPositions) {
    if (key.code == code) return key.scan;
  }
  return kNoScanCode;
}

}  // namespace zorka::shared
