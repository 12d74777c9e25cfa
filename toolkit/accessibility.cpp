// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/keyboardhelp.h"
#include "toolkit/livewindow.h"

namespace toolkit {
namespace {

// Text the pupil reads and never selects: the text interface screen readers read it through.
class ReadTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
};

// A text box is text for the pupil to read, a paragraph: a screen reader says its words and no
// role nor state after them, since the pupil never types in it. It never counts as an
// unavailable control, since the program disables boxes to keep them as they are, not to make
// them unreachable. A message line is a notification, so that a screen reader says its news.
class TextBoxAccessible : public ReadTextAccessible {
public:
    explicit TextBoxAccessible(TextBox* box) : ReadTextAccessible(box, QAccessible::EditableText) {}

    TextBox* box() const { return static_cast<TextBox*>(widget()); }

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

// A page is read as text, its pictures by what they show: the description the page gives them,
// else a sentence that says a picture stands there, where the text has only the object character
// a screen reader reads as nothing, or as "object". The positions of the text the reader is
// given are the page's own shifted past each picture's words, so that its caret follows the
// pupil's.
class PageViewAccessible : public ReadTextAccessible {
public:
    explicit PageViewAccessible(RichTextView* view)
        : ReadTextAccessible(view, QAccessible::Paragraph) {}

    RichTextView* view() const { return static_cast<RichTextView*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;  // else read "lecture seule" after every line
        s.multiLine = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return spoken().text;
        return QAccessibleWidget::text(t);
    }

    int cursorPosition() const override { return toSpoken(view()->textCursor().position()); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(
            std::clamp(toPage(position), 0, view()->document()->characterCount() - 1));
        view()->setTextCursor(cursor);
    }
    QString text(int start, int end) const override {
        return spoken().text.mid(start, end - start);
    }
    int characterCount() const override { return int(spoken().text.size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(view()->document());
        cursor.setPosition(std::clamp(toPage(offset), 0, view()->document()->characterCount() - 1));
        const QRect r = view()->cursorRect(cursor);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return toSpoken(
            view()->cursorForPosition(view()->viewport()->mapFromGlobal(point)).position());
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor cursor(view()->document());
        cursor.setPosition(std::clamp(toPage(start), 0, view()->document()->characterCount() - 1));
        view()->setTextCursor(cursor);
        view()->ensureCursorVisible();
    }
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    static QTextCharFormat formatAt(const QTextDocument& page, int position) {
        const QTextBlock block = page.findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().contains(position))
                return it.fragment().charFormat();
        return {};
    }

    struct Spoken {
        const QTextDocument* page = nullptr;
        int revision = -1;
        QString text;
        // For each picture in page order: its place in the page and how much further on the
        // text said goes on after it.
        std::vector<std::pair<int, int>> shifts;
    };

    const Spoken& spoken() const {
        const QTextDocument* page = view()->document();
        if (m_spoken.page == page && m_spoken.revision == page->revision())
            return m_spoken;
        m_spoken = {page, page->revision(), {}, {}};
        const QString plain = page->toPlainText();
        QString said;
        said.reserve(plain.size());
        int shift = 0;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (plain.at(i) != QChar::ObjectReplacementCharacter) {
                said.append(plain.at(i));
                continue;
            }
            const QTextCharFormat format = formatAt(*page, int(i));
            if (!format.isImageFormat()) {
                said.append(plain.at(i));
                continue;
            }
            const QString described =
                format.property(QTextFormat::ImageAltText).toString().simplified();
            const QString words = described.isEmpty()
                                      ? QStringLiteral("(image de la page, sans description)")
                                      : QStringLiteral("(image : ") + described + QLatin1Char(')');
            said.append(words);
            shift += int(words.size()) - 1;
            m_spoken.shifts.emplace_back(int(i), shift);
        }
        m_spoken.text = said;
        return m_spoken;
    }
    int toSpoken(int position) const {
        const auto& shifts = spoken().shifts;
        // The pictures before the position push it on.
        auto after = std::lower_bound(shifts.begin(), shifts.end(), position,
                                      [](const auto& s, int p) { return s.first < p; });
        return after == shifts.begin() ? position : position + std::prev(after)->second;
    }
    int toPage(int offset) const {
        int before = 0;  // how much further the text said is, before this picture
        for (const auto& [at, after] : spoken().shifts) {
            const int start = at + before;
            if (offset < start)
                break;
            if (offset <= start + (after - before))  // within the picture's words
                return at;
            before = after;
        }
        return offset - before;
    }

    mutable Spoken m_spoken;
};

// A docked companion is a pane of its activity window, laid over its controls, that a screen
// reader names as the keys go into it, "volet de la figure", with no role after the name (a
// panel is read "tableau de bord"; a part read as filler is not said at all). Not by its title:
// some companions keep another example's ("Figure 2" in example 3's diagram). A window as
// before, read by its title.
class LiveWindowAccessible : public QAccessibleWidget {
public:
    explicit LiveWindowAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    QAccessible::Role role() const override {
        return widget()->isWindow() ? QAccessible::Client : QAccessible::LayeredPane;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !widget()->isWindow())
            return QStringLiteral("volet de la figure");
        return QAccessibleWidget::text(t);
    }
};

// The keyboard's help is text to read, a paragraph, as a box is: a read-only field would be read
// "lecture seule texte" after it.
class HelpTextAccessible : public QAccessibleWidget {
public:
    explicit HelpTextAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Paragraph) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        s.readOnly = false;
        s.multiLine = true;
        return s;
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
    if (className == QLatin1String("toolkit::RichTextView"))
        return new PageViewAccessible(static_cast<RichTextView*>(object));
    if (className == QLatin1String("toolkit::LiveWindow"))
        return new LiveWindowAccessible(widget);
    if (className == QLatin1String("QPlainTextEdit") &&
        object->objectName() == QLatin1String(kKeyboardHelpText))
        return new HelpTextAccessible(widget);
    if ((className == QLatin1String("toolkit::PictureControl") && widget->toolTip().isEmpty()) ||
        className == QLatin1String("toolkit::LineControl"))
        return new DecorationAccessible(widget);
    return nullptr;
}

// Whether the object stands in a window that has never been shown: one built ahead, or one
// still being built and loaded. A menu or a list that pops up is left alone: a screen reader
// knows it through the control it drops from.
bool inWindowNeverShown(const QObject* object) {
    if (!object || !object->isWidgetType())
        return false;
    const QWidget* top = static_cast<const QWidget*>(object)->window();
    const Qt::WindowType type = top->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && !top->windowHandle();
}

// Whether this is the focus given to a control while a menu is open, which keeps the keys: Qt
// gives it back to the window's control as the arrows go from one menu to the next, with the new
// menu open already. Told of it, a screen reader leaves the menu's first entry unsaid.
bool focusUnderAnOpenMenu(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::Focus || !event.object() || !event.object()->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(event.object());
    return QApplication::activePopupWidget() && widget->window()->windowType() != Qt::Popup;
}

QAccessible::UpdateHandler g_handlerBefore = nullptr;

// A screen reader knows a window from when it shows, and reads it afresh then; what happens in
// a window before that is not its news. Told of it, it would learn a box's role before the
// window's Load gives it its last one (a message line is first a paragraph), and the news of
// whole windows built ahead would swamp it: past fifty waiting, it drops every notification
// away from the focus, the pupil's own news among them.
void tellScreenReaders(QAccessibleEvent* event) {
    if (inWindowNeverShown(event->object()) || focusUnderAnOpenMenu(*event))
        return;
    if (g_handlerBefore)
        return g_handlerBefore(event);
    // Qt has brought its own account of a list's rows up to date before this handler, and would
    // do it twice; the bridge to the screen readers of this Qt passes that news on to none.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // Qt passes the news on to the screen readers only when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellScreenReaders);
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        g_handlerBefore = QAccessible::installUpdateHandler(tellScreenReaders);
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
QString g_lastAnnouncement;

}  // namespace

void setAnnouncementObserver(std::function<void(QWidget* box, const QString& text)> observer) {
    announcementObserver() = std::move(observer);
}

int announcementCount() {
    return g_announcements;
}

QString lastAnnouncement() {
    return g_lastAnnouncement;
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
    g_lastAnnouncement = text;
    if (announcementObserver())
        announcementObserver()(window, text);
    QAccessibleEvent event(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget* box) {
    if (!box)
        return;
    ++g_announcements;
    g_lastAnnouncement = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
    if (announcementObserver())
        announcementObserver()(box, g_lastAnnouncement);
    // A notification that comes into view is what a screen reader reads out on its own.
    QAccessibleEvent event(box, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

}  // namespace toolkit

#include "accessibility.moc"
