#pragma once

#include <string>
#include <string_view>

namespace murkel {

// What the shell tells the page, as events dispatched on its window. The scripts are run in the
// page's own world by the platform layer.

enum class MenuCommand {
    Open,
    Undo,
    Redo,
    Export,
    Burn,
    Find,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    NextFinding,
    PreviousFinding,
    Theme,
    Verify,
};

// The name the page knows a command by, in the event's detail: "open", "zoomIn", "nextFinding" and so on.
std::string_view menu_command_name(MenuCommand command);

// Whether a text field keeps the command for itself (its own undo and redo).
bool menu_command_yields_to_text_field(MenuCommand command);

// The outcome of one download: where it went, or why it did not.
struct DownloadOutcome {
    std::string suggested_name;
    bool ok = false;
    // The final path when ok, else a readable reason such as "the disk is full".
    std::string path_or_error;
};

inline constexpr std::string_view download_outcome_event = "murkel:download-outcome";
inline constexpr std::string_view menu_command_event = "murkel:menu-command";

// Dispatches "murkel:download-outcome" with { suggestedName, ok: true, path } or { suggestedName, ok: false, error }.
std::string download_outcome_script(DownloadOutcome const& outcome);

// Dispatches "murkel:menu-command" with { command }. For undo and redo the script first looks at the
// page's focus: in a text field it dispatches nothing and evaluates to "text-field", so that the field
// keeps its own undo; otherwise it evaluates to "page".
std::string menu_command_script(MenuCommand command);

inline constexpr std::string_view focus_in_text_field = "text-field";

// A readable reason for a failed file operation, from its errno value: "the disk is full", "the folder
// is read-only", or the system's own text.
std::string file_failure_text(int error_number);

// The question asked before the window closes over unexported edits: "Discard the boxes on {name}?",
// the name taken from a window title "{name} — {product}".
std::string discard_question(std::string_view window_title, std::string_view product_name);

}
