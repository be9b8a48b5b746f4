/*
 * Looks for a GPU render node and, where there is none and the user has not chosen, switches
 * WebKit's DMA-BUF renderer off through the environment.
 */
#include "web_renderer.h"

#include <cstdlib>
#include <system_error>

namespace murkel {

bool has_gpu_render_node(std::filesystem::path const& dri_directory)
{
    std::error_code error;
    // A missing or unreadable directory sets error, which ends the loop and counts as no GPU
    // instead of throwing.
    for (std::filesystem::directory_iterator entry { dri_directory, error }, end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD"))
            return true;
    }
    return false;
}

bool should_disable_dmabuf_renderer(bool gpu_render_node, std::optional<std::string_view> user_setting)
{
    return !gpu_render_node && !user_setting;
}

// Child processes copy the environment when they start, so this must run before WebKit starts its
// own.
void choose_web_renderer()
{
    char const* user_setting = std::getenv(dmabuf_renderer_switch);
    auto setting = user_setting ? std::optional<std::string_view> { user_setting } : std::nullopt;
    if (should_disable_dmabuf_renderer(has_gpu_render_node("/dev/dri"), setting))
        setenv(dmabuf_renderer_switch, "1", 0);
}

}
