/*
 * Presents the board to Qt's accessibility layer as a list widget whose children are made by hand,
 * since cards and figures are no widgets. A child stores just its object's reference and looks the
 * record up in the canvas's current document at each query, so an edit or a new document needs no
 * update here. The installed factory builds the list interface for a canvas's drawing area.
 * Content changes reach it through boardContentChanged, which compares a snapshot of the objects
 * with the one last told and sends the differences as events. Focus runs apart from that:
 * boardTakesKeys notes which widget holds the keys, and later changes are checked with a short
 * delay.
 */
#include "board/widgets/boardaccessible.h"

#include "board/widgets/boardcanvas.h"
#include "common/widgets/screenreaders.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawdoc.h"
#include "document/draw/drawtext.h"
#include "document/model/records.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace pinloft {

namespace {

// A record without a kind counts as deleted too: liveObjects and record() both fall back to this
// value.
const QString kDeleted = QStringLiteral("del");

using ObjectRef = BoardObjectRef;

// What a card says: a text card its text, any other card its caption or linked file's text.
QString cardWords(const ItemRecord &item)
{
    if (item.kind.value_or(QString()) == QLatin1String("text")) {
        // The attributed archive goes first. The plain string is read where there is no archive or
        // it gives no text at all; an archive that gives an empty text still counts as the answer.
        if (item.itemA)
            if (std::optional<QString> text = attributedPlainText(*item.itemA))
                return *text;
        return textOfItemString(item.item.value_or(QString()));
    }
    return item.item.value_or(QString());
}

// The objects shown, cards first, in their order on the board; deleted ones left out.
QList<ObjectRef> liveObjects(const DrawDoc *doc)
{
    // A deleted record keeps its slot, so the numbers of the others stay as they are: with cards 1
    // to 3, card 2 deleted and one figure, the list is card 1, card 3, figure 1. A position in
    // this list is therefore not an object's number.
    QList<ObjectRef> live;
    if (!doc)
        return live;
    for (qint64 i = 1; i <= doc->itemCount(); ++i)
        if ((*doc->pCItem)[i].kind.value_or(kDeleted) != kDeleted)
            live.append({false, i});
    for (qint64 i = 1; i <= doc->figureCount(); ++i)
        if ((*doc->pDItem)[i].kind.value_or(kDeleted) != kDeleted)
            live.append({true, i});
    return live;
}

// Gives the canvas whose drawing area this widget is, else null. The second test matters because
// the scroll bars are children of the same canvas and must not pass for the board.
BoardCanvas *canvasOf(QWidget *area)
{
    auto *canvas = area ? qobject_cast<BoardCanvas *>(area->parentWidget()) : nullptr;
    return canvas && canvas->CanvasBack() == area ? canvas : nullptr;
}

class BoardAreaAccessible;

// One card or figure.
class BoardObjectAccessible : public QAccessibleInterface
{
public:
    BoardObjectAccessible(QWidget *area, ObjectRef ref) : m_area(area), m_ref(ref) {}

    // An interface outlives its object. It turns invalid when the record is deleted, its number is
    // past the end or the canvas has no document, and valid again once a live record has that
    // number.
    bool isValid() const override { return record() != Record{}; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
    // Asking Qt for the area's interface gives the one it keeps for that widget, so hasKeys()
    // reads the same focus state that takeKeys() wrote.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_area.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        const Record r = record();
        if (r == Record{})
            return {};
        // Past the check above exactly one of the two pointers is set, so a null item means that
        // the figure is there.
        const QString kind = boardObjectKindName(r.item ? r.item->kind.value_or(QString()) : r.figure->kind.value_or(QString()));
        const QRect place = documentRect();
        switch (t) {
        case QAccessible::Name: {
            // The card's own words, or its kind where it has none (pictures, figures).
            const QString words = r.item ? cardWords(*r.item).simplified() : QString();
            // Line breaks were folded into single spaces above; the cut at 200 characters keeps a
            // long text card from being read out whole as a name.
            return words.isEmpty() ? kind : words.left(200);
        }
        // The place is in document pixels, not on the screen, so scrolling leaves this text alone.
        // report() compares it to find objects that moved or changed size.
        case QAccessible::Description:
            return QStringLiteral("%1、位置 %2, %3、大きさ %4 × %5")
                .arg(kind)
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height());
        default:
            return {};
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const Record r = record();
        // Without a record there is nothing to read the selection from, so the state ends here
        // with the invalid flag alone.
        if (r == Record{}) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.multiSelectable = true;
        s.focusable = true;
        // The object has no widget of its own, so its focus comes from what the list interface
        // tracks.
        s.focused = hasKeys();
        s.selected = r.item ? r.item->selected.value_or(false) : r.figure->selected.value_or(false);
        const BoardCanvas *canvas = canvasOf(m_area);
        const QRect shown = rect();
        s.invisible = !m_area || !m_area->isVisible();
        // Both rectangles are in screen coordinates here: the area's visible part and the object's
        // place from rect().
        s.offscreen = !canvas || !QRect(m_area->mapToGlobal(QPoint(0, 0)), m_area->size()).intersects(shown);
        return s;
    }

    QRect rect() const override
    {
        const BoardCanvas *canvas = canvasOf(m_area);
        if (!canvas || !canvas->document())
            return {};
        const DrawSettings &s = canvas->document()->settings;
        // The document point shown at the area's top left corner. With minX -50 and a scroll of 30
        // the offset is -20, so a card at x 0 lies 20 pixels right of the area's left edge.
        const QPoint offset(int(s.minX + canvas->state.pScrX), int(s.minY + canvas->state.pScrY));
        return documentRect().translated(m_area->mapToGlobal(QPoint(0, 0)) - offset);
    }

private:
    // Defined further down, because it needs the complete BoardAreaAccessible.
    bool hasKeys() const;

    // Pointers into the document, at most one of them set; both null stands for no such object.
    // They are fetched anew for each query and not kept, as an edit may move or remove the
    // records.
    struct Record {
        const ItemRecord *item = nullptr;
        const FigureRecord *figure = nullptr;
        friend bool operator==(const Record &, const Record &) = default;
    };

    Record record() const
    {
        const BoardCanvas *canvas = canvasOf(m_area);
        const DrawDoc *doc = canvas ? canvas->document() : nullptr;
        if (!doc)
            return {};
        if (m_ref.figure) {
            // The reference may be older than the document now shown, so its number is checked
            // before it is used as an index.
            if (m_ref.number < 1 || m_ref.number > doc->figureCount())
                return {};
            const FigureRecord &f = (*doc->pDItem)[m_ref.number];
            return f.kind.value_or(kDeleted) == kDeleted ? Record{} : Record{nullptr, &f};
        }
        if (m_ref.number < 1 || m_ref.number > doc->itemCount())
            return {};
        const ItemRecord &i = (*doc->pCItem)[m_ref.number];
        return i.kind.value_or(kDeleted) == kDeleted ? Record{} : Record{&i, nullptr};
    }

    // The object's rectangle in document pixels.
    QRect documentRect() const
    {
        const Record r = record();
        if (r.item)
            return QRect(int(r.item->x.value_or(0)), int(r.item->y.value_or(0)), int(r.item->w.value_or(0)),
                         int(r.item->h.value_or(0)));
        if (r.figure) {
            // A figure's end points come in either order. With x1 80 and x2 30 the left edge is 30
            // and the width 50.
            const qint64 x1 = r.figure->x1.value_or(0), x2 = r.figure->x2.value_or(0);
            const qint64 y1 = r.figure->y1.value_or(0), y2 = r.figure->y2.value_or(0);
            return QRect(int(std::min(x1, x2)), int(std::min(y1, y2)), int(std::abs(x2 - x1)), int(std::abs(y2 - y1)));
        }
        return {};
    }

    // Turns null when the area is destroyed; canvasOf then finds no canvas and the queries give
    // empty answers.
    QPointer<QWidget> m_area;
    ObjectRef m_ref;
};

// The canvas: a list of the objects.
class BoardAreaAccessible : public QAccessibleWidget
{
public:
    explicit BoardAreaAccessible(QWidget *area) : QAccessibleWidget(area, QAccessible::List, QStringLiteral("ボード")) {}
    ~BoardAreaAccessible() override
    {
        // childFor registered these interfaces with Qt, which keeps them until they are deleted by
        // id.
        for (const auto &[ref, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(objects().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<ObjectRef> live = objects();
        if (index < 0 || index >= live.size())
            return nullptr;
        return childFor(live[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks among the interfaces made so far, as a child not in m_children was not handed out
        // by this list. One whose object has since been deleted is found here but missing from the
        // live list, which gives -1.
        for (const auto &[ref, id] : m_children)
            if (QAccessible::accessibleInterface(id) == child)
                return int(objects().indexOf(ref));
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The topmost object under the point: figures lie over cards, later ones over earlier.
        const QList<ObjectRef> live = objects();
        for (qsizetype i = live.size() - 1; i >= 0; --i) {
            QAccessibleInterface *c = childFor(live[i]);
            if (c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("ボード");
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        // An empty key object stands for the board itself. Otherwise the focus belongs to a child,
        // and list and child must not both claim it.
        s.focused = holdsKeys() && m_keyObject == ObjectRef{};
        return s;
    }
    QAccessibleInterface *focusChild() const override
    {
        return holdsKeys() && m_keyObject != ObjectRef{} ? childFor(m_keyObject) : nullptr;
    }

    // The keys reach the board through the widget that has the focus now.
    void takeKeys()
    {
        // The holder may be a widget other than the canvas. It is remembered so that holdsKeys()
        // turns false by itself as soon as the focus goes elsewhere.
        m_keyHolder = QApplication::focusWidget();
        m_keyObject = keyObject();
        reportFocus();
    }
    bool holdsKeys() const
    {
        return m_keyHolder && QApplication::focusWidget() == m_keyHolder && widget()->isVisible();
    }
    bool hasKeys(ObjectRef ref) const { return holdsKeys() && m_keyObject == ref; }

    // Tells screen readers which objects came and went, which were selected or deselected and
    // which moved or changed size since they were last told: a reader that keeps what it was
    // told would go on saying the old place.
    void report()
    {
        // The new snapshot is complete before any event goes out, and the old one is replaced
        // after the last. On the first call the old one is empty, so each object is told as
        // created.
        std::map<ObjectRef, Told> now;
        for (const ObjectRef &ref : objects()) {
            QAccessibleInterface *object = childFor(ref);
            now.emplace(ref, Told{bool(object->state().selected), object->text(QAccessible::Description)});
        }
        for (const auto &[ref, told] : m_reported) {
            if (!now.contains(ref)) {
                // The record is already deleted, but its interface is still kept in m_children, so
                // the event has something to point to.
                QAccessibleEvent gone(childFor(ref), QAccessible::ObjectDestroyed);
                tellScreenReaders(gone);
            }
        }
        for (const auto &[ref, told] : now) {
            const auto before = m_reported.find(ref);
            if (before == m_reported.end()) {
                QAccessibleEvent came(childFor(ref), QAccessible::ObjectCreated);
                tellScreenReaders(came);
                // A new object's selection and place are read with it, so no change events follow
                // for it.
                continue;
            }
            if (before->second.selected != told.selected) {
                // The flag says which part of the state changed, not its new value. Moving the
                // selection from card 1 to card 2 sends two such events, one for each card.
                QAccessible::State changed;
                changed.selected = true;
                QAccessibleStateChangeEvent event(childFor(ref), changed);
                tellScreenReaders(event);
            }
            if (before->second.description != told.description) {
                QAccessibleEvent event(childFor(ref), QAccessible::DescriptionChanged);
                tellScreenReaders(event);
            }
        }
        m_reported = std::move(now);
    }

    // Follows, once the change under way is complete, the object the keys act on: a step of
    // the selection deselects before it selects.
    void followKeys()
    {
        if (holdsKeys() && !m_focusCheckDue) {
            // Several changes in a row share one check: until checkFocus() clears the flag, no
            // further timer is started.
            m_focusCheckDue = true;
            // Having the widget as context drops the call if it is destroyed first. The interface
            // is looked up again rather than captured, since its life is Qt's to manage.
            QTimer::singleShot(0, widget(), [area = widget()] {
                if (auto *self = dynamic_cast<BoardAreaAccessible *>(QAccessible::queryAccessibleInterface(area)))
                    self->checkFocus();
            });
        }
    }

private:
    // The object the keys act on, where it is shown; else the board.
    ObjectRef keyObject() const
    {
        const BoardCanvas *canvas = canvasOf(widget());
        const ObjectRef ref = canvas && canvas->keyObject ? canvas->keyObject() : ObjectRef{};
        // The canvas may name an object that is deleted or out of range; the board then stands in
        // for it, so the focus is not put on an invalid child.
        return objects().contains(ref) ? ref : ObjectRef{};
    }
    // Tells screen readers of a move of the focus to another object.
    void checkFocus()
    {
        m_focusCheckDue = false;
        // The focus may have left between the request and this call, so the holder is tested
        // again.
        if (holdsKeys() && keyObject() != m_keyObject) {
            m_keyObject = keyObject();
            reportFocus();
        }
    }
    void reportFocus()
    {
        QAccessibleInterface *target = m_keyObject == ObjectRef{} ? this : childFor(m_keyObject);
        QAccessibleEvent focus(target, QAccessible::Focus);
        tellScreenReaders(focus);
    }

    QList<ObjectRef> objects() const
    {
        const BoardCanvas *canvas = canvasOf(widget());
        return liveObjects(canvas ? canvas->document() : nullptr);
    }
    QAccessibleInterface *childFor(ObjectRef ref) const
    {
        auto found = m_children.find(ref);
        // Each object is registered once and its id kept, so repeated queries give the same
        // pointer. indexOfChild compares pointers and depends on that.
        if (found == m_children.end())
            found = m_children.emplace(ref, QAccessible::registerAccessibleInterface(
                                                new BoardObjectAccessible(widget(), ref)))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }

    // Made when first asked for; an object's interface lasts as long as the canvas.
    mutable std::map<ObjectRef, QAccessible::Id> m_children;
    // The objects screen readers were last told of, with their selection, place and size.
    struct Told {
        bool selected = false;
        QString description;
    };
    // Stays as it was while no screen reader listens, so the next report() covers all that changed
    // in between.
    std::map<ObjectRef, Told> m_reported;
    // The widget whose keys reach the board, and the object screen readers were told has them.
    QPointer<QWidget> m_keyHolder;
    ObjectRef m_keyObject;
    bool m_focusCheckDue = false;
};

bool BoardObjectAccessible::hasKeys() const
{
    const auto *area = dynamic_cast<const BoardAreaAccessible *>(parent());
    return area && area->hasKeys(m_ref);
}

QAccessibleInterface *boardFactory(const QString &, QObject *object)
{
    // Qt offers every kind of object here. Null for whatever is not a board's drawing area lets Qt
    // go on to its own interfaces.
    auto *widget = qobject_cast<QWidget *>(object);
    return canvasOf(widget) ? new BoardAreaAccessible(widget) : nullptr;
}

} // namespace

void installBoardAccessibility()
{
    // The initialiser of a static local runs once, so further canvases do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString boardObjectKindName(const QString &kind)
{
    static const std::map<QString, QString> names{
        {QStringLiteral("text"), QStringLiteral("テキスト")},
        {QStringLiteral("pict"), QStringLiteral("画像")},
        {QStringLiteral("textFile"), QStringLiteral("テキストファイルへのリンク")},
        {QStringLiteral("pictFile"), QStringLiteral("画像ファイルへのリンク")},
        {QStringLiteral("tbloFile"), QStringLiteral("Tabuloファイルへのリンク")},
        {QStringLiteral("webFile"), QStringLiteral("Webへのリンク")},
        {QStringLiteral("mailFile"), QStringLiteral("メールへのリンク")},
        {QStringLiteral("child"), QStringLiteral("チャイルドボード")},
        {QStringLiteral("binder"), QStringLiteral("バインダへのリンク")},
        {QStringLiteral("line"), QStringLiteral("線分")},
        {QStringLiteral("lineTE"), QStringLiteral("終矢")},
        {QStringLiteral("lineTB"), QStringLiteral("両矢")},
        {QStringLiteral("rect"), QStringLiteral("矩形")},
        {QStringLiteral("oval"), QStringLiteral("円")},
    };
    const auto found = names.find(kind);
    // An unknown kind is given back unchanged, so it is at least read out by its raw name.
    return found == names.end() ? kind : found->second;
}

// Where the keys act is followed whether or not accessibility is active yet: Qt's bridge turns
// active only once the session's accessibility bus has answered, which can come after the
// window took the focus, and a screen reader then asks which object has it.
void boardContentChanged(BoardCanvas &canvas)
{
    auto *area = dynamic_cast<BoardAreaAccessible *>(QAccessible::queryAccessibleInterface(canvas.CanvasBack()));
    if (area)
        area->followKeys();
    if (!screenReadersListen())
        return;
    if (area)
        area->report();
    // Covers what report() does not find, such as scrolling, which changes no object's
    // description.
    QAccessibleEvent event(canvas.CanvasBack(), QAccessible::VisibleDataChanged);
    tellScreenReaders(event);
}

void boardTakesKeys(BoardCanvas &canvas)
{
    if (auto *area = dynamic_cast<BoardAreaAccessible *>(QAccessible::queryAccessibleInterface(canvas.CanvasBack())))
        area->takeKeys();
}

} // namespace pinloft
