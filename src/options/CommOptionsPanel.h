#pragma once
// The advanced communication options of the Port Setup page: a list of the
// chosen port kind's tuning values, each edited in place and checked before it
// is stored.

#include <QWidget>

struct OptionsContext;

class CommOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CommOptionsPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Fills the list with the options of the connection's current port kind.
    void LoadCommOptions();
    // Empties the list.
    void Clear();

private:
    OptionsContext& m_context;
};
