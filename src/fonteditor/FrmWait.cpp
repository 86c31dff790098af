#include "FrmWait.h"

#include "NamedWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FrmWait::FrmWait(int maximum, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      ProgressBar1(Named(new QProgressBar(this), "ProgressBar1"))
{
    setObjectName(QStringLiteral("FrmWait"));
    setWindowTitle(QStringLiteral("Working - Please Wait"));
    auto* text = new QLabel(QStringLiteral("Please wait while your request is processed."), this);
    text->setAlignment(Qt::AlignCenter);
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ProgressBar1);
    setMinimumWidth(320);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

FrmWait::~FrmWait() { hide(); }

void FrmWait::Step(int value)
{
    if (value == ProgressBar1->value())
        return;
    ProgressBar1->setValue(value);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmWait::closeEvent(QCloseEvent* event) { event->ignore(); }

void FrmWait::reject() {}
