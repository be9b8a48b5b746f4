/*
 * Checks the text the shell hands to the page or the user: scripts that dispatch download and menu
 * events, wording for file errors, and the question asked before a document is discarded. The
 * functions are called directly and their results compared as strings, so no script is run here. A
 * change in wording or spacing on the other side therefore shows up as a failure.
 */
#include "page_events.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace murkel;

namespace {

TEST(PageEvents, download_outcome_names_the_path_or_the_reason_as_json)
{
    // Compared as a whole, so the event name, the field names and their order are all pinned. A
    // success carries path, whereas a failure carries error.
    EXPECT_EQ(download_outcome_script({ "a.pdf", true, "/home/u/Downloads/a (1).pdf" }),
        "window.dispatchEvent(new CustomEvent(\"murkel:download-outcome\", { detail: { suggestedName: \"a.pdf\", ok: true, "
        "path: \"/home/u/Downloads/a (1).pdf\" } }));");
    // A hostile name stays inside its string: quotes, a closing script tag and a line break are escaped.
    std::string const script = download_outcome_script({ "x\"); alert(1); (\"</script>\n.pdf", false, "the disk is full" });
    EXPECT_NE(script.find("suggestedName: \"x\\\"); alert(1); (\\\"</script>\\n.pdf\", ok: false, error: \"the disk is full\""),
        std::string::npos);
}

TEST(PageEvents, menu_commands_leave_text_fields_their_own_undo)
{
    EXPECT_EQ(menu_command_script(MenuCommand::Open),
        "window.dispatchEvent(new CustomEvent(\"murkel:menu-command\", { detail: { command: \"open\" } }));");
    std::string const undo = menu_command_script(MenuCommand::Undo);
    // The script has to contain an early return for text fields, ahead of which no claim is made
    // here; the command event is checked separately.
    EXPECT_NE(undo.find("if (text) return \"text-field\";"), std::string::npos);
    EXPECT_NE(undo.find("{ command: \"undo\" }"), std::string::npos);
    EXPECT_NE(menu_command_script(MenuCommand::Redo).find("{ command: \"redo\" }"), std::string::npos);
}

struct FailureCase {
    // An errno value, such as ENOSPC.
    int error_number;
    char const* text;
};

class FailureTexts : public testing::TestWithParam<FailureCase> { };

TEST_P(FailureTexts, reads_as_the_user_should_hear_it)
{
    EXPECT_EQ(file_failure_text(GetParam().error_number), GetParam().text);
}

// Full disk and exceeded quota share one text, as do a read-only file system and denied access.
// EIO has no wording of its own and shows the system's description.
INSTANTIATE_TEST_SUITE_P(Table, FailureTexts,
    testing::Values(FailureCase { ENOSPC, "the disk is full" }, FailureCase { EDQUOT, "the disk is full" },
        FailureCase { EROFS, "the folder is read-only" }, FailureCase { EACCES, "the folder is read-only" },
        FailureCase { ENOTDIR, "the download folder cannot be created" }, FailureCase { EIO, "Input/output error" }));

TEST(PageEvents, discard_question_names_the_document_from_the_window_title)
{
    EXPECT_EQ(discard_question("letter.pdf \u2014 Murkel Studio", "Murkel Studio"), "Discard the boxes on letter.pdf?");
    // Only the last dash and the product name are cut off, so a dash inside the document's name
    // survives.
    EXPECT_EQ(discard_question("a \u2014 b.pdf \u2014 Murkel Studio", "Murkel Studio"), "Discard the boxes on a \u2014 b.pdf?");
    EXPECT_EQ(discard_question("Murkel Studio", "Murkel Studio"), "Discard the boxes on the open document?");
    // A title with a separator but nothing before it counts as having no document name.
    EXPECT_EQ(discard_question("\u2014 Murkel Studio", "Murkel Studio"), "Discard the boxes on the open document?");
}

}
