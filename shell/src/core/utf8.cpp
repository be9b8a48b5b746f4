/*
 * Turns arbitrary bytes into valid UTF-8, decodes percent-escapes and writes JSON string literals.
 * percent_decode() collects raw bytes and passes them through to_valid_utf8(), so its result is
 * already the kind of text json_quote() expects. json_quote() does not check its input and copies
 * bytes from 0x80 up as they are, apart from two line separators.
 */
#include "utf8.h"

#include <cstdint>
#include <optional>

namespace murkel {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of bytes, or 0 when it is invalid.
std::size_t valid_sequence_length(std::string_view bytes)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // The first byte is read unconditionally, so bytes must not be empty.
    std::uint8_t const lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so the two-byte range begins at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        std::uint8_t const continuation = byte(i);
        // Only the second byte has a narrowed range: E0 80 80 is refused because 80 is below A0,
        // while E1 80 80 passes.
        std::uint8_t const min = i == 1 ? low : 0x80;
        std::uint8_t const max = i == 1 ? high : 0xBF;
        if (continuation < min || continuation > max)
            return 0;
    }
    return length;
}

std::optional<int> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

}

std::string to_valid_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t const length = valid_sequence_length(bytes);
        if (length == 0) {
            // Each byte that starts no valid sequence is replaced on its own: E2 82 41 gives
            // U+FFFD twice and then "A".
            out += replacement_character;
            bytes.remove_prefix(1);
        } else {
            out += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return out;
}

std::string percent_decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            auto const high = hex_value(text[i + 1]);
            auto const low = hex_value(text[i + 2]);
            if (high && low) {
                bytes += static_cast<char>(*high * 16 + *low);
                // Skips the two digits, so decoded output is not decoded again: "%2541" gives
                // "%41".
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    // The check waits until the whole text is decoded, because one character can span several
    // escapes: "%E2%82%AC" is a single euro sign.
    return to_valid_utf8(bytes);
}

std::string json_quote(std::string_view utf8_text)
{
    std::string out = "\"";
    for (char const c : utf8_text) {
        // Unsigned, since plain char may be signed, and bytes from 0x80 up would then count as
        // below 0x20.
        auto const byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                static constexpr char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[byte >> 4];
                out += digits[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    // U+2028 and U+2029 are valid JSON but end a line in older JavaScript parsers.
    std::string escaped;
    escaped.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Near the end compare() sees fewer than three bytes, which cannot match, so out[i + 2]
        // exists whenever this branch is taken.
        if (out.compare(i, 3, "\xE2\x80\xA8") == 0 || out.compare(i, 3, "\xE2\x80\xA9") == 0) {
            escaped += out[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            escaped += out[i];
        }
    }
    escaped += '"';
    return escaped;
}

}
