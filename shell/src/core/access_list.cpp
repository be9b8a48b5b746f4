/*
 * Decides whether a page may call a command, from two lists that stay separate: the known command
 * sets and the granted permission names. decide() parses the address, looks the command up in its
 * set, builds the deny and allow names for it and searches the grants for each. Neither add_set
 * nor grant checks its argument against the other list, so they can be called in either order, but
 * a decision sees just what has been added by then.
 */
#include "access_list.h"

#include <algorithm>

namespace murkel {

std::optional<CommandAddress> parse_command_address(std::string_view address)
{
    constexpr std::string_view prefix = "plugin:";
    if (!address.starts_with(prefix))
        return std::nullopt;
    address.remove_prefix(prefix.size());
    // Both parts must be non-empty: "plugin:app|name" gives "app" and "name", while "plugin:|name"
    // and "plugin:app|" are refused.
    auto const bar = address.find('|');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == address.size())
        return std::nullopt;
    if (address.find('|', bar + 1) != std::string_view::npos)
        return std::nullopt;
    return CommandAddress { std::string(address.substr(0, bar)), std::string(address.substr(bar + 1)) };
}

std::string permission_name(std::string_view verb, std::string_view command)
{
    std::string name = std::string(verb) + "-" + std::string(command);
    // The replacement starts after the verb, so "allow" and "emit_to" give "allow-emit-to". Two
    // commands that differ just in '_' against '-' would share one permission.
    std::replace(name.begin() + static_cast<std::ptrdiff_t>(verb.size()), name.end(), '_', '-');
    return name;
}

void AccessList::add_set(CommandSet const& set)
{
    m_sets.push_back({ set.name, set.commands });
}

void AccessList::grant(std::string qualified_permission)
{
    m_granted.push_back(std::move(qualified_permission));
}

AccessList::KnownSet const* AccessList::find_set(std::string_view name) const
{
    // The first set of a name wins; a later one with the same name is never consulted. The
    // returned pointer goes into m_sets, so a later add_set can invalidate it.
    auto const it = std::find_if(m_sets.begin(), m_sets.end(), [&](KnownSet const& s) { return s.name == name; });
    return it == m_sets.end() ? nullptr : &*it;
}

bool AccessList::is_granted(std::string_view set, std::string_view permission) const
{
    std::string const wanted = std::string(set) + ":" + std::string(permission);
    std::string const group = std::string(set) + ":default";
    // The default group stands in for allow- names alone. Without this test, granting
    // "app:default" would also match "deny-name" and shut off the commands it is meant to open.
    bool const in_group = permission.starts_with("allow-");
    return std::any_of(m_granted.begin(), m_granted.end(),
        [&](std::string const& granted) { return granted == wanted || (in_group && granted == group); });
}

AccessDecision AccessList::decide(std::string_view address, Origin origin) const
{
    // The origin is tested before parsing, so a foreign page gets the same answer for existing,
    // missing and malformed commands.
    if (origin != Origin::App)
        return AccessDecision::Denied;
    auto const parsed = parse_command_address(address);
    if (!parsed)
        return AccessDecision::Unknown;
    auto const* set = find_set(parsed->set);
    if (!set || std::find(set->commands.begin(), set->commands.end(), parsed->command) == set->commands.end())
        return AccessDecision::Unknown;
    if (is_granted(set->name, permission_name("deny", parsed->command)))
        return AccessDecision::Denied;
    if (is_granted(set->name, permission_name("allow", parsed->command)))
        return AccessDecision::Allowed;
    // A listed command without a grant ends here as Denied, whereas Unknown means the address is
    // malformed or names no listed command.
    return AccessDecision::Denied;
}

std::vector<std::string> AccessList::permissions_of(std::string_view set_name) const
{
    std::vector<std::string> names;
    if (auto const* set = find_set(set_name)) {
        for (auto const& command : set->commands) {
            names.push_back(permission_name("allow", command));
            names.push_back(permission_name("deny", command));
        }
    }
    return names;
}

std::vector<std::string> AccessList::default_group_of(std::string_view set_name) const
{
    std::vector<std::string> names;
    if (auto const* set = find_set(set_name)) {
        for (auto const& command : set->commands)
            names.push_back(permission_name("allow", command));
    }
    return names;
}

std::vector<CommandSet> builtin_command_sets()
{
    return {
        { "app", { "name", "version" }, { "name", "version" } },
        { "event", { "listen", "unlisten", "emit", "emit_to" }, {} },
        { "image", { "new", "from_bytes", "size", "rgba" }, {} },
        { "menu", { "items", "get", "is_checked", "is_enabled", "text" }, {} },
        { "path", { "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute" }, {} },
        { "resources", { "close" }, {} },
        { "tray", { "get_by_id" }, {} },
        { "webview", { "get_all_webviews", "webview_position", "webview_size" }, {} },
        { "window", { "get_all_windows", "title", "inner_size", "outer_size", "scale_factor", "is_fullscreen", "is_maximized", "is_visible", "theme" }, {} },
    };
}

CommandSet murkel_native_command_set()
{
    return { "murkel-native",
        { "is_available", "pdf_open", "pdf_render_page", "pdf_close", "share_file", "save_image", "save_file" }, {} };
}

}
