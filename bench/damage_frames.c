/* The frames a program's window shows, as the X server sees them: subscribes to the damage of
 * its window and, until it is stopped (SIGINT or SIGTERM) or the time is up, notes when each
 * frame reached the screen; then prints the times between frames. A frame is one burst of
 * damage: the several images of one flush reach the server back to back, so damage coming
 * within gap_ms (default 1) of the last belongs to the same frame.
 *   cc -O2 -o damage_frames bench/damage_frames.c -lxcb -lxcb-damage
 *   damage_frames <window id> <seconds> [gap_ms]
 *       → "frames N median_ms A p95_ms B max_ms C"
 * With DAMAGE_FRAMES_TRACE set, each time between frames is listed on stderr.   */
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static volatile sig_atomic_t stopped;
static void stop(int signal)
{
    (void)signal;
    stopped = 1;
}

static int by_value(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

#define MAX_FRAMES 200000

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: damage_frames <window id> <seconds> [gap_ms]\n");
        return 2;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    const double seconds = atof(argv[2]);
    const double gap = argc > 3 ? atof(argv[3]) : 1.0;
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!extension || !extension->present) {
        fprintf(stderr, "the server has no DAMAGE extension\n");
        return 1;
    }
    /* The server ignores a client's damage requests until it has asked for the version. */
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
                                        NULL));
    const uint8_t notify = extension->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    /* One event each time the window's damage turns from empty to not empty; subtracting it
     * at once re-arms it, so a flush of many images costs a few events, not one each. */
    xcb_generic_error_t *err =
        xcb_request_check(c, xcb_damage_create_checked(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY));
    if (err) {
        fprintf(stderr, "no window 0x%x\n", window);
        return 1;
    }
    /* Creating the damage reports what the window shows already: cleared and passed over. */
    xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    for (xcb_generic_event_t *ev; (ev = xcb_poll_for_event(c));)
        free(ev);
    signal(SIGINT, stop);
    signal(SIGTERM, stop);
    static double frame[MAX_FRAMES];
    unsigned frames = 0;
    double last = -1e9;
    const double end = now_ms() + seconds * 1e3;
    struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (!stopped && now_ms() < end && frames < MAX_FRAMES && !xcb_connection_has_error(c)) {
        xcb_generic_event_t *ev;
        while ((ev = xcb_poll_for_event(c))) {
            if ((ev->response_type & 0x7f) == notify) {
                const double at = now_ms();
                if (at - last > gap && frames < MAX_FRAMES)
                    frame[frames++] = at;
                last = at;
                xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
            }
            free(ev);
        }
        poll(&fd, 1, 10);
    }
    unsigned n = frames > 1 ? frames - 1 : 0;
    static double between[MAX_FRAMES];
    for (unsigned k = 0; k < n; ++k) {
        between[k] = frame[k + 1] - frame[k];
        if (getenv("DAMAGE_FRAMES_TRACE"))
            fprintf(stderr, "%.3f\n", between[k]);
    }
    qsort(between, n, sizeof between[0], by_value);
    const double median = n ? between[n / 2] : 0, p95 = n ? between[(unsigned)(0.95 * (n - 1) + 0.5)] : 0,
                 longest = n ? between[n - 1] : 0;
    printf("frames %u median_ms %.2f p95_ms %.2f max_ms %.2f\n", frames, median, p95, longest);
    return 0;
}
