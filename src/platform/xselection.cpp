/*
 * Fetches the bytes of an X11 selection over a connection of its own, opened and closed within one
 * call. A hidden window asks the selection's owner to convert it to the target and store the
 * result in a property of that window. The value then arrives either whole or, when its type is
 * INCR, in pieces, each of which is read and deleted before the owner sends the next. Waiting for
 * events goes through Transfer::next, which also watches for a broken connection, the caller's
 * stop and a silence that lasts too long.
 */
#include "platform/xselection.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace pinloft {

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = SelectionBytes::Outcome;

// The longest wait between two looks at the caller's stop.
constexpr std::chrono::milliseconds kStopLook{100};
// A property is read in pieces of this many 32-bit units (4 MB), so no one reply is huge.
constexpr uint32_t kPieceUnits = uint32_t(1) << 20;

// Closing the connection also makes the server destroy the window created on it, so no way out of
// fetchSelection has to do so. It is due for a failed connection too, as xcb_connect returns an
// object even then.
struct Disconnect {
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;
// XCB hands out replies, events and errors as malloc'd memory that the caller must free.
struct FreeReply {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Borrows the connection and holds stop by reference, so both must outlive it.
class Transfer
{
public:
    Transfer(xcb_connection_t *c, std::chrono::milliseconds silence, const std::function<bool()> &stop)
        : m_c(c), m_silence(silence), m_stop(stop)
    {
    }

    // The 0 asks the server to create the name if it is new, so XCB_ATOM_NONE is left to mean that
    // the request failed.
    xcb_atom_t atom(const QByteArray &name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The next event; none when the connection broke, the silence ran out or stop was asked
    // (failure says which).
    Reply<xcb_generic_event_t> next(Clock::time_point deadline)
    {
        // The queue is looked at before poll, since events that XCB read from the socket while
        // waiting for a reply sit in its memory and would not wake poll.
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
                return Reply<xcb_generic_event_t>(event);
            if (xcb_connection_has_error(m_c)) {
                failure = Outcome::NoDisplay;
                return {};
            }
            if (m_stop && m_stop()) {
                failure = Outcome::Stopped;
                return {};
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline) {
                failure = Outcome::NoAnswer;
                return {};
            }
            // The cast cuts off fractions, so one millisecond is added: with 0.4 ms left, poll
            // would otherwise get 0 and the loop would spin until the deadline. With 250 ms left
            // the wait is 100, so that stop is asked again in time.
            const auto wait = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                           std::chrono::milliseconds(1),
                                       kStopLook);
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            // The result is not needed: whether data came, time ran out or a signal broke in, the
            // next round looks at everything again.
            poll(&fd, 1, int(wait.count()));
        }
    }

    Clock::time_point deadline() const { return Clock::now() + m_silence; }

    // The whole value of a property of window, read in pieces, then deleted (which tells an
    // owner sending increments that the next one may come).
    std::optional<QByteArray> takeProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t *type)
    {
        QByteArray value;
        // The offset counts 32-bit units, not bytes. A value of 5242880 bytes gives 4194304 at
        // first, so the offset becomes 1048576, and the second reply brings the other 1048576
        // bytes with none after.
        for (uint32_t offset = 0;;) {
            const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceUnits),
                nullptr));
            if (!reply)
                return std::nullopt;
            *type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            value.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0)
                break;
            offset += uint32_t(length) / 4;
        }
        // Deleted only once every piece is read, as the deletion invites the owner to overwrite
        // the property.
        xcb_delete_property(m_c, window, property);
        // No reply is awaited here, so without the flush the deletion could stay in XCB's buffer
        // while the owner waits for it.
        xcb_flush(m_c);
        return value;
    }

    // Means something only after next has returned no event.
    Outcome failure = Outcome::NoAnswer;

private:
    xcb_connection_t *m_c;
    std::chrono::milliseconds m_silence;
    const std::function<bool()> &m_stop;
};

// The top bit marks events sent by another client, as an owner's XCB_SELECTION_NOTIFY is: it
// arrives as 31 + 128 = 159, and the mask gives 31 back.
uint8_t kind(const xcb_generic_event_t &event)
{
    return event.response_type & 0x7f;
}

} // namespace

SelectionBytes fetchSelection(const QByteArray &display, const QByteArray &selection, const QByteArray &target,
                              std::chrono::milliseconds silence, const std::function<bool()> &stop)
{
    const auto failed = [](Outcome outcome) { return SelectionBytes{outcome, {}}; };
    // A null name makes XCB take the display from the DISPLAY environment variable.
    const Connection connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr));
    xcb_connection_t *const c = connection.get();
    if (xcb_connection_has_error(c))
        return failed(Outcome::NoDisplay);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return failed(Outcome::NoDisplay);

    Transfer transfer(c, silence, stop);
    const xcb_atom_t selectionAtom = transfer.atom(selection);
    const xcb_atom_t targetAtom = transfer.atom(target);
    const xcb_atom_t property = transfer.atom(QByteArrayLiteral("PINLOFT_SELECTION"));
    const xcb_atom_t incr = transfer.atom(QByteArrayLiteral("INCR"));
    if (!selectionAtom || !targetAtom || !property || !incr)
        return failed(Outcome::NoDisplay);

    // The requestor: a window nobody sees, told of changes to its properties.
    const xcb_window_t window = xcb_generate_id(c);
    // Values go in the order of their mask bits: override-redirect first, then the event mask.
    // Without the second, neither the time stamp below nor the increments would be announced.
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);

    // The server's time now, from a property change of our own: the conversion is asked for as
    // of then rather than at CurrentTime.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    for (const Clock::time_point deadline = transfer.deadline(); now == XCB_CURRENT_TIME;) {
        const Reply<xcb_generic_event_t> event = transfer.next(deadline);
        // It is the server that is silent here, as no owner has been asked yet, so NoAnswer is
        // turned into NoDisplay.
        if (!event)
            return failed(transfer.failure == Outcome::NoAnswer ? Outcome::NoDisplay : transfer.failure);
        if (kind(*event) == XCB_PROPERTY_NOTIFY)
            now = reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
    }
    xcb_delete_property(c, window, property);

    // The owner's window, watched so that an owner that goes away mid-transfer is noticed at
    // once instead of after the silence.
    const Reply<xcb_get_selection_owner_reply_t> owned(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom), nullptr));
    if (!owned || owned->owner == XCB_WINDOW_NONE)
        return failed(Outcome::Refused);
    const xcb_window_t owner = owned->owner;
    const uint32_t watch[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // The checked request waits for the server's verdict, so an owner whose window vanished since
    // the last reply shows up here as an error.
    if (const Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_change_window_attributes_checked(c, owner, XCB_CW_EVENT_MASK, watch)));
        error)
        return failed(Outcome::OwnerGone);

    xcb_convert_selection(c, window, selectionAtom, targetAtom, property, now);
    xcb_flush(c);

    SelectionBytes got;
    bool incremental = false;
    // The deadline moves only when a part of the value arrives, so silence limits the gap between
    // parts, not the whole transfer: with 5 seconds, twenty pieces one second apart still get
    // through. Other events do not extend it.
    for (Clock::time_point deadline = transfer.deadline();;) {
        const Reply<xcb_generic_event_t> event = transfer.next(deadline);
        if (!event)
            return failed(transfer.failure);
        const uint8_t type = kind(*event);
        if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get())->window == owner)
            return failed(Outcome::OwnerGone);
        // Property events before this one are ignored, among them that of the owner storing the
        // INCR announcement, which must not be taken for the first piece.
        if (!incremental && type == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
            if (notify->requestor != window || notify->selection != selectionAtom)
                continue;
            // An owner that cannot supply the target answers with no property.
            if (notify->property == XCB_ATOM_NONE)
                return failed(Outcome::Refused);
            xcb_atom_t valueType = XCB_ATOM_NONE;
            std::optional<QByteArray> value = transfer.takeProperty(window, property, &valueType);
            if (!value)
                return failed(Outcome::NoDisplay);
            // With any other type the property already held the whole value. With INCR its content
            // only announces the transfer and is dropped.
            if (valueType != incr)
                return SelectionBytes{Outcome::Received, std::move(*value)};
            // The property deleted, the owner sends the value in increments, each a new value
            // of the property, and a value of none for the end.
            incremental = true;
            deadline = transfer.deadline();
        } else if (incremental && type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            // Each takeProperty causes a deletion event of its own, which this check on the state
            // passes over.
            if (notify->window != window || notify->atom != property || notify->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            xcb_atom_t valueType = XCB_ATOM_NONE;
            std::optional<QByteArray> piece = transfer.takeProperty(window, property, &valueType);
            if (!piece)
                return failed(Outcome::NoDisplay);
            // Only the empty piece completes the value; if the transfer breaks off earlier, the
            // pieces gathered so far are discarded and failed returns no bytes.
            if (piece->isEmpty()) {
                got.outcome = Outcome::Received;
                return got;
            }
            got.bytes.append(*piece);
            deadline = transfer.deadline();
        }
    }
}

} // namespace pinloft
