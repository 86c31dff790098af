#include "FrmColors.h"

#include "NamedWidget.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

FrmColors::FrmColors(QColor& gridColor, QWidget* parent)
    : QDialog(parent),
      HBarBlack(Named(new QScrollBar(Qt::Horizontal, this), "HBarBlack")),
      picPreview(Named(new QLabel(this), "picPreview")),
      m_gridColor(gridColor)
{
    setWindowTitle(QStringLiteral("Set Grid Color"));
    HBarBlack->setRange(0, 255);
    HBarBlack->setPageStep(2);
    HBarBlack->setValue(0);
    HBarBlack->setMinimumWidth(200);
    picPreview->setMinimumSize(60, 40);
    picPreview->setAutoFillBackground(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Darkness:"), HBarBlack);
    form->addRow(picPreview);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named(buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole), "cmdOk");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(HBarBlack, &QScrollBar::valueChanged, this, &FrmColors::ShowPreview);
    connect(ok, &QPushButton::clicked, this, &FrmColors::cmdOk_Click);
    ShowPreview();
}

void FrmColors::ShowPreview()
{
    QPalette palette = picPreview->palette();
    const int v = HBarBlack->value();
    palette.setColor(QPalette::Window, QColor(v, v, v));
    picPreview->setPalette(palette);
}

void FrmColors::cmdOk_Click()
{
    const int v = HBarBlack->value();
    m_gridColor = QColor(v, v, v);
    accept();
}
