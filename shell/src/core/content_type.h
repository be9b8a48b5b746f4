#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace murkel {

// The MIME type of a resource from its extension, or from its leading bytes when the extension
// says nothing; "application/octet-stream" when neither does.
std::string_view content_type_for(std::string_view path, std::span<std::uint8_t const> leading_bytes);

// Text types are served with an explicit charset so that the page never guesses.
bool is_text_content_type(std::string_view content_type);

}
