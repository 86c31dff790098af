#include "frmCustomQuery.h"

#include "printer/StatusEnquiries.h"
#include "script/clsScriptProcessor.h"

#include "platform/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCustomQuery::frmCustomQuery(clsPrinter* printer, QWidget* parent) : QDialog(parent), m_printer(printer)
{
    setWindowTitle(QStringLiteral("Custom Status Enquiry"));
    auto* fraCustomQuery = new QGroupBox(QStringLiteral("Custom Status Enquiry"), this);
    auto* Label5 = new QLabel(QStringLiteral("Command:"), fraCustomQuery);
    txtQuery = new QLineEdit(fraCustomQuery);
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    auto* lblQuExp = new QLabel(QStringLiteral("Enter the query using standard Quorvel nomenclature."), fraCustomQuery);
    auto* frame = new QVBoxLayout(fraCustomQuery);
    auto* line = new QHBoxLayout;
    line->addWidget(Label5);
    line->addWidget(txtQuery, 1);
    frame->addLayout(line);
    frame->addWidget(lblQuExp);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraCustomQuery);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmCustomQuery::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmCustomQuery::CustomQuery(bool& cancelled)
{
    cancelled = exec() != QDialog::Accepted;
    return cancelled ? QString() : txtQuery->text();
}

void frmCustomQuery::cmdOK_Click()
{
    if (txtQuery->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("The query must be at least one character long."));
        return;
    }
    txtQuery->setText(StatusEnquiries::EscapeColons(txtQuery->text()));
    clsScriptProcessor check;
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    (void)check.SimpleIn(txtQuery->text(), m_printer, status, length, loops, 0);
    if (status != 0) {
        txtQuery->setSelection(check.LastErrorLocation(), check.LastErrorLength());
        txtQuery->setFocus();
        bool reveal = false;
        check.ShowErrorMessage(reveal);
        return;
    }
    accept();
}
