#include "mainwindow/HelpWindow.h"

#include "mainwindow/HelpTopics.h"
#include "platform/WindowUnits.h"

#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), txtPage(new QTextBrowser(this))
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
    show();
    raise();
    activateWindow();
}
