/*
 * Declares the GTK platform, which owns the web context, the downloads and the window for the life
 * of the application. Call build_application first, then run_event_loop, which blocks until a
 * quit, then shut_down. Callbacks hold a raw pointer to the object, so it cannot be copied.
 */
#pragma once

#include "downloads.h"
#include "file_drops.h"
#include "gobject_ptr.h"
#include "main_window.h"
#include "scheme_handler.h"
#include "startup.h"

#include <memory>
#include <vector>
#include <webkit2/webkit2.h>

namespace murkel {

// The shell on GTK 3 and WebKitGTK 4.1.
class GtkPlatform final : public Platform {
public:
    explicit GtkPlatform(Automation automation);
    ~GtkPlatform() override;
    GtkPlatform(GtkPlatform const&) = delete;
    GtkPlatform& operator=(GtkPlatform const&) = delete;

    Result<Unit> build_application(ShellConfig const& config, CommandRegistry const& registry) override;
    int run_event_loop() override;
    void shut_down() override;

private:
    void request_quit();
    void quit_now();
    static void automation_started_cb(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* create_web_view_cb(WebKitAutomationSession*, gpointer self);

    Automation m_automation;
    // Not owned; null before build_application and after shut_down.
    ShellConfig const* m_config = nullptr;
    // Declared in the order of need: destroyed window first, drops and scheme handler last.
    DropList m_drops;
    std::unique_ptr<SchemeHandler> m_scheme;
    GObjectPtr<WebKitWebsiteDataManager> m_data_manager;
    GObjectPtr<WebKitWebContext> m_context;
    GObjectPtr<WebKitAutomationSession> m_automation_session;
    std::unique_ptr<DownloadManager> m_downloads;
    std::unique_ptr<MainWindow> m_window;
    std::vector<guint> m_signal_sources;
    // Stays true while the remaining downloads finish, when m_quitting is still false.
    bool m_quit_requested = false;
    // Set once by quit_now and never cleared, so a platform that has quit cannot run its loop
    // again.
    bool m_quitting = false;
};

}
