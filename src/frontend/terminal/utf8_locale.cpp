/*
 * Tries locales in turn, changing only LC_CTYPE, and stops at the first whose codeset reads back
 * as UTF-8.
 */
#include "frontend/terminal/utf8_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <stdexcept>

namespace zorka::terminal {
namespace {
bool codeset_is_utf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
}  // namespace

void use_utf8_locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && codeset_is_utf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8", "UTF-8"}) {
    // setlocale can succeed with another codeset, so each success is checked too.
    if (std::setlocale(LC_CTYPE, name) != nullptr && codeset_is_utf8()) return;
  }
  throw std::runtime_error("no UTF-8 locale is installed; install C.UTF-8 or set LANG to a UTF-8 locale");
}

}  // namespace zorka::terminal
