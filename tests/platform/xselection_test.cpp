#include "platform/xselection.h"

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <list>
#include <thread>

extern char **environ;

namespace pinloft {
namespace {

using namespace std::chrono_literals;

// A virtual display of this test program's own, on whatever number is free.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (xvfb.isEmpty() || pipe(fds) != 0)
            return;
        const QByteArray program = xvfb.toLocal8Bit();
        const QByteArray fd = QByteArray::number(fds[1]);
        const char *argv[] = {program.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp",
                              "-screen", "0", "64x64x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            posix_spawn(&m_pid, program.constData(), &actions, nullptr, const_cast<char **>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The server writes its number once it takes connections.
        QByteArray number;
        char c;
        pollfd wait{fds[0], POLLIN, 0};
        while (spawned && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.append(c);
        close(fds[0]);
        if (!number.isEmpty())
            m_name = ':' + number;
    }
    ~OwnDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const QByteArray &name() const { return m_name; }

private:
    pid_t m_pid = -1;
    QByteArray m_name;
};

xcb_atom_t atomOf(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// How the clipboard's owner answers a request for "image/png".
enum class Answer { Whole, Increments, Never, DiesMidway, Refuses };

// Another program holding the clipboard, on a connection and a thread of its own, answering
// the one request it gets as told.
class Owner
{
public:
    Owner(const QByteArray &display, Answer answer, QByteArray value) : m_answer(answer), m_value(std::move(value))
    {
        m_c = xcb_connect(display.constData(), nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atomOf(m_c, "CLIPBOARD");
        m_png = atomOf(m_c, "image/png");
        m_incr = atomOf(m_c, "INCR");
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
        std::free(xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        m_thread = std::thread([this] { serve(); });
    }
    ~Owner()
    {
        m_end = true;
        m_thread.join();
        if (m_c)
            xcb_disconnect(m_c);
    }

    // Each increment sent, a quarter of the value, so that there are several.
    qsizetype piece() const { return m_value.size() / 4 + 1; }

private:
    xcb_generic_event_t *next()
    {
        while (!m_end) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
                return event;
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        return nullptr;
    }

    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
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

    void put(const xcb_selection_request_event_t &request, xcb_atom_t type, const QByteArray &bytes)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
                            uint32_t(bytes.size()), bytes.constData());
    }

    void serve()
    {
        xcb_selection_request_event_t request{};
        for (xcb_generic_event_t *event; (event = next());) {
            const bool asked = (event->response_type & 0x7f) == XCB_SELECTION_REQUEST;
            if (asked)
                request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            std::free(event);
            if (asked)
                break;
        }
        if (m_end || m_answer == Answer::Never)
            return;
        if (m_answer == Answer::Refuses || request.target != m_png) {
            notify(request, XCB_ATOM_NONE);
            return;
        }
        if (m_answer == Answer::Whole) {
            put(request, m_png, m_value);
            notify(request, request.property);
            return;
        }
        // In increments: the size as INCR, then a piece each time the requestor deleted the
        // property, then an empty piece.
        const uint32_t watch[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_change_window_attributes(m_c, request.requestor, XCB_CW_EVENT_MASK, watch);
        const uint32_t size = uint32_t(m_value.size());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_incr, 32, 1, &size);
        notify(request, request.property);
        for (qsizetype at = 0; at <= m_value.size();) {
            xcb_generic_event_t *event = next();
            if (!event)
                return;
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            const bool deleted = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                 change->atom == request.property && change->state == XCB_PROPERTY_DELETE;
            std::free(event);
            if (!deleted)
                continue;
            if (m_answer == Answer::DiesMidway && at > 0) {
                xcb_disconnect(m_c);
                m_c = nullptr;
                return;
            }
            put(request, m_png, m_value.mid(at, piece()));
            xcb_flush(m_c);
            at += at == m_value.size() ? 1 : std::min(piece(), m_value.size() - at);
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0, m_png = 0, m_incr = 0;
    const Answer m_answer;
    const QByteArray m_value;
    std::atomic<bool> m_end = false;
    std::thread m_thread;
};

QByteArray photographLike(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

TEST(XSelection, TheOwnersAnswerIsTakenWholeOrInIncrementsAndItsFailuresAreTold)
{
    const OwnDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
    using Outcome = SelectionBytes::Outcome;
    const QByteArray value = photographLike(300001);
    struct Case {
        const char *name;
        Answer answer;
        QByteArray target;
        Outcome outcome;
    };
    const Case cases[] = {
        {"whole", Answer::Whole, "image/png", Outcome::Received},
        {"in increments", Answer::Increments, "image/png", Outcome::Received},
        {"a type not offered", Answer::Whole, "image/jpeg", Outcome::Refused},
        {"refused", Answer::Refuses, "image/png", Outcome::Refused},
        {"never answered", Answer::Never, "image/png", Outcome::NoAnswer},
        {"owner gone midway", Answer::DiesMidway, "image/png", Outcome::OwnerGone},
    };
    // Each owner stays until the end: the server may notice a closed connection only after the
    // next owner took the clipboard, and would then take it from that one.
    std::list<Owner> owners;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        owners.emplace_back(display.name(), c.answer, value);
        // The silence allowed is far longer than a dead owner is to be noticed in.
        const auto silence = c.answer == Answer::Never ? 300ms : 20s;
        const auto started = std::chrono::steady_clock::now();
        const SelectionBytes got = fetchSelection(display.name(), "CLIPBOARD", c.target, silence);
        EXPECT_EQ(int(got.outcome), int(c.outcome));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        if (c.outcome == Outcome::Received)
            EXPECT_TRUE(got.bytes == value) << got.bytes.size();
        else
            EXPECT_TRUE(got.bytes.isEmpty());
    }
}

TEST(XSelection, NoOwnerNoDisplayAndAStopAreTold)
{
    using Outcome = SelectionBytes::Outcome;
    EXPECT_EQ(int(fetchSelection(":99999", "CLIPBOARD", "image/png", 1s).outcome), int(Outcome::NoDisplay));
    const OwnDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
    EXPECT_EQ(int(fetchSelection(display.name(), "CLIPBOARD", "image/png", 1s).outcome), int(Outcome::Refused));
    const Owner owner(display.name(), Answer::Never, "x");
    std::atomic<int> asked = 0;
    const auto started = std::chrono::steady_clock::now();
    const SelectionBytes got = fetchSelection(display.name(), "CLIPBOARD", "image/png", 20s, [&] { return ++asked > 2; });
    EXPECT_EQ(int(got.outcome), int(Outcome::Stopped));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

} // namespace
} // namespace pinloft
