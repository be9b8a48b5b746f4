#include "privileges.h"

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace murkel {

bool running_as_root()
{
    return geteuid() == 0;
}

Result<Unit> drop_root_capabilities()
{
    if (!running_as_root())
        return Unit {};
    // Root's children gain every capability left in the bounding set when they start, whatever the
    // shell itself holds, so the bounding set is what limits them.
    for (int capability = 0; capability <= 63; ++capability) {
        if (capability == CAP_SYS_ADMIN || capability == CAP_NET_ADMIN)
            continue;
        if (prctl(PR_CAPBSET_READ, capability, 0, 0, 0) != 1)
            continue;
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return Error { "cannot drop capability " + std::to_string(capability) + ": " + std::strerror(errno) };
    }
    // The shell itself needs no capability at all.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall(SYS_capset, &header, data) != 0)
        return Error { std::string("cannot clear the shell's capabilities: ") + std::strerror(errno) };
    return Unit {};
}

}
