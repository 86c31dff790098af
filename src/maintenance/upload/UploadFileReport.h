#pragma once
// The Info report of the upload window on one list entry: the file's size and
// CRC-32 and, for the firmware kinds, what its header tags say about it.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class UploadFileReport {
public:
    // The internal checksum verdict line on a firmware file's bytes.
    using ChecksumVerdict = std::function<QString(const QByteArray& bytes)>;

    // Tells the checksum verdict of firmware files; without one that line is left out.
    void SetChecksumVerdict(ChecksumVerdict verdict) { m_verdict = std::move(verdict); }

    // The report on the file at path, listed as listName under the kind
    // (the kind box's text). Nothing, with failure set to the message for the
    // user, when the file is there but cannot be read.
    std::optional<QString> Build(const QString& path, const QString& listName, const QString& kind,
                                 QString& failure) const;

private:
    // The lines after the size, on the file's bytes.
    QString ContentLines(const QByteArray& bytes, const QString& kind) const;

    ChecksumVerdict m_verdict;
};
