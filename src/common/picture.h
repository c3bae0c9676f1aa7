#pragma once
// The picture of a picture card or part. A picture read from a file or pasted keeps its file's
// bytes and only the size its header declares: its pixels are decoded when it is drawn, at
// the size it is shown (PictureCache), or whole for one export or print at a time. A document
// of many large pictures thus holds their files, never all their pixels. A picture made in the
// program (drawn, or read from an older format) holds its pixels.
//
// Copies share one immutable value, so copying a picture costs nothing.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>
#include <optional>

namespace pinloft {

class Picture
{
public:
    Picture() = default;
    // A picture of these pixels (a null image gives a null picture).
    Picture(const QImage &image); // NOLINT: a picture wherever an image was taken
    // The picture in a file's bytes, checked by its header only; null when the header tells no
    // picture or no size.
    static Picture fromBytes(const QByteArray &bytes);

    bool isNull() const { return !d; }
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }

    // True when the pixels are held (a picture made in the program).
    bool hasPixels() const;
    // The whole picture, decoded now when only its file is held: for one export, print or copy
    // at a time, never kept.
    QImage image() const;
    // The picture decoded now to fit within that size (no larger than its own).
    QImage scaled(QSize within) const;
    // The file's bytes; empty for a picture made in the program.
    QByteArray bytes() const;
    // The picture as a PNG file: its own bytes when they are one, else encoded once and kept;
    // nothing when it cannot be encoded.
    std::optional<QByteArray> pngFile() const;
    // True when pngFile() costs no encoding: the bytes are a PNG file, or were encoded already.
    bool hasPngFile() const;
    // Starts making pngFile() of a picture read from a file of another format (a photograph
    // pasted) on a worker, one photograph at a time, so that a save finds it made: pngFile()
    // then waits for it, or makes it on its own thread when the worker has not begun it. The
    // worker holds the file's bytes, not the picture: once every copy of the picture is gone it
    // stops where it is and keeps nothing.
    void encodeAhead() const;
    // Tells this picture's contents from every other picture's, for caches: a number given
    // to no other picture of this run, so a picture made where a freed one lay is not taken
    // for it. 0 for the null picture.
    quint64 key() const;

    // The same pixels (copies of one picture, or the same file, compare without decoding).
    friend bool operator==(const Picture &a, const Picture &b);

private:
    struct Data;
    std::shared_ptr<Data> d;
};

} // namespace pinloft
