/* How long the window's thread of a program takes to answer: sends _NET_WM_PING to its window
 * every 10 ms, as a window manager would, and reports the longest wait for an answer (a ping
 * still unanswered at the end counts with its age so far). Run under a display without a
 * window manager (it takes the root's redirect, which only one client may hold).
 *   cc -O2 -o wm_ping bench/wm_ping.c -lxcb
 *   wm_ping <window id> <seconds>   → "pings N answered M longest_ms X over100 K"
 * With WM_PING_TRACE set, each wait over 100 ms is listed on stderr as "sent_at_ms wait_ms",
 * counted from the start, to line the stalls up with what the program was doing.   */
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}

#define MAX_PINGS 200000

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: wm_ping <window id> <seconds>\n");
        return 2;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    const double seconds = atof(argv[2]);
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *err = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));
    if (err) {
        fprintf(stderr, "another client holds the root's redirect (a window manager?)\n");
        return 1;
    }
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), ping = atom(c, "_NET_WM_PING");
    static double sent[MAX_PINGS], answered[MAX_PINGS];
    unsigned count = 0, answers = 0;
    const double start = now_ms();
    double next = start;
    while (now_ms() - start < seconds * 1e3 && count < MAX_PINGS) {
        if (now_ms() >= next) {
            xcb_client_message_event_t e;
            memset(&e, 0, sizeof e);
            e.response_type = XCB_CLIENT_MESSAGE;
            e.format = 32;
            e.window = window;
            e.type = protocols;
            e.data.data32[0] = ping;
            e.data.data32[1] = count + 1; /* the ping's number stands in the time field */
            e.data.data32[2] = window;
            sent[count++] = now_ms();
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char *)&e);
            xcb_flush(c);
            next += 10;
        }
        xcb_generic_event_t *ev;
        while ((ev = xcb_poll_for_event(c))) {
            if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                xcb_client_message_event_t *m = (xcb_client_message_event_t *)ev;
                const uint32_t k = m->data.data32[1];
                if (m->data.data32[0] == ping && k >= 1 && k <= count && answered[k - 1] == 0) {
                    answered[k - 1] = now_ms();
                    ++answers;
                }
            } else if ((ev->response_type & 0x7f) == XCB_MAP_REQUEST) {
                /* stand in for the window manager: map what asks to be mapped */
                xcb_map_window(c, ((xcb_map_request_event_t *)ev)->window);
                xcb_flush(c);
            } else if ((ev->response_type & 0x7f) == XCB_CONFIGURE_REQUEST) {
                xcb_configure_request_event_t *r = (xcb_configure_request_event_t *)ev;
                uint32_t v[] = {r->x, r->y, r->width, r->height};
                xcb_configure_window(c, r->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                         | XCB_CONFIG_WINDOW_HEIGHT, v);
                xcb_flush(c);
            }
            free(ev);
        }
        usleep(500);
    }
    const double end = now_ms();
    double longest = 0;
    unsigned over = 0;
    for (unsigned k = 0; k < count; ++k) {
        const double wait = (answered[k] ? answered[k] : end) - sent[k];
        if (wait > longest)
            longest = wait;
        if (wait > 100) {
            ++over;
            if (getenv("WM_PING_TRACE") && (k == 0 || (answered[k - 1] ? answered[k - 1] : end) - sent[k - 1] <= 100))
                fprintf(stderr, "%.0f %.1f\n", sent[k] - start, wait);
        }
    }
    printf("pings %u answered %u longest_ms %.1f over100 %u\n", count, answers, longest, over);
    return 0;
}
