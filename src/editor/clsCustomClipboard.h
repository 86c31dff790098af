#pragma once
// Direct access to the desktop clipboard by format number: opened and closed
// for an owner, listed with names, read and written as raw bytes, text or file
// lists. Format 1 (text) is the clipboard's plain text, 13 its Unicode text,
// 15 (file list) its list of file addresses (text/uri-list); private formats,
// and any other data format the clipboard holds, are registered by name and
// carried under that name.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

class clsCustomClipboard {
public:
    enum StandardFormat : int32_t { CF_TEXT = 1, CF_UNICODETEXT = 13, CF_HDROP = 15 };
    // Error numbers raised to the caller.
    static constexpr int32_t ErrNotOpen = int32_t(0x80040622);
    static constexpr int32_t ErrCannotOpen = int32_t(0x80040623);
    // Registered formats are numbered after the first and up to the last.
    static constexpr int32_t FirstRegisteredFormat = 0xC000;
    static constexpr int32_t LastRegisteredFormat = 0xFFFF;

    clsCustomClipboard() = default;
    clsCustomClipboard(const clsCustomClipboard&) = delete;
    clsCustomClipboard& operator=(const clsCustomClipboard&) = delete;
    ~clsCustomClipboard();

    // The number of a private format, the same for the same name; 0 for an
    // empty name, and for a new one once every number is given.
    static int32_t AddFormat(const QString& name);
    // The standard name of formats 1 to 17, else the registered name, else empty.
    QString FormatName(int32_t format) const;
    bool IsDataAvailableForFormat(int32_t format) const;
    // The number of formats the clipboard holds.
    int16_t FormatCount() const;

    // Fills the current format list with what the clipboard holds, in its
    // order, and gives the count. Raises ErrCannotOpen while another object
    // holds the clipboard; the list is then empty.
    int32_t GetCurrentFormats(uintptr_t hWndOwner);
    // Entry index (from 1) of the current format list; raises for an index outside it.
    int32_t GetCurrentFormatID(int32_t index) const;
    QString GetCurrentFormatName(int32_t index) const;
    bool HasCurrentFormat(int32_t format) const;
    // The number of the first current format of that exact name; 0 for none.
    int32_t FormatIDForName(uintptr_t hWndOwner, const QString& sFormatName);
    bool IsDataAvailableForFormatName(uintptr_t hWndOwner, const QString& sFormatName);

    // The files of the clipboard's file list; false when it holds none.
    [[nodiscard]] bool GetFileList(QStringList& sFiles, int32_t& iFileCount) const;
    // Puts the files on the clipboard as its file list. Raises ErrNotOpen while
    // the clipboard is not open.
    [[nodiscard]] bool SetFileList(const QStringList& sFiles);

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
    // The format numbers the clipboard's data formats stand for, in its order.
    QList<int32_t> PresentFormats() const;
    void RaiseOutsideList(int32_t index) const;

    uintptr_t m_owner = 0;
    // What this object put on the clipboard since it was last cleared.
    QMap<QString, QByteArray> m_written;
    // The list GetCurrentFormats filled.
    QList<int32_t> m_currentFormats;
};
