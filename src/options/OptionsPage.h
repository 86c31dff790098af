#pragma once
// One page of the Options window. The window fills every page each time it
// becomes active, with the change gate closed, and then tells the page that
// shows that it is shown.

#include <QWidget>

struct OptionsContext;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionsPage(OptionsContext& context, QWidget* parent = nullptr);

    // Sets the page's controls from the settings; the gate is closed meanwhile.
    virtual void Fill() = 0;
    // The page became the one showing (after a fill, or on a tab switch from previousTab).
    virtual void Shown(int /*previousTab*/) {}
    // The window closes: an entry the user is still typing is taken as if the field was left.
    virtual void Closing() {}

protected:
    OptionsContext& Context() const { return m_context; }

private:
    OptionsContext& m_context;
};
