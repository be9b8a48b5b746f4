#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murkel {

// A command address "plugin:{set}|{command}" split into its parts.
struct CommandAddress {
    std::string set;
    std::string command;
};

std::optional<CommandAddress> parse_command_address(std::string_view address);

// A set of named commands, as registered with the shell.
struct CommandSet {
    std::string name;
    std::vector<std::string> commands;
    // Commands of the set that the shell itself answers; the others are answered "not found".
    std::vector<std::string> answered;
};

// "allow-is-available" for "is_available".
std::string permission_name(std::string_view verb, std::string_view command);

enum class Origin {
    App,
    Foreign,
};

enum class AccessDecision {
    Allowed,
    Denied,
    Unknown,
};

// The static access list: for every set an allow- and a deny- permission per command and a
// "default" group holding all the allowing ones; granted permissions and groups are named
// "{set}:{permission or group}". Deny wins over allow; only the app's own pages get anything.
class AccessList {
public:
    void add_set(CommandSet const& set);
    void grant(std::string qualified_permission);

    AccessDecision decide(std::string_view address, Origin origin) const;

    // The permission names of a set, as "allow-x", "deny-x", in command order; empty for an unknown set.
    std::vector<std::string> permissions_of(std::string_view set) const;
    std::vector<std::string> default_group_of(std::string_view set) const;

private:
    struct KnownSet {
        std::string name;
        std::vector<std::string> commands;
    };
    KnownSet const* find_set(std::string_view name) const;
    bool is_granted(std::string_view set, std::string_view permission) const;

    std::vector<KnownSet> m_sets;
    std::vector<std::string> m_granted;
};

// The shell's built-in command sets (application, events, image, menu, path, resources, tray,
// web view and window queries); the shell answers only the application name and version.
std::vector<CommandSet> builtin_command_sets();

// The native command set of the app: registered, permitted, and answered by no command here.
CommandSet murkel_native_command_set();

}
