#include "main_window.h"

#include "request_path.h"
#include "studio_menu.h"

#include <string>

namespace murkel {

namespace {

enum class Binding {
    // The key is grabbed by the window before the page sees it.
    Grab,
    // The key is only shown beside the item: the page gets it first (see key_press_cb), so the
    // app's own undo keys reach the page exactly once.
    HintOnly,
};

struct Key {
    guint key = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    Binding binding = Binding::HintOnly;
};

GtkWidget* add_item(GtkWidget* menu, char const* label, GCallback callback, gpointer data, GtkAccelGroup* accelerators = nullptr,
    Key key = {})
{
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    if (key.key && key.binding == Binding::Grab && accelerators)
        gtk_widget_add_accelerator(item, "activate", accelerators, key.key, key.modifiers, GTK_ACCEL_VISIBLE);
    else if (key.key)
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key.key, key.modifiers);
    g_signal_connect_swapped(item, "activate", callback, data);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
}

void add_separator(GtkWidget* menu)
{
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
}

// Binds an accelerator text ("<Control>e") to the item; visible puts it beside the label.
void bind_key(GtkWidget* item, GtkAccelGroup* accelerators, std::string_view key, GtkAccelFlags flags)
{
    if (key.empty())
        return;
    guint keyval = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    gtk_accelerator_parse(std::string(key).c_str(), &keyval, &modifiers);
    if (keyval)
        gtk_widget_add_accelerator(item, "activate", accelerators, keyval, modifiers, flags);
}

GtkWidget* add_menu(GtkWidget* bar, char const* label)
{
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(label);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    return menu;
}

}

MainWindow::MainWindow(ShellConfig const& config, CommandRegistry const& registry, WebKitWebContext* context, DropList& drops,
    Automation automation, std::function<void()> on_quit_requested)
    : m_config(config)
    , m_on_quit_requested(std::move(on_quit_requested))
{
    m_bridge = std::make_unique<Bridge>(config, registry, [this] {
        char const* uri = m_view ? webkit_web_view_get_uri(view()) : nullptr;
        return std::string(uri ? uri : "");
    });

    auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_allow_file_access_from_file_urls(settings.get(), FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings.get(), FALSE);
    webkit_settings_set_enable_developer_extras(settings.get(), automation == Automation::Allowed);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), automation == Automation::Allowed);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);

    m_view = GObjectPtr<GtkWidget>::adopt(GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW,
        "web-context", context,
        "user-content-manager", m_bridge->content_manager(),
        "settings", settings.get(),
        "is-controlled-by-automation", automation == Automation::Allowed ? TRUE : FALSE,
        nullptr)));

    WindowSettings const& window_settings = config.main_window;
    // Toplevel windows are owned by GTK itself; we keep a reference of our own until we destroy it.
    m_window = GObjectPtr<GtkWidget>::ref(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWindow* window = GTK_WINDOW(m_window.get());
    gtk_widget_set_name(m_window.get(), window_settings.label.c_str());
    gtk_window_set_title(window, window_settings.title.c_str());
    gtk_window_set_resizable(window, window_settings.resizable);
    gtk_window_set_decorated(window, window_settings.decorated);
    gtk_window_set_deletable(window, window_settings.closable);
    gtk_window_set_skip_taskbar_hint(window, window_settings.skip_taskbar);
    gtk_window_set_keep_above(window, window_settings.always_on_top);
    gtk_window_set_keep_below(window, window_settings.always_on_bottom);
    gtk_window_set_focus_on_map(window, window_settings.focused);

    auto const icon = config.window_icon_rgba;
    m_icon = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(icon.data(), GDK_COLORSPACE_RGB, TRUE, 8,
        window_icon_size, window_icon_size, window_icon_size * 4, nullptr, nullptr));
    gtk_window_set_icon(window, m_icon.get());

    g_autoptr(GtkAccelGroup) accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accelerators);
    GtkWidget* menu_bar = build_menu_bar(accelerators);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), m_view.get(), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);

    // The inner size is the page's size: the menu bar comes on top of it.
    gtk_widget_set_size_request(m_view.get(), window_settings.min_inner_size.width, window_settings.min_inner_size.height);
    gtk_widget_show_all(box);
    int menu_min = 0, menu_natural = 0;
    gtk_widget_get_preferred_height(menu_bar, &menu_min, &menu_natural);
    gtk_window_set_default_size(window, window_settings.inner_size.width, window_settings.inner_size.height + menu_natural);

    m_drop_handler = std::make_unique<DropHandler>(view(), drops);
    g_signal_connect(window, "key-press-event", G_CALLBACK(key_press_cb), this);
    g_signal_connect(window, "delete-event", G_CALLBACK(delete_event_cb), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(window_state_cb), this);
    g_signal_connect(m_view.get(), "close", G_CALLBACK(view_close_cb), this);
    g_signal_connect(m_view.get(), "decide-policy", G_CALLBACK(decide_policy_cb), this);
    g_signal_connect(m_view.get(), "create", G_CALLBACK(create_cb), this);
    g_signal_connect(m_view.get(), "notify::title", G_CALLBACK(title_changed_cb), this);
    g_signal_connect(m_view.get(), "script-dialog", G_CALLBACK(script_dialog_cb), this);
    g_signal_connect(m_view.get(), "web-process-terminated", G_CALLBACK(web_process_terminated_cb), this);
    g_signal_connect(m_view.get(), "load-failed", G_CALLBACK(load_failed_cb), this);

    if (window_settings.visible && window_settings.focused)
        gtk_window_present(window);
    else if (window_settings.visible)
        gtk_widget_show(m_window.get());
    gtk_widget_grab_focus(m_view.get());
}

MainWindow::~MainWindow()
{
    if (m_close_timeout)
        g_source_remove(m_close_timeout);
    m_drop_handler.reset();
    g_signal_handlers_disconnect_by_data(m_view.get(), this);
    g_signal_handlers_disconnect_by_data(m_window.get(), this);
    gtk_widget_destroy(m_window.get());
    m_view.reset();
    m_window.reset();
}

void MainWindow::add_studio_items(GtkWidget* menu, MenuGroup group, GtkAccelGroup* accelerators)
{
    for (auto const& entry : studio_menu_items()) {
        if (entry.group != group)
            continue;
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(std::string(entry.label).c_str());
        bind_key(item, accelerators, entry.key, GTK_ACCEL_VISIBLE);
        bind_key(item, accelerators, entry.also, GtkAccelFlags(0));
        // The command rides on the item itself, so one callback serves them all.
        g_object_set_data(G_OBJECT(item), "murkel-command", GINT_TO_POINTER(static_cast<int>(entry.command)));
        g_signal_connect(item, "activate", G_CALLBACK(studio_item_activate_cb), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
}

void MainWindow::studio_item_activate_cb(GtkMenuItem* item, gpointer data)
{
    auto const command = static_cast<MenuCommand>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "murkel-command")));
    static_cast<MainWindow*>(data)->run_menu_command(command);
}

GtkWidget* MainWindow::build_menu_bar(GtkAccelGroup* accelerators)
{
    GtkWidget* bar = gtk_menu_bar_new();
    auto const product = m_config.product_name;
    auto const ctrl = GDK_CONTROL_MASK;
    auto const ctrl_shift = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

    GtkWidget* app = add_menu(bar, product.c_str());
    add_item(app, ("About " + product).c_str(), G_CALLBACK(+[](MainWindow* self) { self->show_about(); }), this);
    add_separator(app);
    add_item(app, ("Hide " + product).c_str(),
        G_CALLBACK(+[](MainWindow* self) { gtk_window_iconify(GTK_WINDOW(self->m_window.get())); }), this);
    add_separator(app);
    add_item(app, ("_Quit " + product).c_str(), G_CALLBACK(+[](MainWindow* self) { self->request_close(); }), this,
        accelerators, { GDK_KEY_q, ctrl, Binding::Grab });

    GtkWidget* file = add_menu(bar, "_File");
    add_item(file, "_Open\u2026", G_CALLBACK(+[](MainWindow* self) { self->run_menu_command(MenuCommand::Open); }), this,
        accelerators, { GDK_KEY_o, ctrl, Binding::Grab });
    add_studio_items(file, MenuGroup::File, accelerators);
    add_separator(file);
    add_item(file, "_Close Window", G_CALLBACK(+[](MainWindow* self) { gtk_window_close(GTK_WINDOW(self->m_window.get())); }),
        this, accelerators, { GDK_KEY_w, ctrl, Binding::Grab });

    GtkWidget* edit = add_menu(bar, "_Edit");
    add_item(edit, "_Undo", G_CALLBACK(+[](MainWindow* self) { self->run_menu_command(MenuCommand::Undo); }), this,
        accelerators, { GDK_KEY_z, ctrl, Binding::HintOnly });
    add_item(edit, "_Redo", G_CALLBACK(+[](MainWindow* self) { self->run_menu_command(MenuCommand::Redo); }), this,
        accelerators, { GDK_KEY_z, ctrl_shift, Binding::HintOnly });
    add_separator(edit);
    add_studio_items(edit, MenuGroup::Edit, accelerators);
    add_separator(edit);
    add_item(edit, "Cu_t", G_CALLBACK(+[](MainWindow* self) { self->run_editing_command(WEBKIT_EDITING_COMMAND_CUT); }), this,
        accelerators, { GDK_KEY_x, ctrl, Binding::HintOnly });
    add_item(edit, "_Copy", G_CALLBACK(+[](MainWindow* self) { self->run_editing_command(WEBKIT_EDITING_COMMAND_COPY); }), this,
        accelerators, { GDK_KEY_c, ctrl, Binding::HintOnly });
    add_item(edit, "_Paste", G_CALLBACK(+[](MainWindow* self) { self->run_editing_command(WEBKIT_EDITING_COMMAND_PASTE); }), this,
        accelerators, { GDK_KEY_v, ctrl, Binding::HintOnly });
    add_item(edit, "Select _All",
        G_CALLBACK(+[](MainWindow* self) { self->run_editing_command(WEBKIT_EDITING_COMMAND_SELECT_ALL); }), this, accelerators,
        { GDK_KEY_a, ctrl, Binding::HintOnly });

    GtkWidget* view_menu = add_menu(bar, "_View");
    add_studio_items(view_menu, MenuGroup::View, accelerators);
    add_separator(view_menu);
    add_item(view_menu, "Toggle _Full Screen", G_CALLBACK(+[](MainWindow* self) {
        GtkWindow* window = GTK_WINDOW(self->m_window.get());
        if (self->m_fullscreen)
            gtk_window_unfullscreen(window);
        else
            gtk_window_fullscreen(window);
    }),
        this, accelerators, { GDK_KEY_F11, GdkModifierType(0), Binding::Grab });

    GtkWidget* go = add_menu(bar, "_Go");
    add_studio_items(go, MenuGroup::Go, accelerators);

    GtkWidget* window_menu = add_menu(bar, "_Window");
    add_item(window_menu, "Mi_nimise", G_CALLBACK(+[](MainWindow* self) { gtk_window_iconify(GTK_WINDOW(self->m_window.get())); }),
        this);
    add_item(window_menu, "_Maximise", G_CALLBACK(+[](MainWindow* self) {
        GtkWindow* window = GTK_WINDOW(self->m_window.get());
        if (gtk_window_is_maximized(window))
            gtk_window_unmaximize(window);
        else
            gtk_window_maximize(window);
    }),
        this);
    add_separator(window_menu);
    add_item(window_menu, "_Close Window",
        G_CALLBACK(+[](MainWindow* self) { gtk_window_close(GTK_WINDOW(self->m_window.get())); }), this);

    GtkWidget* help = add_menu(bar, "_Help");
    add_item(help, ("About " + product).c_str(), G_CALLBACK(+[](MainWindow* self) { self->show_about(); }), this);
    return bar;
}

void MainWindow::show_about()
{
    gtk_show_about_dialog(GTK_WINDOW(m_window.get()),
        "program-name", m_config.product_name.c_str(),
        "version", m_config.version.to_string().c_str(),
        "comments", "100% On-Device Document & Photo Sanitizer",
        "logo", m_icon.get(),
        nullptr);
}

void MainWindow::run_editing_command(char const* command)
{
    webkit_web_view_execute_editing_command(view(), command);
}

void MainWindow::run_page_script(std::string const& script)
{
    webkit_web_view_evaluate_javascript(view(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        nullptr, nullptr);
}

// The page acts on the studio's own history; in a text field the field's own undo runs instead, which
// the page leaves alone. The script says which of the two it is.
void MainWindow::run_menu_command(MenuCommand command)
{
    std::string const script = menu_command_script(command);
    if (!menu_command_yields_to_text_field(command)) {
        run_page_script(script);
        return;
    }
    webkit_web_view_evaluate_javascript(view(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer redo) {
            g_autoptr(GError) error = nullptr;
            g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (!value || !jsc_value_is_string(value))
                return;
            g_autofree char* where = jsc_value_to_string(value);
            if (where && std::string_view(where) == focus_in_text_field)
                webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(source),
                    GPOINTER_TO_INT(redo) ? WEBKIT_EDITING_COMMAND_REDO : WEBKIT_EDITING_COMMAND_UNDO);
        },
        GINT_TO_POINTER(command == MenuCommand::Redo ? 1 : 0));
}

void MainWindow::request_close()
{
    // A second Quit while the page is asked, or while its question is on screen, waits for that answer.
    if (m_close_timeout || m_asking)
        return;
    // A hung page never answers; the window closes anyway once WebKit finds its process unresponsive.
    // A page that is only slow (a busy machine) is waited for, up to a minute, after which a new Quit asks again.
    m_close_waited = 0;
    m_close_timeout = g_timeout_add_seconds(5, +[](gpointer data) -> gboolean {
        auto* self = static_cast<MainWindow*>(data);
        bool const responsive = webkit_web_view_get_is_web_process_responsive(self->view());
        if (responsive && ++self->m_close_waited < 12)
            return G_SOURCE_CONTINUE;
        self->m_close_timeout = 0;
        if (!responsive)
            self->m_on_quit_requested();
        return G_SOURCE_REMOVE;
    }, this);
    webkit_web_view_try_close(view());
}

bool MainWindow::ask_discard()
{
    GtkWindow* window = GTK_WINDOW(m_window.get());
    char const* title = gtk_window_get_title(window);
    std::string const question = discard_question(title ? title : "", m_config.product_name);
    GtkWidget* dialog = gtk_message_dialog_new(window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), question.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Discard", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    int const response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_ACCEPT;
}

void MainWindow::load_start_page()
{
    webkit_web_view_load_uri(view(), (std::string(app_start_uri) + m_config.main_window.start_page).c_str());
}

void MainWindow::hide()
{
    gtk_widget_hide(m_window.get());
}

// WebKit's own editing handles the clipboard keys in text fields but not undo and redo. Binding
// those keys to the Edit items would take them from the page (the studio has its own undo), so the
// page gets each key first; only when WebKit hands the very same event back unhandled does the Edit
// item's command run. Recognising the returned event keeps this from looping.
gboolean MainWindow::key_press_cb(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* self = static_cast<MainWindow*>(data);
    auto const modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (gdk_keyval_to_lower(event->keyval) != GDK_KEY_z
        || (modifiers != GDK_CONTROL_MASK && modifiers != (GDK_CONTROL_MASK | GDK_SHIFT_MASK)))
        return FALSE;
    KeySeen const seen { event->time, event->hardware_keycode, event->state };
    auto const& sent = self->m_key_sent_to_page;
    if (sent && sent->time == seen.time && sent->keycode == seen.keycode && sent->state == seen.state) {
        self->m_key_sent_to_page.reset();
        self->run_editing_command(modifiers & GDK_SHIFT_MASK ? WEBKIT_EDITING_COMMAND_REDO : WEBKIT_EDITING_COMMAND_UNDO);
        return TRUE;
    }
    self->m_key_sent_to_page = seen;
    return FALSE;
}

gboolean MainWindow::window_state_cb(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    static_cast<MainWindow*>(self)->m_fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    return FALSE;
}

gboolean MainWindow::delete_event_cb(GtkWidget*, GdkEvent*, gpointer self)
{
    // Closing the only window quits, once the page agrees; the window is destroyed when the shell shuts down.
    static_cast<MainWindow*>(self)->request_close();
    return TRUE;
}

void MainWindow::view_close_cb(WebKitWebView*, gpointer data)
{
    auto* self = static_cast<MainWindow*>(data);
    if (self->m_close_timeout) {
        g_source_remove(self->m_close_timeout);
        self->m_close_timeout = 0;
    }
    self->m_on_quit_requested();
}

void MainWindow::title_changed_cb(GObject*, GParamSpec*, gpointer data)
{
    auto* self = static_cast<MainWindow*>(data);
    char const* title = webkit_web_view_get_title(self->view());
    gtk_window_set_title(GTK_WINDOW(self->m_window.get()), title && *title ? title : self->m_config.main_window.title.c_str());
}

// The page's beforeunload asks to keep unexported edits: the user decides, in the desktop's own words.
gboolean MainWindow::script_dialog_cb(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
{
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        return FALSE;
    auto* self = static_cast<MainWindow*>(data);
    if (self->m_close_timeout) {
        g_source_remove(self->m_close_timeout);
        self->m_close_timeout = 0;
    }
    self->m_asking = true;
    bool const discard = self->ask_discard();
    self->m_asking = false;
    webkit_script_dialog_confirm_set_confirmed(dialog, discard);
    return TRUE;
}

// A crash on a hostile file, or the out-of-memory killer, must not leave the last frame frozen on screen:
// the app starts again and tells the user that nothing was saved.
void MainWindow::web_process_terminated_cb(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data)
{
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    auto* self = static_cast<MainWindow*>(data);
    g_warning("The web process %s; loading the app again",
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit" : "crashed");
    gint64 const now = g_get_monotonic_time();
    if (now - self->m_crash_window_start > 60 * G_USEC_PER_SEC) {
        self->m_crash_window_start = now;
        self->m_crash_reloads = 0;
    }
    if (++self->m_crash_reloads > 5) {
        g_warning("The web process keeps ending; the app is not loaded again");
        return;
    }
    webkit_web_view_load_uri(self->view(), crash_reload_uri(self->m_config.main_window.start_page).c_str());
}

// Anything but the app failing to load (an object URL that does not exist, a refused address) keeps the
// app on screen instead of an error page.
gboolean MainWindow::load_failed_cb(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError*, gpointer)
{
    return failing_uri && is_app_uri(failing_uri) ? FALSE : TRUE;
}

gboolean MainWindow::decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only the app may be shown in the window: any other document for it (an object URL) is saved instead.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
        char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        if (webkit_response_policy_decision_is_main_frame_main_resource(response) && (!uri || !is_app_uri(uri))) {
            webkit_policy_decision_download(decision);
            return TRUE;
        }
        return FALSE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // A file dropped where the page does not take it would otherwise replace the app with the file.
    if (!uri || !is_navigation_allowed(uri)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

GtkWidget* MainWindow::create_cb(WebKitWebView*, WebKitNavigationAction*, gpointer)
{
    // The app has one window; links that ask for another open nothing.
    return nullptr;
}

}
