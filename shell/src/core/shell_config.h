#pragma once

#include "access_list.h"
#include "resource_table.h"
#include "result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace murkel {

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    std::string pre_release;
    std::string build;

    std::string to_string() const;
};

Result<SemanticVersion> parse_semantic_version(std::string_view text);

struct LogicalSize {
    int width = 0;
    int height = 0;
};

struct WindowSettings {
    std::string label;
    std::string start_page;
    std::string title;
    LogicalSize inner_size;
    LogicalSize min_inner_size;
    std::optional<LogicalSize> max_inner_size;
    bool resizable = true;
    bool minimizable = true;
    bool maximizable = true;
    bool closable = true;
    bool decorated = true;
    bool shadow = true;
    bool visible = true;
    bool focused = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool transparent = false;
    bool skip_taskbar = false;
    // None: the frame follows the system theme.
    std::optional<std::string> theme;
    // The shell takes file drags itself and hands the files to the page (see the file drop route).
    bool shell_takes_file_drops = true;
    bool persistent_storage = true;
};

struct SecurityConfig {
    std::optional<std::string> content_security_policy;
    bool file_access_from_page_urls = false;
    AccessList access;
};

inline constexpr int window_icon_size = 32;
inline constexpr std::size_t window_icon_bytes = window_icon_size * window_icon_size * 4;

// The window icon: 32 x 32 RGBA pixels drawn once at compile time.
std::span<std::uint8_t const, window_icon_bytes> window_icon_rgba();

struct ShellConfig {
    std::string product_name;
    SemanticVersion version;
    std::string identifier;
    WindowSettings main_window;
    SecurityConfig security;
    ResourceTable const* resources = nullptr;
    std::span<std::uint8_t const, window_icon_bytes> window_icon_rgba = murkel::window_icon_rgba();
};

// Builds the fixed configuration; fails only when a constant of it is malformed.
Result<ShellConfig> build_shell_config(ResourceTable const& resources);


}
