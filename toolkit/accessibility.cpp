// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QPointer>

#include "toolkit/controls.h"
#include "toolkit/livewindow.h"

namespace toolkit {
namespace {

// A text box is text for the pupil to read, a paragraph: a screen reader says its words and no
// role nor state after them, since the pupil never types in it. It never counts as an
// unavailable control, since the program disables boxes to keep them as they are, not to make
// them unreachable. A message line is a notification, so that a screen reader says its news.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    TextBox* box() const { return static_cast<TextBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override {
        if (box()->use() == TextUse::Message)
            return QAccessible::Notification;
        return QAccessible::Paragraph;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = false;
        s.multiLine = true;
        // Text that can take the keys but not be typed in is read "lecture seule" by a screen
        // reader after every stop: the box is reached by Tab all the same.
        s.focusable = box()->use() == TextUse::Message && box()->focusPolicy() != Qt::NoFocus;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        if (t == QAccessible::Description) {
            // While a statement is carried by the keys, every box says what a drop would put
            // there, before its tooltip.
            const QString own = QAccessibleWidget::text(t);
            const TextBox* held = carried();
            if (!held || held == box())
                return own;
            const QString holding =
                QStringLiteral("en main : ") + displayText(held->text()).simplified();
            return own.isEmpty() ? holding : holding + QStringLiteral(" ; ") + own;
        }
        return QAccessibleWidget::text(t);
    }

    // The text interface over what the box shows.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QString shown() const { return box()->toPlainText(); }
    const TextBox* carried() const {
        for (QWidget* w = box()->parentWidget(); w; w = w->parentWidget())
            if (auto* window = qobject_cast<LiveWindow*>(w))
                return window->isCarrying() ? window->draggedBox() : nullptr;
        return nullptr;
    }
};

// A docked companion is a part of its activity window named for what it holds, "volet de la
// figure 2", with no role a screen reader would say after the name (a panel is read as
// "tableau de bord"); a window as before.
class LiveWindowAccessible : public QAccessibleWidget {
public:
    explicit LiveWindowAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    QAccessible::Role role() const override { return QAccessible::Client; }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || widget()->isWindow() || own.isEmpty())
            return own;
        return QStringLiteral("volet de la ") + own.left(1).toLower() + own.mid(1);
    }
};

// A picture that names nothing (the title picture, the arrows, the decorations) or a line: nothing
// for a screen reader to say, nor to stop on.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// Says what it is given: a notification of no size, one per window, that a screen reader reads
// out when it is shown again.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
    }
    QString text;
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<Announcer*>(widget())->text : QString();
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new AnnouncerAccessible(announcer);
    if (className == QLatin1String("toolkit::TextBox"))
        return new TextBoxAccessible(static_cast<TextBox*>(object));
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("toolkit::LiveWindow"))
        return new LiveWindowAccessible(widget);
    if ((className == QLatin1String("toolkit::PictureControl") && widget->toolTip().isEmpty()) ||
        className == QLatin1String("toolkit::LineControl"))
        return new DecorationAccessible(widget);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

std::function<void(QWidget*, const QString&)>& announcementObserver() {
    static std::function<void(QWidget*, const QString&)> observer;
    return observer;
}

int g_announcements = 0;

}  // namespace

void setAnnouncementObserver(std::function<void(QWidget* box, const QString& text)> observer) {
    announcementObserver() = std::move(observer);
}

int announcementCount() {
    return g_announcements;
}

void announce(QWidget* inWindow, const QString& text) {
    if (!inWindow || text.isEmpty())
        return;
    QWidget* window = inWindow->window();
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new Announcer(window);
        announcer->show();
    }
    announcer->text = text;
    ++g_announcements;
    if (announcementObserver())
        announcementObserver()(window, text);
    QAccessibleEvent event(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget* box) {
    if (!box)
        return;
    ++g_announcements;
    if (announcementObserver())
        announcementObserver()(box,
                               QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name));
    // A notification that comes into view is what a screen reader reads out on its own.
    QAccessibleEvent event(box, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

}  // namespace toolkit

#include "accessibility.moc"
