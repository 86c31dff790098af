#include "printer/frmTagMan.h"

#include "comm/clsCommuncation.h"
#include "core/clsSettings.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kLongestEntry = 255;

} // namespace

frmTagMan::frmTagMan(clsCommuncation& connection, clsSettings& settings,
                     std::function<bool(const QString&)> insertIntoEditor, QWidget* parent)
    : QDialog(parent),
      m_connection(connection),
      m_settings(settings),
      m_insertIntoEditor(std::move(insertIntoEditor))
{
    setWindowTitle(QStringLiteral("Tag Management"));
    fraTag = new QGroupBox(QStringLiteral("Tag Management"), this);
    OptFW = new QRadioButton(QStringLiteral("Firmware Key"), fraTag);
    optBW = new QRadioButton(QStringLiteral("Bootware Key"), fraTag);
    OptFW->setChecked(true);
    txtKey = new QLineEdit(fraTag);
    txtData = new QLineEdit(fraTag);
    txtKey->setMaxLength(kLongestEntry);
    txtData->setMaxLength(kLongestEntry);
    chkInsert = new QCheckBox(QStringLiteral("Insert Command Instead of Writing"), fraTag);
    auto* fields = new QGridLayout(fraTag);
    fields->addWidget(OptFW, 0, 0);
    fields->addWidget(optBW, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Access Key:"), fraTag), 1, 0);
    fields->addWidget(txtKey, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Data:"), fraTag), 2, 0);
    fields->addWidget(txtData, 2, 1);
    fields->addWidget(chkInsert, 3, 0, 1, 2);
    cmdWrite = new QPushButton(QStringLiteral("Replace or Add Tag"), this);
    cmdDelete = new QPushButton(QStringLiteral("Delete Tag"), this);
    cmdExit = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdWrite, cmdDelete, cmdExit})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraTag);
    layout->addLayout(buttons);

    ShowKey();
    connect(OptFW, &QRadioButton::clicked, this, &frmTagMan::ShowKey);
    connect(optBW, &QRadioButton::clicked, this, &frmTagMan::ShowKey);
    // Only what the user types is stored; filling the box from a setting is not.
    connect(txtKey, &QLineEdit::textEdited, this, &frmTagMan::txtKey_Change);
    connect(cmdWrite, &QPushButton::clicked, this, [this] { Run(TagCommand::Kind::Write); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Run(TagCommand::Kind::Delete); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTagMan::ShowKey() { txtKey->setText(OptFW->isChecked() ? m_settings.FWKey() : m_settings.BWKey()); }

void frmTagMan::txtKey_Change(const QString& key)
{
    if (OptFW->isChecked())
        m_settings.FWKey = key;
    else
        m_settings.BWKey = key;
}

void frmTagMan::Run(TagCommand::Kind kind)
{
    const QString key = txtKey->text();
    const QString data = txtData->text();
    if (const QString refusal = TagCommand::Refusal(key, data); !refusal.isEmpty()) {
        platform::MsgBox(refusal);
        return;
    }
    if (chkInsert->isChecked()) {
        // Nothing reaches the printer, so there is no reset to wait for.
        if (!m_insertIntoEditor(TagCommand::ScriptText(kind, key, data)))
            platform::MsgBox(QStringLiteral("Active window must be an edit window in order to insert a command."));
        return;
    }
    const QByteArray bytes = TagCommand::Bytes(kind, key, data);
    // A write that failed was reported by the connection, and no reset follows it either.
    const bool delivered = m_connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
    if (delivered && kind == TagCommand::Kind::Write)
        platform::MsgBox(QStringLiteral("Please wait for the printer to reset, then click OK."));
}
