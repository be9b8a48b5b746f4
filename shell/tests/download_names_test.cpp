/*
 * Checks how a suggested download name becomes a plain file name, how a free name is found when
 * that one is taken, and what a download is called while partial. The tests work on strings and a
 * predicate, so no file is touched.
 */
#include "download_names.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

using namespace murkel;

namespace {

struct NameCase {
    std::string suggested;
    std::string safe;
};

// Readable test names in CTest.
void PrintTo(NameCase const& c, std::ostream* out)
{
    *out << '"' << c.suggested << '"';
}


class SafeDownloadNames : public testing::TestWithParam<NameCase> { };

TEST_P(SafeDownloadNames, are_plain_file_names)
{
    EXPECT_EQ(safe_download_name(GetParam().suggested), GetParam().safe) << GetParam().suggested;
}

// Separators become underscores and leading dots go: "../../.bashrc" turns into ".._.._.bashrc"
// and then "_.._.bashrc". Control characters are dropped, an invalid byte becomes the three-byte
// U+FFFD, and a name with nothing left falls back to "download".
INSTANTIATE_TEST_SUITE_P(Table, SafeDownloadNames,
    testing::Values(
        NameCase { "sanitized_report.pdf", "sanitized_report.pdf" },
        NameCase { "Murkel_Certificate_report.json", "Murkel_Certificate_report.json" },
        NameCase { "../../.bashrc", "_.._.bashrc" },
        NameCase { "..\\windows\\evil.exe", "_windows_evil.exe" },
        NameCase { "/etc/passwd", "_etc_passwd" },
        NameCase { ".hidden", "hidden" },
        NameCase { "...", "download" },
        NameCase { "", "download" },
        NameCase { "   ", "download" },
        NameCase { "trailing dot.", "trailing dot" },
        NameCase { "line\nbreak\t.pdf", "linebreak.pdf" },
        NameCase { "bad\xFFutf8.png", "bad\xEF\xBF\xBDutf8.png" },
        NameCase { "r\xC3\xA9sum\xC3\xA9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf" }));

TEST(SafeDownloadNames, long_names_are_cut_keeping_the_extension_and_whole_characters)
{
    std::string long_name;
    for (int i = 0; i < 150; ++i)
        long_name += "\xC3\xA9"; // 300 bytes
    // The input has 304 bytes. With 4 kept for ".pdf", at most 196 remain for the stem, which is
    // 98 two-byte characters; a cut inside one would break the ending checked below.
    std::string const safe = safe_download_name(long_name + ".pdf");
    EXPECT_LE(safe.size(), 200u);
    EXPECT_TRUE(safe.ends_with("\xC3\xA9.pdf")) << safe;
}

TEST(FreeNames, count_up_before_the_extension)
{
    std::set<std::string> taken { "report.pdf", "report (1).pdf", "notes" };
    auto const is_taken = [&](std::string const& name) { return taken.contains(name); };
    EXPECT_EQ(first_free_name("report.pdf", is_taken).value(), "report (2).pdf");
    EXPECT_EQ(first_free_name("notes", is_taken).value(), "notes (1)");
    EXPECT_EQ(first_free_name("fresh.png", is_taken).value(), "fresh.png");
    taken.insert("archive.tar.gz");
    // Only the last extension is split off, so the number lands before ".gz".
    EXPECT_EQ(first_free_name("archive.tar.gz", is_taken).value(), "archive.tar (1).gz");
}

TEST(FreeNames, give_up_rather_than_overwrite)
{
    // Every name counts as taken, so the search must end with an error instead of running on.
    auto const outcome = first_free_name("x.pdf", [](std::string const&) { return true; });
    EXPECT_FALSE(outcome.ok());
}

TEST(FreeNames, partial_names_are_hidden_and_distinct)
{
    EXPECT_EQ(partial_download_name("report (1).pdf"), ".report (1).pdf.part");
}

}
