#include "DocumentHeads.h"

#include "documents/clsQuorvelCollection.h"
#include "platform/FilePaths.h"
#include "platform/RegularFile.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>

namespace DocumentHeads {
namespace {

// An older text document's loop line, two numbers, is far shorter.
constexpr qint64 kHeadLength = 4096;

bool IsCollection(const QByteArray& head) { return head.size() > 6 && head.mid(2, 3) == QByteArrayLiteral("QVC"); }

bool IsLegacyText(const QByteArray& head, bool wholeFile)
{
    qsizetype lineEnd = 0;
    while (lineEnd < head.size() && head[lineEnd] != '\r' && head[lineEnd] != '\n')
        ++lineEnd;
    if (lineEnd == head.size() && !wholeFile)
        return false;
    return clsQuorvelCollection::ReadLegacyLoopLine(head.first(lineEnd)).has_value();
}

// An XML document starts with its markup, after a byte-order mark and blanks.
bool IsXml(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    const qsizetype first =
        std::find_if(head.begin(), head.end(), [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }) -
        head.begin();
    return first == head.size() || head[first] == '<';
}

} // namespace

bool Unknown(const QString& fileName)
{
    QFile file(platform::SystemPath(fileName));
    if (platform::OpenRegularFile(file) != platform::RegularFileOpen::Opened)
        return false;
    const QByteArray head = file.read(kHeadLength);
    if (head.isEmpty() || file.error() != QFileDevice::NoError)
        return false;
    const bool wholeFile = file.atEnd();
    return !IsCollection(head) && !IsLegacyText(head, wholeFile) && !IsXml(head);
}

} // namespace DocumentHeads
