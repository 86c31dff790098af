#include "clsDragDropAttachment.h"

#include "core/FileFunctions.h"
#include "core/RaisedError.h"
#include "documents/ByteFields.h"
#include "platform/CodePage1252.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// Record sizes of the two descriptor forms, and where a record's name starts.
constexpr qsizetype kAnsiRecordSize = 332;
constexpr qsizetype kWideRecordSize = 592;
constexpr qsizetype kNameOffset = 72;
constexpr qsizetype kNameFieldSize = 260;

} // namespace

QString clsDragDropAttachment::FormatName(const QString& shellFormat)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"") + shellFormat + QLatin1Char('"');
}

QString clsDragDropAttachment::ContentsFormat(int32_t Index)
{
    return FormatName(QStringLiteral("FileContents")) + QStringLiteral(";index=") + QString::number(Index);
}

QStringList clsDragDropAttachment::LocalFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

clsDragDropAttachment::Descriptor clsDragDropAttachment::ReadDescriptor() const
{
    Descriptor descriptor;
    if (!m_source)
        return descriptor;
    const QString ansi = FormatName(QStringLiteral("FileGroupDescriptor"));
    const QString wide = FormatName(QStringLiteral("FileGroupDescriptorW"));
    if (m_source->hasFormat(ansi)) {
        descriptor.block = m_source->data(ansi);
    } else if (m_source->hasFormat(wide)) {
        descriptor.block = m_source->data(wide);
        descriptor.wide = true;
    } else {
        return descriptor;
    }
    if (descriptor.block.size() < 4)
        return descriptor;
    // Only the records the block really holds are items.
    const qsizetype recordSize = descriptor.wide ? kWideRecordSize : kAnsiRecordSize;
    const qsizetype present = (descriptor.block.size() - 4) / recordSize;
    descriptor.count = int32_t(std::clamp<qsizetype>(ByteFields::Int32At(descriptor.block, 0), 0, present));
    return descriptor;
}

int32_t clsDragDropAttachment::Count() const { return ReadDescriptor().count; }

QString clsDragDropAttachment::Filename(int32_t Index) const
{
    const Descriptor descriptor = ReadDescriptor();
    if (descriptor.block.isEmpty())
        return {};
    if (Index < 0 || Index >= descriptor.count)
        throw RaisedError(RuntimeError::InvalidProcedureCall, QStringLiteral("clsDragDropAttachment"),
                          QStringLiteral("Invalid procedure call or argument"));
    const qsizetype recordSize = descriptor.wide ? kWideRecordSize : kAnsiRecordSize;
    const qsizetype start = 4 + recordSize * Index + kNameOffset;
    if (descriptor.wide) {
        QString name;
        ByteFields::Reader reader(QByteArrayView(descriptor.block).sliced(start, 2 * kNameFieldSize));
        for (uint16_t unit = reader.UInt16(); unit != 0 && !reader.Failed(); unit = reader.UInt16())
            name.append(QChar(unit));
        return name;
    }
    const QByteArray field = descriptor.block.mid(start, kNameFieldSize);
    return platform::FromCp1252(field.left(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0')));
}

QByteArray clsDragDropAttachment::Attachment(int32_t Index, bool& success) const
{
    const QString format = ContentsFormat(Index);
    success = m_source && m_source->hasFormat(format);
    return success ? m_source->data(format) : QByteArray();
}

void clsDragDropAttachment::SaveAttachment(int32_t Index, const QString& fileName, bool& success) const
{
    const QByteArray bytes = Attachment(Index, success);
    if (success)
        success = mdlFileFunctions::WriteWholeFile(fileName, bytes) == 0;
}
