/*
 * Finds embedded resources by path and unpacks them. The table only views the caller's array, so
 * that array must outlive it and the entries it hands out; resolve() is built on find(), whose
 * binary search needs the order that is_sorted() checks.
 */
#include "resource_table.h"

#include <algorithm>
#include <brotli/decode.h>

namespace murkel {

ResourceTable::ResourceTable(std::span<ResourceEntry const> entries)
    : m_entries(entries)
{
}

bool ResourceTable::is_sorted() const
{
    return std::is_sorted(m_entries.begin(), m_entries.end(),
        [](ResourceEntry const& a, ResourceEntry const& b) { return a.path < b.path; });
}

ResourceEntry const* ResourceTable::find(std::string_view path) const
{
    auto const it = std::lower_bound(m_entries.begin(), m_entries.end(), path,
        [](ResourceEntry const& entry, std::string_view wanted) { return entry.path < wanted; });
    if (it == m_entries.end() || it->path != path)
        return nullptr;
    return &*it;
}

ResourceEntry const* ResourceTable::resolve(std::string_view normalized_path) const
{
    std::string const base = "/" + std::string(normalized_path);
    // "about" is tried as "/about", "/about.html", "/about/index.html" and "/index.html", so an
    // unknown path ends at the start page if the table has one.
    for (std::string const& candidate : { base, base + ".html", base + "/index.html", std::string("/index.html") }) {
        if (auto const* entry = find(candidate))
            return entry;
    }
    return nullptr;
}

bool decompress_entry_into(ResourceEntry const& entry, std::span<std::uint8_t> out)
{
    if (out.size() != entry.original_size)
        return false;
    std::size_t decoded_size = out.size();
    auto const result = BrotliDecoderDecompress(entry.compressed.size(),
        reinterpret_cast<std::uint8_t const*>(entry.compressed.data()), &decoded_size, out.data());
    // A shorter stream still decodes successfully, so the size is compared too; a longer one fails
    // for lack of room in out.
    return result == BROTLI_DECODER_RESULT_SUCCESS && decoded_size == entry.original_size;
}

std::optional<std::vector<std::uint8_t>> decompress_entry(ResourceEntry const& entry)
{
    std::vector<std::uint8_t> out(entry.original_size);
    if (!decompress_entry_into(entry, out))
        return std::nullopt;
    return out;
}

}
