/* Test tool for the end-to-end tests under Xvfb.
 *
 *   murkel-test-x11 drag-source X Y FILE   a 200 x 200 window at X,Y that drags FILE as a URI
 *   murkel-test-x11 close WINDOW_ID        asks a window to close, as a window manager's close button does
 */
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Kept at file scope for the drag callback. drag_source sets it before the window exists and frees
   it after the main loop has ended. */
static char *dragged_uri;

static void drag_data_get_cb(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info, guint time,
                             gpointer user_data)
{
    (void)widget, (void)context, (void)info, (void)time, (void)user_data;
    /* GTK expects a NULL-terminated array and copies the text into the selection, so a local array
       is enough. */
    char *uris[] = { dragged_uri, NULL };
    gtk_selection_data_set_uris(data, uris);
}

static gboolean mapped_cb(GtkWidget *widget, GdkEvent *event, gpointer user_data)
{
    (void)widget, (void)event, (void)user_data;
    printf("ready\n");
    /* Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
       the line while the main loop runs. */
    fflush(stdout);
    return FALSE;
}

static int drag_source(int x, int y, const char *file)
{
    /* Accepts a relative path, an absolute path or a URI, and the result is turned into an escaped
       URI. */
    GFile *gfile = g_file_new_for_commandline_arg(file);
    dragged_uri = g_file_get_uri(gfile);
    g_object_unref(gfile);

    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "murkel-drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), x, y);
    /* A label has no window of its own and gets no button events, so the event box around it acts
       as the drag source. */
    GtkWidget *box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), box);
    /* Starts with no targets; the next call adds the URI list type. */
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, NULL, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(box);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(drag_data_get_cb), NULL);
    g_signal_connect(window, "map-event", G_CALLBACK(mapped_cb), NULL);
    /* Closing the window ends gtk_main, which lets the function free the URI and return. */
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    g_free(dragged_uri);
    return 0;
}

static int close_window(Window window)
{
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    /* Format 32 means the data is read as an array of longs, even where a long has 64 bits. */
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    /* With an empty event mask the event goes to the client that created the window. That client
       decides whether to close, so a return value of 0 means only that the request was sent. */
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 5 && strcmp(argv[1], "drag-source") == 0) {
        /* GTK must be initialized before the first widget is made. The close command uses Xlib
           alone and skips this. */
        gtk_init(NULL, NULL);
        return drag_source(atoi(argv[2]), atoi(argv[3]), argv[4]);
    }
    /* Base 0 accepts window ids in decimal and in hex with a 0x prefix. */
    if (argc == 3 && strcmp(argv[1], "close") == 0)
        return close_window((Window)strtoul(argv[2], NULL, 0));
    fprintf(stderr, "usage: murkel-test-x11 drag-source X Y FILE | close WINDOW_ID\n");
    return 2;
}
