#pragma once

#include "gobject_ptr.h"
#include "page_events.h"

#include <functional>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace murkel {

// Saves every download the page starts into the user's download folder: a safe name, never
// overwriting, written under a temporary name and renamed when complete. Each download's outcome,
// the final path or the reason it failed, is handed to on_outcome; a failed one leaves no file.
class DownloadManager {
public:
    DownloadManager(WebKitWebContext* context, std::function<void(DownloadOutcome const&)> on_outcome,
        std::function<void()> on_all_finished);
    ~DownloadManager();
    DownloadManager(DownloadManager const&) = delete;
    DownloadManager& operator=(DownloadManager const&) = delete;

    std::size_t running() const { return m_running.size(); }

private:
    struct Running {
        GObjectPtr<WebKitDownload> download;
        std::string suggested_name;
        std::string directory;
        std::string final_name;
        std::string partial_path;
        // Set when the shell itself stops the download, so the page hears why rather than "cancelled".
        std::string failure;
        // The length the response announced, 0 when unknown.
        guint64 expected_size = 0;
        bool failed = false;
    };

    static void download_started_cb(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static gboolean decide_destination_cb(WebKitDownload* download, gchar* suggested_name, gpointer self);
    static void failed_cb(WebKitDownload* download, GError* error, gpointer self);
    static void finished_cb(WebKitDownload* download, gpointer self);

    Running* find(WebKitDownload* download);
    bool is_taken(std::string const& directory, std::string const& name) const;
    void refuse(WebKitDownload* download, Running& entry, std::string reason);
    DownloadOutcome complete(Running& entry);
    void forget(WebKitDownload* download);

    GObjectPtr<WebKitWebContext> m_context;
    std::function<void(DownloadOutcome const&)> m_on_outcome;
    std::function<void()> m_on_all_finished;
    std::vector<Running> m_running;
};

// The user's download folder: the XDG download directory, else ~/Downloads.
std::string download_directory();

}
