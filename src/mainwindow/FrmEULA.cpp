#include "mainwindow/FrmEULA.h"

#include "platform/WindowUnits.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

FrmEULA::FrmEULA(QWidget* parent)
    : QDialog(parent),
      RichTextBox1(new QTextBrowser(this)),
      CmdClose(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("FrmEULA"));
    setWindowTitle(QStringLiteral("End User Licence Agreement"));
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setSource(QUrl(QStringLiteral("qrc:/help/licence.html")));
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1);
    layout->addWidget(CmdClose, 0, Qt::AlignRight);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(platform::PixelsFromTwips(8000), platform::PixelsFromTwips(6000));
}
