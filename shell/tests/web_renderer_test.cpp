/*
 * Checks how the shell detects a GPU and when it turns the DMA-BUF renderer off. Detection runs
 * against temporary directories filled with empty files, so the results do not depend on the
 * machine's own devices. The decision is a pure function of that result and the user's setting,
 * tested as a small table.
 */
#include "web_renderer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace murkel;

namespace {

// A scratch directory standing in for /dev/dri, removed with the test.
class DriDirectory {
public:
    // The process id separates parallel test runs and the counter separates directories within
    // one, giving names that end in -0, -1 and so on.
    DriDirectory()
        : m_path(std::filesystem::temp_directory_path() / ("murkel-dri-" + std::to_string(getpid()) + "-" + std::to_string(s_next++)))
    {
        std::filesystem::create_directories(m_path);
    }
    ~DriDirectory() { std::filesystem::remove_all(m_path); }
    // A copy would remove the same directory a second time, while the other object still used it.
    DriDirectory(DriDirectory const&) = delete;
    DriDirectory& operator=(DriDirectory const&) = delete;

    // The temporary stream creates an empty file and closes it at once; only the name matters.
    void add(char const* name) { std::ofstream { m_path / name }; }
    std::filesystem::path const& path() const { return m_path; }

private:
    static inline int s_next = 0;
    std::filesystem::path m_path;
};

}

TEST(WebRenderer, a_render_node_means_a_gpu_and_a_card_alone_or_nothing_does_not)
{
    DriDirectory gpu;
    gpu.add("card0");
    gpu.add("renderD128");
    EXPECT_TRUE(has_gpu_render_node(gpu.path()));

    DriDirectory display_only;
    display_only.add("card0");
    EXPECT_FALSE(has_gpu_render_node(display_only.path()));

    DriDirectory empty;
    EXPECT_FALSE(has_gpu_render_node(empty.path()));
    // A missing directory has to count as no GPU and must not throw.
    EXPECT_FALSE(has_gpu_render_node(empty.path() / "missing"));
}

TEST(WebRenderer, turns_the_dmabuf_renderer_off_only_without_a_gpu_and_never_against_the_user)
{
    struct Case {
        bool gpu;
        std::optional<std::string_view> user;
        bool off;
    };
    // Only a missing GPU with no user setting turns the renderer off. Once the user has set a
    // value, be it 0 or 1, the shell leaves it alone.
    for (auto const& c : { Case { false, std::nullopt, true }, Case { true, std::nullopt, false }, Case { false, "0", false },
             Case { false, "1", false }, Case { true, "1", false } }) {
        EXPECT_EQ(should_disable_dmabuf_renderer(c.gpu, c.user), c.off) << "gpu " << c.gpu << ", user " << (c.user ? *c.user : "unset");
    }
}
