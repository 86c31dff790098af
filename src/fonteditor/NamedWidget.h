#pragma once
// Gives a tool window's control the name its code and tests know it by.

#include <QString>

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
