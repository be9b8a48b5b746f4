/*
 * Saves the web view's downloads in the user's download folder under names that are free. A
 * download gets an entry in m_running when it starts; decide_destination_cb() picks a name and
 * creates an empty partial file, WebKit fills it, and complete() gives it its final name. A
 * failure or refusal only leaves its reason in the entry, because finished_cb() follows in either
 * case, reports the outcome and has forget() drop the entry. The entries also reserve names, so
 * simultaneous downloads do not choose the same one.
 */
#include "downloads.h"

#include "download_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace murkel {

std::string download_directory()
{
    // GLib gives null where no download folder is configured; "Downloads" in the home folder then
    // takes its place.
    if (char const* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg && *xdg)
        return xdg;
    g_autofree char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    return fallback;
}

namespace {

// True when the folder's file system has less room left than the download needs.
bool lacks_room(std::string const& directory, guint64 size)
{
    struct statvfs folder {};
    // A size of 0 means unknown and a failed statvfs() proves nothing, so neither counts as
    // lacking room. With 1000 free blocks of 4096 bytes, 4,096,000 bytes still fit and one more
    // does not; widening first keeps the product from overflowing a narrower type.
    return size > 0 && statvfs(directory.c_str(), &folder) == 0 && guint64(folder.f_bavail) * folder.f_frsize < size;
}

// WebKit reports a failed write with its own error ("Load request cancelled" for a full disk, once it
// has removed what it wrote); the folder's state says what the user should hear.
std::string write_failure_text(std::string const& directory, guint64 size, GError const* error)
{
    // The most exact source comes first: an I/O error code, then the state of the folder, then the
    // error's own text.
    if (error && error->domain == G_IO_ERROR) {
        if (error->code == G_IO_ERROR_NO_SPACE)
            return file_failure_text(ENOSPC);
        if (error->code == G_IO_ERROR_READ_ONLY || error->code == G_IO_ERROR_PERMISSION_DENIED)
            return file_failure_text(EROFS);
    }
    struct statvfs folder {};
    if (!directory.empty() && statvfs(directory.c_str(), &folder) == 0) {
        if (folder.f_flag & ST_RDONLY)
            return file_failure_text(EROFS);
        if (folder.f_bavail == 0 || lacks_room(directory, size))
            return file_failure_text(ENOSPC);
    }
    return error && error->message ? error->message : "the download failed";
}

}

DownloadManager::DownloadManager(WebKitWebContext* context, std::function<void(DownloadOutcome const&)> on_outcome,
    std::function<void()> on_all_finished)
    : m_context(GObjectPtr<WebKitWebContext>::ref(context))
    , m_on_outcome(std::move(on_outcome))
    , m_on_all_finished(std::move(on_all_finished))
{
    // The signals carry a plain pointer to this object, so it must stay at its address until the
    // destructor disconnects them; m_context's reference keeps the context alive for that.
    g_signal_connect(context, "download-started", G_CALLBACK(download_started_cb), this);
}

DownloadManager::~DownloadManager()
{
    g_signal_handlers_disconnect_by_data(m_context.get(), this);
    for (auto& entry : m_running) {
        // Disconnected before the cancel, so no callback reaches an object being destroyed.
        // failed_cb() therefore cannot remove the partial file, which is done here, and these
        // downloads report no outcome.
        g_signal_handlers_disconnect_by_data(entry.download.get(), this);
        webkit_download_cancel(entry.download.get());
        if (!entry.partial_path.empty())
            g_unlink(entry.partial_path.c_str());
    }
}

// The pointer leads into m_running, so use it only until an entry is added or removed.
DownloadManager::Running* DownloadManager::find(WebKitDownload* download)
{
    auto const it = std::find_if(m_running.begin(), m_running.end(), [&](Running const& r) { return r.download.get() == download; });
    return it == m_running.end() ? nullptr : &*it;
}

bool DownloadManager::is_taken(std::string const& directory, std::string const& name) const
{
    auto const exists = [&](std::string const& file) {
        g_autofree char* path = g_build_filename(directory.c_str(), file.c_str(), nullptr);
        // G_FILE_TEST_EXISTS follows links, so a dangling one would look free without the second
        // test.
        return g_file_test(path, G_FILE_TEST_EXISTS) || g_file_test(path, G_FILE_TEST_IS_SYMLINK);
    };
    // A running download holds its final name before a file of that name exists, so the name
    // counts as taken.
    bool const reserved = std::any_of(m_running.begin(), m_running.end(),
        [&](Running const& r) { return r.directory == directory && r.final_name == name; });
    return reserved || exists(name) || exists(partial_download_name(name));
}

void DownloadManager::download_started_cb(WebKitWebContext*, WebKitDownload* download, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    self->m_running.push_back({ GObjectPtr<WebKitDownload>::ref(download), {}, {}, {}, {}, {}, 0, false });
    // Stays off until decide_destination_cb() has created the partial file itself.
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
    entry->suggested_name = suggested_name ? suggested_name : "";
    std::string const directory = download_directory();
    if (g_mkdir_with_parents(directory.c_str(), 0755) != 0) {
        int const error = errno;
        g_warning("Download folder %s cannot be created: %s", directory.c_str(), std::strerror(error));
        self->refuse(download, *entry, error == EROFS || error == EACCES || error == EPERM ? file_failure_text(error)
                                                                                         : "the download folder cannot be created");
        return TRUE;
    }
    auto name = first_free_name(safe_download_name(entry->suggested_name),
        [&](std::string const& candidate) { return self->is_taken(directory, candidate); });
    if (!name.ok()) {
        g_warning("%s", name.error().message.c_str());
        self->refuse(download, *entry, "there is no free file name for it in the download folder");
        return TRUE;
    }
    WebKitURIResponse* response = webkit_download_get_response(download);
    // 0 when there is no response, which makes lacks_room() skip its test.
    entry->expected_size = response ? webkit_uri_response_get_content_length(response) : 0;
    if (lacks_room(directory, entry->expected_size)) {
        self->refuse(download, *entry, file_failure_text(ENOSPC));
        return TRUE;
    }
    g_autofree char* partial = g_build_filename(directory.c_str(), partial_download_name(name.value()).c_str(), nullptr);
    // The temporary file is created here, exclusively: a read-only or full folder is found before any
    // byte is written, and WebKit then writes over our own empty file only.
    int const fd = g_open(partial, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        int const error = errno;
        g_warning("Download cannot be written to %s: %s", partial, std::strerror(error));
        self->refuse(download, *entry, file_failure_text(error));
        return TRUE;
    }
    close(fd);
    g_autofree char* partial_uri = g_filename_to_uri(partial, nullptr, nullptr);
    // Filled in only once the file is ours: failed_cb() and the destructor delete partial_path, so
    // a file that made g_open() fail because it already existed must not end up there. From here
    // on is_taken() treats final_name as reserved.
    entry->directory = directory;
    entry->final_name = name.take_value();
    entry->partial_path = partial;
    // Our own empty file already stands at the destination, so WebKit has to be allowed to write
    // over it.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, partial_uri);
    return TRUE;
}

void DownloadManager::refuse(WebKitDownload* download, Running& entry, std::string reason)
{
    // Stored before the cancel, since failed_cb() runs because of it and keeps a reason already
    // given.
    entry.failure = std::move(reason);
    webkit_download_cancel(download);
}

void DownloadManager::failed_cb(WebKitDownload* download, GError* error, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    if (Running* entry = self->find(download)) {
        // Only noted here; WebKit emits "finished" after "failed" too, and the outcome is reported
        // there.
        entry->failed = true;
        // Worked out before the unlink below, which could free the very space whose lack is the
        // cause.
        if (entry->failure.empty())
            entry->failure = write_failure_text(entry->directory, entry->expected_size, error);
        g_warning("Download of %s failed: %s (%s)", entry->suggested_name.c_str(), entry->failure.c_str(),
            error ? error->message : "no error");
        if (!entry->partial_path.empty())
            g_unlink(entry->partial_path.c_str());
    }
}

void DownloadManager::finished_cb(WebKitDownload* download, gpointer data)
{
    auto* self = static_cast<DownloadManager*>(data);
    if (Running* entry = self->find(download)) {
        DownloadOutcome const outcome = entry->failed ? DownloadOutcome { entry->suggested_name, false, entry->failure } : self->complete(*entry);
        if (self->m_on_outcome)
            self->m_on_outcome(outcome);
    }
    self->forget(download);
}

// link() refuses an existing target, so a file that appeared meanwhile is never overwritten.
DownloadOutcome DownloadManager::complete(Running& entry)
{
    std::string name = entry.final_name;
    // Gives up this download's own reservation, so is_taken() does not count it when another name
    // is sought.
    entry.final_name.clear();
    auto const fail = [&](std::string reason) {
        g_unlink(entry.partial_path.c_str());
        return DownloadOutcome { entry.suggested_name, false, std::move(reason) };
    };
    // Each round tries to link the finished file to one name and, if that name has been taken
    // meanwhile, looks for the next; the limit of 100 keeps a race with other programs from going
    // on forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        g_autofree char* target = g_build_filename(entry.directory.c_str(), name.c_str(), nullptr);
        if (link(entry.partial_path.c_str(), target) == 0) {
            // The link is a second name for the same data, so removing the partial name leaves the
            // finished file in place.
            g_unlink(entry.partial_path.c_str());
            return { entry.suggested_name, true, target };
        }
        if (errno != EEXIST) {
            // Some file systems have no hard links; rename after checking is the best left there.
            if (!g_file_test(target, G_FILE_TEST_EXISTS) && g_rename(entry.partial_path.c_str(), target) == 0)
                return { entry.suggested_name, true, target };
            int const error = errno;
            g_warning("Download cannot be renamed to %s: %s", target, std::strerror(error));
            return fail(file_failure_text(error));
        }
        auto next = first_free_name(name, [&](std::string const& candidate) { return is_taken(entry.directory, candidate); });
        if (!next.ok())
            break;
        name = next.take_value();
    }
    g_warning("Download %s has no free name", entry.partial_path.c_str());
    return fail("there is no free file name for it in the download folder");
}

void DownloadManager::forget(WebKitDownload* download)
{
    g_signal_handlers_disconnect_by_data(download, this);
    // The entry goes before the callback, which must run only when no download is left.
    std::erase_if(m_running, [&](Running const& r) { return r.download.get() == download; });
    if (m_running.empty() && m_on_all_finished)
        m_on_all_finished();
}

}
