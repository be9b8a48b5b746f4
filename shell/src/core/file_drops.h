#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murkel {

// The page event that names dropped files, and the scheme path under which their bytes are served.
// app/bridge/shellDrops.ts listens for the one and fetches from the other.
inline constexpr std::string_view file_drop_event = "murkel:file-drop";
inline constexpr std::string_view dropped_file_route = "__murkel_drops__";

struct DroppedFile {
    std::string path;
    std::string name;
};

// The files of the latest drop. Only they are served, and only until the next drop: each drop
// gets a new number that is part of its files' addresses.
class DropList {
public:
    void replace(std::vector<DroppedFile> files);

    // The dropped file a normalised request path ("__murkel_drops__/{drop}/{index}") names, if any.
    DroppedFile const* file_for(std::string_view normalized_path) const;

    // True when the normalised request path lies under the drop route, served or not.
    static bool is_drop_route(std::string_view normalized_path);

    // The script that dispatches the page event for the current drop, at the given page point.
    std::string event_script(int x, int y) const;

    std::uint64_t drop_number() const { return m_drop_number; }
    std::vector<DroppedFile> const& files() const { return m_files; }

private:
    std::vector<DroppedFile> m_files;
    std::uint64_t m_drop_number = 0;
};

}
