#pragma once
// The outcome of a reader or a saver: success, or a failure with a message for the user and a
// detail for the log. One form for every layer, so a caller never has to know whether a
// function answers with a code, a flag and an out-parameter or an empty optional.
#include <QString>

#include <utility>

namespace pinloft {

class [[nodiscard]] Result
{
public:
    static Result success() { return Result(); }
    static Result failure(QString message, QString detail = QString())
    {
        Result r;
        r.m_ok = false;
        r.m_message = std::move(message);
        r.m_detail = std::move(detail);
        return r;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // What the user is told; empty on success.
    const QString &message() const { return m_message; }
    // What the log records beside the message (a path, a system error); may be empty.
    const QString &detail() const { return m_detail; }

private:
    Result() = default;
    bool m_ok = true;
    QString m_message;
    QString m_detail;
};

} // namespace pinloft
