/*
 * Holds the fixed table from which MainWindow::add_studio_items fills the menus. That method walks
 * the whole table once per group and keeps the matching entries, so the order of entries within a
 * group is their order on screen, while the order of the groups here has no effect.
 */
#include "studio_menu.h"

#include <array>

namespace murkel {

namespace {

// Zoom takes the keys a browser gives it; with the shift of some layouts "=" comes as "+".
constexpr std::array items {
    StudioMenuItem { MenuCommand::Export, MenuGroup::File, "_Export\u2026", "<Control>e", "" },
    StudioMenuItem { MenuCommand::Burn, MenuGroup::File, "_Burn Redactions", "<Control>b", "" },
    StudioMenuItem { MenuCommand::Verify, MenuGroup::File, "_Verify a Sanitized File\u2026", "", "" },
    StudioMenuItem { MenuCommand::Find, MenuGroup::Edit, "_Find & Redact\u2026", "<Control>f", "" },
    StudioMenuItem { MenuCommand::ZoomIn, MenuGroup::View, "Zoom _In", "<Control>equal", "<Control>plus" },
    StudioMenuItem { MenuCommand::ZoomOut, MenuGroup::View, "Zoom _Out", "<Control>minus", "" },
    StudioMenuItem { MenuCommand::ZoomReset, MenuGroup::View, "_Fit Page", "<Control>0", "" },
    StudioMenuItem { MenuCommand::Theme, MenuGroup::View, "Switch _Theme", "", "" },
    StudioMenuItem { MenuCommand::NextFinding, MenuGroup::Go, "_Next Finding", "F3", "" },
    StudioMenuItem { MenuCommand::PreviousFinding, MenuGroup::Go, "_Previous Finding", "<Shift>F3", "" },
};

}

std::span<StudioMenuItem const> studio_menu_items()
{
    // The array has static storage, so the span and the texts it leads to stay valid for the whole
    // run.
    return items;
}

}
