#pragma once
// Whole PDF files joined into one, their pages one after the other, written as they come.
//
// The files are those Qt's writer makes (and qpdf rewrites when it mends their text): one
// cross-reference table, no object streams, one flat page tree. Each object's bytes are
// copied with its references renumbered and its stream data untouched, so joining costs
// little more than copying: rewriting through a PDF library parses every object again. Each
// file keeps its own fonts; the joined file has one catalog and one page tree, and the first
// file's document information.
#include <QByteArray>

#include <vector>

class QIODevice;

namespace pinloft {

class PdfJoin
{
public:
    // Writes to device, which must be open for writing and outlive the join.
    explicit PdfJoin(QIODevice *device);
    PdfJoin(const PdfJoin &) = delete;
    PdfJoin &operator=(const PdfJoin &) = delete;

    // Writes the file's pages after those already added; false when the file is laid out
    // otherwise or the device failed, and the join is then spoilt.
    bool add(const QByteArray &file);
    // Ends the joined file; false when a file was refused, the device failed or nothing was
    // added.
    bool finish();

private:
    bool write(const QByteArray &bytes);

    QIODevice *m_device;
    qint64 m_written = 0;
    // Where each object of the joined file starts, by its number; 0 for none.
    std::vector<qint64> m_offsets{0, 0, 0};
    std::vector<int> m_kids;
    qint64 m_count = 0;
    int m_info = 0;
    bool m_failed = false;
};

} // namespace pinloft
