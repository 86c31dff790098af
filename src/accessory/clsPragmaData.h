#pragma once
// The settings an accessory script carries about itself (name, icon, order,
// option, silent): one byte string per key, a lock per key, and the events
// that tell the owner of changes and ask it for defaults.

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class clsPragmaData final : public QObject {
    Q_OBJECT
public:
    enum PragmaKey : int32_t { None = 0, Icon = 1, Name = 2, Option = 3, Order = 4, Silent = 5 };
    static constexpr int32_t KeyCount = 6;

    // Turns the bytes of an image file into the program's picture; a null
    // value when they hold none. Without one every icon reads null.
    using PictureLoader = std::function<QVariant(const QByteArray&)>;

    explicit clsPragmaData(PictureLoader pictureLoader = {}, QObject* parent = nullptr);

    // The key of a PRAGMA key word (any case); 0 for any other word.
    static int32_t KeyOfWord(QByteArrayView word);

    bool SignalChanges() const { return m_signalChanges; }
    // Switching it on announces every key that changed meanwhile, once, in key order.
    void SetSignalChanges(bool value);

    void SetPragmaData(int32_t key, const QByteArray& data);
    // Appends the first count bytes of data (never more than it holds).
    void AppendPragmaData(int32_t key, QByteArrayView data, int32_t count);
    // Null when the key holds nothing.
    QByteArray GetPragmaData(int32_t key) const;
    void ClearPragmaData(int32_t key);
    void ClearAllPragmaData(bool bolClearLocks);
    bool Locked(int32_t key) const;
    void SetLocked(int32_t key, bool value);
    // The key's value as its kind reads it: a picture, a text or a number;
    // an empty value (or the owner's default) when the key holds nothing.
    QVariant GetPragmaDataLogical(int32_t key, bool bolPermitDefault);
    // Announces every key's value, whatever SignalChanges is.
    void ForceNotify();
    bool IsPopulated(int32_t key) const;
    QVariant PictureFromRes(const QByteArray& data) const;

signals:
    void DataChange(int32_t typObjectType, QVariant& varLogicalData);
    void GrantDefaultLogical(int32_t typObjectType, QVariant& varLogicalData);

private:
    // Throws for a key outside the six.
    static std::size_t Slot(int32_t key);
    void Signal(int32_t key);
    void Announce(int32_t key);
    // Removes the key's data when it has some; true when it did.
    bool Remove(std::size_t slot);

    PictureLoader m_pictureLoader;
    std::array<std::optional<QByteArray>, KeyCount> m_values;
    std::array<bool, KeyCount> m_locked{};
    std::array<bool, KeyCount> m_pending{};
    bool m_signalChanges = true;
};
