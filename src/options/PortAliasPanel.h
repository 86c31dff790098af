#pragma once
// The port aliases of the Port Setup page: creating an alias from the current
// port selection, and editing or deleting the alias chosen in the port list.

#include <QWidget>

#include <cstdint>

struct OptionsContext;
class QCheckBox;
class QGroupBox;
class QPushButton;
class frmEdit;

class PortAliasPanel final : public QWidget {
    Q_OBJECT
public:
    explicit PortAliasPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Sets the include-advanced box from the general settings.
    void Fill();
    // The port list's choice changed: listIndex is an alias entry when
    // colAliasEntries holds it; the alias frame shows only then.
    void PortChosen(int32_t listIndex);

    QGroupBox* fraCommAliases;
    QCheckBox* chkAdvOopts;
    QPushButton* cmdCreateAlias;
    QGroupBox* fraAlias;
    QPushButton* cmdEditAlias;
    QPushButton* cmdDeleteAlias;

signals:
    // An alias was created or deleted: the port list must be built again.
    void AliasesChanged();
    // The alias script opens in an editor window: the Options window hides.
    void HideOptionsRequested();

private:
    void chkAdvOopts_Click();
    void cmdCreateAlias_Click();
    void cmdEditAlias_Click();
    void cmdDeleteAlias_Click();
    // The script window of the alias chosen in the port list; null when none is.
    frmEdit* ChosenAliasWindow() const;

    OptionsContext& m_context;
    int32_t m_chosenIndex = -1;
};
