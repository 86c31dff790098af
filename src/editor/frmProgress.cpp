#include "editor/frmProgress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget* parent)
    : QDialog(parent),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      lblSup(new QLabel),
      lblProgress(new QLabel),
      prgBar(new QProgressBar)
{
    setWindowTitle(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSup);
    layout->addWidget(lblProgress);
    layout->addWidget(prgBar);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { bolCancel = true; });
}

void frmProgress::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        bolCancel = false;
        lblSup->clear();
    }
}

void frmProgress::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        bolCancel = true;
        event->ignore();
        return;
    }
    done(QDialog::Rejected);
    event->accept();
}

void frmProgress::reject() { bolCancel = true; }
