#pragma once

#include "window/support/errorguard.h"

#include <QObject>

// Connects a control's signal to a form's handler, named after the control
// and its event, which receives the control. Every handler is entered through
// the error guard.
template <class Form, class Control, class Signal>
void Bind(Form *form, Control *control, Signal signal, void (Form::*handler)(QObject *))
{
    QObject::connect(control, signal, form, [form, control, handler] {
        TErrorGuard::Dispatch([&] { (form->*handler)(control); });
    });
}
