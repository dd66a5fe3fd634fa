// The asciicast v2 format: a header line with a JSON object, then one JSON
// array per output event, [time, "o", data], times in seconds from the start.
#pragma once

#include <string>
#include <string_view>

namespace zorka::app {

// The header line of an 80 x 25 recording.
std::string asciicast_header(std::string_view title);

// One output event line; `data` is UTF-8 terminal output.
std::string asciicast_event(double seconds, std::string_view data);

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD, so the result is always valid JSON.
std::string json_string(std::string_view utf8);

}  // namespace zorka::app
