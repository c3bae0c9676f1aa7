/*
 * Plays another program that owns the X clipboard, and can start a private X server for it. The
 * constructor of XClipboardOwner takes the selection and then starts a thread, which handles the
 * requests until the destructor sets m_end and joins it. Events pass from next() through serve()
 * to answer(), where m_answer decides whether a PNG request is met whole, refused, ignored or sent
 * in pieces. An OwnXDisplay must outlive the owners connected to it, since its destructor ends the
 * server.
 */
#include "xclipboardowner.h"

#include <QStandardPaths>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

// POSIX leaves this declaration to the program; it hands the server our environment.
extern char **environ;

namespace pinloft::test {

namespace {

xcb_atom_t atomOf(xcb_connection_t *c, const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet. A failed request gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

uint8_t kind(const xcb_generic_event_t *event)
{
    // The top bit marks an event sent by another client: 0x9e and 0x1e are both a selection
    // request (30).
    return event->response_type & 0x7f;
}

} // namespace

XClipboardOwner::XClipboardOwner(const QByteArray &display, OwnerAnswer answer, QByteArray value,
                                 std::function<bool()> holdLast)
    : m_answer(answer), m_value(std::move(value)), m_holdLast(std::move(holdLast))
{
    m_c = xcb_connect(display.constData(), nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    // Serves only to own the selection and receive its requests, so it is not mapped.
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = atomOf(m_c, "CLIPBOARD");
    m_png = atomOf(m_c, "image/png");
    m_incr = atomOf(m_c, "INCR");
    m_targets = atomOf(m_c, "TARGETS");
    xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
    // Owned once the server answers what follows.
    std::free(xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
    // Started last, because serve() uses the connection and the atoms set above.
    m_thread = std::thread([this] { serve(); });
}

XClipboardOwner::~XClipboardOwner()
{
    // Seen by next() after at most one 20 ms wait. The join comes before the disconnect because
    // the thread uses m_c, which is already null if the owner died midway.
    m_end = true;
    m_thread.join();
    if (m_c)
        xcb_disconnect(m_c);
}

xcb_generic_event_t *XClipboardOwner::next()
{
    while (!m_end && m_c) {
        // Asked before waiting: xcb may have read events into its own queue already, and poll() on
        // the socket would not report those. The caller frees the event; null means stop.
        if (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
            return event;
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    return nullptr;
}

// The requestor reads the property once told, so it must be written before this call.
// XCB_ATOM_NONE as property means refused.
void XClipboardOwner::notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(m_c);
}

void XClipboardOwner::serve()
{
    while (xcb_generic_event_t *event = next()) {
        const bool asked = kind(event) == XCB_SELECTION_REQUEST;
        // Copied, since the event is freed before the answer, which may take long.
        const xcb_selection_request_event_t request =
            asked ? *reinterpret_cast<xcb_selection_request_event_t *>(event) : xcb_selection_request_event_t{};
        std::free(event);
        if (asked)
            answer(request);
    }
}

void XClipboardOwner::answer(const xcb_selection_request_event_t &request)
{
    // Answered whatever m_answer says, so even an owner that refuses or stays silent first offers
    // a PNG.
    if (request.target == m_targets) {
        const xcb_atom_t offered[] = {m_targets, m_png};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32, 2,
                            offered);
        notify(request, request.property);
        return;
    }
    if (m_answer == OwnerAnswer::Never)
        return;
    if (m_answer == OwnerAnswer::Refuses || request.target != m_png) {
        notify(request, XCB_ATOM_NONE);
        return;
    }
    if (m_answer == OwnerAnswer::Whole) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_png, 8,
                            uint32_t(m_value.size()), m_value.constData());
        notify(request, request.property);
        return;
    }
    sendIncrements(request);
}

// The size as INCR, then a piece each time the requestor deleted the property, then none.
void XClipboardOwner::sendIncrements(const xcb_selection_request_event_t &request)
{
    // Watched before the size is announced, or the first deletion could be missed and the transfer
    // would stall.
    const uint32_t watch[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(m_c, request.requestor, XCB_CW_EVENT_MASK, watch);
    const uint32_t size = uint32_t(m_value.size());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_incr, 32, 1, &size);
    notify(request, request.property);
    // Runs once more when at equals the size, to send the empty piece that ends the transfer. For
    // 10 bytes and a piece() of 4 the lengths are 4, 4, 2 and 0, and at goes 4, 8, 10, 11.
    for (qsizetype at = 0; at <= m_value.size();) {
        xcb_generic_event_t *event = next();
        if (!event)
            return;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Our own writes to the property raise the same event with another state; only a deletion
        // asks for the next piece.
        const bool deleted = kind(event) == XCB_PROPERTY_NOTIFY && change->window == request.requestor &&
                             change->atom == request.property && change->state == XCB_PROPERTY_DELETE;
        std::free(event);
        if (!deleted)
            continue;
        // At least one piece has gone out. If that was the whole value, the closing empty piece is
        // what goes missing. Clearing m_c stops next() and keeps the destructor from disconnecting
        // again.
        if (m_answer == OwnerAnswer::DiesMidway && at > 0) {
            xcb_disconnect(std::exchange(m_c, nullptr));
            return;
        }
        const qsizetype length = std::min(piece(), m_value.size() - at);
        // Also true for the closing empty piece, so m_holdLast is asked again there. It runs on
        // this thread, and the wait ends after 20 seconds or at destruction.
        if (m_holdLast && at + length == m_value.size()) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!m_holdLast() && !m_end && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_png, 8,
                            uint32_t(length), m_value.constData() + at);
        xcb_flush(m_c);
        at += length > 0 ? length : 1;
    }
}

OwnXDisplay::OwnXDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    int fds[2];
    if (xvfb.isEmpty() || pipe(fds) != 0)
        return;
    const QByteArray program = xvfb.toLocal8Bit();
    const QByteArray fd = QByteArray::number(fds[1]);
    // Without -noreset the server starts afresh whenever its last client leaves, refusing
    // connections meanwhile and forgetting who owns the clipboard.
    const char *argv[] = {program.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp", "-noreset", "-screen",
                          "0", "64x64x24", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the writing end, under the same number that -displayfd names.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, const_cast<char **>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With our copy closed, a server that dies early ends the read below at once instead of after
    // the timeout.
    close(fds[1]);
    m_pid = spawned ? pid : -1;
    // The server writes its number once it takes connections.
    QByteArray number;
    char c;
    pollfd wait{fds[0], POLLIN, 0};
    // Waits up to 10 seconds for each byte. A reply of "99" and a newline makes the name ":99".
    while (spawned && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    close(fds[0]);
    if (!number.isEmpty())
        m_name = ':' + number;
}

OwnXDisplay::~OwnXDisplay()
{
    // The guard matters: kill() with -1 would signal every process we may signal. Waiting
    // afterwards leaves no zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

} // namespace pinloft::test
