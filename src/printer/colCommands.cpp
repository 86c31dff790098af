#include "colCommands.h"

#include "core/mdlError.h"

#include <QStringList>

namespace {

// The runtime's number for a key that a collection already holds.
constexpr int32_t kDuplicateKey = 457;

// The text without the character repeated at its start and at its end.
QString StripEnclosingChar(const QString& text, QChar enclosing)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == enclosing)
        ++first;
    while (last > first && text[last - 1] == enclosing)
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::shared_ptr<clsCommand> colCommands::Add(const QString& DisplayName, const QString& Category,
                                             const QString& Description, const QString& Command)
{
    if (!DisplayName.isEmpty() && IndexOfKey(DisplayName) >= 0) {
        mdlError::GlobalErrorHandler({QStringLiteral("colCommands:Add"), kDuplicateKey, QStringLiteral("colCommands"),
                                      QStringLiteral("This key is already associated with an element of this "
                                                     "collection"),
                                      0});
        return nullptr;
    }
    auto command = std::make_shared<clsCommand>(clsCommand{DisplayName, Category, Description, Command});
    m_commands.append(command);
    return command;
}

std::shared_ptr<clsCommand> colCommands::Item(int32_t index) const
{
    return index >= 1 && index <= m_commands.size() ? m_commands[index - 1] : nullptr;
}

std::shared_ptr<clsCommand> colCommands::Item(const QString& key) const
{
    const qsizetype at = IndexOfKey(key);
    return at >= 0 ? m_commands[at] : nullptr;
}

void colCommands::Remove(int32_t index)
{
    if (index >= 1 && index <= m_commands.size())
        m_commands.removeAt(index - 1);
}

void colCommands::Remove(const QString& key)
{
    const qsizetype at = IndexOfKey(key);
    if (at >= 0)
        m_commands.removeAt(at);
}

qsizetype colCommands::IndexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        if (m_commands[i]->DisplayName.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::shared_ptr<colCommands> BuildCommandCollection(const QString& Commands, QStringList* repeated)
{
    auto collection = std::make_shared<colCommands>();
    const QStringList lines = Commands.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(QStringLiteral("[VERSION]"), Qt::CaseInsensitive) == 0) {
            if (lines.size() - 1 - i < 2)
                break;
            ++i;
            continue;
        }
        QStringList fields = lines[i].split(u'\t');
        if (fields.size() < 4)
            break;
        for (QString& field : fields)
            field = StripEnclosingChar(field, u'"');
        if (fields[0].isEmpty() || fields[1].isEmpty() || fields[3].isEmpty())
            continue;
        if (collection->Item(fields[0])) {
            if (repeated)
                repeated->append(fields[0]);
            continue;
        }
        collection->Add(fields[0], fields[1], fields[2], fields[3]);
    }
    return collection;
}
