#pragma once
// The advanced communication options of the Port Setup page: a list of the
// chosen port kind's tuning values; the selected one is edited in the value box
// and checked before it is stored.

#include <QWidget>

struct CommOption;
struct OptionsContext;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CommOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CommOptionsPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Fills the list with the options of a port kind (its interface code); the
    // frame shows only when there are some.
    void LoadCommOptions(int32_t kind);
    // Empties the list and hides the frame.
    void Clear();

    QGroupBox* FraComSettings;
    QTreeWidget* lstCommOptions;
    QLineEdit* txtDesc;
    QLineEdit* txtValue;
    QLineEdit* txtLabel;
    QPushButton* cmdSet;
    QPushButton* cmdDefault;

private:
    void lstCommOptions_ItemClick(QTreeWidgetItem* item);
    void cmdSet_Click();
    void cmdDefault_Click();
    // The option of the selected row; null when none is selected.
    const CommOption* SelectedOption() const;

    OptionsContext& m_context;
};
