#pragma once

#include "commands.h"
#include "result.h"
#include "shell_config.h"

#include <functional>
#include <ostream>

namespace murkel {

inline constexpr int exit_status_startup_failure = 101;

// What the start-up needs from the window system; the GTK shell is one implementation.
class Platform {
public:
    virtual ~Platform() = default;
    // Registers the built-in command groups, creates the event loop, the menu bar, the main window
    // and its web view, and loads the start page.
    virtual Result<Unit> build_application(ShellConfig const& config, CommandRegistry const& registry) = 0;
    // Runs until the application exits; gives the exit status.
    virtual int run_event_loop() = 0;
    // Releases the window and everything that refers to the configuration, which ends after this.
    virtual void shut_down() = 0;
};

// The shell's start-up in order: the builder, the "murkel-native" set, the configuration on its own
// thread, the application, the event loop. Start-up failures are written to err and give 101.
int run_shell(Platform& platform, std::function<Result<ShellConfig>()> const& build_config, std::ostream& err);

}
