#pragma once

#include "page_events.h"

#include <span>
#include <string_view>

namespace murkel {

// Where a studio command sits in the window's menu bar.
enum class MenuGroup {
    File,
    Edit,
    View,
    Go,
};

// One of the studio's commands in the menu bar. Keys are written as GTK accelerators ("<Control>e");
// an empty key means the item has none. `also` is a second key for the same item, not shown. The
// window takes these keys before the page sees them, so a command the page also binds acts once.
struct StudioMenuItem {
    MenuCommand command;
    MenuGroup group;
    std::string_view label;
    std::string_view key;
    std::string_view also;
};

// The studio's commands beyond Open, Undo and Redo, in menu order within each group.
std::span<StudioMenuItem const> studio_menu_items();

}
