#pragma once

#include "commands.h"
#include "gobject_ptr.h"
#include "shell_config.h"

#include <functional>
#include <string>
#include <webkit2/webkit2.h>

namespace murkel {

// The page side of the command bridge: a user script that runs before any page script and defines
// window.__MURKEL_IPC__ and window.__MURKEL__, and the handler that answers its messages. Every
// message is answered, with a value or a failure; only the app's own top frame is granted anything.
class Bridge {
public:
    Bridge(ShellConfig const& config, CommandRegistry const& registry, std::function<std::string()> current_page_uri);
    ~Bridge();
    Bridge(Bridge const&) = delete;
    Bridge& operator=(Bridge const&) = delete;

    WebKitUserContentManager* content_manager() const { return m_content_manager.get(); }

private:
    static gboolean message_cb(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer self);
    void answer(JSCValue* message, WebKitScriptMessageReply* reply);

    ShellConfig const& m_config;
    CommandRegistry const& m_registry;
    std::function<std::string()> m_current_page_uri;
    GObjectPtr<WebKitUserContentManager> m_content_manager;
    // Known only to the bridge script of the top frame; messages without it come from elsewhere.
    std::string m_token;
};

}
