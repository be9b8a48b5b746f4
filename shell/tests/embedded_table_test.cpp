/*
 * Checks the resource table compiled into the program and the decompression behind it. The first
 * two tests read the real table: each entry is unpacked and measured, then the start page and
 * manifest are looked up and searched for text the shell depends on. The last test builds its own
 * Brotli data, so wrong sizes and garbage can be tried without touching the real table.
 */
#include "content_security_policy.h"
#include "content_type.h"
#include "embedded_resources.h"
#include "request_path.h"
#include "resource_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <string>

using namespace murkel;

namespace {

std::string text_of(ResourceEntry const& entry)
{
    // A failed decompression and an empty resource both come back as an empty string, so a caller
    // that searches for text simply finds nothing.
    auto const bytes = decompress_entry(entry);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(EmbeddedTable, is_sorted_and_every_entry_decompresses_to_its_size)
{
    ResourceTable const& table = embedded_resources();
    ASSERT_FALSE(table.entries().empty());
    EXPECT_TRUE(table.is_sorted());
    for (auto const& entry : table.entries()) {
        EXPECT_TRUE(entry.path.starts_with("/")) << entry.path;
        auto const bytes = decompress_entry(entry);
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(bytes.has_value()) << entry.path;
        EXPECT_EQ(bytes->size(), entry.original_size) << entry.path;
    }
}

TEST(EmbeddedTable, start_page_and_manifest_are_there)
{
    ResourceTable const& table = embedded_resources();
    auto const* start = table.resolve(normalize_request_path("/"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->path, "/index.html");
    std::string const html = text_of(*start);
    EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_NE(html.find("Murkel Studio \xE2\x80\x94 100% On-Device Document &amp; Photo Sanitizer"), std::string::npos);
    // The browser build enforces the very policy that the shell sends as a header.
    std::string unescaped = html;
    // The condition assigns at before anything reads it. Each pass shrinks one five-character
    // entity to a single quote, so the loop ends once none is left.
    for (std::size_t at; (at = unescaped.find("&#39;")) != std::string::npos;)
        unescaped.replace(at, 5, "'");
    EXPECT_NE(unescaped.find("http-equiv=\"Content-Security-Policy\" content=\"" + std::string(content_security_policy) + "\""),
        std::string::npos);

    auto const* manifest = table.find("/manifest.webmanifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_NE(text_of(*manifest).find("\"short_name\":\"Murkel\""), std::string::npos);
    EXPECT_EQ(content_type_for(manifest->path, {}), "application/manifest+json");
    for (auto const& entry : table.entries()) {
        if (entry.path.ends_with(".mjs") || entry.path.ends_with(".js")) {
            EXPECT_EQ(content_type_for(entry.path, {}), "text/javascript") << entry.path;
        }
    }
}

TEST(ResourceTable, corrupt_or_missized_entries_do_not_decompress)
{
    std::string const original = "hello hello hello";
    std::string compressed(BrotliEncoderMaxCompressedSize(original.size()), '\0');
    std::size_t size = compressed.size();
    // size goes in as the buffer's capacity and comes out as the number of bytes written, which
    // the resize then trims to.
    ASSERT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, original.size(),
        reinterpret_cast<std::uint8_t const*>(original.data()), &size, reinterpret_cast<std::uint8_t*>(compressed.data())));
    compressed.resize(size);

    EXPECT_EQ(text_of({ "/ok", compressed, original.size() }), original);
    // The text is 17 bytes long, so declared sizes of 16 and 18 must both be refused.
    EXPECT_FALSE(decompress_entry({ "/short", compressed, original.size() - 1 }).has_value());
    EXPECT_FALSE(decompress_entry({ "/long", compressed, original.size() + 1 }).has_value());
    EXPECT_FALSE(decompress_entry({ "/garbage", "not brotli at all", 5 }).has_value());
}

}
