// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/keyboardhelp.h"

#include <QDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "toolkit/livewindow.h"

namespace toolkit {

// Builds the French keyboard help for one window and shows it in a modal dialog. The text is put
// together from what the window holds at the time of the call, so keys for menus, boxes, buttons
// or a figure are listed only where the window has them. The dialog takes that text once, as it
// opens, and blocks its caller until it is closed.
QString keyboardHelpFor(LiveWindow& window) {
    bool boxes = false, buttons = false, texts = false;
    for (TextBox* box : window.controlsOf<TextBox>()) {
        // A draggable box counts only while visible; one such box is enough, since the flag stays
        // true once set.
        boxes = boxes || (box->isDraggable() && box->isVisible());
        texts = texts || box->use() == TextUse::Statement;
    }
    buttons = !window.controlsOf<CommandButton>().empty();
    // The figure may be drawn in the client area itself or stand in a window nested at any depth
    // inside it, as findChildren searches recursively.
    const bool figure = window.clientArea()->surface() != nullptr ||
                        !window.clientArea()->findChildren<LiveWindow*>().empty();
    QStringList lines{QStringLiteral("Aide au clavier")};
    if (window.menuBar())
        lines << QStringLiteral(
            "F10, ou Alt et la lettre soulignée : ouvrir les menus ; "
            "flèches : aller d'un menu ou d'une entrée à l'autre ; Entrée : "
            "choisir ; Échap : refermer.");
    lines << QStringLiteral(
        "Tab et Maj+Tab : aller d'un élément à l'autre, dans l'ordre de "
        "lecture.");
    if (texts)
        lines << QStringLiteral(
            "L'énoncé est le premier élément de la fenêtre : Maj+Tab depuis "
            "le deuxième y ramène.");
    if (boxes)
        lines << QStringLiteral(
            "Espace ou Entrée sur un texte en grisé : le prendre (il reste "
            "encadré en bleu, et chaque case dit ce qui est en main) ; puis, sur "
            "une case : l'y déposer ; Échap : le reposer.");
    if (buttons)
        lines << QStringLiteral("Espace ou Entrée sur un bouton : l'actionner.");
    if (figure)
        lines << QStringLiteral(
            "F6 : aller de la fenêtre à sa figure et revenir. Sur la figure, "
            "flèches : déplacer la croix (Maj : dix fois plus loin) ; lettre "
            "d'un point : mettre la croix sur ce point ; Espace : prendre le "
            "point, puis Espace : le poser ; Entrée : cliquer. Avant l'appui, "
            "la croix dit si le point posé là tomberait sur un autre ou sur "
            "une droite.");
    lines << QStringLiteral("Alt+F4 : fermer la fenêtre. F1 : cette aide ; Échap la referme.");
    // The title, Tab and closing lines are unconditional: a window with buttons but no menu bar,
    // boxes, statement or figure gets four lines.
    return lines.join(QLatin1Char('\n'));
}

void showKeyboardHelp(LiveWindow& window) {
    // Made on the heap, as a child of its window: should the window go while the help runs, the
    // help goes with it, and nothing is freed twice.
    const QPointer<QDialog> dialog = new QDialog(&window);
    dialog->setWindowTitle(QStringLiteral("Aide au clavier"));
    auto* column = new QVBoxLayout(dialog);
    // Named before it holds its text: the way screen readers read it is chosen at its first news.
    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName(QLatin1String(kKeyboardHelpText));
    text->setPlainText(keyboardHelpFor(window));
    text->setReadOnly(true);
    // Read back from the filled box, so it must follow setPlainText; simplified() turns the line
    // breaks into single spaces, giving a one-line name.
    text->setAccessibleName(text->toPlainText().simplified());
    text->setMinimumSize(480, 260);
    column->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close);
    text->setFocus(Qt::OtherFocusReason);
    dialog->exec();
    // If the window was destroyed during exec(), the QPointer is null and this delete does
    // nothing; otherwise it frees the dialog with its layout, text and button.
    delete dialog.data();
}

}  // namespace toolkit
