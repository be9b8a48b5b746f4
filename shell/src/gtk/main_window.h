#pragma once

#include "bridge.h"
#include "commands.h"
#include "drop_handler.h"
#include "file_drops.h"
#include "gobject_ptr.h"
#include "page_events.h"
#include "shell_config.h"
#include "studio_menu.h"

#include <functional>
#include <memory>
#include <optional>
#include <webkit2/webkit2.h>

namespace murkel {

enum class Automation {
    Forbidden,
    Allowed,
};

// The window "main": its frame, the standard menu bar and the web view showing the app.
class MainWindow {
public:
    MainWindow(ShellConfig const& config, CommandRegistry const& registry, WebKitWebContext* context, DropList& drops,
        Automation automation, std::function<void()> on_quit_requested);
    ~MainWindow();
    MainWindow(MainWindow const&) = delete;
    MainWindow& operator=(MainWindow const&) = delete;

    WebKitWebView* view() const { return WEBKIT_WEB_VIEW(m_view.get()); }
    void load_start_page();
    void hide();
    // Runs a script in the page's own world, for events the shell tells the page; the result is not needed.
    void run_page_script(std::string const& script);
    // Asks the page first (its beforeunload may want a confirmation), then quits through the view's "close".
    void request_close();

private:
    GtkWidget* build_menu_bar(GtkAccelGroup* accelerators);
    void add_studio_items(GtkWidget* menu, MenuGroup group, GtkAccelGroup* accelerators);
    static void studio_item_activate_cb(GtkMenuItem* item, gpointer self);
    void show_about();
    void run_editing_command(char const* command);
    void run_menu_command(MenuCommand command);
    bool ask_discard();

    static void title_changed_cb(GObject*, GParamSpec*, gpointer self);
    static gboolean script_dialog_cb(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static void web_process_terminated_cb(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean load_failed_cb(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer self);

    static gboolean key_press_cb(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean delete_event_cb(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean window_state_cb(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static void view_close_cb(WebKitWebView*, gpointer self);
    static gboolean decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* create_cb(WebKitWebView*, WebKitNavigationAction*, gpointer self);

    ShellConfig const& m_config;
    std::function<void()> m_on_quit_requested;
    std::unique_ptr<Bridge> m_bridge;
    GObjectPtr<GtkWidget> m_window;
    GObjectPtr<GtkWidget> m_view;
    GObjectPtr<GdkPixbuf> m_icon;
    std::unique_ptr<DropHandler> m_drop_handler;
    bool m_fullscreen = false;
    // A close asked of the page that has not been answered yet; a page that never answers is closed anyway.
    guint m_close_timeout = 0;
    int m_close_waited = 0;
    bool m_asking = false;
    // Crash reloads in the current minute, so a page that cannot start at all is not reloaded forever.
    gint64 m_crash_window_start = 0;
    int m_crash_reloads = 0;
    // The last undo or redo key handed to the page, to recognise it when WebKit gives it back unhandled.
    struct KeySeen {
        guint32 time = 0;
        guint16 keycode = 0;
        guint state = 0;
    };
    std::optional<KeySeen> m_key_sent_to_page;
};

}
