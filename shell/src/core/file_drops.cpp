/*
 * Keeps the files of the latest drop and gives them addresses the page can fetch. replace() stores
 * the files and raises the drop number, event_script() writes that number and each index into
 * URLs, and file_for() maps such a path back to its file.
 */
#include "file_drops.h"

#include "utf8.h"

#include <charconv>

namespace murkel {

namespace {

std::optional<std::uint64_t> parse_decimal(std::string_view text)
{
    // Leading zeros are refused, so each number has one spelling: "0" is accepted, "01" is not.
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow reports an error, and trailing characters leave end short of the text, so "12a"
    // fails too.
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}

void DropList::replace(std::vector<DroppedFile> files)
{
    m_files = std::move(files);
    ++m_drop_number;
}

bool DropList::is_drop_route(std::string_view normalized_path)
{
    // The character after the route must be '/', so a longer name that merely begins with the
    // route does not count.
    return normalized_path.starts_with(dropped_file_route)
        && (normalized_path.size() == dropped_file_route.size() || normalized_path[dropped_file_route.size()] == '/');
}

DroppedFile const* DropList::file_for(std::string_view normalized_path) const
{
    if (!is_drop_route(normalized_path) || normalized_path.size() == dropped_file_route.size())
        return nullptr;
    std::string_view rest = normalized_path.substr(dropped_file_route.size() + 1);
    auto const slash = rest.find('/');
    if (slash == std::string_view::npos)
        return nullptr;
    auto const drop = parse_decimal(rest.substr(0, slash));
    auto const index = parse_decimal(rest.substr(slash + 1));
    // An address from an earlier drop fails on its number even if its index still exists.
    if (!drop || !index || *drop != m_drop_number || *index >= m_files.size())
        return nullptr;
    // The pointer goes into m_files and is valid until the next replace().
    return &m_files[*index];
}

std::string DropList::event_script(int x, int y) const
{
    std::string files = "[";
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (i)
            files += ",";
        std::string const url = "/" + std::string(dropped_file_route) + "/" + std::to_string(m_drop_number) + "/" + std::to_string(i);
        files += "{\"name\":" + json_quote(to_valid_utf8(m_files[i].name)) + ",\"url\":" + json_quote(url) + "}";
    }
    files += "]";
    return "window.dispatchEvent(new CustomEvent(" + json_quote(file_drop_event) + ",{detail:{files:" + files
        + ",x:" + std::to_string(x) + ",y:" + std::to_string(y) + "}}));";
}

}
