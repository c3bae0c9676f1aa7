#pragma once
// An optional number stored without padding: std::optional<qint64> takes 16 bytes for 9 of
// information, and a card holds nine of them, a hundred thousand cards at a time. The value's
// bytes and the presence flag are kept unaligned; the interface is std::optional's.
#include <cstring>
#include <optional>
#include <type_traits>

namespace pinloft {

template<class T>
class PackedOptional
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using value_type = T;

    constexpr PackedOptional() = default;
    constexpr PackedOptional(std::nullopt_t) {}
    PackedOptional(T value) { set(value); }
    PackedOptional(const std::optional<T> &value)
    {
        if (value)
            set(*value);
    }

    PackedOptional &operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }
    PackedOptional &operator=(T value)
    {
        set(value);
        return *this;
    }
    PackedOptional &operator=(const std::optional<T> &value)
    {
        if (value)
            set(*value);
        else
            reset();
        return *this;
    }

    bool has_value() const { return m_has; }
    explicit operator bool() const { return m_has; }
    T operator*() const { return get(); }
    T value() const
    {
        if (!m_has)
            throw std::bad_optional_access();
        return get();
    }
    T value_or(T fallback) const { return m_has ? get() : fallback; }
    void reset()
    {
        m_has = false;
    }
    T emplace(T value)
    {
        set(value);
        return value;
    }
    operator std::optional<T>() const { return m_has ? std::optional<T>(get()) : std::nullopt; }

    friend bool operator==(const PackedOptional &a, const PackedOptional &b)
    {
        return a.m_has == b.m_has && (!a.m_has || a.get() == b.get());
    }
    friend bool operator==(const PackedOptional &a, std::nullopt_t) { return !a.m_has; }
    friend bool operator==(const PackedOptional &a, const T &b) { return a.m_has && a.get() == b; }

private:
    T get() const
    {
        T value;
        std::memcpy(&value, m_bytes, sizeof value);
        return value;
    }
    void set(T value)
    {
        std::memcpy(m_bytes, &value, sizeof value);
        m_has = true;
    }

    unsigned char m_bytes[sizeof(T)] = {};
    bool m_has = false;
};

} // namespace pinloft
