/*
 * Exercises the list of files dropped on the window: how a numbered address leads to a file, which
 * addresses are refused, and what script tells the page about a drop. Each replace starts a new
 * drop with the next number, and file_for answers for that number only. The page sees names and
 * addresses, while local paths stay in the shell.
 */
#include "file_drops.h"
#include "request_path.h"

#include <gtest/gtest.h>

using namespace murkel;

namespace {

TEST(DropList, serves_only_the_files_of_the_latest_drop)
{
    DropList drops;
    EXPECT_EQ(drops.file_for("__murkel_drops__/0/0"), nullptr);

    // The first replace becomes drop 1 and file indexes start at 0, so 1/1 is b.jpg and 1/2 is one
    // past the end.
    drops.replace({ { "/home/u/a.pdf", "a.pdf" }, { "/home/u/b.jpg", "b.jpg" } });
    ASSERT_NE(drops.file_for("__murkel_drops__/1/1"), nullptr);
    EXPECT_EQ(drops.file_for("__murkel_drops__/1/1")->path, "/home/u/b.jpg");
    EXPECT_EQ(drops.file_for("__murkel_drops__/1/2"), nullptr);

    drops.replace({ { "/home/u/c.png", "c.png" } });
    EXPECT_EQ(drops.file_for("__murkel_drops__/1/0"), nullptr) << "an earlier drop is no longer served";
    ASSERT_NE(drops.file_for("__murkel_drops__/2/0"), nullptr);
    EXPECT_EQ(drops.file_for("__murkel_drops__/2/0")->name, "c.png");
}

TEST(DropList, rejects_malformed_addresses)
{
    DropList drops;
    drops.replace({ { "/tmp/a.pdf", "a.pdf" } });
    // Numbers have a single accepted spelling: leading zeros, signs, hex and missing or additional
    // segments all fail.
    for (char const* path : { "__murkel_drops__", "__murkel_drops__/1", "__murkel_drops__/01/0", "__murkel_drops__/1/00",
             "__murkel_drops__/1/-1", "__murkel_drops__/1/0/extra", "__murkel_drops__/1/0x0", "__murkel_drops__/+1/0" })
        EXPECT_EQ(drops.file_for(path), nullptr) << path;
    // uri_path cuts off ?t=1 and normalizing removes the leading slash, which leaves the form
    // file_for expects.
    EXPECT_NE(drops.file_for(normalize_request_path(uri_path("murkel://localhost/__murkel_drops__/1/0?t=1"))), nullptr);
}

TEST(DropList, drop_route_is_never_answered_by_the_index_fallback)
{
    EXPECT_TRUE(DropList::is_drop_route("__murkel_drops__/9/9"));
    EXPECT_TRUE(DropList::is_drop_route("__murkel_drops__"));
    // The prefix has to end at a segment boundary.
    EXPECT_FALSE(DropList::is_drop_route("__murkel_drops__x/1/0"));
    EXPECT_FALSE(DropList::is_drop_route("assets/__murkel_drops__/1/0"));
}

TEST(DropList, event_names_files_with_escaped_json)
{
    DropList drops;
    drops.replace({ { "/tmp/x", "we\"ird\\name\n.pdf" } });
    std::string const script = drops.event_script(10, 20);
    EXPECT_NE(script.find("new CustomEvent(\"murkel:file-drop\""), std::string::npos) << script;
    EXPECT_NE(script.find(R"({"name":"we\"ird\\name\n.pdf","url":"/__murkel_drops__/1/0"})"), std::string::npos) << script;
    EXPECT_NE(script.find("x:10,y:20"), std::string::npos) << script;
    EXPECT_EQ(script.find("/tmp/x"), std::string::npos) << "the page never learns local paths";
}

}
