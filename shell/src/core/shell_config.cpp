/*
 * Builds the shell's fixed configuration and the data it needs. build_shell_config() parses the
 * version, checks the resource order, then fills in the window, the access list, the content
 * policy and the icon. Problems come back as Error values, and the first one ends the build, so a
 * caller never gets a half-filled configuration. The icon is handed out as a view of static
 * storage, so it stays valid for the whole run.
 */
#include "shell_config.h"

#include "content_security_policy.h"

#include <array>
#include <charconv>

namespace murkel {

std::string SemanticVersion::to_string() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty())
        text += "-" + pre_release;
    if (!build.empty())
        text += "+" + build;
    return text;
}

namespace {

// Accepts one or more parts separated by dots, each made of ASCII letters, digits or '-'. The loop
// runs while start <= size so that a trailing dot is caught: in "rc." start reaches 3, the size,
// end is 3 as well, and the empty part fails.
bool is_identifier_text(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t start = 0; start <= text.size();) {
        auto const end = std::min(text.find('.', start), text.size());
        if (end == start)
            return false;
        for (std::size_t i = start; i < end; ++i) {
            char const c = text[i];
            bool const ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!ok)
                return false;
        }
        start = end + 1;
    }
    return true;
}

// Refuses empty text and leading zeros ("01", though "0" is fine); from_chars() reports overflow,
// and the end check refuses trailing characters as in "1x".
std::optional<unsigned> parse_number(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    unsigned value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}

Result<SemanticVersion> parse_semantic_version(std::string_view text)
{
    SemanticVersion version;
    std::string_view core = text;
    // The build part is cut off first because it may itself contain '-': in "1.2.3+a-b" a search
    // for '-' would otherwise take "b" for a pre-release.
    if (auto const plus = core.find('+'); plus != std::string_view::npos) {
        version.build = std::string(core.substr(plus + 1));
        core = core.substr(0, plus);
        if (!is_identifier_text(version.build))
            return Error { "invalid build metadata in version \"" + std::string(text) + "\"" };
    }
    if (auto const dash = core.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(core.substr(dash + 1));
        core = core.substr(0, dash);
        if (!is_identifier_text(version.pre_release))
            return Error { "invalid pre-release in version \"" + std::string(text) + "\"" };
    }
    std::array<unsigned*, 3> parts { &version.major, &version.minor, &version.patch };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto const dot = core.find('.');
        bool const last = i + 1 == parts.size();
        if (last != (dot == std::string_view::npos))
            return Error { "version \"" + std::string(text) + "\" is not major.minor.patch" };
        auto const number = parse_number(core.substr(0, dot));
        if (!number)
            return Error { "version \"" + std::string(text) + "\" has an invalid number" };
        *parts[i] = *number;
        core = last ? std::string_view {} : core.substr(dot + 1);
    }
    return version;
}

Result<ShellConfig> build_shell_config(ResourceTable const& resources)
{
    auto version = parse_semantic_version("1.0.0");
    if (!version.ok())
        return version.error();
    if (!resources.is_sorted())
        return Error { "the resource table is not sorted by path" };

    ShellConfig config;
    config.product_name = "Murkel Studio";
    config.version = version.take_value();
    config.identifier = "org.murkel.studio";

    WindowSettings& window = config.main_window;
    window.label = "main";
    window.start_page = "index.html";
    window.title = "Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer";
    window.inner_size = { 1280, 850 };
    window.min_inner_size = { 480, 600 };

    for (auto const& set : builtin_command_sets()) {
        config.security.access.add_set(set);
        config.security.access.grant(set.name + ":default");
    }
    auto const native = murkel_native_command_set();
    config.security.access.add_set(native);
    config.security.access.grant(native.name + ":default");

    // Scripts, styles, fonts, images, workers and WebAssembly only from the app itself; no frames, no eval.
    config.security.content_security_policy = std::string(content_security_policy);
    // Only the address is kept, so the table must outlive the configuration.
    config.resources = &resources;
    config.window_icon_rgba = window_icon_rgba();
    return config;
}

namespace {

// A dark rounded tile with a white page on it, the page crossed by a black redaction bar.
constexpr std::array<std::uint8_t, window_icon_bytes> draw_window_icon()
{
    std::array<std::uint8_t, window_icon_bytes> pixels {};
    for (int y = 0; y < window_icon_size; ++y) {
        for (int x = 0; x < window_icon_size; ++x) {
            std::uint8_t r = 0x0b, g = 0x0c, b = 0x10, a = 0xff;
            // dx and dy measure how far the pixel reaches into a corner zone and are 0 elsewhere.
            // Beyond a radius of 4 the pixel turns transparent: (1, 1) gives 9 + 9 = 18 > 16,
            // while (1, 2) gives 9 + 4 = 13 and stays opaque.
            int const dx = x < 4 ? 4 - x : (x > 27 ? x - 27 : 0);
            int const dy = y < 4 ? 4 - y : (y > 27 ? y - 27 : 0);
            if (dx * dx + dy * dy > 16)
                a = 0;
            bool const page = x >= 9 && x <= 22 && y >= 6 && y <= 25;
            bool const bar = x >= 11 && x <= 20 && y >= 13 && y <= 17;
            bool const line = x >= 11 && x <= 20 && (y == 9 || y == 21);
            // The page is painted before the line and the bar, which lie inside it and would
            // otherwise be covered.
            if (page) {
                r = 0xf8, g = 0xfa, b = 0xfc;
            }
            if (line) {
                r = 0x94, g = 0xa3, b = 0xb8;
            }
            if (bar) {
                r = 0x10, g = 0xb9, b = 0x81;
            }
            // Rows run from the top, four bytes a pixel: x = 31, y = 31 gives 1023 * 4 = 4092, so
            // its alpha lands in the last byte, 4095.
            auto const i = static_cast<std::size_t>((y * window_icon_size + x) * 4);
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = a;
        }
    }
    return pixels;
}

constexpr auto window_icon_pixels = draw_window_icon();

}

std::span<std::uint8_t const, window_icon_bytes> window_icon_rgba()
{
    return window_icon_pixels;
}

}
