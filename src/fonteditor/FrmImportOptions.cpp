#include "FrmImportOptions.h"

#include "NamedWidget.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmImportOptions::FrmImportOptions(const QString& fileName, const QByteArray& bytes, QWidget* parent)
    : QDialog(parent),
      FileName(fileName),
      lblName(Named(new QLabel(this), "lblName")),
      lblPitch(Named(new QLabel(this), "lblPitch")),
      lblWide(Named(new QLabel(this), "lblWide")),
      lblHigh(Named(new QLabel(this), "lblHigh")),
      lstChars(Named(new QListWidget(this), "lstChars")),
      lblCWide(Named(new QLabel(this), "lblCWide")),
      lblYH(Named(new QLabel(this), "lblYH")),
      lblYS(Named(new QLabel(this), "lblYS")),
      lblEmpty(Named(new QLabel(QStringLiteral("Character is Empty (Undefined)"), this), "lblEmpty")),
      TxtCharView(Named(new QPlainTextEdit(this), "TxtCharView")),
      Check2(Named(new QCheckBox(QStringLiteral("Y_S of one means zero"), this), "Check2")),
      Check3(Named(new QCheckBox(QStringLiteral("Y_S of Zero means undefined"), this), "Check3")),
      Check4(Named(new QCheckBox(QStringLiteral("C_Wide of Zero means undefined"), this), "Check4")),
      Check5(Named(new QCheckBox(QStringLiteral("Y_H of 1 means 2 lines"), this), "Check5")),
      Option1(Named(new QRadioButton(QStringLiteral("Created with Glyphora"), this), "Option1")),
      Option2(Named(new QRadioButton(QStringLiteral("Other Settings"), this), "Option2")),
      m_bytes(bytes),
      m_header(HvfPreview::ReadHeader(bytes))
{
    setWindowTitle(QStringLiteral("Import HVF Options"));
    Check4->setChecked(true);
    Option1->setChecked(true);
    TxtCharView->setReadOnly(true);
    TxtCharView->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(7);
    TxtCharView->setFont(fixed);
    for (int c = 0; c < 256; ++c)
        lstChars->addItem(QString::number(c));
    lstChars->setCurrentRow(0);

    auto* explanation = new QLabel(
        QStringLiteral("Because there are so many varaints of the HVF format, and there is no way to detect what "
                       "varaint you are loading, you must select options that will tell this application how to "
                       "decode the font file so that it appears properly on your screen.  Adjust the options below "
                       "until the characters you see below look like they should. "),
        this);
    explanation->setWordWrap(true);
    auto* font = new QFormLayout;
    font->addRow(QStringLiteral("Name:"), lblName);
    font->addRow(QStringLiteral("Pitch:"), lblPitch);
    font->addRow(QStringLiteral("Wide:"), lblWide);
    font->addRow(QStringLiteral("High:"), lblHigh);
    font->addRow(QStringLiteral("C_Wide:"), lblCWide);
    font->addRow(QStringLiteral("Y_H:"), lblYH);
    font->addRow(QStringLiteral("Y_S:"), lblYS);
    font->addRow(lblEmpty);
    auto* characters = new QVBoxLayout;
    characters->addWidget(new QLabel(QStringLiteral("Character:"), this));
    characters->addWidget(lstChars);
    auto* options = new QVBoxLayout;
    for (QWidget* option : std::initializer_list<QWidget*>{Option1, Option2, Check2, Check3, Check4, Check5})
        options->addWidget(option);
    options->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(characters);
    columns->addLayout(font);
    columns->addWidget(TxtCharView, 1);
    columns->addLayout(options);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(900, 480);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstChars, &QListWidget::currentRowChanged, this, &FrmImportOptions::DrawCharacter);
    for (QCheckBox* option : {Check2, Check3, Check4, Check5})
        connect(option, &QCheckBox::toggled, this, &FrmImportOptions::DrawCharacter);
}

void FrmImportOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowFont();
}

void FrmImportOptions::done(int result)
{
    Success = result == QDialog::Accepted;
    QDialog::done(result);
}

void FrmImportOptions::ShowFont()
{
    if (m_header) {
        const FontRecord& record = m_header->Record;
        lblName->setText(QString::fromLatin1(record.Name.data(), qsizetype(record.Name.size())));
        lblPitch->setText(QString::number(record.Pitch));
        lblWide->setText(QString::number(record.ByteWide));
        lblHigh->setText(QString::number(record.High));
    }
    DrawCharacter();
}

void FrmImportOptions::DrawCharacter()
{
    const int c = std::max(lstChars->currentRow(), 0);
    const HvfPreview::CharacterView view =
        m_header ? HvfPreview::DrawCharacter(m_bytes, *m_header, c, Check2->isChecked()) : HvfPreview::CharacterView{};
    if (!m_header || view.Failed) {
        TxtCharView->clear();
        platform::MsgBox(
            QStringLiteral("This font caused an error in the decoder driver while loading. It cannot be loaded."),
            platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    const HvfPreview::Entry& entry = m_header->Entries[size_t(c)];
    lblCWide->setText(QString::number(entry.CWide));
    lblYH->setText(QString::number(entry.YH));
    lblYS->setText(QString::number(entry.YS));
    bool empty = false;
    if (Check4->isChecked())
        empty = entry.CWide == 0;
    if (Check3->isChecked())
        empty = entry.YS == 0;
    lblEmpty->setVisible(empty);
    TxtCharView->setPlainText(view.Lines.join(QLatin1Char('\n')));
}
