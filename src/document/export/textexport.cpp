/*
 * Writes the text cards of a page into one file. SaveExportTxt drives the work: it checks that
 * there is something to write, gets the path, settles the encoding, builds all the bytes in memory
 * and writes them only after any losses are accepted. The builder gathers those losses as it goes,
 * and the confirmation names their cards. Slots count from 1, so entry 0 of the records is
 * skipped, and a count beyond the list is cut to its end.
 */
#include "document/export/textexport.h"

#include "common/docprefs.h"
#include "common/globals.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/textencoding.h"
#include "common/userinteraction.h"
#include "document/draw/drawtext.h"
#include "document/page/exportfile.h"
#include "document/page/page.h"
#include "platform/durablefile.h"

namespace pinloft {

namespace {

bool isTextCard(const ItemRecord &item)
{
    return item.kind.value_or(QString()) == u"text";
}

// Indices 0 and 2 both end in the default branch, as does any number without a case, so every
// index yields an encoding.
TextEncoding bodyEncoding(qint64 index)
{
    switch (index) {
    case TextExportUtf8:
        return TextEncoding::Utf8;
    case TextExportUtf16:
        return TextEncoding::Utf16BE;
    case TextExportJis:
        return TextEncoding::Iso2022Jp;
    case TextExportEuc:
        return TextEncoding::EucJp;
    default:
        return TextEncoding::MacJapanese;
    }
}

QString platformLineEnd()
{
    return gCR.isEmpty() ? QStringLiteral("\n") : gCR;
}

// A card named to the user by the start of its text.
QString cardName(const QString &text)
{
    // Cutting at LF and then at CR finds the first line whether the text uses LF, CR or CRLF.
    QString line = text.section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed();
    if (line.size() > 12)
        line = line.left(12) + u'…';
    return u'「' + line + u'」';
}

// Asks whether to write when characters would be lost; true to go on.
bool acceptLosses(const TextExportFile &file, QObject *parent)
{
    if (file.losses.isEmpty())
        return true;
    QStringList names;
    for (const TextExportFile::Loss &loss : file.losses) {
        // The check runs before a fourth name is added: 5 losses show three names and a remainder
        // of 2, while exactly 3 losses show no remainder.
        if (names.size() == 3) {
            names.append(QStringLiteral("ほか %1 件").arg(file.losses.size() - 3));
            break;
        }
        names.append(cardName(loss.text));
    }
    const QString message = QStringLiteral("選んだエンコーディングで表せない文字が %1 文字あります。").arg(file.lostCharacters());
    const QString explanation = QStringLiteral("含まれるテキストアイテム: %1\nこれらの文字は「?」として書き出されます。")
                                    .arg(names.join(QStringLiteral("、")));
    return gConfirmDlg(parent, QStringLiteral("書き出す"), message, explanation);
}

QString textFileName(const QString &chosen)
{
    // Only the last part of the path is examined, so a dot in a folder name does not count; "memo"
    // becomes "memo.txt".
    return gExtractExtn(gFileNameOf(chosen)).isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

} // namespace

qsizetype TextExportFile::lostCharacters() const
{
    qsizetype n = 0;
    for (const Loss &loss : losses)
        n += loss.characters;
    return n;
}

QString exportTextOf(const ItemRecord &item)
{
    // Styled text wins whenever it decodes, even if it is empty; the plain text serves only when
    // decoding gives nothing.
    if (const std::optional<AttributedString> styled = decodeItemA(item))
        return gAttrStringText(*styled);
    return item.item.value_or(QString());
}

bool SaveExportTxtExist(const ItemRecords &items, qint64 count)
{
    const qint64 last = qMin<qint64>(count, items.size() - 1);
    for (qint64 n = 1; n <= last; ++n)
        if (isTextCard(items[n]))
            return true;
    return false;
}

bool SaveExportTxtExist(const Page &page)
{
    return SaveExportTxtExist(page.pCItem, page.pCIcnt);
}

QByteArray SaveExportTxtUTF(qint64 index, qint64 extras, const QString &lineEnd)
{
    // Extras outside 1 to 3 give no prefix at all instead of being read bit by bit: 5 yields
    // nothing, although it contains the bit of the byte-order mark.
    if ((index != TextExportUtf8 && index != TextExportUtf16) || extras < 1 || extras > 3)
        return {};
    const TextEncoding encoding = bodyEncoding(index);
    QByteArray prefix;
    if (extras & kTextExportBom)
        prefix += index == TextExportUtf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray("\xFE\xFF");
    if (extras & kTextExportXml) {
        const QString line = index == TextExportUtf8 ? QStringLiteral("<?xml encoding=\"UTF-8\"?>")
                                                     : QStringLiteral("<?xml encoding=\"UTF-16\"?>");
        prefix += gEncEncode(line + lineEnd, encoding);
    }
    return prefix;
}

TextExportFile buildTextExport(const ItemRecords &items, qint64 count, qint64 index, qint64 extras,
                               const QString &lineEnd)
{
    const TextEncoding encoding = bodyEncoding(index);
    TextExportFile file;
    QString body;
    const qint64 last = qMin<qint64>(count, items.size() - 1);
    // With count 3 and texts A and B in slots 1 and 3, the body is A, line end, empty line, B,
    // line end. Were slot 3 a picture, the body would still end with the empty line after A.
    for (qint64 n = 1; n <= last; ++n) {
        if (!isTextCard(items[n]))
            continue;
        const QString text = exportTextOf(items[n]);
        if (const qsizetype lost = gEncUnencodable(text, encoding))
            file.losses.append({n, lost, text});
        body += text;
        body += lineEnd;
        // The separating empty line depends on the slot alone, not on what follows.
        if (n < count)
            body += lineEnd;
    }
    file.bytes = SaveExportTxtUTF(index, extras, lineEnd) + gEncEncode(body, encoding);
    return file;
}

qint64 SaveExportTxtEnc(QObject *parent)
{
    ChoiceRequest request;
    request.parent = parent;
    request.title = QStringLiteral("エンコーディングを指定");
    request.rows = QStringList{QStringLiteral("デフォルト"), QStringLiteral("-"), QStringLiteral("Shift-JIS"),
                               QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("-"),
                               QStringLiteral("JIS"), QStringLiteral("EUC")};
    request.selected = 0;
    request.actionCaption = QStringLiteral("実行");
    request.cancelCaption = QStringLiteral("キャンセル");
    std::optional<QString> row;
    {
        // The inner scope ends with the dialog, so the disabler does not outlive it.
        AppMenuDisabler menusOff;
        row = gUi().chooseRow(request);
    }
    if (!row)
        return -1;
    // Rows are recognised by their text, so a label changed in the list above must change here
    // too, or its choice falls through to the default index.
    if (*row == u"デフォルト" || *row == u"Shift-JIS")
        return TextExportShiftJis;
    if (*row == u"UTF-8")
        return TextExportUtf8;
    if (*row == u"UTF-16")
        return TextExportUtf16;
    if (*row == u"JIS")
        return TextExportJis;
    if (*row == u"EUC")
        return TextExportEuc;
    return TextExportDefault;
}

void SaveExportTxt(const Page &page, const QString &tabTitle, QObject *parent)
{
    if (page.pCIcnt <= 0)
        return;
    if (!SaveExportTxtExist(page)) {
        gCautionDlg1(parent, QStringLiteral("テキストアイテムが含まれていないので、書き出しできません。"), QString());
        return;
    }
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("text/plain"), tabTitle, parent, page.pDoc);
    if (!chosen)
        return;
    qint64 index = page.pPref[docpref::TextExportEncoding];
    if (index == TextExportAsk) {
        index = SaveExportTxtEnc(parent);
        if (index < 0)
            return;
    }
    const TextExportFile file =
        buildTextExport(page.pCItem, page.pCIcnt, index, page.pPref[docpref::TextExportExtras], platformLineEnd());
    // The question has to follow the building, which is where losses are found; declining leaves
    // nothing written.
    if (!acceptLosses(file, parent))
        return;

    // A link at the chosen name is replaced, never written through.
    const Result written = durable::writeFile(textFileName(*chosen), file.bytes);
    if (!written)
        gCautionDlg1(parent, QStringLiteral("テキストファイルを書き出せませんでした。"), written.message());
}

} // namespace pinloft
