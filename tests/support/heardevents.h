#pragma once
// What screen readers are told while an instance lives, kept as plain values: the events
// themselves last only as long as the call that tells them.
#include "common/widgets/screenreaders.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <ostream>
#include <vector>

namespace pinloft::test {

struct Heard {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QString name; // the name of the object told of
    QString text; // the text inserted or removed
    int position = -1; // where the text changed, or where the caret is
    int selectionStart = -1, selectionEnd = -1;

    friend bool operator==(const Heard &, const Heard &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Heard &h)
    {
        return out << "{0x" << std::hex << int(h.type) << std::dec << " '" << h.name.toStdString() << "' '"
                   << h.text.toStdString() << "' " << h.position << " " << h.selectionStart << "-" << h.selectionEnd
                   << "}";
    }
};

class HeardEvents
{
public:
    HeardEvents()
    {
        m_before = listenAsScreenReader([this](QAccessibleEvent &event) { record(event); });
    }
    ~HeardEvents() { listenAsScreenReader(m_before); }
    HeardEvents(const HeardEvents &) = delete;
    HeardEvents &operator=(const HeardEvents &) = delete;

    // The events of one type, oldest first.
    std::vector<Heard> of(QAccessible::Event type) const
    {
        std::vector<Heard> found;
        for (const Heard &h : all)
            if (h.type == type)
                found.push_back(h);
        return found;
    }

    std::vector<Heard> all;

private:
    void record(QAccessibleEvent &event)
    {
        Heard h;
        h.type = event.type();
        if (QAccessibleInterface *object = event.accessibleInterface())
            h.name = object->text(QAccessible::Name);
        switch (event.type()) {
        case QAccessible::TextInserted: {
            const auto &e = static_cast<QAccessibleTextInsertEvent &>(event);
            h.text = e.textInserted();
            h.position = e.changePosition();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto &e = static_cast<QAccessibleTextRemoveEvent &>(event);
            h.text = e.textRemoved();
            h.position = e.changePosition();
            break;
        }
        case QAccessible::TextCaretMoved:
            h.position = static_cast<QAccessibleTextCursorEvent &>(event).cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            const auto &e = static_cast<QAccessibleTextSelectionEvent &>(event);
            h.selectionStart = e.selectionStart();
            h.selectionEnd = e.selectionEnd();
            h.position = e.cursorPosition();
            break;
        }
        default:
            break;
        }
        all.push_back(h);
    }

    ScreenReaderListener m_before;
};

} // namespace pinloft::test
