/*
 * Checks the table of studio menu items and the page scripts made from menu commands, without
 * opening a window. Two tests walk the table and use set insertion to catch repeats, first of
 * commands, then of keys. The third compares whole script strings, then asks which commands yield
 * to a text field. The tests share no state, so they can run in any order.
 */
#include "page_events.h"
#include "studio_menu.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace murkel;

namespace {

TEST(StudioMenu, holds_every_studio_command_once_beside_open_undo_and_redo)
{
    // Seeded with the three commands the table must not hold, so an item for Undo fails the insert
    // just as a second Export would.
    std::set<MenuCommand> seen { MenuCommand::Open, MenuCommand::Undo, MenuCommand::Redo };
    for (auto const& item : studio_menu_items())
        EXPECT_TRUE(seen.insert(item.command).second) << menu_command_name(item.command);
    // The loop above proves only that nothing repeats; this one catches a command that has gone
    // missing.
    for (auto command : { MenuCommand::Export, MenuCommand::Burn, MenuCommand::Find, MenuCommand::ZoomIn, MenuCommand::ZoomOut,
             MenuCommand::ZoomReset, MenuCommand::NextFinding, MenuCommand::PreviousFinding, MenuCommand::Theme,
             MenuCommand::Verify })
        EXPECT_TRUE(seen.contains(command)) << menu_command_name(command);
}

TEST(StudioMenu, no_two_items_share_a_key_and_none_takes_the_keys_the_page_keeps)
{
    // Undo, redo and the clipboard keys reach the page first; the single keys are the page's shortcuts.
    std::set<std::string> keys { "<Control>z", "<Control><Shift>z", "<Control>y", "<Control>x", "<Control>c", "<Control>v",
        "<Control>a", "<Control>o", "<Control>q", "<Control>w", "F11" };
    for (auto const& item : studio_menu_items()) {
        EXPECT_FALSE(item.label.empty());
        for (auto key : { item.key, item.also }) {
            // An empty key means no shortcut; without the skip, two items lacking a second key
            // would count as a clash.
            if (key.empty())
                continue;
            // Keys are compared as spelled: "<Shift><Control>z" would not match the reserved
            // "<Control><Shift>z".
            EXPECT_TRUE(keys.insert(std::string(key)).second) << key;
            EXPECT_TRUE(key.starts_with("<") || key.starts_with("F")) << "a bare key would be taken from the page: " << key;
        }
    }
}

TEST(StudioMenu, commands_reach_the_page_by_the_names_its_handlers_use)
{
    struct Case {
        MenuCommand command;
        char const* name;
    };
    for (auto [command, name] : { Case { MenuCommand::NextFinding, "nextFinding" }, Case { MenuCommand::PreviousFinding, "previousFinding" },
             Case { MenuCommand::ZoomIn, "zoomIn" }, Case { MenuCommand::ZoomOut, "zoomOut" },
             Case { MenuCommand::ZoomReset, "zoomReset" }, Case { MenuCommand::Export, "export" }, Case { MenuCommand::Verify, "verify" } }) {
        std::string const script = menu_command_script(command);
        EXPECT_EQ(script,
            "window.dispatchEvent(new CustomEvent(\"murkel:menu-command\", { detail: { command: \"" + std::string(name) + "\" } }));");
    }
    // Only undo and redo leave a focused text field its own command.
    for (auto const& item : studio_menu_items())
        EXPECT_FALSE(menu_command_yields_to_text_field(item.command)) << menu_command_name(item.command);
    EXPECT_TRUE(menu_command_yields_to_text_field(MenuCommand::Undo));
}

}
