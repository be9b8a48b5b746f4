#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace murkel {

// WebKit's own switch for the renderer that hands frames over as DMA-BUFs.
inline constexpr char const* dmabuf_renderer_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";

// True where the directory holds a DRM render node (renderD*): a GPU that can composite.
bool has_gpu_render_node(std::filesystem::path const& dri_directory);

// Whether to turn the DMA-BUF renderer off: only without a GPU, where it composites on software GL
// and keeps both cores busy while the window sits idle, and only when the user left the switch unset.
bool should_disable_dmabuf_renderer(bool gpu_render_node, std::optional<std::string_view> user_setting);

// Sets the switch for this process and the ones it starts, where that is the choice above.
void choose_web_renderer();

}
