#pragma once
// The records of a document (items, figures, groups) and the entries of the parts palette.
// Each field carries the key under which the record is stored; an empty optional (or a null
// value) is a key that the record does not have. Record arrays are indexed by object number
// from 1; element 0 holds no record, and a deleted object keeps its slot with kind "del".
#include "common/picture.h"
#include "document/model/optionaltext.h"
#include "document/model/packedoptional.h"
#include "platform/plistvalue.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pinloft {

// What a card holds in memory only; the document archive does not carry it.
struct ItemExtras {
    std::optional<bool> effect;
    std::optional<QString> effStr;
    std::optional<QByteArray> style; // style runs of older documents
    std::optional<Picture> pict;

    friend bool operator==(const ItemExtras &, const ItemExtras &) = default;
};

// A card's extras, made only when one is set: few cards have any, and a large document holds
// a hundred thousand cards. Copies are deep; an unset and an empty one compare equal.
class ItemExtrasPtr
{
public:
    ItemExtrasPtr() = default;
    ItemExtrasPtr(const ItemExtrasPtr &other)
        : m_extras(other.m_extras ? std::make_unique<ItemExtras>(*other.m_extras) : nullptr)
    {
    }
    ItemExtrasPtr(ItemExtrasPtr &&) noexcept = default;
    ItemExtrasPtr &operator=(const ItemExtrasPtr &other)
    {
        if (this != &other)
            m_extras = other.m_extras ? std::make_unique<ItemExtras>(*other.m_extras) : nullptr;
        return *this;
    }
    ItemExtrasPtr &operator=(ItemExtrasPtr &&) noexcept = default;

    const ItemExtras &get() const
    {
        static const ItemExtras none;
        return m_extras ? *m_extras : none;
    }
    template<class T>
    void set(std::optional<T> ItemExtras::*field, std::optional<T> value)
    {
        if (!m_extras && !value)
            return;
        if (!m_extras)
            m_extras = std::make_unique<ItemExtras>();
        (*m_extras).*field = std::move(value);
    }

    friend bool operator==(const ItemExtrasPtr &a, const ItemExtrasPtr &b) { return a.get() == b.get(); }

private:
    std::unique_ptr<ItemExtras> m_extras;
};

// A card on the board.
struct ItemRecord {
    // The card's styled text as archived attributed-string data, kept as its bytes.
    OptionalText<QByteArray> itemA;
    OptionalText<QString> kind; // "text", "pict", "textFile", ... or "del"
    OptionalText<QString> item; // plain text, linked file's text or link caption
    OptionalText<QString> path; // the linked file
    OptionalText<QString> enco; // encoding of a linked text file, "auto" to detect it
    ItemExtrasPtr extras;
    PackedOptional<qint64> gno, frame, bkclr, x, y, w, h, uflg, scale;
    std::optional<bool> selected, locked;

    const std::optional<bool> &effect() const { return extras.get().effect; }
    const std::optional<QString> &effStr() const { return extras.get().effStr; }
    const std::optional<QByteArray> &style() const { return extras.get().style; }
    const std::optional<Picture> &pict() const { return extras.get().pict; }
    void setEffect(std::optional<bool> value) { extras.set(&ItemExtras::effect, std::move(value)); }
    void setEffStr(std::optional<QString> value) { extras.set(&ItemExtras::effStr, std::move(value)); }
    void setStyle(std::optional<QByteArray> value) { extras.set(&ItemExtras::style, std::move(value)); }
    void setPict(std::optional<Picture> value) { extras.set(&ItemExtras::pict, std::move(value)); }

    friend bool operator==(const ItemRecord &, const ItemRecord &) = default;
};

// A drawn shape.
struct FigureRecord {
    std::optional<QString> kind; // "line", "lineTE", "lineTB", "rect", "oval" or "del"
    std::optional<qint64> gno, x1, x2, y1, y2, pen, color, colorF; // colorF -1: no fill
    std::optional<bool> selected;

    friend bool operator==(const FigureRecord &, const FigureRecord &) = default;
};

struct GroupRecord {
    std::optional<QString> gnam;
    std::optional<qint64> gno;
    std::optional<bool> gact; // shown

    friend bool operator==(const GroupRecord &, const GroupRecord &) = default;
};

// An entry of the parts palette. Entries made on the board hold integers and Booleans;
// entries read from a clip set hold text for nearly every value, so the fields are plain
// values (null when the entry lacks the key) and users convert them with the helpers below.
struct PartEntry {
    PlistValue kind, frame, bkclr, locked, effect, uflg;
    PlistValue x, y, w, h, Sx, Sy, scale;
    PlistValue item, path, effStr;
    std::optional<QByteArray> itemA; // styled text as archived attributed-string data
    // Held in memory only; the clip set does not carry them in the entry.
    PlistValue gno, selected, enco;
    std::optional<QByteArray> style;
    std::optional<Picture> pict;
    std::optional<QImage> thumb;

    friend bool operator==(const PartEntry &, const PartEntry &) = default;
};

// The text form of an entry value: integers in decimal, Booleans as "True" / "False", text
// unchanged, a missing value empty.
QString partText(const PlistValue &value);
// The Boolean reading of an entry value: accepts Booleans, "True" / "False" in any case and
// numbers (true from 1 up), as text or not.
bool partBool(const PlistValue &value);

using ItemRecords = QList<ItemRecord>;
using FigureRecords = QList<FigureRecord>;
using GroupRecords = QList<GroupRecord>;
using PartEntries = QList<PartEntry>;

} // namespace pinloft
