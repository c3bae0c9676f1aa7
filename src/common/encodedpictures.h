#pragma once
// The PNG files that pictures were read from or last written to. Encoding a picture costs
// far more than writing its file, and most pictures of a document are unchanged from one
// save to the next: a save writes the bytes kept here again, so an unchanged picture's file
// stays byte for byte what it was.
//
// A picture is known by QImage::cacheKey(). Each entry holds a shallow copy of its picture,
// so the picture is shared while it is kept: any change to it, to its pixels or to what a
// PNG file also records (resolution, text, colour space), detaches it and gives it a new key.
#include <QByteArray>
#include <QHash>
#include <QImage>

#include <optional>

namespace pinloft {

class EncodedPictures
{
public:
    // Keeps png as the file of picture, when it is a PNG file and picture is not null.
    void remember(const QImage &picture, const QByteArray &png);
    // The kept file of the picture, if any.
    std::optional<QByteArray> find(const QImage &picture) const;

    // The picture's PNG file: the kept one, else a fresh encoding (nothing when that fails).
    // Either way it is kept in next, the set a save builds to replace this one, so that the
    // files of pictures no longer written are let go.
    std::optional<QByteArray> encode(const QImage &picture, EncodedPictures &next) const;

    qsizetype size() const { return m_files.size(); }

private:
    struct Entry {
        QImage picture; // holds the picture shared, see above
        QByteArray png;
    };
    QHash<qint64, Entry> m_files;
};

} // namespace pinloft
