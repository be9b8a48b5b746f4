#pragma once

#include "resource_table.h"

namespace murkel {

// The resources of build/app/, compiled into the executable by shell/tools/embed_resources.
ResourceTable const& embedded_resources();

}
