/*
 * Checks how a content type is chosen from a path and the first bytes of the content, and which
 * types count as text. The extension decides when it is a known one, the leading bytes are
 * consulted when there is none, and application/octet-stream is the last resort.
 */
#include "content_type.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace murkel;

namespace {

struct TypeCase {
    char const* path;
    // A std::string rather than a C string, because some signatures contain NUL bytes.
    std::string leading;
    char const* type;
};

// Readable test names in CTest.
void PrintTo(TypeCase const& c, std::ostream* out)
{
    *out << '"' << c.path << '"';
}


class ContentTypes : public testing::TestWithParam<TypeCase> { };

TEST_P(ContentTypes, by_extension_then_leading_bytes)
{
    auto const& c = GetParam();
    std::vector<std::uint8_t> const bytes(c.leading.begin(), c.leading.end());
    EXPECT_EQ(content_type_for(c.path, bytes), c.type) << c.path;
}

// Upper-case extensions must match too, and blanks before a doctype are skipped. Binary signatures
// give their length: without the 8, "\0asm" would end at its first byte and be empty. In
// "/dir.d/noext" the dot belongs to the directory, so the file has no extension.
INSTANTIATE_TEST_SUITE_P(Table, ContentTypes,
    testing::Values(
        TypeCase { "/index.html", "", "text/html" },
        TypeCase { "/assets/index-AbC12345.js", "", "text/javascript" },
        TypeCase { "/assets/pdf.worker.min-AbC12345.mjs", "", "text/javascript" },
        TypeCase { "/assets/index-AbC12345.css", "", "text/css" },
        TypeCase { "/assets/plus-jakarta-sans-latin-wght-normal-x.woff2", "", "font/woff2" },
        TypeCase { "/favicon.png", "", "image/png" },
        TypeCase { "/favicon.ico", "", "image/x-icon" },
        TypeCase { "/manifest.webmanifest", "", "application/manifest+json" },
        TypeCase { "/assets/libheif.wasm", "", "application/wasm" },
        TypeCase { "PHOTO.JPG", "", "image/jpeg" },
        TypeCase { "scan.PDF", "", "application/pdf" },
        // A script that happens to start like HTML is still a script.
        TypeCase { "/x.js", "<html>", "text/javascript" },
        TypeCase { "/noextension", std::string("\x89PNG\r\n\x1A\n", 8), "image/png" },
        TypeCase { "/noextension", "  <!DOCTYPE HTML><html>", "text/html" },
        TypeCase { "/noextension", "wOF2....", "font/woff2" },
        TypeCase { "/noextension", std::string("\0asm\1\0\0\0", 8), "application/wasm" },
        TypeCase { "/noextension", std::string("\0\0\1\0\1\0", 6), "image/x-icon" },
        TypeCase { "/file.unknown", "plain words", "application/octet-stream" },
        TypeCase { "/dir.d/noext", "", "application/octet-stream" }));

TEST(ContentTypes, text_types_get_a_charset)
{
    EXPECT_TRUE(is_text_content_type("text/javascript"));
    // Counts as text although it lacks the "text/" prefix, so testing for the prefix alone is not
    // enough.
    EXPECT_TRUE(is_text_content_type("application/manifest+json"));
    EXPECT_FALSE(is_text_content_type("font/woff2"));
    EXPECT_FALSE(is_text_content_type("application/wasm"));
}

}
