#pragma once
// A small store of byte arrays under byte-array keys, compared byte for byte
// (an empty key is a key like any other), searched in insertion order.

#include <QByteArray>

#include <cstdint>
#include <vector>

class clsByteCollection {
public:
    enum Result : int32_t { Done = 0, KeyPresent = 1, KeyNotFound = 2 };

    // KeyPresent, changing nothing, when the key is already there.
    Result Add(const QByteArray& bytData, const QByteArray& bytKey);
    Result Update(const QByteArray& bytData, const QByteArray& bytKey);
    // Always Done.
    Result AddOrUpdate(const QByteArray& bytData, const QByteArray& bytKey);
    Result Remove(const QByteArray& bytKey);
    int32_t Count() const { return int32_t(m_entries.size()); }
    // bytOutData is left as it was when the key is missing.
    Result Item(const QByteArray& bytKey, QByteArray& bytOutData) const;
    bool Exists(const QByteArray& bytKey) const { return IndexOf(bytKey) >= 0; }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        QByteArray key;
        QByteArray data;
    };

    // -1 when the key is missing.
    qsizetype IndexOf(const QByteArray& key) const;

    std::vector<Entry> m_entries;
};
