#include "ProgramCopyStart.h"

#include <QIcon>

#include <cstdio>

ProgramCopyStart::ProgramCopyStart(int toolkitArguments, char** argv, const QString& need, int failedStatus)
    : m_offer(platform::OfferedDisplay())
{
    if (m_offer.state != platform::DisplayOffer::Reachable) {
        std::fprintf(stderr, "%s, and %s.\n", qUtf8Printable(need), qUtf8Printable(m_offer.Missing()));
        return;
    }
    m_start.emplace(m_offer, need, platform::PlatformStart::kBound, failedStatus);
    m_arguments.emplace(toolkitArguments, argv, m_offer.platform);
    m_application.emplace(m_arguments->Count(), m_arguments->Values());
    m_start->ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
}
