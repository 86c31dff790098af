#include "core/FrmPickList.h"

#include "core/mdlError.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FrmPickList::FrmPickList(QWidget* parent)
    : QDialog(parent),
      cmdCancelAll(new QPushButton(QStringLiteral("&Cancel All"))),
      BtnCancel(new QPushButton(QStringLiteral("&Cancel"))),
      BtnOK(new QPushButton(QStringLiteral("&OK"))),
      lstOptions(new QListWidget),
      lblDesc(new QLabel(QStringLiteral("Please select an option from the list below.")))
{
    setWindowTitle(QStringLiteral("Pick an Option"));
    lstOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    lblDesc->setWordWrap(true);
    // Enter in the window is OK, never the first button of the row.
    BtnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancelAll);
    buttons->addStretch();
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblDesc);
    layout->addWidget(lstOptions, 1);
    layout->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, &FrmPickList::BtnOK_Click);
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        ClearChoice();
        accept();
    });
    connect(cmdCancelAll, &QPushButton::clicked, this, [this] {
        bolCancelAll = true;
        ClearChoice();
        accept();
    });
    connect(lstOptions, &QListWidget::itemDoubleClicked, this, [this] {
        if (ChosenIndex() >= 0)
            accept();
    });
}

int32_t FrmPickList::Pick(const mdlGeneral::PickListRequest& request)
{
    BtnCancel->setVisible(request.ShowCancel);
    cmdCancelAll->setVisible(request.ShowCancel && request.ShowCancelAll);
    lstOptions->clear();
    for (const QString& item : request.Items)
        lstOptions->addItem(item + request.Suffix);
    if (request.PreselectedIndex >= 0 && request.PreselectedIndex < lstOptions->count())
        lstOptions->setCurrentRow(request.PreselectedIndex);
    if (!request.Prompt.isEmpty())
        lblDesc->setText(request.Prompt);
    if (!request.Caption.isEmpty())
        setWindowTitle(request.Caption);
    exec();
    return bolCancelAll ? -2 : ChosenIndex();
}

void FrmPickList::Install()
{
    mdlGeneral::SetPickListHandler([](const mdlGeneral::PickListRequest& request) {
        return mdlError::Trapped(QStringLiteral("General:PickFromList"), int32_t(-1), [&] {
            FrmPickList window(QApplication::activeWindow());
            return window.Pick(request);
        });
    });
}

void FrmPickList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bolCancelAll = false;
    BtnOK->setFocus();
}

// The close box is Cancel where Cancel is offered, and nothing where it is not;
// a close by the program goes through.
void FrmPickList::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && BtnCancel->isHidden()) {
        event->ignore();
        return;
    }
    if (event->spontaneous())
        ClearChoice();
    done(QDialog::Rejected);
    event->accept();
}

void FrmPickList::reject()
{
    if (BtnCancel->isHidden())
        return;
    ClearChoice();
    QDialog::reject();
}

int32_t FrmPickList::ChosenIndex() const
{
    const QList<QListWidgetItem*> chosen = lstOptions->selectedItems();
    return chosen.isEmpty() ? -1 : int32_t(lstOptions->row(chosen.first()));
}

void FrmPickList::ClearChoice()
{
    lstOptions->clearSelection();
    lstOptions->setCurrentRow(-1);
}

void FrmPickList::BtnOK_Click()
{
    if (ChosenIndex() < 0 && BtnCancel->isHidden()) {
        platform::MsgBox(QStringLiteral("You must select an option to continue."), platform::MsgButtons::OK,
                         platform::MsgIcon::None, QStringLiteral("Must Select Option"));
        return;
    }
    accept();
}
