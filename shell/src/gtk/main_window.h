#pragma once

#include "bridge.h"
#include "commands.h"
#include "drop_handler.h"
#include "file_drops.h"
#include "gobject_ptr.h"
#include "shell_config.h"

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

private:
    GtkWidget* build_menu_bar(GtkAccelGroup* accelerators);
    void show_about();
    void run_editing_command(char const* command);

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
    // The last undo or redo key handed to the page, to recognise it when WebKit gives it back unhandled.
    struct KeySeen {
        guint32 time = 0;
        guint16 keycode = 0;
        guint state = 0;
    };
    std::optional<KeySeen> m_key_sent_to_page;
};

}
