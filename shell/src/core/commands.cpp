/*
 * Holds the registered command sets and turns one page invocation into a JSON answer or an error
 * text. The address passes a character check, then the access list in the configuration, then the
 * registry. Permission and answer are separate: the access list decides from its own copy of the
 * sets, and the registry's answered list says which commands get a reply here.
 */
#include "commands.h"

#include "utf8.h"

#include <algorithm>

namespace murkel {

void CommandRegistry::register_set(CommandSet set)
{
    m_sets.push_back(std::move(set));
}

CommandSet const* CommandRegistry::find(std::string_view name) const
{
    auto const it = std::find_if(m_sets.begin(), m_sets.end(), [&](CommandSet const& s) { return s.name == name; });
    return it == m_sets.end() ? nullptr : &*it;
}

bool is_command_address_text(std::string_view address)
{
    // An empty address passes this test, and is turned down later by the parser, which needs the
    // "plugin:" prefix.
    return std::all_of(address.begin(), address.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':'
            || c == '|';
    });
}

Result<std::string> answer_invocation(ShellConfig const& config, CommandRegistry const& registry,
    std::string_view address, Origin origin)
{
    // Refused whole: an address cut at a NUL or folded into another name could reach a command the page did not name.
    if (!is_command_address_text(address))
        return Error { std::string(invalid_address_refusal) };
    std::string const quoted_address = to_valid_utf8(address);
    switch (config.security.access.decide(address, origin)) {
    case AccessDecision::Allowed:
        break;
    case AccessDecision::Denied:
        return Error { quoted_address + " not allowed: the access list denies it" };
    case AccessDecision::Unknown:
        return Error { quoted_address + " not allowed: the command is not in the access list" };
    }

    auto const parsed = parse_command_address(address);
    CommandSet const* set = parsed ? registry.find(parsed->set) : nullptr;
    // A permitted command can still fail here: "plugin:path|join", once granted, gives "command
    // join not found" because the built-in path set lists no answered commands.
    bool const answered = set && std::find(set->answered.begin(), set->answered.end(), parsed->command) != set->answered.end();
    if (!answered)
        return Error { "command " + (parsed ? parsed->command : quoted_address) + " not found" };

    if (parsed->set == "app" && parsed->command == "name")
        return json_quote(config.product_name);
    if (parsed->set == "app" && parsed->command == "version")
        return json_quote(config.version.to_string());
    // Reached when a set lists a command as answered but no branch above handles it.
    return Error { "command " + parsed->command + " not found" };
}

}
