#pragma once
// The port aliases of the Port Setup page: creating an alias from the current
// port selection, and editing or deleting the alias chosen in the port list.

#include <QWidget>

#include <cstdint>

struct OptionsContext;

class PortAliasPanel final : public QWidget {
    Q_OBJECT
public:
    explicit PortAliasPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Sets the include-advanced box from the general settings.
    void Fill();
    // The port list's choice changed: listIndex is an alias entry when
    // colAliasEntries holds it; the alias frame shows only then.
    void PortChosen(int32_t listIndex);

signals:
    // An alias was created or deleted: the port list must be built again.
    void AliasesChanged();
    // The alias script opens in an editor window: the Options window hides.
    void HideOptionsRequested();

private:
    OptionsContext& m_context;
};
