#include "downloads.h"

#include "download_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <glib/gstdio.h>
#include <unistd.h>

namespace murkel {

std::string download_directory()
{
    if (char const* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg && *xdg)
        return xdg;
    g_autofree char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    return fallback;
}

DownloadManager::DownloadManager(WebKitWebContext* context, std::function<void()> on_all_finished)
    : m_context(GObjectPtr<WebKitWebContext>::ref(context))
    , m_on_all_finished(std::move(on_all_finished))
{
    g_signal_connect(context, "download-started", G_CALLBACK(download_started_cb), this);
}

DownloadManager::~DownloadManager()
{
    g_signal_handlers_disconnect_by_data(m_context.get(), this);
    for (auto& entry : m_running) {
        g_signal_handlers_disconnect_by_data(entry.download.get(), this);
        webkit_download_cancel(entry.download.get());
        if (!entry.partial_path.empty())
            g_unlink(entry.partial_path.c_str());
    }
}

DownloadManager::Running* DownloadManager::find(WebKitDownload* download)
{
    auto const it = std::find_if(m_running.begin(), m_running.end(), [&](Running const& r) { return r.download.get() == download; });
    return it == m_running.end() ? nullptr : &*it;
}

bool DownloadManager::is_taken(std::string const& directory, std::string const& name) const
{
    auto const exists = [&](std::string const& file) {
        g_autofree char* path = g_build_filename(directory.c_str(), file.c_str(), nullptr);
        return g_file_test(path, G_FILE_TEST_EXISTS) || g_file_test(path, G_FILE_TEST_IS_SYMLINK);
    };
    bool const reserved = std::any_of(m_running.begin(), m_running.end(),
        [&](Running const& r) { return r.directory == directory && r.final_name == name; });
    return reserved || exists(name) || exists(partial_download_name(name));
}

void DownloadManager::download_started_cb(WebKitWebContext*, WebKitDownload* download, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    self->m_running.push_back({ GObjectPtr<WebKitDownload>::ref(download), {}, {}, {}, false });
    webkit_download_set_allow_overwrite(download, FALSE);
    g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination_cb), self);
    g_signal_connect(download, "failed", G_CALLBACK(failed_cb), self);
    g_signal_connect(download, "finished", G_CALLBACK(finished_cb), self);
}

gboolean DownloadManager::decide_destination_cb(WebKitDownload* download, gchar* suggested_name, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    Running* entry = self->find(download);
    if (!entry)
        return FALSE;
    std::string const directory = download_directory();
    if (g_mkdir_with_parents(directory.c_str(), 0755) != 0) {
        g_warning("Download folder %s cannot be created: %s", directory.c_str(), std::strerror(errno));
        webkit_download_cancel(download);
        return TRUE;
    }
    auto name = first_free_name(safe_download_name(suggested_name ? suggested_name : ""),
        [&](std::string const& candidate) { return self->is_taken(directory, candidate); });
    if (!name.ok()) {
        g_warning("%s", name.error().message.c_str());
        webkit_download_cancel(download);
        return TRUE;
    }
    g_autofree char* partial = g_build_filename(directory.c_str(), partial_download_name(name.value()).c_str(), nullptr);
    g_autofree char* partial_uri = g_filename_to_uri(partial, nullptr, nullptr);
    entry->directory = directory;
    entry->final_name = name.take_value();
    entry->partial_path = partial;
    webkit_download_set_destination(download, partial_uri);
    return TRUE;
}

void DownloadManager::failed_cb(WebKitDownload* download, GError* error, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    if (Running* entry = self->find(download)) {
        entry->failed = true;
        g_warning("Download of %s failed: %s", entry->final_name.c_str(), error ? error->message : "unknown error");
        if (!entry->partial_path.empty())
            g_unlink(entry->partial_path.c_str());
    }
}

void DownloadManager::finished_cb(WebKitDownload* download, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    if (Running* entry = self->find(download); entry && !entry->failed)
        self->complete(*entry);
    self->forget(download);
}

// link() refuses an existing target, so a file that appeared meanwhile is never overwritten.
void DownloadManager::complete(Running& entry)
{
    std::string name = entry.final_name;
    entry.final_name.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        g_autofree char* target = g_build_filename(entry.directory.c_str(), name.c_str(), nullptr);
        if (link(entry.partial_path.c_str(), target) == 0) {
            g_unlink(entry.partial_path.c_str());
            return;
        }
        if (errno != EEXIST) {
            // Some file systems have no hard links; rename after checking is the best left there.
            if (!g_file_test(target, G_FILE_TEST_EXISTS) && g_rename(entry.partial_path.c_str(), target) == 0)
                return;
            g_warning("Download cannot be renamed to %s: %s", target, std::strerror(errno));
            return;
        }
        auto next = first_free_name(name, [&](std::string const& candidate) { return is_taken(entry.directory, candidate); });
        if (!next.ok())
            break;
        name = next.take_value();
    }
    g_warning("Download left at %s: no free name", entry.partial_path.c_str());
}

void DownloadManager::forget(WebKitDownload* download)
{
    g_signal_handlers_disconnect_by_data(download, this);
    std::erase_if(m_running, [&](Running const& r) { return r.download.get() == download; });
    if (m_running.empty() && m_on_all_finished)
        m_on_all_finished();
}

}
