/*
 * Follows a request address from the full URI to a table entry, and checks which addresses the
 * window may navigate to. uri_path cuts out the path, normalize_request_path decodes it and drops
 * the outer slashes, and resolve picks the entry, with the index page as fallback. The
 * parameterized cases run that whole chain against a small fixture, while the later tests pin
 * single steps. Navigation and the reload address after a crash are tested without a table.
 */
#include "request_path.h"
#include "resource_table.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace murkel;

namespace {

// Only paths matter for resolution; the bytes are never decompressed here.
constexpr ResourceEntry fixture_entries[] = {
    { "/about.html", {}, 0 },
    { "/assets/a b.js", {}, 0 },
    { "/assets/pdf.worker.min-AbC12345.mjs", {}, 0 },
    { "/caf\xC3\xA9.txt", {}, 0 },
    { "/docs/index.html", {}, 0 },
    { "/index.html", {}, 0 },
};

// Runs the three steps in the order they depend on: the query must be gone before decoding, and
// the table is asked with the decoded path. The entry's path is copied into the returned string.
std::string resolve_uri(std::string_view uri)
{
    ResourceTable const table { fixture_entries };
    auto const* entry = table.resolve(normalize_request_path(uri_path(uri)));
    return entry ? std::string(entry->path) : std::string("<none>");
}

struct ResolveCase {
    char const* uri;
    char const* resolved;
};

// Readable test names in CTest.
void PrintTo(ResolveCase const& c, std::ostream* out)
{
    *out << '"' << c.uri << '"';
}


class RequestResolution : public testing::TestWithParam<ResolveCase> { };

TEST_P(RequestResolution, resolves_to_the_expected_entry)
{
    EXPECT_EQ(resolve_uri(GetParam().uri), GetParam().resolved) << GetParam().uri;
}

// The fallbacks show in the results: about finds /about.html, docs finds /docs/index.html, and an
// unknown route gets /index.html. The %2e%2e case decodes to dots that match no entry, so it too
// ends at the index page.
INSTANTIATE_TEST_SUITE_P(Paths, RequestResolution,
    testing::Values(
        ResolveCase { "murkel://localhost/", "/index.html" },
        ResolveCase { "murkel://localhost", "/index.html" },
        ResolveCase { "murkel://localhost/index.html", "/index.html" },
        ResolveCase { "murkel://localhost/some/route", "/index.html" },
        ResolveCase { "murkel://localhost/some/route/", "/index.html" },
        ResolveCase { "murkel://localhost/about", "/about.html" },
        ResolveCase { "murkel://localhost/about/", "/about.html" },
        ResolveCase { "murkel://localhost/docs", "/docs/index.html" },
        ResolveCase { "murkel://localhost/assets/a%20b.js?v=1#top", "/assets/a b.js" },
        ResolveCase { "murkel://localhost/caf%C3%A9.txt", "/caf\xC3\xA9.txt" },
        ResolveCase { "murkel://localhost/assets/pdf.worker.min-AbC12345.mjs", "/assets/pdf.worker.min-AbC12345.mjs" },
        ResolveCase { "murkel://localhost/%2e%2e/%2e%2e/etc/passwd", "/index.html" },
        ResolveCase { "murkel://localhost//", "/index.html" },
        ResolveCase { "murkel://localhost?x=1", "/index.html" }));

TEST(RequestPath, only_one_trailing_slash_is_dropped)
{
    // The leading slash goes as well, so /docs// becomes docs/ and not docs.
    EXPECT_EQ(normalize_request_path("/docs//"), "docs/");
    EXPECT_EQ(normalize_request_path("/"), "index.html");
    EXPECT_EQ(normalize_request_path(""), "index.html");
}

TEST(RequestPath, percent_escape_with_invalid_utf8_becomes_replacement)
{
    // C3 opens a two-byte sequence that never continues, so it turns into one U+FFFD, which is EF
    // BF BD in UTF-8.
    EXPECT_EQ(normalize_request_path("/caf%C3"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(normalize_request_path("/%FF%FEx"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
    // Overlong encodings and surrogates are invalid too.
    EXPECT_EQ(normalize_request_path("/%C0%AF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // ED A0 80 would encode the surrogate U+D800. It yields three replacements, one for each byte.
    EXPECT_EQ(normalize_request_path("/%ED%A0%80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(RequestPath, malformed_escapes_stay_literal)
{
    EXPECT_EQ(normalize_request_path("/100%"), "100%");
    // An escape needs two hex digits after the percent sign; otherwise its characters are kept as
    // they are.
    EXPECT_EQ(normalize_request_path("/%zz%4"), "%zz%4");
    // An escaped slash is decoded like other characters and afterwards looks the same as a real
    // separator.
    EXPECT_EQ(normalize_request_path("/a%2Fb"), "a/b");
}

TEST(RequestPath, uri_path_stops_at_query_and_fragment)
{
    EXPECT_EQ(uri_path("murkel://localhost/a/b?c=/d#e"), "/a/b");
    // An address without a path gives an empty string, which normalizing then maps to index.html.
    EXPECT_EQ(uri_path("murkel://localhost#x"), "");
    EXPECT_EQ(uri_path("murkel://localhost"), "");
}

TEST(Navigation, only_the_app_and_its_object_urls_may_be_shown)
{
    EXPECT_TRUE(is_navigation_allowed("murkel://localhost/"));
    EXPECT_TRUE(is_navigation_allowed("murkel://localhost/some/route?x"));
    // A blob address is judged by the origin that follows its prefix, so the same blob scheme
    // passes here and fails for other hosts below.
    EXPECT_TRUE(is_navigation_allowed("blob:murkel://localhost/1f0e"));
    EXPECT_FALSE(is_navigation_allowed("about:blank"));
    EXPECT_FALSE(is_navigation_allowed("about:srcdoc"));
    EXPECT_FALSE(is_navigation_allowed("ABOUT:blank"));
    EXPECT_FALSE(is_navigation_allowed("file:///home/user/photo.jpg"));
    EXPECT_FALSE(is_navigation_allowed("https://example.com/"));
    // The host has to match in full; sharing its first characters is not enough.
    EXPECT_FALSE(is_navigation_allowed("murkel://localhost.evil/"));
    EXPECT_FALSE(is_navigation_allowed("murkel://other/"));
    EXPECT_FALSE(is_navigation_allowed("blob:https://example.com/1"));
    EXPECT_FALSE(is_navigation_allowed("blob:murkel://localhost.evil/1"));
}

TEST(CrashReload, start_page_again_with_the_crashed_parameter)
{
    // The parameter sits in the query, which uri_path drops, so the reload still resolves to the
    // start page.
    EXPECT_EQ(crash_reload_uri("index.html"), "murkel://localhost/index.html?crashed=1");
    EXPECT_TRUE(is_app_uri(crash_reload_uri("index.html")));
}

}
