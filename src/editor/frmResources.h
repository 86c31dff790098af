#pragma once
// The modal window that lists an editor document's resources and adds,
// edits, removes, exports and inserts them, takes files and text dropped on
// its list, and edits the document's interop identifier.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsSingleStoredFileByt;
class frmEdit;
class frmResourceEdit;

class frmResources final : public QDialog {
    Q_OBJECT
public:
    // The list columns, in their order.
    enum Column { ColumnName = 0, ColumnDataSize = 1, ColumnStoredSize = 2, ColumnOriginalFile = 3 };

    // Shows the resources of the editor window's document.
    explicit frmResources(frmEdit& editor, QWidget* parent = nullptr);
    ~frmResources() override;

    QLabel* lblResourcesContainted;
    QTreeWidget* lstView;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdRemove;
    QPushButton* cmdInsert;
    QPushButton* cmdExport;
    QPushButton* cmdClose;
    QLabel* Label1;
    QLineEdit* txtInterOp;
    QMenu* mnuContext;
    // The dialog of Add and Edit.
    frmResourceEdit* ResourceEdit;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void AddRow(const QString& personalKey);
    // Selects the file of that key in the document's container; null when it is gone.
    std::shared_ptr<clsSingleStoredFileByt> Select(const QString& personalKey);
    // Shows the record's fields in the row.
    static void ShowRecord(QTreeWidgetItem& row, const clsSingleStoredFileByt& record);
    // Asks again until the record's name is unique; false when the user cancelled.
    bool MakeNameUnique(std::shared_ptr<clsSingleStoredFileByt>& record, bool cancel, const QString& exemptKey);
    // The selected rows in list order; shows the message and gives none when nothing is selected.
    QList<QTreeWidgetItem*> SelectedRows(const QString& noSelectionMessage) const;
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdInsert_Click();
    void cmdExport_Click();
    void lstView_OLEDragDrop(const QMimeData& data);

    frmEdit& m_editor;
    QString m_collectionKey;
    QString m_interOpAtLoad;
};
