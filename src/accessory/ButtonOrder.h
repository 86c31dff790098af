#pragma once
// Moves a utility-bar button to another button's place and keeps every
// button's new place in the Order line of its script, so that the bar comes
// back in this order.

#include <QString>

class AccessoryWindows;
class clsREOManager;

class ButtonOrder {
public:
    ButtonOrder(clsREOManager& manager, AccessoryWindows& windows) : m_manager(manager), m_windows(windows) {}

    // The buttons of the kind's bar, movedKey now standing where targetKey
    // stood, are numbered from 1 in their Order lines. A script the user has
    // changed and not saved gets the line in its text only.
    void Move(const QString& strGroupKey, const QString& movedKey, const QString& targetKey);

private:
    clsREOManager& m_manager;
    AccessoryWindows& m_windows;
};
