/*
 * Sets up the web context, downloads and window, runs the GTK main loop and takes everything down
 * again. Quitting has two stages: request_quit notes the wish and waits while downloads run, and
 * quit_now ends the loop. The window, the process signals and the download manager's last
 * completion all lead into these two, on the main loop's thread, so the flags need no lock.
 */
#include "gtk_platform.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

namespace murkel {

GtkPlatform::GtkPlatform(Automation automation)
    : m_automation(automation)
{
}

GtkPlatform::~GtkPlatform()
{
    shut_down();
}

// The destructor calls this again after an explicit call, so every step leaves its member null or
// empty. Users go before what they use: the window and downloads before the context, the context
// before the scheme handler registered with it.
void GtkPlatform::shut_down()
{
    for (guint source : m_signal_sources)
        g_source_remove(source);
    m_signal_sources.clear();
    m_window.reset();
    m_downloads.reset();
    // Others may still hold references to the session, as to the context below; a handler left
    // connected would then call into a destroyed platform.
    if (m_automation_session)
        g_signal_handlers_disconnect_by_data(m_automation_session.get(), this);
    m_automation_session.reset();
    if (m_context)
        g_signal_handlers_disconnect_by_data(m_context.get(), this);
    m_context.reset();
    m_data_manager.reset();
    m_scheme.reset();
    m_config = nullptr;
}

Result<Unit> GtkPlatform::build_application(ShellConfig const& config, CommandRegistry const& registry)
{
    // Unlike gtk_init, this returns FALSE instead of ending the process when no display opens.
    if (!gtk_init_check(nullptr, nullptr))
        return Error { "cannot open a display: no window system is available" };
    // Borrowed, not copied: the config must live until shut_down, since automation_started_cb
    // reads it later.
    m_config = &config;
    g_set_prgname("murkel-studio");
    g_set_application_name(config.product_name.c_str());

    // Ctrl+C in the terminal of `make run` quits like the Quit item: downloads finish, status 0.
    // Taken over before the window can be seen, so a signal sent as soon as it shows is handled.
    for (int signal_number : { SIGINT, SIGTERM, SIGHUP }) {
        m_signal_sources.push_back(g_unix_signal_add(signal_number, +[](gpointer data) -> gboolean {
            // GLib runs this from the main loop, not in signal context, so ordinary GTK calls are
            // allowed. It goes straight to request_quit, without the page being asked about
            // unsaved edits as the Quit item does.
            static_cast<GtkPlatform*>(data)->request_quit();
            // Keeps the source installed, so a repeated signal is still caught and the stored id
            // stays valid for g_source_remove.
            return G_SOURCE_CONTINUE;
        }, this));
    }

    // Persistent storage under the application identifier, so local storage survives a restart.
    g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), config.identifier.c_str(), nullptr);
    g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), config.identifier.c_str(), nullptr);
    m_data_manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr)));
    m_context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(m_data_manager.get()));
    if (!m_context)
        return Error { "the web context cannot be created" };
    // The web process parses untrusted PDFs and photos; it must be sandboxed (before it starts).
    webkit_web_context_set_sandbox_enabled(m_context.get(), TRUE);
    webkit_web_context_set_cache_model(m_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_set_spell_checking_enabled(m_context.get(), FALSE);

    m_scheme = std::make_unique<SchemeHandler>(config, m_drops);
    m_scheme->register_with(m_context.get());
    m_downloads = std::make_unique<DownloadManager>(
        m_context.get(),
        [this](DownloadOutcome const& outcome) {
            // The manager is created before the window and outlives it in shut_down, so an outcome
            // may find no window.
            if (m_window)
                m_window->run_page_script(download_outcome_script(outcome));
        },
        [this] {
            // Downloads also run out in normal use; only a quit that was waiting for them ends the
            // loop.
            if (m_quit_requested)
                quit_now();
        });

    if (m_automation == Automation::Allowed) {
        webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
        g_signal_connect(m_context.get(), "automation-started", G_CALLBACK(automation_started_cb), this);
    }

    m_window = std::make_unique<MainWindow>(config, registry, m_context.get(), m_drops, m_automation, [this] { request_quit(); });
    if (!m_window->view())
        return Error { "the web view cannot be created" };
    m_window->load_start_page();
    return Unit {};
}

int GtkPlatform::run_event_loop()
{
    // A quit that came before the loop started has only set the flag; entering gtk_main then would
    // wait for a quit already spent.
    if (!m_quitting)
        gtk_main();
    return 0;
}

// With two downloads running, this hides the window and returns; the loop goes on, and the
// on_all_finished callback calls quit_now after the second.
void GtkPlatform::request_quit()
{
    m_quit_requested = true;
    if (m_downloads && m_downloads->running() > 0) {
        // Files still being written would be lost; the process ends when the last one completes.
        m_window->hide();
        return;
    }
    quit_now();
}

void GtkPlatform::quit_now()
{
    if (m_quitting)
        return;
    m_quitting = true;
    // gtk_main_quit needs a running loop. At level 0 the flag alone is enough, as run_event_loop
    // checks it.
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

void GtkPlatform::automation_started_cb(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
{
    auto* self = static_cast<GtkPlatform*>(data);
    g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
    webkit_application_info_set_name(info, "murkel-studio");
    auto const& version = self->m_config->version;
    webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
        static_cast<guint64>(version.patch));
    webkit_automation_session_set_application_info(session, info);
    // A new session replaces the earlier one, whose handler must go before the reference to it
    // does.
    if (self->m_automation_session)
        g_signal_handlers_disconnect_by_data(self->m_automation_session.get(), self);
    self->m_automation_session = GObjectPtr<WebKitAutomationSession>::ref(session);
    g_signal_connect(session, "create-web-view", G_CALLBACK(create_web_view_cb), self);
}

// Automation drives the app's one existing view instead of getting a new one; there is none before
// the window is built or after shut_down.
WebKitWebView* GtkPlatform::create_web_view_cb(WebKitAutomationSession*, gpointer data)
{
    auto* self = static_cast<GtkPlatform*>(data);
    return self->m_window ? self->m_window->view() : nullptr;
}

}
