// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainmenu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <set>

#include "app/catalogue.h"
#include "authoring/verifier.h"
#include "toolkit/units.h"

namespace app {
namespace {

toolkit::MenuEntryLayout entryOf(const MenuCaption& menu, const QString& shows = {}) {
    return {menu.name, menu.caption, shows, menu.mnemonic, {}};
}

toolkit::MenuEntryLayout exampleMenu(const Example& example) {
    toolkit::MenuEntryLayout sub = entryOf(example.menu);
    for (Activity activity :
         {Activity::Study, Activity::Diagram, Activity::Writing, Activity::WrapUp})
        sub.entries.push_back(entryOf(example.activityMenus[std::size_t(activity)],
                                      entryWindow(example.number, activity)));
    return sub;
}

// The examples out of the menu (their number), and those a check found sound.
std::set<int>& leftOut() {
    static std::set<int> numbers;
    return numbers;
}
std::set<int>& checked() {
    static std::set<int> numbers;
    return numbers;
}

bool isLetterOrDigit(QChar c) {
    return c.isLetterOrNumber();
}

// The teachers' sub-menus side by side under one entry: a key each that no earlier one has,
// its own when it is free, else the first free letter or digit of its caption; and a caption
// no other menu of the bar has (the folder's name added), so that the pupil tells them apart
// and a key is drawn under the right letter.
void keepApart(std::vector<toolkit::MenuEntryLayout>& subs, std::set<QString>& captions,
               const std::vector<const Example*>& examples) {
    std::set<QChar> keys;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        toolkit::MenuEntryLayout& sub = subs[i];
        if (examples[i]->origin == Origin::Teacher && captions.contains(sub.caption))
            sub.caption += QStringLiteral(" (%1)").arg(examples[i]->id);
        captions.insert(sub.caption);
        QChar key = sub.mnemonic.toUpper();
        if (key.isNull() || keys.contains(key)) {
            key = QChar();
            for (QChar c : std::as_const(sub.caption))
                if (isLetterOrDigit(c) && !keys.contains(c.toUpper())) {
                    key = c.toUpper();
                    break;
                }
        }
        sub.mnemonic = key;
        if (!key.isNull())
            keys.insert(key);
    }
}

std::optional<toolkit::WindowLayout> compose() {
    const toolkit::WindowLayout* stored =
        toolkit::storedLayout(QString::fromUtf8(MainMenuForm::kName));
    if (!stored)
        return std::nullopt;
    const std::vector<const Example*> teachers = teachersExamplesInMenu();
    std::vector<const Example*> inBar, others;
    for (const auto& example : catalogue().examples()) {
        if (example->origin == Origin::Teacher)
            continue;
        (example->authored && !teachers.empty() ? others : inBar).push_back(example.get());
    }
    others.insert(others.end(), teachers.begin(), teachers.end());

    toolkit::WindowLayout layout = *stored;
    std::vector<toolkit::MenuEntryLayout> menu;
    std::set<QString> captions;
    for (toolkit::MenuEntryLayout& entry : layout.menu) {
        if (entry.name == kCatalogueEntriesPlace) {
            for (const Example* example : inBar)
                captions.insert(menu.emplace_back(exampleMenu(*example)).caption);
        } else if (entry.name == kOtherExamplesPlace) {
            if (others.empty())
                continue;
            for (const Example* example : others)
                entry.entries.push_back(exampleMenu(*example));
            menu.push_back(std::move(entry));
        } else {
            captions.insert(entry.caption);
            menu.push_back(std::move(entry));
        }
    }
    for (toolkit::MenuEntryLayout& entry : menu)
        if (entry.name == kOtherExamplesPlace)
            keepApart(entry.entries, captions, others);
    layout.menu = std::move(menu);
    return layout;
}

std::optional<toolkit::WindowLayout>& composed() {
    static std::optional<toolkit::WindowLayout> layout = compose();
    return layout;
}

// The open main menu's bar, if it is open.
QPointer<QMenuBar>& openBar() {
    static QPointer<QMenuBar> bar;
    return bar;
}

// Checks one teacher's example; false when it had been checked already.
bool checkOne(const Example& example) {
    if (checked().contains(example.number) || leftOut().contains(example.number))
        return false;
    checked().insert(example.number);
    const authoring::Findings findings = authoring::verifyFolder(example.folder);
    if (!findings.empty()) {
        const authoring::Finding& first = findings.front();
        const QString line = QStringLiteral("Exemple laissé de côté : %1/%2")
                                 .arg(example.folder, authoring::toString(first));
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        leaveOutOfMenu(example);
    }
    return true;
}

// A moment after the main menu has painted, while the pupil looks at it, the teachers' examples
// are checked one per turn of the event loop (a few milliseconds each), so that the pupil who
// goes for the menu meanwhile is answered at once.
constexpr int kChecksAfterPaintMs = 300;
class IdleChecks : public QObject {
public:
    explicit IdleChecks(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_started) {
            m_started = true;
            QTimer::singleShot(kChecksAfterPaintMs, this, &IdleChecks::next);
        }
        return false;
    }

private:
    void next() {
        for (const Example* example : teachersExamplesInMenu())
            if (checkOne(*example)) {
                QTimer::singleShot(0, this, &IdleChecks::next);
                return;
            }
    }
    bool m_started = false;
};

}  // namespace

std::vector<const Example*> teachersExamplesInMenu() {
    std::vector<const Example*> teachers;
    for (const auto& example : catalogue().examples())
        if (example->origin == Origin::Teacher && !leftOut().contains(example->number))
            teachers.push_back(example.get());
    return teachers;
}

const toolkit::WindowLayout* mainMenuLayout() {
    return composed() ? &*composed() : nullptr;
}

void leaveOutOfMenu(const Example& example) {
    if (!leftOut().insert(example.number).second)
        return;
    composed() = compose();
    // The open bar keeps its entries where they stand: the example's sub-menu only goes.
    if (QMenuBar* bar = openBar())
        for (QMenu* menu : bar->findChildren<QMenu*>())
            if (menu->objectName() == example.menu.name) {
                menu->menuAction()->setVisible(false);
                // A menu left with nothing in it goes too.
                QMenu* holder = qobject_cast<QMenu*>(menu->parent());
                const QList<QAction*> held = holder ? holder->actions() : QList<QAction*>();
                if (holder && std::none_of(held.begin(), held.end(),
                                           [](QAction* a) { return a->isVisible(); }))
                    holder->menuAction()->setVisible(false);
            }
}

void checkTeachersExamples() {
    for (const Example* example : teachersExamplesInMenu())
        checkOne(*example);
}

const toolkit::WindowLayout* MainMenuForm::layout() const {
    return mainMenuLayout();
}

void MainMenuForm::onLoad() {
    // The one window the pupil cannot do without: never lost to a minimise.
    window()->setKeptInSight(true);
    const double width = toolkit::screenWidthTwips();
    const double height = toolkit::screenHeightTwips();
    // The whole screen, the title picture over all of it.
    window()->setGeometryTwips({0, 0, width, height});
    if (QWidget* picture = control(roles::kTitlePicture)) {
        window()->setControlGeometry(picture, {0, 0, width, height});
        // The screen is more than the window has under its title bar and menu bar: the picture
        // is stretched over the client area, so that none of it is cut off.
        window()->fillClientArea(picture);
    }
    QMenuBar* bar = window()->menuBar();
    openBar() = bar;
    if (!bar)
        return;
    for (QMenu* menu : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (menu->objectName() == kOtherExamplesPlace) {
            // One entry more than the six's bar holds at 800 × 600 with the desktop's gaps.
            window()->setMenuSpacing(toolkit::LiveWindow::MenuSpacing::Close);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [] { checkTeachersExamples(); });
            new IdleChecks(window());
        }
}

void MainMenuForm::onMenuClick(const toolkit::MenuEntryLayout& entry) {
    if (!entry.shows.isEmpty())
        show(entry.shows);
}

}  // namespace app
