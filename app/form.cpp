// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form.h"

namespace app {

// Null stands for both a closed window and whatever the live window finds missing, so handlers
// test the result before using it.
toolkit::TextBox* Form::textBox(const QString& name, int index) const {
    return m_window ? m_window->textBox(name, index) : nullptr;
}

toolkit::CommandButton* Form::button(const QString& name, int index) const {
    return m_window ? m_window->button(name, index) : nullptr;
}

QWidget* Form::control(const QString& name, int index) const {
    return m_window ? m_window->control(name, index) : nullptr;
}

// Only the role's name is passed on: the index stays at its default of -1, and role.kind is not
// checked here.
toolkit::TextBox* Form::textBox(const ControlRole& role) const {
    return textBox(role.name.toString());
}

toolkit::CommandButton* Form::button(const ControlRole& role) const {
    return button(role.name.toString());
}

QWidget* Form::control(const ControlRole& role) const {
    return control(role.name.toString());
}

}  // namespace app
