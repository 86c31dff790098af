#pragma once
// The numbers the clipboard's private formats are known by: a name keeps the
// number it was first given for the program's life, and numbers end where the
// desktop's registered formats end, so the names other programs put on the
// clipboard cannot grow the list without bound.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class ClipboardFormatRegistry {
public:
    // Numbers are given from first + 1 up to last.
    ClipboardFormatRegistry(int32_t first, int32_t last) : m_first(first), m_capacity(qsizetype(last) - first) {}

    // The name's number, given on its first use; 0 for an empty name, and for
    // a new name once every number is given.
    int32_t Add(const QString& name)
    {
        if (name.isEmpty())
            return 0;
        if (const auto known = m_numbers.constFind(name); known != m_numbers.cend())
            return *known;
        if (m_names.size() >= m_capacity)
            return 0;
        m_names.append(name);
        const auto number = int32_t(m_first + m_names.size());
        m_numbers.insert(name, number);
        return number;
    }
    // The name as first given; empty for a number not given.
    QString Name(int32_t number) const { return m_names.value(qsizetype(number) - m_first - 1); }

private:
    int32_t m_first;
    qsizetype m_capacity;
    QStringList m_names;
    QHash<QString, int32_t> m_numbers;
};
