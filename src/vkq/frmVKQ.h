#pragma once
// The VKQ window: the setting tree of a printer that speaks the VKQ commands,
// with Get, Set, Do, Refresh List, the custom entries, the find box and the
// insertion of VKQ commands into the active script.

#include "VkqCustomEntries.h"
#include "VkqSession.h"

#include <QDialog>
#include <QHash>
#include <QPalette>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class clsCommuncation;

class frmVKQ final : public QDialog {
    Q_OBJECT
public:
    // The text control of the active script editor; null when there is none.
    using ActiveScript = std::function<QPlainTextEdit*()>;

    frmVKQ(clsCommuncation& io, std::shared_ptr<pugi::xml_document> settings, const QString& settingsFile,
           ActiveScript activeScript, QWidget* parent = nullptr);
    ~frmVKQ() override;

    VkqSession& Session() { return *m_session; }
    // Escape and Cancel: turned into a cancel while an exchange runs, like a close.
    void reject() override;

    QTreeWidget* tvVKQ;
    QGroupBox* FraVKQValues;
    QLabel* lblVKQName;
    QLineEdit* txtName;
    QLabel* lblValue;
    QLineEdit* txtValue;
    QLabel* lblAvailableValues;
    QComboBox* cmbOptionsLst;
    QLabel* lblFullLine;
    QLineEdit* txtFullLine;
    QLabel* lblFind;
    QLineEdit* txtFind;
    QPushButton* cmdNext;
    QPushButton* cmdGet;
    QPushButton* cmdSet;
    QPushButton* cmdDo;
    QPushButton* cmdGetAll;
    QPushButton* cmdAddAsCustom;
    QPushButton* cmdRemoveCustom;
    QPushButton* cmdInsertInScript;
    QPushButton* cmdCloseWindow;
    QStatusBar* stBar;
    QTimer* TimerStTimer;

    // An item of the Insert Into Script menu: 0 set, 1 get, 2 do.
    void mnuInsert_Click(int32_t index);
    // The node an item of the tree shows; null for none.
    VkqTree::Node* NodeOf(QTreeWidgetItem* item) const { return m_nodeOf.value(item); }
    QTreeWidgetItem* ItemOf(const VkqTree::Node* node) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ConnectSession();
    void SyncTree();
    void AddItems(const QList<VkqTree::Node*>& nodes, QTreeWidgetItem* parent);
    void ShowNode(const VkqNodeView& view);
    void SetControlsEnabled(bool enabled);
    void txtName_Change();
    void ShowStatusColour(int32_t colour);
    void TimerStTimer_Timer();
    void cmdInsertInScript_Click();
    void cmdCloseWindow_Click();
    void RefreshList();
    // Runs a button's work as work with the printer, unless other work has the
    // connection; a close asked for meanwhile follows it.
    void Run(const std::function<void()>& work);
    // True when an exchange runs: the close is turned into a cancel.
    bool RefuseCloseWhileBusy();

    clsCommuncation& m_io;
    ActiveScript m_activeScript;
    std::unique_ptr<VkqCustomEntries> m_customEntries;
    std::unique_ptr<VkqSession> m_session;
    QHash<QTreeWidgetItem*, VkqTree::Node*> m_nodeOf;
    QPalette m_defaultStatusPalette;
    bool m_insertSetAndDo = true;
    bool m_reading = false;
    bool m_closePending = false;
    bool m_opened = false;
};
