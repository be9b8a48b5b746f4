/*
 * Takes request URIs apart and decides which ones belong to the app. uri_path() cuts out the raw
 * path, normalize_request_path() decodes it into a resource name, and is_app_uri() backs the
 * navigation check.
 */
#include "request_path.h"

#include "utf8.h"

namespace murkel {

namespace {

// Just text is folded, so prefix must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}

std::string_view uri_path(std::string_view uri)
{
    auto const scheme_end = uri.find("://");
    std::string_view rest = scheme_end == std::string_view::npos ? uri : uri.substr(scheme_end + 3);
    auto const path_start = rest.find_first_of("/?#");
    if (path_start == std::string_view::npos || rest[path_start] != '/')
        return {};
    rest.remove_prefix(path_start);
    return rest.substr(0, rest.find_first_of("?#"));
}

std::string normalize_request_path(std::string_view raw_path)
{
    // This happens before decoding, so a final "%2F" is not removed here. "/" becomes empty and
    // yields "index.html".
    if (!raw_path.empty() && raw_path.back() == '/')
        raw_path.remove_suffix(1);
    std::string path = percent_decode(raw_path);
    if (path.empty())
        return "index.html";
    if (path.front() == '/')
        path.erase(0, 1);
    return path;
}

bool is_app_uri(std::string_view uri)
{
    if (!starts_with_ignoring_case(uri, "murkel://localhost"))
        return false;
    // The cut uses app_origin's length, which must equal that of the literal tested above.
    std::string_view const rest = uri.substr(app_origin.size());
    // Without this boundary test, a host such as "localhost.example" would pass on its prefix
    // alone.
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_navigation_allowed(std::string_view uri)
{
    if (starts_with_ignoring_case(uri, "blob:"))
        return is_app_uri(uri.substr(5));
    // about:blank and about:srcdoc are refused too: the app has no frames, and a blank page must never replace it.
    return is_app_uri(uri);
}

std::string crash_reload_uri(std::string_view start_page)
{
    return std::string(app_start_uri) + std::string(start_page) + "?crashed=1";
}

}
