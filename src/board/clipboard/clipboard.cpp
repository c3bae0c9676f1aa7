// Edit Cut, Copy and Paste of one board object through the system clipboard. The object goes
// out as its board object record beside its plain text, style data and picture, so that other
// programs get the text and the picture; Paste makes a new object from the record.
#include "board/clipboard/boardclipboard.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "board/objects/boardobjects.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"

#include "board/boardrecord.h"
#include "board/boardobjects.h"
#include "board/boardshell.h"
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/htmlplaintext.h"
#include "common/offeredpicture.h"
#include "common/userinteraction.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pinloft {

namespace {

template <typename Records>
qint64 firstSelected(const Records &records, qint64 count)
{
    for (qint64 n = 1; n <= count && n < records.size(); ++n) {
        if (records[n].kind.value_or(QString()) == QLatin1String("del"))
            continue;
        if (records[n].selected.value_or(false))
            return n;
    }
    return 0;
}

QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

UndoRecord deleteRecord(const QString &objectKind, qint64 n, const QString &before)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), objectKind)
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("del"))
        .set(QStringLiteral("before"), before)
        .set(QStringLiteral("after"), QStringLiteral("del"));
    return r;
}

// Where a card pasted from another program goes: near the top-left corner of the view.
constexpr qint64 kForeignPasteX = 20, kForeignPasteY = 20;

// HTML up to this length is read at once (a few milliseconds); longer HTML on a worker.
constexpr qsizetype kHtmlReadInPlace = qsizetype(1) << 20;

} // namespace

bool BoardClipboard::pasteForeign(const QMimeData &data)
{
    // A copied file list (file managers copy files so) makes link cards as a drop of the same
    // files does, refusals included.
    const QList<BoardDragItem> files = boardDragFiles(data);
    for (const BoardDragItem &file : files)
        MakeItemDrop(file, kForeignPasteX, kForeignPasteY);
    if (!files.isEmpty())
        return true;

    // A picture or a text of another program becomes a card of its own.
    if (const QStringList types = clipboardPictureTypesToFetch(data); !types.isEmpty()) {
        fetchPicture(types);
        return true;
    }
    if (offersPicture(data)) {
        pastePicture(offeredPicture(data));
        return true;
    }
    UndoItemMake v;
    v.x = kForeignPasteX;
    v.y = kForeignPasteY;
    v.frame = 1;
    const auto refuse = [this](const QString &message, const QString &explanation) {
        gCautionDlg1(m_view.shell().dialogParent(), message, explanation);
        return true;
    };
    if (data.hasText() || data.hasHtml()) {
        v.st = data.hasText() ? data.text() : QString();
        // A page copied from a browser may come as HTML alone. Its text is read in one pass
        // that stops past the limit; a large page is read on a worker, the window painted
        // meanwhile and the reading stoppable.
        if (v.st.isEmpty() && data.hasHtml()) {
            const QString html = data.html();
            std::optional<QString> text;
            if (html.size() < kHtmlReadInPlace) {
                text = htmlPlainText(html, kMaxPastedCharacters);
            } else {
                ProgressRequest request;
                request.parent = m_view.shell().dialogParent();
                request.message = QStringLiteral("クリップボードの HTML を読み込んでいます…");
                const bool finished = gUi().runLongTask(
                    request, [&](const std::atomic<bool> &stop) { text = htmlPlainText(html, kMaxPastedCharacters, &stop); });
                if (!finished)
                    return true; // stopped by the user: nothing to say
            }
            if (!text)
                return refuse(QStringLiteral("テキストが大きすぎるため、貼り付けできません。"),
                              QStringLiteral("HTML のテキストが %1 文字を超えています。貼り付けられるのは %1 文字までです。")
                                  .arg(kMaxPastedCharacters));
            v.st = *text;
        }
        if (v.st.isEmpty())
            return refuse(QStringLiteral("クリップボードのテキストを読み込めませんでした。"),
                          QStringLiteral("テキストが大きすぎるか、読み込めない形式です。"));
        if (v.st.size() > kMaxPastedCharacters)
            return refuse(QStringLiteral("テキストが大きすぎるため、貼り付けできません。"),
                          QStringLiteral("%1 文字のテキストです。貼り付けられるのは %2 文字までです。")
                              .arg(v.st.size())
                              .arg(kMaxPastedCharacters));
        v.itemkind = QStringLiteral("text");
        v.w = std::max<qint64>(pref(docpref::NewItemWidth), 20);
        v.h = std::max<qint64>(pref(docpref::NewItemHeight), 20);
        v.bkclr = 0xFFFFFF;
    } else {
        return false;
    }
    m_objects.MakeItem(v, true);
    return true;
}

void BoardClipboard::pastePicture(const Picture &picture)
{
    const auto refuse = [this](const QString &message, const QString &explanation) {
        gCautionDlg1(m_view.shell().dialogParent(), message, explanation);
    };
    // Offered but not handed over: too large for the transfer, or not readable.
    if (picture.isNull())
        return refuse(QStringLiteral("クリップボードの画像を読み込めませんでした。"),
                      QStringLiteral("画像が大きすぎるか、読み込めない形式です。"));
    if (qint64(picture.width()) * picture.height() > kMaxPastedPixels)
        return refuse(QStringLiteral("画像が大きすぎるため、貼り付けできません。"),
                      QStringLiteral("%1 × %2 ピクセルの画像です。貼り付けられるのは %3 万ピクセルまでです。")
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(kMaxPastedPixels / 10000));
    UndoItemMake v;
    v.x = kForeignPasteX;
    v.y = kForeignPasteY;
    v.frame = 1;
    v.picture = picture;
    v.itemkind = QStringLiteral("pict");
    v.w = picture.width();
    v.h = picture.height();
    v.bkclr = -1;
    v.scale = 100;
    m_objects.MakeItem(v, true);
}

void BoardClipboard::fetchPicture(const QStringList &types)
{
    using Outcome = SelectionBytes::Outcome;
    m_fetches.push_back(Task<FetchedPicture>::start(
        [types](const TaskStop &stop) { return fetchClipboardPicture(types, [&stop] { return stop.load(); }); },
        TaskPriority::Normal, longTaskPool()));
    const auto fetch = std::prev(m_fetches.end());
    fetch->whenDone(&m_arrivals, [this, fetch] {
        const FetchedPicture fetched = fetch->take();
        m_fetches.erase(fetch);
        if (fetched.outcome == Outcome::NoAnswer || fetched.outcome == Outcome::OwnerGone
            || fetched.outcome == Outcome::NoDisplay) {
            gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("クリップボードの画像を受け取れませんでした。"),
                         fetched.outcome == Outcome::OwnerGone
                             ? QStringLiteral("画像をコピーしたプログラムが、画像を渡し終える前に終了しました。")
                             : QStringLiteral("画像をコピーしたプログラムから応答がありません。"));
            return;
        }
        pastePicture(fetched.picture);
        // A card whose step could not be written is said at once, as after a command.
        m_recorder.tellJournalLost();
    });
}

qint64 BoardClipboard::ClipboardPutI() const
{
    return firstSelected(page().pCItem, page().pCIcnt);
}

qint64 BoardClipboard::ClipboardPutF() const
{
    return firstSelected(page().pDItem, page().pDIcnt);
}

bool BoardClipboard::ClipboardPut(QString &record, QString &text, QByteArray &style, std::optional<Picture> &picture,
                         bool cut, std::optional<QByteArray> *styledText)
{
    // One object per clipboard: the first selected item, else the first selected figure. Cut
    // deletes exactly the object that went onto the clipboard.
    BoardObjectValues values;
    UndoRecord removal;
    if (const qint64 n = ClipboardPutI()) {
        values = boardObjectValues(page().pCItem[n]);
        // A card without a picture of its own goes out drawn, so other programs get a picture.
        if (!values.picture) {
            const QImage card = DrawCanvasItemPicture(drawDocOf(page(), KeptDrawing::Used), n);
            if (!card.isNull())
                values.picture = card;
        }
        removal = deleteRecord(QStringLiteral("item"), n, page().pCItem[n].kind.value_or(QString()));
    } else if (const qint64 m = ClipboardPutF()) {
        values = boardObjectValues(page().pDItem[m]);
        removal = deleteRecord(QStringLiteral("fig"), m, page().pDItem[m].kind.value_or(QString()));
    } else {
        return false;
    }
    record = values.record;
    text = values.text;
    style = values.style;
    picture = values.picture;
    if (styledText)
        *styledText = values.styledText;
    if (!cut)
        return true;

    // Cut is an ordinary deletion: one undo step, and the document has changed. When the step
    // cannot be recorded the object stays.
    if (!m_recorder.recordOrRefuse({removal}))
        return true;
    const qint64 n = removal.value(u"no").toInteger();
    if (removal.kind() == QLatin1String("item"))
        page().pCItem[n].kind = QStringLiteral("del");
    else
        page().pDItem[n].kind = QStringLiteral("del");
    m_acts.markChanged();
    m_view.requestPaint(1);
    return true;
}

void BoardClipboard::ClipboardGet(const QString &record, const QString &text, const QByteArray &style,
                         const std::optional<Picture> &picture, qint64 dx, qint64 dy,
                         const std::optional<QByteArray> &styledText)
{
    const BoardObjectMake made = boardObjectFromRecord(record, text, style, picture, dx, dy);
    if (made.item) {
        UndoItemMake v = *made.item;
        v.selected = false;
        if (v.itemkind == QLatin1String("text") && styledText) {
            // The card's own styled text when it is this text; another program's text is plain.
            if (attributedPlainText(*styledText).value_or(QString()) == v.st)
                v.attr = styledText;
        }
        m_objects.MakeItem(v, true);
    } else if (made.figure) {
        UndoFigureMake f = *made.figure;
        f.selected = false;
        m_objects.MakeFigure2(f, true);
    } else {
        refuseBoardRecord(m_view.shell().dialogParent());
        return;
    }
    m_view.requestPaint(1);
}

bool BoardClipboard::ClipboardChk()
{
    const QClipboard *clipboard = systemClipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromLatin1(kMimeBoardRecord));
}

bool BoardClipboard::ActionMenuBoardFnc(const QString &name)
{
    const bool handled = clipboardCommand(name);
    // A paste whose step could not be written is said at once, as a command's is.
    m_recorder.tellJournalLost();
    return handled;
}

bool BoardClipboard::clipboardCommand(const QString &name)
{
    const bool cut = name == QLatin1String("EditCut");
    const bool copy = name == QLatin1String("EditCopy");
    const bool paste = name == QLatin1String("EditPaste");
    // While a card is edited in place the editor cuts, copies and pastes its own text.
    if ((!cut && !copy && !paste) || m_editor.state().pEdit)
        return false;
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return false;

    if (paste) {
        const QMimeData *data = clipboard->mimeData();
        if (!data)
            return false;
        if (!data->hasFormat(QString::fromLatin1(kMimeBoardRecord)))
            return pasteForeign(*data);
        const QString record = QString::fromUtf8(data->data(QString::fromLatin1(kMimeBoardRecord)));
        const QString text = data->hasText() ? data->text() : QString();
        const QByteArray style = data->data(QString::fromLatin1(kMimeBoardStyle));
        std::optional<Picture> picture;
        if (Picture offered = offeredPicture(*data); !offered.isNull())
            picture = std::move(offered);
        std::optional<QByteArray> styledText;
        if (data->hasFormat(QString::fromLatin1(kMimeBoardStyledText)))
            styledText = data->data(QString::fromLatin1(kMimeBoardStyledText));
        const QString source = QString::fromUtf8(data->data(QString::fromLatin1(kMimeBoardSource)));
        qint64 dx = 0, dy = 0;
        if (!page().pDoc.isEmpty() && source == page().pDoc) {
            dx = pref(docpref::NewItemStepX);
            dy = pref(docpref::NewItemStepY);
        }
        ClipboardGet(record, text, style, picture, dx, dy, styledText);
        return true;
    }

    QString record, text;
    QByteArray style;
    std::optional<Picture> picture;
    std::optional<QByteArray> styledText;
    const bool found = ClipboardPut(record, text, style, picture, cut, &styledText);
    if (found) {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(kMimeBoardRecord), record.toUtf8());
        data->setText(text);
        data->setData(QString::fromLatin1(kMimeBoardStyle), style);
        if (styledText)
            data->setData(QString::fromLatin1(kMimeBoardStyledText), *styledText);
        if (picture)
            data->setImageData(picture->image()); // whole, for this one copy
        if (copy)
            data->setData(QString::fromLatin1(kMimeBoardSource), page().pDoc.toUtf8());
        clipboard->setMimeData(data);
    }
    if (copy && gAppSettings().gPref[pref::CopyToParts] == 1)
        PartsCopy();
    return found;
}

bool BoardClipboard::pasteOffered()
{
    const QClipboard *clipboard = systemClipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data
           && (data->hasFormat(QString::fromLatin1(kMimeBoardRecord)) || data->hasText() || offersPicture(*data)
               || data->hasHtml() || data->hasUrls());
}

} // namespace pinloft
