#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace murkel {

// One embedded resource: its path (beginning with "/") and its Brotli-compressed bytes.
struct ResourceEntry {
    std::string_view path;
    std::string_view compressed;
    std::size_t original_size;
};

// The read-only table of embedded resources, sorted by path.
class ResourceTable {
public:
    explicit ResourceTable(std::span<ResourceEntry const> entries);

    // The entry stored under exactly this path, or nullptr.
    ResourceEntry const* find(std::string_view path) const;

    // The entry for a request path already normalised by normalize_request_path, trying in turn the
    // path, the path with ".html", the path with "/index.html" and finally "/index.html".
    ResourceEntry const* resolve(std::string_view normalized_path) const;

    std::span<ResourceEntry const> entries() const { return m_entries; }
    bool is_sorted() const;

private:
    std::span<ResourceEntry const> m_entries;
};

// Decompresses an entry into a new buffer; nullopt when the stored bytes are not valid Brotli data
// of the recorded size.
std::optional<std::vector<std::uint8_t>> decompress_entry(ResourceEntry const& entry);

// Decompresses into a caller-provided buffer of exactly entry.original_size bytes.
bool decompress_entry_into(ResourceEntry const& entry, std::span<std::uint8_t> out);

}
