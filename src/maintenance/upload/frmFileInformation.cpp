#include "maintenance/upload/frmFileInformation.h"

#include "platform/WindowUnits.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmFileInformation::frmFileInformation(QWidget* parent)
    : QDialog(parent),
      txtInfo(new QPlainTextEdit(this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("frmFileInformation"));
    setWindowTitle(QStringLiteral("File Information"));
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtInfo);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(platform::PixelsFromTwips(9000), platform::PixelsFromTwips(5000));
}
