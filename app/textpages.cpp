// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textpages.h"

#include <QShortcut>

#include "app/catalogue.h"
#include "record/recorder.h"
#include "toolkit/controls.h"
#include "toolkit/pagefile.h"
#include "toolkit/units.h"

namespace app {

void IntroductionForm::onButtonClick(const toolkit::ControlId& button) {
    if (button.name == roles::kContinue.name)
        unload(name());
}

QString aboutText() {
    const QString lines[] = {
        QStringLiteral("Ecran 600x800 conseillé.              "),
        QStringLiteral("Critiques et propositions bienvenues:"),
        QString::fromUtf8(PASAPAS_CONTACT_NAME),
        QString::fromUtf8(PASAPAS_CONTACT_ADDRESS1),
        QString::fromUtf8(PASAPAS_CONTACT_ADDRESS2),
        QString::fromUtf8(PASAPAS_CONTACT_EMAIL),
        QStringLiteral("Informations et développements sur "),
        QString::fromUtf8(PASAPAS_WEBSITE),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

void AboutForm::onLoad() {
    window()->setEscapeKey(toolkit::EscapeKey::Closes);
    if (toolkit::TextBox* box = textBox(roles::kAboutText)) {
        // Read out as the box opens.
        box->setUse(toolkit::TextUse::Message);
        box->setText(aboutText());
    }
}

WrapUpPageForm::WrapUpPageForm(int example)
    : Form(activityWindows(example, Activity::WrapUp).window.toString()),
      m_example(example),
      m_figure(activityWindows(example, Activity::WrapUp).companion.toString()) {}

void WrapUpPageForm::onLoad() {
    // The page makes room for its figure before it is first shown: narrowed when the figure
    // docks, it would be laid out a second time.
    window()->makeRoomForPanel(companionGeometry(m_example, Activity::WrapUp));
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window());
    QObject::connect(print, &QShortcut::activated, window(), [this] { printPage(); });
}

void WrapUpPageForm::printPage() {
    const auto views = isOpen() ? window()->controlsOf<toolkit::RichTextView>()
                                : std::vector<toolkit::RichTextView*>{};
    if (views.empty() || m_pageAwaited)
        return;
    const toolkit::RichTextView* view = views.front();
    // Paper is read at its own size: the page the window shows serves when it was read at that
    // size; otherwise it is read again, on the pages' reading thread, and printed when it comes
    // if the window is still there.
    if (view->isWhole() && toolkit::scaleFactor() == 1.0) {
        printDocument(*toolkit::pageAtItsOwnSize(*view->document()));
        return;
    }
    m_pageAwaited = true;
    toolkit::PageReading reading;
    reading.scale = 1.0;
    toolkit::readPageAway(view->fileName(), reading, window(), [this](toolkit::OpenedPage page) {
        m_pageAwaited = false;
        if (isOpen() && page.document)
            printDocument(*page.document);
    });
}

void WrapUpPageForm::printDocument(const QTextDocument& page) {
    const Example* example = catalogue().example(m_example);
    if (!example)
        return;
    record::Recorder::instance().printPage(window(), {example->id, example->title}, page);
}

void WrapUpPageForm::onActivate() {
    show(m_figure);
}

void WrapUpPageForm::onUnload() {
    // A page still being read for paper is not printed over a window that went.
    m_pageAwaited = false;
    unload(m_figure);
}

}  // namespace app
