#pragma once
// Table files of the sibling table program Tabulo (".tbu"): read once, front to back, then
// drawn as the picture of a "tbloFile" link card or written as an HTML table for the table
// mode of the HTML export. The program never writes such files. A caller makes one Tabulo for
// every reading and drops it afterwards.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;
class QPainter;

namespace pinloft {

class Tabulo
{
public:
    // Where a failed reading is reported: the message and the explanation of a caution box.
    // By default the caution box without a parent window, for a reading on the window's
    // thread; a reading elsewhere (the HTML export's) hands its cautions to its caller here.
    using CautionSink = std::function<void(const QString &message, const QString &explanation)>;

    Tabulo();

    // The table drawn as one picture; a null image when the file could not be read.
    QImage OpenAsTabulo(const QString &file);
    // The table as an HTML fragment; empty when the file could not be read.
    QString OpenAsTabuloHTML(const QString &file);

    void InitVal();
    // Reads the whole table; false (after a caution box) when the file cannot be opened,
    // has a version other than 1 or is damaged.
    bool LoadFile(const QString &file);
    // The same from an open device, as the fuzzer and LoadFile use it.
    bool LoadFrom(QIODevice &device);
    // Decodes the column attribute words; only after a successful load.
    void LoadFileRowInfo();

    // The picture of the loaded table; a null image when it would be unreasonably large.
    QImage DrawList() const;
    // Row height (text height of the cell font truncated, plus 2) and descent offset (the
    // ascent truncated, minus the row height).
    static void GenFontDescent(const QString &fontName, qint64 fontSize, qint64 &rowHeight,
                               qint64 &descent);
    // One dotted grid line across a picture of the given size: horizontal at y when x is 0,
    // else vertical at x from y downward.
    static void DrawBreakLine(QPainter &g, QSize picture, qint64 x, qint64 y);
    // The heading texts into the top band of a picture of the given size.
    void DrawHead(QPainter &g, QSize picture, qint64 headingHeight) const;
    // Every body cell into a picture of the given size, whose heading is drawn already.
    void DrawCell(QPainter &g, QSize picture, qint64 rowHeight, qint64 descent) const;

    QString HTMLList() const;
    // Start tag and content of one TD cell, without its end tag.
    QString HTMLListCell(qint64 row, qint64 column) const;

    // Settings by index; 0 or empty beyond what the file holds.
    qint64 pref(qint64 index) const;
    QByteArray prefS(qint64 index) const;
    // The cell font as the drawing and the HTML measure it.
    QString cellFontName() const;

    // The largest table picture drawn, in pixels; larger tables give no picture.
    static constexpr qint64 kMaxPictureSide = 32767;
    static constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;

    CautionSink caution;

    QList<QList<QByteArray>> pCell{{QByteArray()}};
    QList<qint64> pRinfo{0};
    QList<qint64> pPref{0};
    QList<QByteArray> pPrefS{QByteArray()};
    qint64 pTotWidth = 0;
    QList<qint64> pColumnWidth{0};
    QList<qint64> pTalign{0};
    QList<bool> pBold{false};
    QList<bool> pItalic{false};
    QList<bool> pUnderline{false};
    QList<qint64> pCellKind{0};
    QList<qint64> pTalignOff{0};
    QList<qint64> pTcolor{0};
    QList<QByteArray> pHeading{QByteArray()};
    qint64 pHmargin = 0;
    qint64 pHeadH = 0;

private:
    void cautionOf(const QString &message, const QString &explanation) const;
    // Column count and row count as the drawing and the HTML walk them.
    qint64 columns() const { return pref(1); }
    qint64 rows() const { return pref(2); }
};

// The number at the start of a setting's text: optional blanks and sign, decimal digits and
// one decimal point; 0 when there is none.
double tabuloTextValue(const QByteArray &text);

// Stored Shift_JIS text as text.
QString tabuloText(const QByteArray &stored);

// Lets "tbloFile" link cards show their table pictures, and the HTML export write their tables.
void installTableFileDrawer();

} // namespace pinloft
