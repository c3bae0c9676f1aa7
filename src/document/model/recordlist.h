#pragma once
// A list of records that notes which of them it hands out for writing (recordchanges.h).
// Reading through a const list notes nothing; every way of writing notes the record or, for
// changes of the whole list, starts a new era. Numbered as the plain lists are: element 0
// holds no record.
#include "document/model/recordchanges.h"

#include <QList>

#include <initializer_list>

namespace pinloft {

template<class T>
class RecordList
{
public:
    RecordList() = default;
    RecordList(std::initializer_list<T> records)
        : m_list(records)
    {
    }
    RecordList(const QList<T> &records)
        : m_list(records)
    {
    }
    RecordList &operator=(const QList<T> &records)
    {
        m_list = records;
        m_changes.changedAll();
        return *this;
    }

    // The records for reading, as the plain list.
    const QList<T> &list() const { return m_list; }
    operator const QList<T> &() const { return m_list; }
    // The whole list for writing, for changes the notes don't follow (reordering, removal).
    QList<T> &whole()
    {
        m_changes.changedAll();
        return m_list;
    }
    const RecordChanges &changes() const { return m_changes; }

    qsizetype size() const { return m_list.size(); }
    qsizetype count() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const T &operator[](qsizetype n) const { return m_list[n]; }
    const T &at(qsizetype n) const { return m_list.at(n); }
    T &operator[](qsizetype n)
    {
        m_changes.note(n, m_list.size());
        return m_list[n];
    }
    const T &last() const { return m_list.last(); }
    T &last()
    {
        m_changes.note(m_list.size() - 1, m_list.size());
        return m_list.last();
    }
    QList<T> mid(qsizetype from, qsizetype length = -1) const { return m_list.mid(from, length); }
    typename QList<T>::const_iterator begin() const { return m_list.cbegin(); }
    typename QList<T>::const_iterator end() const { return m_list.cend(); }
    // Walking the list for writing may change any record.
    typename QList<T>::iterator begin() { return whole().begin(); }
    typename QList<T>::iterator end() { return m_list.end(); }
    const T *constData() const { return m_list.constData(); }

    void append(const T &record)
    {
        m_list.append(record);
        m_changes.note(m_list.size() - 1, m_list.size());
    }
    void append(const QList<T> &records)
    {
        m_list.append(records);
        m_changes.changedAll();
    }
    void reserve(qsizetype n)
    {
        m_list.reserve(n);
    }
    // Records that come at the end are noted, as appended ones are; a list that shrinks or
    // grows by many starts a new era.
    void resize(qsizetype n)
    {
        constexpr qsizetype kMostNoted = 64;
        const qsizetype before = m_list.size();
        m_list.resize(n);
        if (n < before || n - before > kMostNoted) {
            m_changes.changedAll();
            return;
        }
        for (qsizetype k = before; k < n; ++k)
            m_changes.note(k, n);
    }
    void removeLast()
    {
        m_list.removeLast();
        m_changes.changedAll();
    }

    friend bool operator==(const RecordList &a, const RecordList &b) { return a.m_list == b.m_list; }
    friend bool operator==(const RecordList &a, const QList<T> &b) { return a.m_list == b; }

private:
    QList<T> m_list;
    RecordChanges m_changes;
};

} // namespace pinloft
