#pragma once
// Direct access to the desktop clipboard by format number: opened and closed
// for an owner, read and written as raw bytes or text. Format 1 (text) is the
// clipboard's plain text, 13 its Unicode text; private formats are registered
// by name and carried under that name.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>

class clsCustomClipboard {
public:
    enum StandardFormat : int32_t { CF_TEXT = 1, CF_UNICODETEXT = 13 };
    // Error numbers raised to the caller.
    static constexpr int32_t ErrNotOpen = int32_t(0x80040622);
    static constexpr int32_t ErrCannotOpen = int32_t(0x80040623);
    // Registered formats are numbered from here.
    static constexpr int32_t FirstRegisteredFormat = 0xC000;

    clsCustomClipboard() = default;
    clsCustomClipboard(const clsCustomClipboard&) = delete;
    clsCustomClipboard& operator=(const clsCustomClipboard&) = delete;
    ~clsCustomClipboard();

    // The number of a private format, the same for the same name; 0 for an empty name.
    int32_t AddFormat(const QString& name);
    // The standard name of formats 1 to 17, else the registered name, else empty.
    QString FormatName(int32_t format) const;
    bool IsDataAvailableForFormat(int32_t format) const;

    // Raises ErrNotOpen while the clipboard is not open.
    [[nodiscard]] bool GetBinaryData(int32_t lFormatId, QByteArray& bData) const;
    // The bytes as they are, with no zero byte after them: the desktop's
    // text is not zero-terminated. Raises ErrNotOpen while the clipboard is
    // not open.
    [[nodiscard]] bool SetBinaryData(int32_t lFormatId, const QByteArray& bData);
    // Formats 1 and 13 are read as the desktop's text; other formats as
    // code page 1252 bytes. The text stays unchanged when there is none.
    [[nodiscard]] bool GetTextData(int32_t lFormatId, QString& sTextOut);
    // Every character as its code page 1252 byte; false for an empty text.
    [[nodiscard]] bool SetTextData(int32_t lFormatId, const QString& sText);
    // Raises ErrNotOpen while the clipboard is not open.
    void ClearClipboard();

    // One object at a time holds the clipboard open; opening it while another
    // holds it raises ErrCannotOpen.
    bool ClipboardOpen(uintptr_t owner);
    void ClipboardClose();
    bool IsOpen() const { return m_owner != 0; }

private:
    void RequireOpen() const;
    // The data format a format number is carried under; empty when it has none.
    static QString MimeType(int32_t format);

    uintptr_t m_owner = 0;
    // What this object put on the clipboard since it was last cleared.
    QMap<QString, QByteArray> m_written;
};
