/*
 * Runs the start-up steps in order and turns a failed one into a message and an exit status.
 */
#include "startup.h"

#include "config_thread.h"

namespace murkel {

int run_shell(Platform& platform, std::function<Result<ShellConfig>()> const& build_config, std::ostream& err)
{
    CommandRegistry registry;
    registry.register_set(murkel_native_command_set());

    auto config = build_config_on_thread(build_config);
    if (!config.ok()) {
        err << config.error().message << std::endl;
        return exit_status_startup_failure;
    }

    for (auto& set : builtin_command_sets())
        registry.register_set(std::move(set));

    auto built = platform.build_application(config.value(), registry);
    if (!built.ok()) {
        // The platform got config and registry by reference and both are locals here, so it has to
        // let go of them before they end, after a failed build as well.
        platform.shut_down();
        err << "failed to build the application: " << built.error().message << std::endl;
        return exit_status_startup_failure;
    }
    int const status = platform.run_event_loop();
    platform.shut_down();
    return status;
}

}
