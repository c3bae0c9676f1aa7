// Records of the document settings window ("docPref"): every number and text of the document's
// settings before and after the window was confirmed, so that one step restores them whole.
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undodocpref.h"
#include "document/undo/undokinds_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pinloft {

namespace {

const QString kKind = QStringLiteral("docPref");

// Writes the kind and then the two sides as text. There is no object number and no key, since the
// record concerns the whole document; the empty key selects the layout stored under "docPref/".
void putDocPref(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures)
{
    out.beginRecord(record);
    out.pstring(kKind);
    writeUndoFields(out, record, undoLayout(kKind, QString()), pictures);
}

// Starts at the fields: the kind that putDocPref wrote first must already have been consumed by
// whoever chose this function. It is set here by hand so that the record matches the one
// docPrefRecord makes.
UndoRecord getDocPref(UndoFieldReader &in, const UndoPictures &pictures)
{
    UndoRecord record;
    record.set(QStringLiteral("kind"), kKind);
    readUndoFields(in, record, undoLayout(kKind, QString()), pictures);
    return record;
}

QString sideName(bool undo)
{
    return undo ? QStringLiteral("before") : QStringLiteral("after");
}

// Returns the reason why the step cannot be applied, or an empty string. Just the side about to be
// restored is decoded: undo looks at "before" and ignores damage in "after".
QString checkDocPref(const Page &, const UndoRecord &record, bool undo)
{
    if (!decodeDocPrefSettings(record.value(sideName(undo)).toText()))
        return QStringLiteral("document settings that cannot be read");
    return {};
}

// Decodes the side completely before touching the page, so text that cannot be read leaves the
// settings as they were. The board is told last, when both arrays already hold the restored
// values.
void applyDocPref(Page &page, const UndoRecord &record, bool undo)
{
    const std::optional<DocPrefSettings> side = decodeDocPrefSettings(record.value(sideName(undo)).toText());
    if (!side)
        return;
    page.pPref = side->pref;
    page.pPrefS = side->prefS;
    if (page.pBrd)
        page.pBrd->UndoDocPref();
}

} // namespace

// A value is known by its position alone: settings 5, 0, -1 at the start become "5,0,-1,...".
// Changing the order or the array sizes therefore changes the format.
QString encodeDocPrefSettings(const DocPrefSettings &settings)
{
    // Numbers as decimal text: colours and sizes are whole numbers of any width.
    QStringList numbers;
    for (const qint64 value : settings.pref)
        numbers.append(QString::number(value));
    QJsonArray texts;
    for (const QString &text : settings.prefS)
        texts.append(text);
    const QJsonObject object{{QStringLiteral("pref"), numbers.join(u',')}, {QStringLiteral("prefS"), texts}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Gives either complete settings or nothing. The counts must match the arrays exactly, 81 numbers
// and 11 texts. A missing "pref" becomes an empty string, which splits into one part and so fails
// the same count test.
std::optional<DocPrefSettings> decodeDocPrefSettings(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QStringList numbers = object.value(QStringLiteral("pref")).toString().split(u',');
    const QJsonArray texts = object.value(QStringLiteral("prefS")).toArray();
    DocPrefSettings settings;
    if (numbers.size() != qsizetype(settings.pref.size()) || texts.size() != qsizetype(settings.prefS.size()))
        return std::nullopt;
    for (size_t k = 0; k < settings.pref.size(); ++k) {
        // An empty part or a number beyond 64 bits clears ok, where the returned 0 alone would
        // pass for a real setting.
        bool ok = false;
        settings.pref[k] = numbers.at(qsizetype(k)).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    for (size_t k = 0; k < settings.prefS.size(); ++k) {
        const QJsonValue value = texts.at(qsizetype(k));
        // toString would turn a number or null into an empty text without notice, so the type is
        // tested first.
        if (!value.isString())
            return std::nullopt;
        settings.prefS[k] = value.toString();
    }
    return settings;
}

DocPrefSettings docPrefSettingsOf(const Page &page)
{
    return {page.pPref, page.pPrefS};
}

UndoRecord docPrefRecord(const DocPrefSettings &before, const DocPrefSettings &after)
{
    UndoRecord record;
    record.set(QStringLiteral("kind"), kKind)
        .set(QStringLiteral("before"), encodeDocPrefSettings(before))
        .set(QStringLiteral("after"), encodeDocPrefSettings(after));
    return record;
}

const UndoKind &undoDocPrefKind()
{
    static const UndoKind kind{"docPref", putDocPref, getDocPref, checkDocPref, applyDocPref};
    return kind;
}

} // namespace pinloft
