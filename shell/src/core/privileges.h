#pragma once

#include "result.h"

#include <string_view>

namespace murkel {

bool running_as_root();

inline constexpr std::string_view root_warning
    = "murkel-studio: running as root. The web view's sandbox keeps user id 0 under root; the shell drops every "
      "capability except the two the sandbox needs to build itself (CAP_SYS_ADMIN, CAP_NET_ADMIN). Run the studio "
      "as an ordinary user.";

// Under root: removes from the bounding set every capability except CAP_SYS_ADMIN and CAP_NET_ADMIN,
// which the sandbox launcher needs to build the web process's namespaces, then clears the shell's own
// capabilities. Every process the shell starts afterwards (the network process, the sandboxed web
// process) can hold no other capability. Does nothing for other users.
Result<Unit> drop_root_capabilities();

}
