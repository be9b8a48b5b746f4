#pragma once

#include "file_drops.h"
#include "shell_config.h"

#include <string>
#include <webkit2/webkit2.h>

namespace murkel {

// Answers the app's private scheme from the embedded table, and the dropped-file route from the
// files of the latest drop. Every request is finished exactly once.
class SchemeHandler {
public:
    SchemeHandler(ShellConfig const& config, DropList const& drops);

    void register_with(WebKitWebContext* context);

private:
    static void request_cb(WebKitURISchemeRequest* request, gpointer self);
    void handle(WebKitURISchemeRequest* request);
    std::string const* policy() const;
    void serve_dropped_file(WebKitURISchemeRequest* request, DroppedFile const* file);

    ShellConfig const& m_config;
    DropList const& m_drops;
};

}
