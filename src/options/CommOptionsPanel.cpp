#include "options/CommOptionsPanel.h"

#include "comm/clsCommuncation.h"
#include "core/mdlError.h"
#include "options/CommOptionTable.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "platform/MessageBox.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { ColumnName, ColumnValue, ColumnUnit };

// The row's index in the option table.
constexpr int kOptionRole = Qt::UserRole;

} // namespace

CommOptionsPanel::CommOptionsPanel(OptionsContext& context, QWidget* parent)
    : QWidget(parent),
      FraComSettings(Named(new QGroupBox(QStringLiteral("Advanced Communication Options")), "FraComSettings")),
      lstCommOptions(Named(new QTreeWidget, "lstCommOptions")),
      txtDesc(Named(new QLineEdit, "txtDesc")),
      txtValue(Named(new QLineEdit, "txtValue")),
      txtLabel(Named(new QLineEdit, "txtLabel")),
      cmdSet(Named(new QPushButton(QStringLiteral("Set")), "cmdSet")),
      cmdDefault(Named(new QPushButton(QStringLiteral("Default")), "cmdDefault")),
      m_context(context)
{
    lstCommOptions->setHeaderLabels({QStringLiteral("Setting Name"), QStringLiteral("Value"), QStringLiteral("Units")});
    lstCommOptions->setRootIsDecorated(false);
    lstCommOptions->setItemsExpandable(false);
    lstCommOptions->header()->setStretchLastSection(true);
    lstCommOptions->header()->setSectionResizeMode(ColumnName, QHeaderView::ResizeToContents);
    lstCommOptions->header()->setSectionResizeMode(ColumnValue, QHeaderView::ResizeToContents);
    txtDesc->setReadOnly(true);
    txtLabel->setReadOnly(true);
    // The name box holds every row's name whole.
    int widestName = 0;
    for (const CommOption& option : CommOptions::Table())
        widestName = std::max(widestName, txtDesc->fontMetrics().horizontalAdvance(QString::fromLatin1(option.label)));
    txtDesc->setMinimumWidth(widestName + 2 * txtDesc->fontMetrics().averageCharWidth());

    auto* grid = new QGridLayout(FraComSettings);
    grid->addWidget(lstCommOptions, 0, 0, 1, 4);
    grid->addWidget(txtDesc, 1, 0);
    grid->addWidget(txtValue, 1, 1);
    grid->addWidget(txtLabel, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSet);
    buttons->addWidget(cmdDefault);
    grid->addLayout(buttons, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FraComSettings);
    FraComSettings->hide();

    connect(lstCommOptions, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lstCommOptions_ItemClick(item); });
    connect(cmdSet, &QPushButton::clicked, this, &CommOptionsPanel::cmdSet_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &CommOptionsPanel::cmdDefault_Click);
}

void CommOptionsPanel::LoadCommOptions(int32_t kind)
{
    Clear();
    const clsCommuncationSettings& settings = *m_context.io.CommSettings;
    const std::span<const CommOption> table = CommOptions::Table();
    for (const CommOption* option : CommOptions::RowsFor(kind)) {
        auto* row = new QTreeWidgetItem(lstCommOptions,
                                        {QString::fromLatin1(option->label), CommOptions::ValueText(*option, settings),
                                         QString::fromLatin1(option->unit)});
        row->setData(ColumnName, kOptionRole, int(option - table.data()));
    }
    if (lstCommOptions->topLevelItemCount() == 0)
        return;
    lstCommOptions->setCurrentItem(lstCommOptions->topLevelItem(0));
    FraComSettings->show();
}

void CommOptionsPanel::Clear()
{
    lstCommOptions->clear();
    txtDesc->clear();
    txtValue->clear();
    txtLabel->clear();
    FraComSettings->hide();
}

const CommOption* CommOptionsPanel::SelectedOption() const
{
    const QTreeWidgetItem* row = lstCommOptions->currentItem();
    return row ? &CommOptions::Table()[row->data(ColumnName, kOptionRole).toUInt()] : nullptr;
}

void CommOptionsPanel::lstCommOptions_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    txtValue->setText(item->text(ColumnValue));
    txtValue->selectAll();
    txtLabel->setText(item->text(ColumnUnit));
    txtLabel->setVisible(!txtLabel->text().isEmpty());
    txtDesc->setText(item->text(ColumnName));
}

void CommOptionsPanel::cmdSet_Click()
{
    const CommOption* option = SelectedOption();
    if (!m_context.gate.IsOpen() || !option)
        return;
    mdlError::Trapped(QStringLiteral("Options:cmdSet.Click"), [&] {
        if (const QString refusal = CommOptions::Store(*option, txtValue->text(), m_context.io); !refusal.isEmpty()) {
            platform::MsgBox(refusal);
            return;
        }
        // The row shows what was stored, which is also what a new alias copies.
        // Reopening a port may have let the list be built again meanwhile: the
        // row is looked up anew, and is gone when its kind is no longer shown.
        const int index = int(option - CommOptions::Table().data());
        for (int i = 0; i < lstCommOptions->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* row = lstCommOptions->topLevelItem(i);
                row->data(ColumnName, kOptionRole).toInt() == index)
                row->setText(ColumnValue, CommOptions::ValueText(*option, *m_context.io.CommSettings));
    });
}

void CommOptionsPanel::cmdDefault_Click()
{
    const CommOption* option = SelectedOption();
    if (!option)
        return;
    txtValue->setText(QString::fromLatin1(option->defaultText));
    cmdSet_Click();
}
