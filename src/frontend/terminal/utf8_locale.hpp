// The character set the terminal is spoken to in: UTF-8.
#pragma once

namespace zorka::terminal {

// Makes the process's character type locale a UTF-8 one: the user's own if
// it is UTF-8, else C.UTF-8 or another common UTF-8 locale. Throws
// std::runtime_error when none is installed.
void use_utf8_locale();

}  // namespace zorka::terminal
