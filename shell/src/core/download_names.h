#pragma once

#include "result.h"

#include <functional>
#include <string>
#include <string_view>

namespace murkel {

// The page's suggested name made safe as a file name: valid UTF-8, no path separators or control
// characters, no leading dots or spaces, at most 200 bytes with the extension kept; "download"
// when nothing is left.
std::string safe_download_name(std::string_view suggested);

// The first of name, "stem (1).ext", "stem (2).ext", ... for which is_taken is false.
Result<std::string> first_free_name(std::string_view name, std::function<bool(std::string const&)> const& is_taken);

// The name a download is written under until it is complete.
std::string partial_download_name(std::string_view final_name);

}
