/*
 * Pairs the file URIs of a drag with the drop that ends it, then records the files and tells the
 * page. The two signals may come in either order: whichever handler finds both halves present for
 * the same drag context calls announce_drop, which clears them.
 */
#include "drop_handler.h"

namespace murkel {

DropHandler::DropHandler(WebKitWebView* view, DropList& drops)
    : m_view(view)
    , m_drops(drops)
{
    // Connected without "after": drag-drop runs before WebKit's own handler, which stops the emission.
    g_signal_connect(view, "drag-data-received", G_CALLBACK(drag_data_received_cb), this);
    g_signal_connect(view, "drag-drop", G_CALLBACK(drag_drop_cb), this);
}

DropHandler::~DropHandler()
{
    g_signal_handlers_disconnect_by_data(m_view, this);
}

void DropHandler::drag_data_received_cb(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data,
    guint, guint, gpointer data_self)
{
    auto* self = static_cast<DropHandler*>(data_self);
    // A different context means a new drag, so URIs of the previous one go even if this data holds
    // none.
    if (context != self->m_uris_context.get()) {
        self->m_uris_context = GObjectPtr<GdkDragContext>::ref(context);
        self->m_uris.clear();
    }
    g_auto(GStrv) uris = data ? gtk_selection_data_get_uris(data) : nullptr;
    if (!uris)
        return;
    self->m_uris.clear();
    for (char** uri = uris; *uri; ++uri)
        self->m_uris.emplace_back(*uri);
    if (self->m_waiting_drop.get() == context)
        self->announce_drop();
}

gboolean DropHandler::drag_drop_cb(GtkWidget*, GdkDragContext* context, gint x, gint y, guint, gpointer data_self)
{
    auto* self = static_cast<DropHandler*>(data_self);
    self->m_drop_x = x;
    self->m_drop_y = y;
    self->m_waiting_drop = GObjectPtr<GdkDragContext>::ref(context);
    if (self->m_uris_context.get() == context && !self->m_uris.empty())
        self->announce_drop();
    return FALSE;
}

void DropHandler::announce_drop()
{
    // Cleared first, so later data for the same drag cannot announce the drop twice.
    m_waiting_drop.reset();
    std::vector<DroppedFile> files;
    for (auto const& uri : m_uris) {
        g_autofree char* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
        // An https URI gives no path and a folder is not a regular file; both are skipped.
        if (!path || !g_file_test(path, G_FILE_TEST_IS_REGULAR))
            continue;
        g_autofree char* name = g_filename_display_basename(path);
        files.push_back({ path, name });
    }
    m_uris.clear();
    m_uris_context.reset();
    if (files.empty())
        return;
    // Replaced before the script is built, because event_script describes the list as it now
    // stands.
    m_drops.replace(std::move(files));
    std::string const script = m_drops.event_script(m_drop_x, m_drop_y);
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
        nullptr, nullptr, nullptr);
}

}
