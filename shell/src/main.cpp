#include "embedded_resources.h"
#include "gtk_platform.h"
#include "privileges.h"
#include "startup.h"
#include "web_renderer.h"

#include <iostream>

#ifndef MURKEL_ALLOW_AUTOMATION
#error "MURKEL_ALLOW_AUTOMATION must be 0 (the product) or 1 (the test-only binary)"
#endif

// The studio takes no command-line arguments and reads no environment settings of its own
// (WebKit's renderer switch is WebKit's: a user who set it keeps it).
int main()
{
    // Before anything starts a process: what is dropped here can never reach the web process.
    if (murkel::running_as_root()) {
        std::cerr << murkel::root_warning << std::endl;
        if (auto dropped = murkel::drop_root_capabilities(); !dropped.ok())
            std::cerr << "murkel-studio: " << dropped.error().message << std::endl;
    }
    // Before GTK and WebKit start: the renderer is chosen once, for every process they start.
    murkel::choose_web_renderer();
    murkel::GtkPlatform platform(MURKEL_ALLOW_AUTOMATION ? murkel::Automation::Allowed : murkel::Automation::Forbidden);
    return murkel::run_shell(platform, [] { return murkel::build_shell_config(murkel::embedded_resources()); }, std::cerr);
}
