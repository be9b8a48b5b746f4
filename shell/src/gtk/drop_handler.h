#pragma once

#include "file_drops.h"
#include "gobject_ptr.h"

#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace murkel {

// Since a WebKit security fix the page's drop event no longer carries the dropped files on GTK.
// The view still receives their URIs while the drag moves over it; on the drop we record the files
// and tell the page, which fetches their bytes through the scheme.
class DropHandler {
public:
    DropHandler(WebKitWebView* view, DropList& drops);
    ~DropHandler();
    DropHandler(DropHandler const&) = delete;
    DropHandler& operator=(DropHandler const&) = delete;

private:
    static void drag_data_received_cb(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
        guint info, guint time, gpointer self);
    static gboolean drag_drop_cb(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    void announce_drop();

    WebKitWebView* m_view;
    DropList& m_drops;
    // Held, not just compared: a freed context's address could come back for the next drag and
    // pair that drag with the files of an earlier one.
    GObjectPtr<GdkDragContext> m_uris_context;
    std::vector<std::string> m_uris;
    GObjectPtr<GdkDragContext> m_waiting_drop;
    int m_drop_x = 0;
    int m_drop_y = 0;
};

}
