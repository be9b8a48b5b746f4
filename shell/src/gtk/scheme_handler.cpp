/*
 * Answers each request WebKit makes on the app's scheme with one complete response: stream,
 * length, status and headers. register_with hooks request_cb into the web context; from there
 * handle normalizes the path and picks a source, either a file of the latest drop or an entry of
 * the embedded table. Whatever the source, the answer ends in finish_request, so success and error
 * answers carry the same headers and the same policy. The config and the drop list are only read
 * here, through references that must outlive the handler.
 */
#include "scheme_handler.h"

#include "content_type.h"
#include "gobject_ptr.h"
#include "request_path.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <string>

namespace murkel {

namespace {

// Filled by position, so the field order matters to the callers. Leaving out the last two fields
// gives a 200 answer.
struct Body {
    std::string const* content_security_policy; // borrowed for the call; none when no policy is set
    GInputStream* stream; // borrowed for the call
    // Goes both to WebKit and into Content-Length, so it must equal the number of bytes the stream
    // yields.
    gint64 length;
    std::string content_type;
    guint status = 200;
    char const* reason = "OK";
};

// The one place where a request is answered.
void finish_request(WebKitURISchemeRequest* request, Body const& body)
{
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(body.stream, body.length));
    // Only the header gets the charset: "text/javascript" becomes "text/javascript;
    // charset=utf-8", while "font/woff2" stays as it is.
    std::string const header_type = is_text_content_type(body.content_type) ? body.content_type + "; charset=utf-8" : body.content_type;
    webkit_uri_scheme_response_set_status(response.get(), body.status, body.reason);
    webkit_uri_scheme_response_set_content_type(response.get(), body.content_type.c_str());
    // The content type above drives WebKit's MIME checks but is not visible to fetch(); the header is.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", header_type.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(body.length).c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    // With nosniff the browser refuses a script or stylesheet whose declared type does not fit, so
    // a wrong result from content_type_for stops it from loading.
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (body.content_security_policy)
        soup_message_headers_append(headers, "Content-Security-Policy", body.content_security_policy->c_str());
    // The response takes ownership of the headers, so they are not freed here.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The reason serves as both status phrase and body: 404 sends the 9 bytes of "Not Found". It must
// be a string literal or live as long, because g_bytes_new_static keeps the pointer without
// copying.
void finish_with_status(WebKitURISchemeRequest* request, std::string const* policy, guint status, char const* reason)
{
    g_autoptr(GBytes) bytes = g_bytes_new_static(reason, std::char_traits<char>::length(reason));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    finish_request(request, { policy, stream.get(), static_cast<gint64>(g_bytes_get_size(bytes)), "text/plain", status, reason });
}

}

SchemeHandler::SchemeHandler(ShellConfig const& config, DropList const& drops)
    : m_config(config)
    , m_drops(drops)
{
}

void SchemeHandler::register_with(WebKitWebContext* context)
{
    // The handler lives as long as the context: both belong to the platform object.
    webkit_web_context_register_uri_scheme(context, std::string(app_scheme).c_str(), request_cb, this, nullptr);
    // Secure keeps the scheme's content from counting as insecure; CORS-enabled lets pages make
    // cross-origin requests to it under the CORS rules.
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(app_scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(app_scheme).c_str());
}

// Null means that no policy is configured, and the header is then left out. Otherwise the pointer
// leads into the config and is valid only as long as that is.
std::string const* SchemeHandler::policy() const
{
    auto const& policy = m_config.security.content_security_policy;
    return policy ? &*policy : nullptr;
}

void SchemeHandler::request_cb(WebKitURISchemeRequest* request, gpointer self)
{
    static_cast<SchemeHandler*>(self)->handle(request);
}

// The drop route is tested before the table, so an embedded entry under such a path is never
// served. Each failing branch answers and returns at once, which keeps a request from being
// finished twice.
void SchemeHandler::handle(WebKitURISchemeRequest* request)
{
    std::string const path = normalize_request_path(uri_path(webkit_uri_scheme_request_get_uri(request)));
    if (DropList::is_drop_route(path)) {
        serve_dropped_file(request, m_drops.file_for(path));
        return;
    }

    ResourceEntry const* entry = m_config.resources->resolve(path);
    if (!entry) {
        finish_with_status(request, policy(), 404, "Not Found");
        return;
    }
    // Decompressed afresh for every request; only the compressed bytes stay in memory.
    g_autofree auto* buffer = static_cast<std::uint8_t*>(g_malloc(entry->original_size ? entry->original_size : 1));
    // g_malloc(0) returns null, so an empty entry gets one byte of buffer, though the span still
    // has length 0. On failure g_autofree releases the buffer.
    if (!decompress_entry_into(*entry, { buffer, entry->original_size })) {
        finish_with_status(request, policy(), 500, "Internal Server Error");
        return;
    }
    // Must come before the buffer is handed over below, which sets the pointer to null. At most 64
    // bytes are looked at; a 10-byte entry passes just its 10.
    std::string const content_type(content_type_for(entry->path, { buffer, std::min<std::size_t>(entry->original_size, 64) }));
    // The bytes now own the buffer and the stream holds its own reference to them, so the memory
    // lasts until WebKit has finished reading, after this method has returned.
    g_autoptr(GBytes) bytes = g_bytes_new_take(g_steal_pointer(&buffer), entry->original_size);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    finish_request(request, { policy(), stream.get(), static_cast<gint64>(entry->original_size), content_type });
}

void SchemeHandler::serve_dropped_file(WebKitURISchemeRequest* request, DroppedFile const* file)
{
    if (!file) {
        finish_with_status(request, policy(), 404, "Not Found");
        return;
    }
    auto gfile = GObjectPtr<GFile>::adopt(g_file_new_for_path(file->path.c_str()));
    g_autoptr(GError) error = nullptr;
    auto stream = GObjectPtr<GFileInputStream>::adopt(g_file_read(gfile.get(), nullptr, &error));
    // The size is asked of the open stream, not of the path, so it belongs to the very file being
    // sent even if the path is replaced meanwhile. It is skipped when opening failed, as the error
    // is then already set.
    g_autoptr(GFileInfo) info = stream ? g_file_input_stream_query_info(stream.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &error) : nullptr;
    if (!stream || !info) {
        g_warning("Dropped file %s cannot be read: %s", file->path.c_str(), error ? error->message : "unknown error");
        finish_with_status(request, policy(), 404, "Not Found");
        return;
    }
    // No leading bytes are passed, so the name alone decides the type. The file is streamed rather
    // than loaded into memory first.
    finish_request(request,
        { policy(), G_INPUT_STREAM(stream.get()), g_file_info_get_size(info), std::string(content_type_for(file->name, {})) });
}

}
