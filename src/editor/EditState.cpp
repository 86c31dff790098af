#include "editor/EditState.h"

#include "core/GeneralUtilities.h"
#include "core/clsUtititles.h"

void EditState::SetFilename(const QString& name)
{
    m_filename = name;
    m_displayName = PathFilePart(name);
}

void EditState::SetExportName(const QString& name)
{
    m_exportName = name;
    if (m_displayName.isEmpty())
        m_displayName = clsUtititles().RemoveEXT(PathFilePart(name));
}

void EditState::SetChanged(bool value)
{
    m_changed = value;
    m_workspacePropertiesChanged = true;
}

QString EditState::FileNamePart() const
{
    if (!m_filename.contains(QLatin1Char('\\')) && !m_filename.contains(QLatin1Char('/')))
        return m_filename;
    QString part = PathFilePart(m_filename);
    part.remove(QStringLiteral(".qvc"), Qt::CaseInsensitive);
    part.remove(QStringLiteral(".qvf"), Qt::CaseInsensitive);
    return part;
}

bool EditState::IsUnnamedAndUnchanged() const
{
    return strInterOpID.isEmpty() && m_exportName.isEmpty() && m_filename.isEmpty() && !m_changed;
}

QString EditState::Caption(const QString& suffix) const
{
    return (m_changed ? QStringLiteral("* ") : QString()) + m_displayName + suffix;
}

void EditState::FileSaved()
{
    m_displayName = PathFilePart(m_filename);
    SetChanged(false);
}

QString EditState::PathFilePart(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(slash + 1);
}

QString EditState::LoopTimeCaption(const QString& loopCount)
{
    // The number the text begins with, as a loop count is read; no number is 0.
    return mdlGeneral::LeadingNumber(loopCount) == 1.0 ? QStringLiteral("time") : QStringLiteral("times");
}
