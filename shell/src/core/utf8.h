#pragma once

#include <string>
#include <string_view>

namespace murkel {

// Copies the bytes, replacing every invalid UTF-8 sequence with U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// Decodes %XX escapes into bytes; a '%' not followed by two hex digits stays as it is.
// The result is made valid UTF-8, so invalid escaped sequences become U+FFFD.
std::string percent_decode(std::string_view text);

// The text as a JSON string literal, quotes included.
std::string json_quote(std::string_view utf8_text);

}
