#include "FrmExport.h"

#include "FrmFontName.h"
#include "HvfFile.h"
#include "NamedWidget.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

FrmExport::FrmExport(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      txtFileName(Named(new QLineEdit(QStringLiteral("Untitled.HVF"), this), "txtFileName")),
      chkForever0(Named(new QCheckBox(QStringLiteral("Always Start Character at 0"), this), "chkForever0")),
      chk1013(Named(new QCheckBox(QStringLiteral("Leave 10 && 13 Intact"), this), "chk1013")),
      ChkOp(Named(new QCheckBox(QStringLiteral("Unoptimize font for 0-32"), this), "ChkOp")),
      TxTe(Named(new QPlainTextEdit(this), "TxTe")),
      PrgExport(Named(new QProgressBar(this), "PrgExport")),
      m_font(font)
{
    setWindowTitle(QStringLiteral("Export HVF"));
    chk1013->setChecked(true);
    TxTe->setReadOnly(true);
    PrgExport->setRange(0, FontDocument::CharCount - 1);
    auto* group = new QGroupBox(QStringLiteral("Export Helvik Font File"), this);
    auto* form = new QFormLayout(group);
    auto* select = Named(new QPushButton(QStringLiteral("&Select"), this), "BtnSelectFile");
    auto* file = new QHBoxLayout;
    file->addWidget(txtFileName);
    file->addWidget(select);
    form->addRow(QStringLiteral("Export Filename:"), file);
    auto* naming = Named(new QPushButton(QStringLiteral("Edit &Font Namaing Options"), this), "BtnFontName");
    form->addRow(naming);
    for (QCheckBox* option : {chkForever0, chk1013, ChkOp})
        form->addRow(option);
    form->addRow(TxTe);
    form->addRow(PrgExport);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* begin = Named(buttons->addButton(QStringLiteral("&Begin"), QDialogButtonBox::ActionRole), "BtnBegin");
    QPushButton* exit = buttons->addButton(QStringLiteral("&Exit"), QDialogButtonBox::RejectRole);
    connect(select, &QPushButton::clicked, this, &FrmExport::BtnSelectFile_Click);
    connect(naming, &QPushButton::clicked, this, [this] { FrmFontName(m_font, this).exec(); });
    connect(begin, &QPushButton::clicked, this, &FrmExport::BtnBegin_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void FrmExport::BtnSelectFile_Click()
{
    const platform::FileDialogAnswer choice =
        platform::GetSaveFileName({platform::FileDialogRequest::Save,
                                   QString(),
                                   {{QStringLiteral("Helvik Font File"), QStringLiteral("*.HVF;*.hvf")}},
                                   1,
                                   {},
                                   txtFileName->text()});
    if (choice.accepted)
        txtFileName->setText(choice.fileName);
}

void FrmExport::AddText(const QString& text)
{
    TxTe->appendPlainText(text);
    TxTe->verticalScrollBar()->setValue(TxTe->verticalScrollBar()->maximum());
}

void FrmExport::BtnBegin_Click()
{
    const HvfFile::ExportOptions options{chkForever0->isChecked(), chk1013->isChecked(), ChkOp->isChecked()};
    PrgExport->setValue(0);
    const HvfFile::ExportResult result =
        DeclareModule::ExportHVF(m_font, txtFileName->text(), options, HvfFile::AskUndefineZeroHeight, [this](int c) {
            PrgExport->setValue(c);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    for (const QString& line : result.Log)
        AddText(line);
    if (!result.Refusal.isEmpty())
        platform::MsgBox(result.Refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}
