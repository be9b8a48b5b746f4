/*
 * Pins the values of the shell's configuration and the way it is built on a separate thread. The
 * configuration tests call build_shell_config directly and compare its fields, the icon's pixels
 * and the version parser's verdicts. The thread tests pass small builders to
 * build_config_on_thread and look at the thread they ran on, or at the error that came back.
 * Results are checked with ok() before the value or error is read.
 */
#include "config_thread.h"
#include "shell_config.h"

#include <gtest/gtest.h>
#include <ostream>
#include <pthread.h>

using namespace murkel;

namespace {

// The configuration keeps a pointer to this table instead of a copy, as the address comparison
// below shows, so the table must outlive each configuration built from it.
ResourceTable const empty_table { std::span<ResourceEntry const> {} };

TEST(ShellConfig, holds_the_fixed_values)
{
    auto built = build_shell_config(empty_table);
    ASSERT_TRUE(built.ok()) << built.error().message;
    ShellConfig const& config = built.value();
    EXPECT_EQ(config.product_name, "Murkel Studio");
    EXPECT_EQ(config.version.to_string(), "1.0.0");
    EXPECT_EQ(config.identifier, "org.murkel.studio");
    EXPECT_EQ(config.resources, &empty_table);
    // 32 x 32 pixels at 4 bytes each make 4096.
    EXPECT_EQ(config.window_icon_rgba.size(), 4096u);
    ASSERT_TRUE(config.security.content_security_policy.has_value());
    EXPECT_NE(config.security.content_security_policy->find("object-src 'none'"), std::string::npos);
    // The policy is sent as a header, and a header value has to stay on one line.
    EXPECT_EQ(config.security.content_security_policy->find('\n'), std::string::npos);
    EXPECT_FALSE(config.security.file_access_from_page_urls);

    WindowSettings const& window = config.main_window;
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.start_page, "index.html");
    // The ampersand is plain here, while the start page's HTML spells the same title with &amp;.
    EXPECT_EQ(window.title, "Murkel Studio \xE2\x80\x94 100% On-Device Document & Photo Sanitizer");
    EXPECT_EQ(window.inner_size.width, 1280);
    EXPECT_EQ(window.inner_size.height, 850);
    EXPECT_EQ(window.min_inner_size.width, 480);
    EXPECT_EQ(window.min_inner_size.height, 600);
    EXPECT_FALSE(window.max_inner_size.has_value());
    EXPECT_TRUE(window.resizable && window.minimizable && window.maximizable && window.closable);
    EXPECT_TRUE(window.decorated && window.shadow && window.visible && window.focused);
    EXPECT_FALSE(window.fullscreen || window.maximized || window.always_on_top || window.always_on_bottom);
    EXPECT_FALSE(window.transparent || window.skip_taskbar);
    EXPECT_FALSE(window.theme.has_value()) << "the frame follows the system theme";
    EXPECT_TRUE(window.persistent_storage);
}

TEST(ShellConfig, window_icon_is_opaque_inside_and_transparent_at_the_rounded_corners)
{
    auto const icon = window_icon_rgba();
    // Pixels are stored row by row with alpha as the fourth byte. For (31, 31) that is (31 * 32 +
    // 31) * 4 + 3 = 4095, the last byte of the icon.
    auto alpha = [&](int x, int y) { return icon[static_cast<std::size_t>((y * 32 + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 31), 0);
    EXPECT_EQ(alpha(16, 16), 255);
}

struct VersionCase {
    char const* text;
    bool valid;
};

// Readable test names in CTest.
void PrintTo(VersionCase const& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}


class SemanticVersions : public testing::TestWithParam<VersionCase> { };

TEST_P(SemanticVersions, parse_or_fail)
{
    auto const parsed = parse_semantic_version(GetParam().text);
    EXPECT_EQ(parsed.ok(), GetParam().valid) << GetParam().text;
    if (parsed.ok()) {
        // A version that parses must print back exactly as written, including its pre-release and
        // build parts.
        EXPECT_EQ(parsed.value().to_string(), GetParam().text);
    }
}

// The rejected texts cover a missing or fourth number, a leading zero, a letter, an empty
// pre-release, an empty build identifier between two dots, and empty input.
INSTANTIATE_TEST_SUITE_P(Table, SemanticVersions,
    testing::Values(VersionCase { "1.0.0", true }, VersionCase { "10.20.30-beta.1+build.5", true },
        VersionCase { "1.0", false }, VersionCase { "01.0.0", false }, VersionCase { "1.0.0-", false },
        VersionCase { "1.0.0+a..b", false }, VersionCase { "1.x.0", false }, VersionCase { "1.0.0.0", false },
        VersionCase { "", false }));

TEST(ConfigThread, builds_on_a_named_thread_with_an_8_mib_stack)
{
    std::string name;
    std::size_t stack = 0;
    pthread_t const caller = pthread_self();
    bool other_thread = false;
    // The builder writes to locals of this test from the other thread. Reading them afterwards
    // without a lock relies on the call returning only once the builder is done.
    auto outcome = build_config_on_thread([&]() -> Result<ShellConfig> {
        char buffer[32] {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        pthread_attr_t attributes;
        // Fills in the attributes of the running thread, including its real stack size. They may
        // hold allocated memory, hence the destroy below.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        other_thread = !pthread_equal(caller, pthread_self());
        return build_shell_config(empty_table);
    });
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(other_thread);
    // Linux limits thread names to 15 characters plus the terminator; this one has 13.
    EXPECT_EQ(name, "murkel-config");
    // At least 8 MiB, as the system may round the size up.
    EXPECT_GE(stack, 8u * 1024 * 1024);
    EXPECT_EQ(outcome.value().product_name, "Murkel Studio");
}

TEST(ConfigThread, a_failing_build_is_reported_as_a_failed_creation)
{
    auto const failed = build_config_on_thread([]() -> Result<ShellConfig> { return Error { "boom" }; });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "the generated configuration failed during creation: boom");

    // An exception must be caught on the thread itself, since one that escaped would end the
    // process. It is reported with the same prefix as a returned error.
    auto const thrown = build_config_on_thread([]() -> Result<ShellConfig> { throw std::runtime_error("thrown"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.error().message, "the generated configuration failed during creation: thrown");
}

TEST(ConfigThread, a_thread_that_cannot_be_created_names_the_system_error)
{
    // A stack of 2^62 bytes cannot be mapped, so creating the thread fails and the builder is not
    // called.
    auto const outcome = build_config_on_thread([]() -> Result<ShellConfig> { return Error { "never runs" }; },
        std::size_t(1) << 62);
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error().message.starts_with("unable to create thread with 8MiB stack: ")) << outcome.error().message;
    EXPECT_NE(outcome.error().message.find("os error"), std::string::npos);
}

}
