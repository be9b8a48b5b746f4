/*
 * Turns a page's suggested download name into one usable in a folder, finds a variant that is not
 * taken, and derives the name used while writing. The steps are independent functions on strings;
 * the file system is reached just through the is_taken callback.
 */
#include "download_names.h"

#include "utf8.h"

namespace murkel {

namespace {

constexpr std::size_t max_name_bytes = 200;

// Splits "name.ext" into "name" and ".ext"; a leading dot never starts an extension.
std::pair<std::string_view, std::string_view> split_extension(std::string_view name)
{
    auto const dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return { name, {} };
    return { name.substr(0, dot), name.substr(dot) };
}

// Cuts text to at most max bytes without splitting a UTF-8 sequence.
std::string_view cut_utf8(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    // text[end] is the first byte to be dropped. If it is a continuation byte, the cut falls
    // inside a character, so end moves back to that character's lead byte and the whole character
    // goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}

std::string safe_download_name(std::string_view suggested)
{
    std::string const valid = to_valid_utf8(suggested);
    std::string name;
    for (char const c : valid) {
        auto const byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            name += '_';
        else if (byte < 0x20 || byte == 0x7F)
            continue;
        else
            name += c;
    }
    // Separators have already become '_', so "../a" is ".._a" here and ends up as "_a"; ".." alone
    // becomes empty and yields "download".
    std::size_t start = 0;
    while (start < name.size() && (name[start] == '.' || name[start] == ' '))
        ++start;
    std::size_t end = name.size();
    while (end > start && (name[end - 1] == ' ' || name[end - 1] == '.'))
        --end;
    name = name.substr(start, end - start);
    if (name.empty())
        return "download";
    if (name.size() > max_name_bytes) {
        auto [stem, extension] = split_extension(name);
        // The length includes the dot. A longer tail is dropped, so the stem keeps at least 180
        // bytes of room before the UTF-8 cut.
        if (extension.size() > 20)
            extension = {};
        name = std::string(cut_utf8(stem, max_name_bytes - extension.size())) + std::string(extension);
    }
    return name;
}

Result<std::string> first_free_name(std::string_view name, std::function<bool(std::string const&)> const& is_taken)
{
    std::string candidate(name);
    if (!is_taken(candidate))
        return candidate;
    auto const [stem, extension] = split_extension(name);
    for (int n = 1; n <= 9999; ++n) {
        candidate = std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
        if (!is_taken(candidate))
            return candidate;
    }
    return Error { "no free file name for " + std::string(name) };
}

std::string partial_download_name(std::string_view final_name)
{
    // Names from safe_download_name never start with a dot, so a partial name cannot equal one of
    // them.
    return "." + std::string(final_name) + ".part";
}

}
