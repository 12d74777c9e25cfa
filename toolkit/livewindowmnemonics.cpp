// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's keys: F10, Alt and an entry's key, and the underlining of those keys.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <functional>

#include "toolkit/livewindow.h"
#include "toolkit/livewindowparts.h"
#include "toolkit/scaledstyle.h"

namespace toolkit {

MnemonicStyle::MnemonicStyle() : QProxyStyle(new ScaledStyle) {}

int MnemonicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* data) const {
    if (hint == SH_UnderlineShortcut)
        return m_shown ? 1 : 0;
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
}

void MnemonicStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && (element == CE_MenuBarItem || element == CE_MenuItem)) {
        QStyleOptionMenuItem marked = *item;
        marked.text = withMarker(item->text);
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int MnemonicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    // Close entries still keep their own margins apart: only the gap between them goes.
    if (metric == PM_MenuBarItemSpacing && m_closeEntries)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// The caption as the painter's mnemonic syntax has it: its own ampersands doubled, one before
// the key.
QString MnemonicStyle::withMarker(const QString& caption) const {
    const auto it = m_keys.find(caption);
    const int at =
        it == m_keys.end() ? -1 : int(caption.indexOf(it->second, 0, Qt::CaseInsensitive));
    QString marked;
    for (int i = 0; i < caption.size(); ++i) {
        if (i == at)
            marked += QLatin1Char('&');
        marked += caption.at(i);
        if (caption.at(i) == QLatin1Char('&'))
            marked += QLatin1Char('&');
    }
    return marked;
}

// ---- the menu's keys ----

void LiveWindow::buildMnemonics() {
    m_menuStyle = std::make_unique<MnemonicStyle>();
    m_menuBar->setStyle(m_menuStyle.get());
    const std::function<void(const QList<QAction*>&, const std::vector<MenuEntryLayout>&)> mark =
        [&](const QList<QAction*>& actions, const std::vector<MenuEntryLayout>& entries) {
            for (int i = 0; i < actions.size() && i < int(entries.size()); ++i) {
                const MenuEntryLayout& entry = entries[std::size_t(i)];
                actions[i]->setProperty("mnemonic", entry.mnemonic);
                if (!entry.mnemonic.isNull())
                    m_menuStyle->setKey(entry.caption, entry.mnemonic);
                if (QMenu* menu = actions[i]->menu()) {
                    menu->setStyle(m_menuStyle.get());
                    menu->installEventFilter(this);
                    connect(menu, &QMenu::aboutToHide, this, [this] { setMnemonicsShown(false); });
                    mark(menu->actions(), entry.entries);
                }
            }
        };
    mark(m_menuBar->actions(), m_layout.menu);
}

void LiveWindow::setMnemonicsShown(bool shown) {
    if (!m_menuStyle)
        return;
    m_menuStyle->setShown(shown);
    m_menuBar->update();
    for (QMenu* menu : m_menuBar->findChildren<QMenu*>())
        if (menu->isVisible())
            menu->update();
}

void LiveWindow::setMenuSpacing(MenuSpacing spacing) {
    if (!m_menuStyle)
        return;
    m_menuStyle->setCloseEntries(spacing == MenuSpacing::Close);
    // The bar keeps its entries' places until its style is said to have changed.
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(m_menuBar, &changed);
}

void LiveWindow::openMenuBar() {
    if (m_menuBar->actions().isEmpty())
        return;
    setMnemonicsShown(true);
    // The bar takes the keys: the arrows go along it, Down or Enter opens an entry.
    m_menuBar->setFocus(Qt::ShortcutFocusReason);
    m_menuBar->setActiveAction(m_menuBar->actions().first());
}

bool LiveWindow::menuKeyPressed(QMenu* menu, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
    if (event->text().size() != 1 || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier))
        return false;
    const QChar wanted = event->text().at(0).toUpper();
    for (QAction* action : menu->actions()) {
        if (action->property("mnemonic").toChar() != wanted || !action->isEnabled())
            continue;
        // Chosen as Return chooses the highlighted entry, so that the menus close as they should.
        menu->setActiveAction(action);
        QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &choose);
        return true;
    }
    return false;
}

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return menuKeyPressed(menu, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

}  // namespace toolkit
