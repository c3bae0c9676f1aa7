#pragma once
// Reading a file only when it is a plain file of a bounded size. A FIFO blocks whoever opens
// it, a device can give bytes without end, and a link may lead to either: anything but a
// regular file (after following links) is refused before it is opened, and the size is
// checked on the opened file, so nothing can swap a device in between.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <atomic>

namespace pinloft::regularfile {

enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable, Cancelled };

struct Result {
    Status status = Status::Missing;
    QByteArray bytes; // the whole file when status is Ok
    int code = 0;     // the system's error number of a failure, when there is one

    bool ok() const { return status == Status::Ok; }
};

// The file's bytes, at most maxBytes of them. With cancel, a long read looks at it between
// pieces and gives up (Cancelled) once it is set.
Result read(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel = nullptr);

// As read, into bytes, whose memory is kept from one call to the next: a reader of thousands
// of files grows one buffer instead of clearing fresh pages for each. bytes holds the file
// when the status is Ok and is empty otherwise; code takes the system's error number.
Status readInto(QByteArray &bytes, const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel = nullptr,
                int *code = nullptr);

// Opens a plain file of at most maxBytes for reading into file (which must be closed), for
// readers that take only a part of it; the status says why not, code the system's error number.
Status open(QFile &file, const QString &path, qint64 maxBytes, int *code = nullptr);

// A plain file of a bounded size held open, for readers that take it a piece at a time in
// the order they need (pread: several threads may read at once).
class Opened
{
public:
    Opened() = default;
    ~Opened();
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;

    Status open(const QString &path, qint64 maxBytes, int *code = nullptr);
    // Its size when it was opened.
    qint64 size() const { return m_size; }
    // n bytes at at into to; false when the file gives fewer (it was shortened meanwhile) or
    // the read fails, whose error number error() then gives.
    bool readAt(qint64 at, char *to, qsizetype n);
    int error() const { return m_error.load(std::memory_order_relaxed); }
    // Whether it still has the size and the times of its last change it had when opened: what
    // was read from it is then what it held.
    bool unchanged() const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_changed[4] = {}; // modification and change times, seconds and nanoseconds
    std::atomic<int> m_error{0};
};

// Pictures larger than this are not taken from a file.
inline constexpr qint64 kMaxPictureFile = qint64(256) << 20;

// The picture in a plain file (a FIFO or device under a picture's name is never opened); a
// null image when there is none.
QImage picture(const QString &path, qint64 maxBytes = kMaxPictureFile);

// Whether the path names a regular file, the link itself when it is a link (lstat).
bool isPlainFile(const QString &path);

// The reason of a failed read, in words for the user.
QString describe(const Result &result);

} // namespace pinloft::regularfile
