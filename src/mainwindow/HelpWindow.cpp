#include "mainwindow/HelpWindow.h"

#include "editor/modCmnDlgPositionHook.h"
#include "mainwindow/HelpTopics.h"
#include "platform/WindowUnits.h"

#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* owner) : QWidget(nullptr, Qt::Window), txtPage(new QTextBrowser(this)), m_owner(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quorvel Help"));
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtPage);
    resize(platform::PixelsFromTwips(9000), platform::PixelsFromTwips(8000));
}

void HelpWindow::ShowTopic(int32_t context)
{
    txtPage->setSource(QUrl(HelpTopics::TopicUrl(context)));
    if (!isVisible())
        modCmnDlgPositionHook::CentreDialog(*this, m_owner);
    show();
    raise();
    activateWindow();
}
