#include "RecentFiles.h"

#include "core/GeneralUtilities.h"
#include "core/clsSettingsSaverLoader.h"

namespace {
QString Key(int index) { return QStringLiteral("RecentFile%1").arg(index + 1); }
} // namespace

QStringList RecentFiles::Files() const
{
    QStringList files;
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString name = m_store->GS(Key(i));
        if (name.isEmpty())
            break;
        files << name;
    }
    return files;
}

void RecentFiles::Add(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const QStringList files = mdlGeneral::PromoteToFront(Files(), fileName, kMaxFiles);
    const clsSettingsSaverLoader::Batch oneWrite(*m_store);
    for (int i = 0; i < files.size(); ++i)
        m_store->SS(Key(i), files[i]);
}
