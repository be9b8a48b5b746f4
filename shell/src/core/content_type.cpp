/*
 * Picks a MIME type for a resource, first from the path's extension and then from its leading
 * bytes. The extension is lower-cased into a caller's buffer and looked up in a table; signatures
 * are compared just when that lookup fails. A known extension therefore wins even over
 * contradicting content.
 */
#include "content_type.h"

#include <array>
#include <utility>

namespace murkel {

namespace {

// The result points into storage, so it must not outlive that buffer. "img/Logo.PNG" gives "png".
std::string_view lower_extension(std::string_view path, std::array<char, 16>& storage)
{
    // The directory part is cut off first, so the dot in "v1.2/readme" is not taken for the start
    // of an extension.
    auto const slash = path.rfind('/');
    std::string_view const name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto const dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 >= name.size())
        return {};
    std::string_view const extension = name.substr(dot + 1);
    // An extension over 16 characters would overrun the buffer. It is treated as none, which
    // leaves the choice to the leading bytes.
    if (extension.size() > storage.size())
        return {};
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        storage[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return { storage.data(), extension.size() };
}

// Keys must be lower case and at most 16 characters long, or lower_extension can never produce a
// match.
constexpr std::pair<std::string_view, std::string_view> by_extension[] = {
    { "html", "text/html" },
    { "htm", "text/html" },
    { "js", "text/javascript" },
    { "mjs", "text/javascript" },
    { "css", "text/css" },
    { "json", "application/json" },
    { "webmanifest", "application/manifest+json" },
    { "wasm", "application/wasm" },
    { "woff2", "font/woff2" },
    { "woff", "font/woff" },
    { "png", "image/png" },
    { "ico", "image/x-icon" },
    { "svg", "image/svg+xml" },
    { "jpg", "image/jpeg" },
    { "jpeg", "image/jpeg" },
    { "webp", "image/webp" },
    { "gif", "image/gif" },
    { "heic", "image/heic" },
    { "heif", "image/heif" },
    { "pdf", "application/pdf" },
    { "txt", "text/plain" },
    { "bin", "application/octet-stream" },
};

bool begins_with(std::span<std::uint8_t const> bytes, std::string_view signature)
{
    if (bytes.size() < signature.size())
        return false;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(signature[i]))
            return false;
    }
    return true;
}

std::string_view sniff(std::span<std::uint8_t const> bytes)
{
    using namespace std::string_view_literals;
    if (begins_with(bytes, "\x89PNG\r\n\x1A\n"sv))
        return "image/png";
    if (begins_with(bytes, "\xFF\xD8\xFF"sv))
        return "image/jpeg";
    if (begins_with(bytes, "wOF2"sv))
        return "font/woff2";
    // The sv suffix keeps the literal's full length. Converted from a plain C string, this
    // signature would end at its leading NUL, become empty and match every input.
    if (begins_with(bytes, "\0asm"sv))
        return "application/wasm";
    if (begins_with(bytes, "%PDF-"sv))
        return "application/pdf";
    if (begins_with(bytes, "\0\0\1\0"sv))
        return "image/x-icon";
    // An ISO media file starts with a four-byte box size, so the brand is compared from offset 4;
    // 4 + 8 signature bytes make the 12 required here.
    if (bytes.size() >= 12 && begins_with(bytes.subspan(4), "ftypheic"sv))
        return "image/heic";
    // HTML by its opening, ignoring letter case and leading white space.
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t'))
        ++i;
    for (std::string_view const opening : { "<!doctype html"sv, "<html"sv }) {
        // i never exceeds bytes.size(), so the subtraction cannot wrap, even for empty input or
        // input that is all white space.
        if (bytes.size() - i < opening.size())
            continue;
        bool matches = true;
        for (std::size_t k = 0; k < opening.size() && matches; ++k) {
            auto c = bytes[i + k];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<std::uint8_t>(c - 'A' + 'a');
            matches = c == static_cast<std::uint8_t>(opening[k]);
        }
        if (matches)
            return "text/html";
    }
    return {};
}

}

std::string_view content_type_for(std::string_view path, std::span<std::uint8_t const> leading_bytes)
{
    std::array<char, 16> storage {};
    std::string_view const extension = lower_extension(path, storage);
    for (auto const& [known, type] : by_extension) {
        if (extension == known)
            return type;
    }
    if (auto const sniffed = sniff(leading_bytes); !sniffed.empty())
        return sniffed;
    return "application/octet-stream";
}

bool is_text_content_type(std::string_view content_type)
{
    return content_type.starts_with("text/") || content_type == "application/json"
        || content_type == "application/manifest+json" || content_type == "image/svg+xml";
}

}
