/*
 * Joins page scripts to the shell's commands. The constructor makes a token, puts it into a script
 * that WebKit runs at the start of a top-frame document, and registers the message handler. A call
 * then goes from invoke() in the page through message_cb() to answer(), which judges where it came
 * from, passes the command to answer_invocation() and sends the reply that settles the page's
 * promise. The answer travels as JSON text, which the script parses.
 */
#include "bridge.h"

#include "request_path.h"
#include "utf8.h"

#include <array>
#include <cstdio>
#include <sys/random.h>

namespace murkel {

namespace {

// The same name is spelled out in the script (messageHandlers.murkel) and in the signal detail, so
// the three must change together.
constexpr char const* handler_name = "murkel";

// Frozen and non-configurable, so page scripts cannot swap the bridge for their own. The script runs in
// the top frame only, and the token it holds is what tells its messages from those of any other frame:
// the message handler itself is reachable from every frame, and says nothing about which one posted.
std::string bridge_script(ShellConfig const& config, std::string const& token)
{
    // json_quote() makes each inserted value a complete JavaScript literal. Arguments that JSON
    // cannot hold reject the promise instead of throwing. cleanedNames keeps a queue for each
    // cleaned name: "a\nb" is set as "ab", and the outcome for "ab" gets "a\nb" back, oldest first
    // when several names clean to the same text. The listener is a capturing one and is added
    // before page scripts run, so the page's own listeners see the restored name.
    return R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.murkel;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const token = )JS" + json_quote(token) + R"JS(;
  const invoke = (command, args, options) => {
    let message;
    try {
      message = { command: String(command), args: JSON.stringify(args ?? {}), options: JSON.stringify(options ?? {}), token };
    } catch (error) {
      return Promise.reject(String(error));
    }
    return post(message).then(
      (answer) => (typeof answer === 'string' ? JSON.parse(answer) : null),
      (failure) => { throw failure instanceof Error ? failure.message : failure; });
  };
  const define = (name, value) => Object.defineProperty(window, name, { value: Object.freeze(value), writable: false, configurable: false, enumerable: false });
  define('__MURKEL_IPC__', { invoke });
  // A download name with a line break never reaches the shell: the web process rejects it as a header
  // value. Control characters are taken out as the page sets the name (the shell drops them from file
  // names anyway), and the outcome event is given back the name the page used, so it can match it.
  const cleanedNames = new Map();
  const clean = (value) => {
    const name = String(value);
    const cleaned = name.replace(/[\u0000-\u001f\u007f]/g, '');
    if (cleaned !== name) cleanedNames.set(cleaned, [...(cleanedNames.get(cleaned) || []), name]);
    return cleaned;
  };
  const downloadProperty = Object.getOwnPropertyDescriptor(HTMLAnchorElement.prototype, 'download');
  if (downloadProperty && downloadProperty.set) {
    Object.defineProperty(HTMLAnchorElement.prototype, 'download', { ...downloadProperty, set(value) { downloadProperty.set.call(this, clean(value)); } });
  }
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    const isName = this instanceof HTMLAnchorElement && String(name).toLowerCase() === 'download';
    return setAttribute.call(this, name, isName ? clean(value) : value);
  };
  window.addEventListener('murkel:download-outcome', (event) => {
    const detail = event.detail;
    const key = detail && detail.suggestedName;
    const originals = cleanedNames.get(key);
    if (!originals) return;
    detail.suggestedName = originals.shift();
    if (!originals.length) cleanedNames.delete(key);
  }, true);
  define('__MURKEL__', { shell: 'gtk', name: )JS"
        + json_quote(config.product_name) + ", version: " + json_quote(config.version.to_string()) + R"JS( });
})();)JS";
}

// The whole string, NULs included, so a name with a NUL is judged as the page sent it.
std::string string_property(JSCValue* object, char const* name)
{
    g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
    // Only real strings count; a number, an object or a missing property reads as empty, which
    // cannot equal the 32-character token.
    if (!value || !jsc_value_is_string(value))
        return {};
    g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
    if (!bytes)
        return {};
    gsize size = 0;
    auto const* data = static_cast<char const*>(g_bytes_get_data(bytes, &size));
    return data ? std::string(data, size) : std::string();
}

// 128 random bits as hexadecimal, new for every run of the shell.
std::string random_token()
{
    std::array<unsigned char, 16> bytes {};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        auto const got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // getrandom() may return fewer bytes than asked or be interrupted, so the loop goes on
        // from what is already filled.
        if (got > 0)
            filled += static_cast<std::size_t>(got);
    }
    std::string hex;
    for (unsigned char const byte : bytes) {
        // Room for two digits and the terminating NUL; %02x keeps the leading zero, so 0x0a gives
        // "0a" and 16 bytes give 32 characters.
        std::array<char, 3> pair {};
        std::snprintf(pair.data(), pair.size(), "%02x", byte);
        hex += pair.data();
    }
    return hex;
}

}

Bridge::Bridge(ShellConfig const& config, CommandRegistry const& registry, std::function<std::string()> current_page_uri)
    : m_config(config)
    , m_registry(registry)
    , m_current_page_uri(std::move(current_page_uri))
    , m_content_manager(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new()))
    , m_token(random_token())
{
    std::string const source = bridge_script(config, m_token);
    // The null lists put the script into top-frame pages whatever their address, so answer()
    // checks the page address as well as the token.
    g_autoptr(WebKitUserScript) script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content_manager.get(), script);

    // Connected before the handler is registered, so that no message arrives without a listener.
    g_signal_connect(m_content_manager.get(), "script-message-with-reply-received::murkel", G_CALLBACK(message_cb), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(m_content_manager.get(), handler_name, nullptr);
}

Bridge::~Bridge()
{
    webkit_user_content_manager_unregister_script_message_handler(m_content_manager.get(), handler_name);
    // Others can hold references to the content manager and keep it alive longer than the bridge,
    // so the signal that carries the raw this pointer has to go now.
    g_signal_handlers_disconnect_by_data(m_content_manager.get(), this);
}

gboolean Bridge::message_cb(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer self)
{
    static_cast<Bridge*>(self)->answer(message, reply);
    return TRUE;
}

void Bridge::answer(JSCValue* message, WebKitScriptMessageReply* reply)
{
    // Each path replies exactly once, since the page's promise stays pending until then.
    if (!jsc_value_is_object(message)) {
        webkit_script_message_reply_return_error_message(reply, "invalid invocation: not an object");
        return;
    }
    std::string const command = string_property(message, "command");
    bool const from_bridge_script = string_property(message, "token") == m_token;
    // The token shows that the bridge script sent the message, the address that the window shows
    // an app page at this moment. Failing either makes the origin Foreign, and the address is
    // asked for only once the token matches.
    Origin const origin = from_bridge_script && is_app_uri(m_current_page_uri()) ? Origin::App : Origin::Foreign;
    auto outcome = answer_invocation(m_config, m_registry, command, origin);
    if (!outcome.ok()) {
        webkit_script_message_reply_return_error_message(reply, outcome.error().message.c_str());
        return;
    }
    g_autoptr(JSCValue) value = jsc_value_new_string(jsc_value_get_context(message), outcome.value().c_str());
    webkit_script_message_reply_return_value(reply, value);
}

}
