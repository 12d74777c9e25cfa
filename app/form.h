// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "app/chain.h"
#include "app/roles.h"
#include "toolkit/layout.h"
#include "toolkit/livewindow.h"

namespace canvas {
class Canvas;
}

namespace app {

// The narrow door through which a form reaches the other windows of the program.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void show(const QString& window) = 0;
    virtual void unload(const QString& window) = 0;
    // What another open window draws, to be read (the record's figure); null when it is closed.
    virtual const canvas::Canvas* surfaceOf(const QString& window) const = 0;
};

// A window's form lives as long as the program: its name, its fields and its handlers. Its live
// window (controls, texts, drawing) is built by Show from the stored layout and destroyed by
// Unload, so a field of a form survives Unload simply by being a member of it.
class Form {
public:
    explicit Form(QString name, ControlRoles controls = {})
        : m_name(std::move(name)), m_controls(controls) {}
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return m_name; }
    // The controls its handlers reach by name: its stored layout must have them.
    ControlRoles controls() const { return m_controls; }

    // The layout its live window is built from: its stored one, unless the form composes it.
    virtual const toolkit::WindowLayout* layout() const { return toolkit::storedLayout(m_name); }

    // Whether its handlers draw: the registry then opens it only with its drawing surface.
    virtual bool drawsFigure() const { return false; }

    // The activity window that a companion stands in front of; empty for other windows.
    virtual QString activityWindow() const { return {}; }

    // Handlers; the defaults do nothing.
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onUnload() {}
    virtual void onClick() {}
    virtual void onButtonClick(const toolkit::ControlId& /*button*/) {}
    virtual void onMenuClick(const toolkit::MenuEntryLayout& /*entry*/) {}
    virtual void onMouseDown(const toolkit::MouseArgs& /*args*/) {}
    virtual void onMouseUp(const toolkit::MouseArgs& /*args*/) {}
    virtual void onDragOver(const toolkit::DragArgs& /*args*/) {}
    virtual void onDragDrop(const toolkit::DragArgs& /*args*/) {}
    // The pupil is on a text of the activity window that speaks of these objects of this figure;
    // an empty list when they are on none, or on a text that names nothing drawable.
    virtual void onStatementLit(const QStringList& /*objects*/) {}

    // The live window and its drawing surface; null while the window is not open.
    toolkit::LiveWindow* window() const { return m_window; }
    canvas::Canvas* surface() const { return m_surface; }
    bool isOpen() const { return m_window != nullptr; }

protected:
    void show(const QString& window) { m_navigator->show(window); }
    void unload(const QString& window) { m_navigator->unload(window); }
    const canvas::Canvas* surfaceOf(const QString& window) const {
        return m_navigator->surfaceOf(window);
    }
    // CONTINUER of an example's activity: on through the chain.
    void continueFrom(int example, Activity activity) {
        app::continueFrom(*m_navigator, example, activity);
    }

    // Controls of the live window by name and index; null while the window is not open.
    toolkit::TextBox* textBox(const QString& name, int index = -1) const;
    toolkit::CommandButton* button(const QString& name, int index = -1) const;
    QWidget* control(const QString& name, int index = -1) const;
    toolkit::TextBox* textBox(const ControlRole& role) const;
    toolkit::CommandButton* button(const ControlRole& role) const;
    QWidget* control(const ControlRole& role) const;

private:
    friend class WindowRegistry;
    QString m_name;
    ControlRoles m_controls;
    Navigator* m_navigator = nullptr;
    toolkit::LiveWindow* m_window = nullptr;
    canvas::Canvas* m_surface = nullptr;
};

}  // namespace app
