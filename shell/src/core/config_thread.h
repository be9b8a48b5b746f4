#pragma once

#include "result.h"
#include "shell_config.h"

#include <cstddef>
#include <functional>

namespace murkel {

inline constexpr std::size_t config_thread_stack_bytes = 8 * 1024 * 1024;
inline constexpr char const* config_thread_name = "murkel-config";

// Runs build on a dedicated named thread with an 8 MiB stack and waits for it. The error text
// says whether the thread could not be created or the build failed on it.
Result<ShellConfig> build_config_on_thread(std::function<Result<ShellConfig>()> const& build,
    std::size_t stack_bytes = config_thread_stack_bytes);

}
