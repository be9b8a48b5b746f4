#include "bridge.h"

#include "request_path.h"
#include "utf8.h"

namespace murkel {

namespace {

constexpr char const* handler_name = "murkel";

// Frozen and non-configurable, so page scripts cannot swap the bridge for their own.
std::string bridge_script(ShellConfig const& config)
{
    return R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.murkel;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const invoke = (command, args, options) => {
    let message;
    try {
      message = { command: String(command), args: JSON.stringify(args ?? {}), options: JSON.stringify(options ?? {}) };
    } catch (error) {
      return Promise.reject(String(error));
    }
    return post(message).then(
      (answer) => (typeof answer === 'string' ? JSON.parse(answer) : null),
      (failure) => { throw failure instanceof Error ? failure.message : failure; });
  };
  const define = (name, value) => Object.defineProperty(window, name, { value: Object.freeze(value), writable: false, configurable: false, enumerable: false });
  define('__MURKEL_IPC__', { invoke });
  define('__MURKEL__', { shell: 'gtk', name: )JS"
        + json_quote(config.product_name) + ", version: " + json_quote(config.version.to_string()) + R"JS( });
})();)JS";
}

std::string string_property(JSCValue* object, char const* name)
{
    g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
    if (!value || !jsc_value_is_string(value))
        return {};
    g_autofree char* text = jsc_value_to_string(value);
    return text ? text : "";
}

}

Bridge::Bridge(ShellConfig const& config, CommandRegistry const& registry, std::function<std::string()> current_page_uri)
    : m_config(config)
    , m_registry(registry)
    , m_current_page_uri(std::move(current_page_uri))
    , m_content_manager(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new()))
{
    std::string const source = bridge_script(config);
    g_autoptr(WebKitUserScript) script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content_manager.get(), script);

    g_signal_connect(m_content_manager.get(), "script-message-with-reply-received::murkel", G_CALLBACK(message_cb), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(m_content_manager.get(), handler_name, nullptr);
}

Bridge::~Bridge()
{
    webkit_user_content_manager_unregister_script_message_handler(m_content_manager.get(), handler_name);
    g_signal_handlers_disconnect_by_data(m_content_manager.get(), this);
}

gboolean Bridge::message_cb(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer self)
{
    static_cast<Bridge*>(self)->answer(message, reply);
    return TRUE;
}

void Bridge::answer(JSCValue* message, WebKitScriptMessageReply* reply)
{
    if (!jsc_value_is_object(message)) {
        webkit_script_message_reply_return_error_message(reply, "invalid invocation: not an object");
        return;
    }
    std::string const command = string_property(message, "command");
    Origin const origin = is_app_uri(m_current_page_uri()) ? Origin::App : Origin::Foreign;
    auto outcome = answer_invocation(m_config, m_registry, command, origin);
    if (!outcome.ok()) {
        webkit_script_message_reply_return_error_message(reply, outcome.error().message.c_str());
        return;
    }
    g_autoptr(JSCValue) value = jsc_value_new_string(jsc_value_get_context(message), outcome.value().c_str());
    webkit_script_message_reply_return_value(reply, value);
}

}
