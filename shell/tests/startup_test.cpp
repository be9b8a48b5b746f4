/*
 * Drives run_shell with a fake platform and checks its exit code, its error output and which steps
 * were reached. The normal path builds the configuration, then the application, runs the event
 * loop and shuts down. An error in either build gives exit code 101 and one line on the error
 * stream.
 */
#include "startup.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace murkel;

namespace {

ResourceTable const empty_table { std::span<ResourceEntry const> {} };

// Records which calls arrive, so that a test can check them after run_shell returns.
class FakePlatform : public Platform {
public:
    // When set, building the application fails with this text.
    std::optional<std::string> fail_with;
    bool built = false;
    bool looped = false;
    bool native_set_registered = false;
    bool builtins_registered = false;

    Result<Unit> build_application(ShellConfig const&, CommandRegistry const& registry) override
    {
        // Looked up before the failure check, so the flags are recorded for a failing build as
        // well.
        native_set_registered = registry.find("murkel-native") != nullptr;
        builtins_registered = registry.find("app") != nullptr;
        if (fail_with)
            return Error { *fail_with };
        built = true;
        return Unit {};
    }
    int run_event_loop() override
    {
        // This 0 is also the exit code expected of a successful run.
        looped = true;
        return 0;
    }
    void shut_down() override { shut = true; }
    bool shut = false;
};

TEST(Startup, builds_then_runs_the_loop_and_exits_zero)
{
    FakePlatform platform;
    std::ostringstream err;
    EXPECT_EQ(run_shell(platform, [] { return build_shell_config(empty_table); }, err), 0);
    EXPECT_TRUE(platform.built && platform.looped && platform.shut);
    EXPECT_TRUE(platform.native_set_registered && platform.builtins_registered);
    EXPECT_EQ(err.str(), "");
}

TEST(Startup, a_failed_application_build_exits_101_with_the_error)
{
    FakePlatform platform;
    platform.fail_with = "no display";
    std::ostringstream err;
    EXPECT_EQ(run_shell(platform, [] { return build_shell_config(empty_table); }, err), 101);
    EXPECT_FALSE(platform.looped);
    EXPECT_TRUE(platform.shut) << "a half-built application is released too";
    EXPECT_EQ(err.str(), "failed to build the application: no display\n");
}

TEST(Startup, a_failed_configuration_exits_101_before_any_window)
{
    FakePlatform platform;
    std::ostringstream err;
    EXPECT_EQ(run_shell(platform, []() -> Result<ShellConfig> { return Error { "bad version" }; }, err), 101);
    EXPECT_FALSE(platform.built);
    // The prefix is the one build_config_on_thread puts before a builder's error.
    EXPECT_EQ(err.str(), "the generated configuration failed during creation: bad version\n");
}

}
