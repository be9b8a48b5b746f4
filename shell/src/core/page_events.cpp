/*
 * Turns menu commands, download outcomes, errno values and window titles into text, either scripts
 * for the page or sentences for the user. Both script builders end in event_script, which wraps a
 * name and a finished detail object into one dispatchEvent statement; undo and redo get a focus
 * check around it. Nothing here keeps state or runs a script: MainWindow evaluates the menu
 * scripts and acts on the answer for undo and redo.
 */
#include "page_events.h"

#include "utf8.h"

#include <cerrno>
#include <cstring>

namespace murkel {

namespace {

// Only the name is quoted here; detail_json goes in as it stands, so callers must pass its strings
// through json_quote first.
std::string event_script(std::string_view name, std::string const& detail_json)
{
    return "window.dispatchEvent(new CustomEvent(" + json_quote(name) + ", { detail: " + detail_json + " }));";
}

}

std::string_view menu_command_name(MenuCommand command)
{
    switch (command) {
    case MenuCommand::Open:
        return "open";
    case MenuCommand::Undo:
        return "undo";
    case MenuCommand::Redo:
        return "redo";
    case MenuCommand::Export:
        return "export";
    case MenuCommand::Burn:
        return "burn";
    case MenuCommand::Find:
        return "find";
    case MenuCommand::ZoomIn:
        return "zoomIn";
    case MenuCommand::ZoomOut:
        return "zoomOut";
    case MenuCommand::ZoomReset:
        return "zoomReset";
    case MenuCommand::NextFinding:
        return "nextFinding";
    case MenuCommand::PreviousFinding:
        return "previousFinding";
    case MenuCommand::Theme:
        return "theme";
    case MenuCommand::Verify:
        return "verify";
    }
    return "open";
}

bool menu_command_yields_to_text_field(MenuCommand command)
{
    return command == MenuCommand::Undo || command == MenuCommand::Redo;
}

std::string download_outcome_script(DownloadOutcome const& outcome)
{
    // File names on Linux are arbitrary bytes, so they are made valid UTF-8 before being quoted.
    std::string detail = "{ suggestedName: " + json_quote(to_valid_utf8(outcome.suggested_name));
    if (outcome.ok)
        detail += ", ok: true, path: " + json_quote(to_valid_utf8(outcome.path_or_error)) + " }";
    else
        detail += ", ok: false, error: " + json_quote(to_valid_utf8(outcome.path_or_error)) + " }";
    return event_script(download_outcome_event, detail);
}

std::string menu_command_script(MenuCommand command)
{
    std::string const dispatch = event_script(menu_command_event, "{ command: " + json_quote(menu_command_name(command)) + " }");
    if (!menu_command_yields_to_text_field(command))
        return dispatch;
    // The arrow function's return value is the script's result; returning early for a text field
    // is what skips the dispatch below.
    return R"JS((() => {
  const a = document.activeElement;
  const kinds = ['button', 'checkbox', 'radio', 'submit', 'reset', 'file', 'color', 'range', 'image', 'hidden'];
  const text = a && (a.isContentEditable || a.tagName === 'TEXTAREA' || (a.tagName === 'INPUT' && !kinds.includes(a.type)));
  if (text) return ")JS"
        + std::string(focus_in_text_field) + R"JS(";
  )JS" + dispatch + R"JS(
  return "page";
})())JS";
}

std::string file_failure_text(int error_number)
{
    switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case EROFS:
    case EACCES:
    case EPERM:
        return "the folder is read-only";
    case ENOTDIR:
    case ENOENT:
    case EEXIST:
        return "the download folder cannot be created";
    default:
        return std::strerror(error_number);
    }
}

std::string discard_question(std::string_view window_title, std::string_view product_name)
{
    std::string const suffix = " \u2014 " + std::string(product_name);
    std::string_view name;
    // With product "P" the suffix is 6 bytes, the dash alone taking 3, so "a.pdf — P" (11 bytes)
    // leaves the first 5, "a.pdf". Any other title leaves the name empty.
    if (window_title.size() > suffix.size() && window_title.ends_with(suffix))
        name = window_title.substr(0, window_title.size() - suffix.size());
    if (name.empty())
        return "Discard the boxes on the open document?";
    return "Discard the boxes on " + to_valid_utf8(name) + "?";
}

}
