/*
 * Checks which command addresses the shell lets a page call, and what the caller gets back. Some
 * tests ask the access list of the real shell config, so they fail when its grants change; others
 * build a list by hand to pin down how grants and denials combine. The invocation tests go one
 * step further and send addresses through answer_invocation with a command registry, where a
 * refusal, a missing command and a JSON answer must be told apart.
 */
#include "access_list.h"
#include "commands.h"
#include "shell_config.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace murkel;

namespace {

// The access rules are tested without any page files, so the table holds no entries.
ResourceTable const empty_table { std::span<ResourceEntry const> {} };

// Builds a fresh config for each call, so no test sees another's state. EXPECT is used because
// gtest's ASSERT macros cannot be used in a function that returns a value.
ShellConfig config()
{
    auto built = build_shell_config(empty_table);
    EXPECT_TRUE(built.ok());
    return built.take_value();
}

struct AccessCase {
    // Written as "plugin:", the set's name, a bar and the command's name.
    char const* address;
    Origin origin;
    // Denied is for a registered command that the caller may not use, Unknown for an address that
    // matches no registered command.
    AccessDecision decision;
};

// Readable test names in CTest.
void PrintTo(AccessCase const& c, std::ostream* out)
{
    *out << '"' << c.address << '"';
}


class ShellAccessList : public testing::TestWithParam<AccessCase> { };

TEST_P(ShellAccessList, decides)
{
    auto const& c = GetParam();
    EXPECT_EQ(config().security.access.decide(c.address, c.origin), c.decision) << c.address;
}

// The first nine rows must stay callable from the app. After them come a command and a set that
// are not registered, then a foreign origin asking for a command the app may use: Denied, not
// Unknown. The last four are malformed: no "plugin:", an empty command, an empty set and a second
// bar. They are Unknown even for the app.
INSTANTIATE_TEST_SUITE_P(Table, ShellAccessList,
    testing::Values(
        AccessCase { "plugin:murkel-native|is_available", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|pdf_open", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|pdf_render_page", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|pdf_close", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|share_file", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|save_image", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|save_file", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:app|version", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:window|inner_size", Origin::App, AccessDecision::Allowed },
        AccessCase { "plugin:murkel-native|read_any_file", Origin::App, AccessDecision::Unknown },
        AccessCase { "plugin:shell|execute", Origin::App, AccessDecision::Unknown },
        AccessCase { "plugin:murkel-native|is_available", Origin::Foreign, AccessDecision::Denied },
        AccessCase { "murkel-native|is_available", Origin::App, AccessDecision::Unknown },
        AccessCase { "plugin:murkel-native|", Origin::App, AccessDecision::Unknown },
        AccessCase { "plugin:|is_available", Origin::App, AccessDecision::Unknown },
        AccessCase { "plugin:murkel-native|is_available|x", Origin::App, AccessDecision::Unknown }));

TEST(AccessList, permissions_are_named_with_hyphens)
{
    AccessList list;
    list.add_set(murkel_native_command_set());
    auto const permissions = list.permissions_of("murkel-native");
    // Seven commands with an allow and a deny each make 14. The pairs follow command order, so
    // command n has its allow at 2n and its deny at 2n + 1: pdf_render_page, at n = 2, has its
    // deny at 5. ASSERT stops the test before a shorter list is indexed.
    ASSERT_EQ(permissions.size(), 14u);
    EXPECT_EQ(permissions[0], "allow-is-available");
    EXPECT_EQ(permissions[1], "deny-is-available");
    EXPECT_EQ(permissions[3], "deny-pdf-open");
    EXPECT_EQ(permissions[5], "deny-pdf-render-page");
    EXPECT_EQ(list.default_group_of("murkel-native"),
        (std::vector<std::string> { "allow-is-available", "allow-pdf-open", "allow-pdf-render-page", "allow-pdf-close",
            "allow-share-file", "allow-save-image", "allow-save-file" }));
    // Asking about an unregistered set yields an empty list, not a failure.
    EXPECT_TRUE(list.permissions_of("no-such-set").empty());
}

TEST(AccessList, deny_wins_over_the_default_group_and_nothing_is_granted_implicitly)
{
    AccessList list;
    list.add_set(murkel_native_command_set());
    // Registering a set makes its commands known but grants nothing, hence Denied rather than
    // Unknown.
    EXPECT_EQ(list.decide("plugin:murkel-native|is_available", Origin::App), AccessDecision::Denied);
    list.grant("murkel-native:default");
    list.grant("murkel-native:deny-save-file");
    // save_file now has both its allow, from the default group, and its deny. The deny must win,
    // and save_image shows that it touches no other command.
    EXPECT_EQ(list.decide("plugin:murkel-native|save_file", Origin::App), AccessDecision::Denied);
    EXPECT_EQ(list.decide("plugin:murkel-native|save_image", Origin::App), AccessDecision::Allowed);
}

TEST(AccessList, a_single_allow_permission_grants_only_its_command)
{
    AccessList list;
    list.add_set(murkel_native_command_set());
    list.grant("murkel-native:allow-pdf-open");
    EXPECT_EQ(list.decide("plugin:murkel-native|pdf_open", Origin::App), AccessDecision::Allowed);
    EXPECT_EQ(list.decide("plugin:murkel-native|pdf_close", Origin::App), AccessDecision::Denied);
}

// A "not found" answer proves that the address passed the access check, since a refusal would read
// differently. The loop follows the set itself, so a command added there without a grant fails
// here.
TEST(Invocation, every_native_command_is_permitted_and_answered_not_found)
{
    auto const shell = config();
    CommandRegistry registry;
    registry.register_set(murkel_native_command_set());
    for (auto const& command : murkel_native_command_set().commands) {
        auto const outcome = answer_invocation(shell, registry, "plugin:murkel-native|" + command, Origin::App);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().message, "command " + command + " not found");
    }
}

TEST(Invocation, refusals_say_not_allowed_and_builtins_answer_json)
{
    auto const shell = config();
    CommandRegistry registry;
    registry.register_set(murkel_native_command_set());
    for (auto& set : builtin_command_sets())
        registry.register_set(set);

    // No set named "fs" is registered, so this is refused as unknown, while the foreign call below
    // names a real command and is refused for its origin.
    auto const unknown = answer_invocation(shell, registry, "plugin:fs|read_file", Origin::App);
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().message.find("not allowed"), std::string::npos);

    auto const foreign = answer_invocation(shell, registry, "plugin:murkel-native|is_available", Origin::Foreign);
    ASSERT_FALSE(foreign.ok());
    EXPECT_NE(foreign.error().message.find("not allowed"), std::string::npos);


    auto const version = answer_invocation(shell, registry, "plugin:app|version", Origin::App);
    ASSERT_TRUE(version.ok());
    // The value is JSON text, so the quotes are part of it: 7 characters for a 5-character
    // version.
    EXPECT_EQ(version.value(), "\"1.0.0\"");
    auto const name = answer_invocation(shell, registry, "plugin:app|name", Origin::App);
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(name.value(), "\"Murkel Studio\"");
}

// A name is refused whole when any character is outside the names' alphabet, even where cutting or
// folding it would name a permitted command.
class AddressAlphabet : public testing::TestWithParam<std::string> { };

TEST_P(AddressAlphabet, address_outside_the_alphabet_is_refused_not_cut)
{
    auto const shell = config();
    CommandRegistry registry;
    registry.register_set(murkel_native_command_set());
    for (auto& set : builtin_command_sets())
        registry.register_set(set);
    auto const outcome = answer_invocation(shell, registry, GetParam(), Origin::App);
    ASSERT_FALSE(outcome.ok());
    // The whole message is compared, so an address that was trimmed first and then answered, or
    // refused with another text, fails the test.
    EXPECT_EQ(outcome.error().message, invalid_address_refusal);
}

// "plugin:app|version" has 18 characters, so the lengths 19 and 20 take in the NUL and what
// follows it. Without them the string would end at the NUL and name a permitted command. The other
// rows try a byte that is not UTF-8, an accented letter, a trailing space or newline, a slash and
// dots.
INSTANTIATE_TEST_SUITE_P(Table, AddressAlphabet,
    testing::Values(std::string("plugin:app|version\0x", 20), std::string("plugin:app|version\0", 19), std::string("plugin:\xFF|x"),
        std::string("plugin:app|version "), std::string("plugin:app|vers\xC3\xADon"), std::string("plugin:app|version\n"),
        std::string("plugin:app/..|version"), std::string("plugin:app|version.x")));

}
