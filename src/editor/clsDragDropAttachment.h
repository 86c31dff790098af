#pragma once
// Reads the items that a drop offers by name and content instead of as files
// on disk (mail attachments): the shell's file-group descriptor lists their
// names, and one content format per item holds each item's bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class QMimeData;

class clsDragDropAttachment {
public:
    // The MIME name under which a drop carries a shell clipboard format.
    static QString FormatName(const QString& shellFormat);
    // The MIME name of item Index's content.
    static QString ContentsFormat(int32_t Index);

    // The files on disk that a drop offers.
    static QStringList LocalFiles(const QMimeData& data);

    // The data of the drop being read; not owned, and read again by every member.
    void SetSource(const QMimeData* data) { m_source = data; }

    // The number of items; 0 when the data list none.
    int32_t Count() const;
    // The item's name; empty without a descriptor. An index outside the items
    // raises RaisedError 5.
    QString Filename(int32_t Index) const;
    // The item's bytes; success is false (and nothing comes back) when the
    // data do not hold them.
    QByteArray Attachment(int32_t Index, bool& success) const;
    // Writes the item's bytes to the file in one step; success is false when
    // the data do not hold them or the file cannot be written.
    void SaveAttachment(int32_t Index, const QString& fileName, bool& success) const;

private:
    struct Descriptor {
        QByteArray block;
        bool wide = false;
        int32_t count = 0;
    };
    Descriptor ReadDescriptor() const;

    const QMimeData* m_source = nullptr;
};
