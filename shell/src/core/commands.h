#pragma once

#include "access_list.h"
#include "result.h"
#include "shell_config.h"

#include <string>
#include <string_view>
#include <vector>

namespace murkel {

// The command sets registered with the shell builder before the configuration exists.
class CommandRegistry {
public:
    void register_set(CommandSet set);
    CommandSet const* find(std::string_view name) const;
    std::vector<CommandSet> const& sets() const { return m_sets; }

private:
    std::vector<CommandSet> m_sets;
};

// True when every character of a command address is one the names may hold: letters, digits, '-', '_',
// and the ':' and '|' that separate the parts.
bool is_command_address_text(std::string_view address);

inline constexpr std::string_view invalid_address_refusal
    = "command address not allowed: names hold only letters, digits, '-' and '_'";

// Answers one invocation from a page: the access list first, then the command. Success is the
// answer as JSON text; a failure is the text the page's promise rejects with.
Result<std::string> answer_invocation(ShellConfig const& config, CommandRegistry const& registry,
    std::string_view address, Origin origin);

}
