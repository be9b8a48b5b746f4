#pragma once

#include <string>
#include <string_view>

namespace murkel {

// The still-escaped path of an absolute URI: what follows the authority, up to '?' or '#'.
std::string_view uri_path(std::string_view uri);

// The request path as the resource lookup wants it: one trailing "/" dropped, percent-escapes
// decoded (invalid UTF-8 becomes U+FFFD), "index.html" when empty, otherwise one leading "/" dropped.
std::string normalize_request_path(std::string_view raw_path);

// True when the URI belongs to the application's own pages.
bool is_app_uri(std::string_view uri);

// Navigation the window may follow: the app's own pages and its own object URLs (downloads).
bool is_navigation_allowed(std::string_view uri);

inline constexpr std::string_view app_scheme = "murkel";
inline constexpr std::string_view app_origin = "murkel://localhost";
inline constexpr std::string_view app_start_uri = "murkel://localhost/";
// The start page again, with the start parameter "crashed=1" that tells the landing screen the web
// process stopped and nothing was saved.
std::string crash_reload_uri(std::string_view start_page);

}
