#include "frmVKQ.h"

#include "VkqCommands.h"
#include "comm/clsCommuncation.h"
#include "core/WorkScope.h"
#include "editor/CommandInsertion.h"
#include "platform/PopupMenu.h"
#include "platform/WindowUnits.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kReady = QStringLiteral("Ready.");
const QString kClose = QStringLiteral("Close Window");
const QString kCancel = QStringLiteral("Cancel");
constexpr int kStatusTimeMs = 5000;
} // namespace

frmVKQ::frmVKQ(clsCommuncation& io, std::shared_ptr<pugi::xml_document> settings, const QString& settingsFile,
               ActiveScript activeScript, QWidget* parent)
    : QDialog(parent),
      m_io(io),
      m_activeScript(std::move(activeScript)),
      m_customEntries(std::make_unique<VkqCustomEntries>(std::move(settings), settingsFile)),
      m_session(std::make_unique<VkqSession>(io, *m_customEntries))
{
    setWindowTitle(QStringLiteral("Quorvel VKQ Interface"));
    BuildControls();
    ConnectSession();
}

frmVKQ::~frmVKQ() = default;

void frmVKQ::BuildControls()
{
    tvVKQ = new QTreeWidget(this);
    tvVKQ->setHeaderHidden(true);
    tvVKQ->setMinimumWidth(360);

    FraVKQValues = new QGroupBox(QStringLiteral("VKQ Values"), this);
    lblVKQName = new QLabel(QStringLiteral("Current VKQ:"), FraVKQValues);
    txtName = new QLineEdit(FraVKQValues);
    lblValue = new QLabel(QStringLiteral("Manual Value:"), FraVKQValues);
    txtValue = new QLineEdit(FraVKQValues);
    lblAvailableValues = new QLabel(QStringLiteral("Available Values:"), FraVKQValues);
    cmbOptionsLst = new QComboBox(FraVKQValues);
    for (QWidget* box : std::initializer_list<QWidget*>{txtName, txtValue, cmbOptionsLst})
        box->setMinimumWidth(260);
    auto* values = new QGridLayout(FraVKQValues);
    values->addWidget(lblVKQName, 0, 0);
    values->addWidget(txtName, 0, 1);
    values->addWidget(lblValue, 1, 0);
    values->addWidget(txtValue, 1, 1);
    values->addWidget(lblAvailableValues, 2, 0);
    values->addWidget(cmbOptionsLst, 2, 1);

    lblFullLine = new QLabel(QStringLiteral("Full Line:"), this);
    txtFullLine = new QLineEdit(this);
    txtFullLine->setReadOnly(true);
    lblFind = new QLabel(QStringLiteral("Find:"), this);
    txtFind = new QLineEdit(this);
    cmdNext = new QPushButton(QStringLiteral("Next"), this);

    cmdGet = new QPushButton(QStringLiteral("Get Current VKQ"), this);
    cmdSet = new QPushButton(QStringLiteral("Set Current VKQ"), this);
    cmdDo = new QPushButton(QStringLiteral("Do Current VKQ"), this);
    cmdGetAll = new QPushButton(QStringLiteral("Refresh List"), this);
    cmdAddAsCustom = new QPushButton(QStringLiteral("Add as Custom VKQ"), this);
    cmdRemoveCustom = new QPushButton(QStringLiteral("Remove Custom VKQ"), this);
    cmdInsertInScript = new QPushButton(QStringLiteral("Insert Into Script"), this);
    cmdCloseWindow = new QPushButton(kClose, this);
    for (QPushButton* button : {cmdNext, cmdGet, cmdSet, cmdDo, cmdGetAll, cmdAddAsCustom, cmdRemoveCustom,
                                cmdInsertInScript, cmdCloseWindow})
        button->setAutoDefault(false);

    auto* find = new QHBoxLayout;
    find->addWidget(lblFind);
    find->addWidget(txtFind, 1);
    find->addWidget(cmdNext);
    auto* side = new QVBoxLayout;
    side->addWidget(FraVKQValues);
    side->addWidget(lblFullLine);
    side->addWidget(txtFullLine);
    side->addLayout(find);
    for (QPushButton* button : {cmdGet, cmdSet, cmdDo, cmdGetAll, cmdAddAsCustom, cmdRemoveCustom, cmdInsertInScript})
        side->addWidget(button);
    side->addStretch(1);
    side->addWidget(cmdCloseWindow);
    auto* body = new QHBoxLayout;
    body->addWidget(tvVKQ, 1);
    body->addLayout(side);

    stBar = new QStatusBar(this);
    stBar->setSizeGripEnabled(false);
    stBar->setAutoFillBackground(true);
    stBar->showMessage(kReady);
    m_defaultStatusPalette = stBar->palette();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(stBar);

    TimerStTimer = new QTimer(this);
    TimerStTimer->setSingleShot(true);
    connect(TimerStTimer, &QTimer::timeout, this, &frmVKQ::TimerStTimer_Timer);

    connect(txtName, &QLineEdit::textChanged, this, &frmVKQ::txtName_Change);
    connect(cmbOptionsLst, &QComboBox::activated, this, [this] { txtValue->setText(cmbOptionsLst->currentText()); });
    connect(cmdGet, &QPushButton::clicked, this,
            [this] { Run([this] { m_session->Get(txtName->text(), txtValue->text()); }); });
    connect(cmdSet, &QPushButton::clicked, this,
            [this] { Run([this] { m_session->Set(txtName->text(), txtValue->text()); }); });
    connect(cmdDo, &QPushButton::clicked, this, [this] { Run([this] { m_session->Do(txtName->text()); }); });
    connect(cmdGetAll, &QPushButton::clicked, this, [this] { Run([this] { RefreshList(); }); });
    connect(cmdAddAsCustom, &QPushButton::clicked, this,
            [this] { Run([this] { m_session->AddCustom(txtName->text()); }); });
    connect(cmdRemoveCustom, &QPushButton::clicked, this, [this] { Run([this] { m_session->RemoveCustom(); }); });
    connect(cmdInsertInScript, &QPushButton::clicked, this, &frmVKQ::cmdInsertInScript_Click);
    connect(cmdCloseWindow, &QPushButton::clicked, this, &frmVKQ::cmdCloseWindow_Click);
    connect(txtFind, &QLineEdit::textChanged, this, [this] {
        m_session->FindChanged(txtFind->text());
        txtFind->setFocus();
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        m_session->FindNext(txtFind->text());
        txtFind->setFocus();
    });
    // Moving to a node shows it; a click shows the chosen node again.
    const auto choose = [this](QTreeWidgetItem* item) {
        m_session->Tree().Select(NodeOf(item));
        m_session->DisplayNode(NodeOf(item));
    };
    connect(tvVKQ, &QTreeWidget::currentItemChanged, this, choose);
    connect(tvVKQ, &QTreeWidget::itemClicked, this, choose);
    connect(tvVKQ, &QTreeWidget::itemDoubleClicked, this, [this] { Run([this] { m_session->RefreshSelected(); }); });
    connect(tvVKQ, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (VkqTree::Node* node = NodeOf(item))
            node->expanded = true;
    });
    connect(tvVKQ, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (VkqTree::Node* node = NodeOf(item))
            node->expanded = false;
    });
}

void frmVKQ::ConnectSession()
{
    VkqSession* session = m_session.get();
    connect(session, &VkqSession::StatusTextChanged, stBar, [this](const QString& text) { stBar->showMessage(text); });
    connect(session, &VkqSession::StatusColourShown, this, &frmVKQ::ShowStatusColour);
    connect(session, &VkqSession::ControlsEnabled, this, &frmVKQ::SetControlsEnabled);
    connect(session, &VkqSession::TreeChanged, this, &frmVKQ::SyncTree);
    connect(session, &VkqSession::NodeShown, this, &frmVKQ::ShowNode);
    connect(session, &VkqSession::ManualValueChanged, txtValue, &QLineEdit::setText);
    connect(session, &VkqSession::ListReading, this, [this](bool reading) {
        m_reading = reading;
        cmdCloseWindow->setText(reading ? kCancel : kClose);
        if (reading)
            TimerStTimer->stop();
    });
}

QTreeWidgetItem* frmVKQ::ItemOf(const VkqTree::Node* node) const
{
    for (auto it = m_nodeOf.cbegin(); it != m_nodeOf.cend(); ++it)
        if (it.value() == node)
            return it.key();
    return nullptr;
}

void frmVKQ::AddItems(const QList<VkqTree::Node*>& nodes, QTreeWidgetItem* parent)
{
    for (VkqTree::Node* node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvVKQ);
        item->setText(0, node->text);
        if (node->refreshing)
            item->setBackground(0, platform::ColorFromStored(VkqCommands::kYellow, palette()));
        m_nodeOf.insert(item, node);
        AddItems(node->children, item);
        item->setExpanded(node->expanded);
    }
}

void frmVKQ::SyncTree()
{
    const QSignalBlocker blocker(tvVKQ);
    tvVKQ->clear();
    m_nodeOf.clear();
    AddItems(m_session->Tree().Roots(), nullptr);
    if (QTreeWidgetItem* selected = ItemOf(m_session->Tree().Selected())) {
        tvVKQ->setCurrentItem(selected);
        tvVKQ->scrollToItem(selected);
    }
}

void frmVKQ::ShowNode(const VkqNodeView& view)
{
    txtFullLine->setText(view.fullLine);
    txtName->setText(view.name);
    cmbOptionsLst->clear();
    cmbOptionsLst->addItems(view.options);
    cmbOptionsLst->setCurrentIndex(view.selected);
    cmbOptionsLst->setEnabled(view.optionsEnabled);
    if (view.value)
        txtValue->setText(*view.value);
}

void frmVKQ::SetControlsEnabled(bool enabled)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdGetAll, cmdAddAsCustom, cmdRemoveCustom, cmdInsertInScript, cmdSet, cmdGet,
                                         cmdDo, FraVKQValues, txtFind})
        control->setEnabled(enabled);
}

void frmVKQ::txtName_Change()
{
    const VkqCommands::ButtonStates states = VkqCommands::ForName(txtName->text());
    cmdGet->setEnabled(states.get);
    cmdInsertInScript->setEnabled(states.insert);
    cmdSet->setEnabled(states.set);
    cmdDo->setEnabled(states.doCommand);
    if (states.getCaption.isEmpty())
        return;
    cmdGet->setText(states.getCaption);
    m_insertSetAndDo = states.insertSetAndDo;
}

void frmVKQ::ShowStatusColour(int32_t colour)
{
    QPalette painted = m_defaultStatusPalette;
    painted.setColor(QPalette::Window, platform::ColorFromStored(colour, m_defaultStatusPalette));
    stBar->setPalette(painted);
    TimerStTimer->stop();
    TimerStTimer->setInterval(kStatusTimeMs);
    TimerStTimer->start();
}

void frmVKQ::TimerStTimer_Timer()
{
    m_session->SetStatusText(kReady);
    TimerStTimer->stop();
    stBar->setPalette(m_defaultStatusPalette);
}

void frmVKQ::cmdInsertInScript_Click()
{
    platform::PopupMenuRequest menu;
    for (const char* caption : {"Insert Set Command", "Insert Get Command", "Insert Do Command"}) {
        platform::PopupMenuItem item;
        item.caption = QString::fromLatin1(caption);
        menu.items.append(item);
    }
    menu.items[VkqCommands::InsertSet].enabled = m_insertSetAndDo;
    menu.items[VkqCommands::InsertDo].enabled = m_insertSetAndDo;
    const int32_t chosen = platform::ShowPopupMenu(menu);
    if (chosen >= 1 && menu.items.at(chosen - 1).enabled)
        mnuInsert_Click(chosen - 1);
}

void frmVKQ::mnuInsert_Click(int32_t index)
{
    QPlainTextEdit* script = m_activeScript ? m_activeScript() : nullptr;
    if (!script)
        return;
    const std::optional<QString> line = VkqCommands::ScriptLine(index, txtName->text(), txtValue->text());
    if (!line) {
        m_session->SetStatusText(QStringLiteral("A VKQ name or value that holds a quote, a control character or "
                                                "\"<\" cannot be inserted into a script."));
        m_session->ShowStatusColour(VkqCommands::kRed);
        return;
    }
    InsertCommandText(*script, *line);
}

void frmVKQ::RefreshList()
{
    m_session->RefreshList();
    txtName_Change();
    SetControlsEnabled(true);
}

void frmVKQ::Run(const std::function<void()>& work)
{
    // The session takes one exchange at a time.
    if (m_session->Busy())
        return;
    const std::unique_ptr<WorkScope> exchange = BeginWork(WorkKind::PrinterExchange, [this] { close(); });
    if (!exchange)
        return;
    work();
    if (m_closePending && !m_session->Busy()) {
        // The cancel was the close's own; it must not stop the next transfer.
        m_io.ResetCancelPrint();
        m_closePending = false;
        close();
    }
}

void frmVKQ::cmdCloseWindow_Click()
{
    if (m_reading)
        m_io.RequestCancelPrint();
    else
        close();
}

void frmVKQ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    QTimer::singleShot(0, this, [this] {
        if (m_session->Tree().IsEmpty()) {
            m_session->SetStatusText(QStringLiteral("Please wait while values are read from the printer..."));
            Run([this] { RefreshList(); });
        }
        cmdInsertInScript->setEnabled(m_activeScript && m_activeScript());
    });
}

bool frmVKQ::RefuseCloseWhileBusy()
{
    // A close while the printer is asked would pull the window from under the
    // waiting exchange: it cancels the exchange, and the window closes after it,
    // unless the list was being read, which the close only cancels.
    if (!m_reading && !m_session->Busy())
        return false;
    m_io.RequestCancelPrint();
    m_closePending = !m_reading;
    return true;
}

void frmVKQ::closeEvent(QCloseEvent* event)
{
    if (RefuseCloseWhileBusy())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmVKQ::reject()
{
    if (!RefuseCloseWhileBusy())
        QDialog::reject();
}
