#pragma once
// An optional QString or QByteArray in the space of the value alone: a null value is a missing
// one, so a present value is always kept non-null, an empty one included. std::optional adds a
// flag and padding (32 bytes for 24), and a card holds five such fields, a hundred thousand
// cards at a time. The interface is std::optional's; the value is reachable only as const, so
// that no change in place (clear(), a move out) can turn a present empty value into a missing one.
#include <QByteArray>
#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace pinloft {

template<class T>
    requires std::same_as<T, QString> || std::same_as<T, QByteArray>
class OptionalText
{
public:
    using value_type = T;

    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(const T &value) : m_value(present(value)) {}
    OptionalText(T &&value) : m_value(present(std::move(value))) {}
    OptionalText(const std::optional<T> &value)
        : m_value(value ? present(*value) : T())
    {
    }
    OptionalText(std::optional<T> &&value)
        : m_value(value ? present(std::move(*value)) : T())
    {
    }
    // Text literals and views, as std::optional<T> takes them.
    template<class U>
        requires(!std::same_as<std::remove_cvref_t<U>, T> && !std::same_as<std::remove_cvref_t<U>, OptionalText>
                 && !std::same_as<std::remove_cvref_t<U>, std::optional<T>>
                 && !std::same_as<std::remove_cvref_t<U>, std::nullopt_t> && std::constructible_from<T, U>)
    OptionalText(U &&value) : OptionalText(T(std::forward<U>(value)))
    {
    }

    OptionalText &operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }

    bool has_value() const { return !m_value.isNull(); }
    explicit operator bool() const { return has_value(); }
    const T &operator*() const { return m_value; }
    const T *operator->() const { return &m_value; }
    const T &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_value;
    }
    T value_or(const T &fallback) const { return has_value() ? m_value : fallback; }
    void reset() { m_value = T(); }
    const T &emplace(T value)
    {
        m_value = present(std::move(value));
        return m_value;
    }
    operator std::optional<T>() const { return has_value() ? std::optional<T>(m_value) : std::nullopt; }

    friend bool operator==(const OptionalText &a, const OptionalText &b)
    {
        return a.has_value() == b.has_value() && a.m_value == b.m_value;
    }
    friend bool operator==(const OptionalText &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText &a, const std::optional<T> &b) { return a == OptionalText(b); }
    // Any value that T compares with, as std::optional compares it.
    template<class U>
        requires(!std::same_as<U, OptionalText> && !std::same_as<U, std::nullopt_t>
                 && !std::same_as<U, std::optional<T>>)
    friend bool operator==(const OptionalText &a, const U &b)
    {
        return a.has_value() && a.m_value == b;
    }

private:
    // The value as a present one: an empty value is stored as a non-null empty one, which
    // refers to static data and allocates nothing.
    static T present(T value)
    {
        if (!value.isNull())
            return value;
        if constexpr (std::same_as<T, QString>)
            return QString(QLatin1StringView(""));
        else
            return QByteArray("");
    }

    T m_value;
};

} // namespace pinloft
