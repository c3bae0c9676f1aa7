#pragma once
// Another program holding the X11 clipboard, for tests that run on a display: a connection and
// a thread of its own that offers one value as "image/png" (and its list of types) and answers
// as told.
#include <QByteArray>

#include <xcb/xcb.h>

#include <atomic>
#include <functional>
#include <thread>

namespace pinloft::test {

// How the owner answers a request for "image/png".
enum class OwnerAnswer { Whole, Increments, Never, DiesMidway, Refuses };

class XClipboardOwner
{
public:
    // holdLast, when given, is asked until it says true before the last increment is sent.
    XClipboardOwner(const QByteArray &display, OwnerAnswer answer, QByteArray value,
                    std::function<bool()> holdLast = {});
    ~XClipboardOwner();
    XClipboardOwner(const XClipboardOwner &) = delete;
    XClipboardOwner &operator=(const XClipboardOwner &) = delete;

    // Each increment sent: a quarter of the value, so that there are several.
    qsizetype piece() const { return m_value.size() / 4 + 1; }

private:
    xcb_generic_event_t *next();
    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property);
    void serve();
    void answer(const xcb_selection_request_event_t &request);
    void sendIncrements(const xcb_selection_request_event_t &request);

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0, m_png = 0, m_incr = 0, m_targets = 0;
    const OwnerAnswer m_answer;
    const QByteArray m_value;
    const std::function<bool()> m_holdLast;
    std::atomic<bool> m_end = false;
    std::thread m_thread;
};

// A virtual display of the test's own, on whatever number is free; no name without Xvfb.
class OwnXDisplay
{
public:
    OwnXDisplay();
    ~OwnXDisplay();
    OwnXDisplay(const OwnXDisplay &) = delete;
    OwnXDisplay &operator=(const OwnXDisplay &) = delete;
    const QByteArray &name() const { return m_name; }

private:
    int m_pid = -1;
    QByteArray m_name;
};

} // namespace pinloft::test
