#pragma once
// Helpers for the controls of the Options pages: a control named as tests and
// the main window look it up, and a change signal behind the change gate, so
// that filling the control runs nothing.

#include "options/OptionsGate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

template <typename Sender, typename SignalOwner, typename Arg>
void ConnectGated(OptionsGate& gate, Sender* sender, void (SignalOwner::*signal)(Arg), QObject* receiver,
                  std::type_identity_t<std::function<void(std::decay_t<Arg>)>> handler)
{
    QObject::connect(sender, signal, receiver, [&gate, handler = std::move(handler)](Arg value) {
        if (gate.IsOpen())
            handler(value);
    });
}
