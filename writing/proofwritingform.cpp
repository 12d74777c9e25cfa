// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/proofwritingform.h"

#include <QPainter>
#include <QShortcut>
#include <algorithm>

#include "app/catalogue.h"
#include "canvas/canvas.h"
#include "canvas/declaredfigure.h"
#include "record/recorder.h"
#include "toolkit/units.h"
#include "writing/marking.h"
#include "writing/proofdata.h"

namespace writing {
namespace {

using app::roles::kContinue;
using app::roles::kMessage;
using app::roles::kStatement;
using app::roles::kVerify;

// Not stored: the program adds it, shown once the proof is complete.
const QString kPrint = QStringLiteral("Imprimer");
constexpr double kPrintGap = 120;  // twips between IMPRIMER and CONTINUER
// CONTINUER's distances from the screen's right and bottom edges, in twips.
constexpr int kContinueRight = 200;
constexpr int kContinueBottom = 1400;

const QString kInstruction = QStringLiteral(
    "En appuyant sur le bouton gauche de la souris, on doit déplacer chacun des textes en grisé "
    "dans un cadre de gauche pour rédiger la démonstration. On peut appuyer sur le bouton "
    "'vérifier' quand tous les textes ne sont pas placés mais on perd 2 points");

// The companion's figure as it stands, drawn again as vectors for the record, for paper: without
// the instruction to move its points.
record::Drawing figureDrawing(const canvas::Canvas& surface, int example) {
    QStringList leftOut;
    if (const app::Example* stored = app::catalogue().example(example))
        if (const canvas::FigureDeclaration* declared =
                canvas::FigureDeclaration::read(stored->folder + QStringLiteral("/figure.json")))
            leftOut << declared->companion().hint;
    const QSizeF size = surface.size().isEmpty()
                            ? QSizeF(toolkit::twipsToPixels(surface.setup().storedClientTwips))
                            : QSizeF(surface.size());
    std::vector<record::PlacedPicture> pieces(1);
    QPainter painter(&pieces.front().picture);
    surface.paintFigureOnPaper(painter, QRectF(QPointF(0, 0), size), leftOut);
    painter.end();
    return record::pictureDrawing(size, std::move(pieces));
}

}  // namespace

ProofWritingForm::ProofWritingForm(int example)
    : Form(app::activityWindows(example, app::Activity::Writing).window.toString(),
           app::roles::kWriting),
      m_example(example),
      m_companion(app::activityWindows(example, app::Activity::Writing).companion.toString()) {}

const ProofData* ProofWritingForm::proof() {
    if (!m_proof)
        m_proof = storedProof(name());
    return m_proof;
}

void ProofWritingForm::onLoad() {
    m_complete = false;
    if (toolkit::TextBox* message = textBox(kMessage))
        message->setUse(toolkit::TextUse::Message);
    addRecordControls();
    // Tab goes through the grey sentences, then the lines of the proof, then the buttons.
    const ProofData* data = proof();
    if (!data)
        return;
    std::vector<QWidget*> sentences, lines, buttons;
    for (toolkit::TextBox* box : window()->controlsOf<toolkit::TextBox>()) {
        const toolkit::ControlId& id = box->id();
        const bool line = id.name == data->slotArray && id.index >= 0 && id.index < data->slotCount;
        if (line)
            lines.push_back(box);
        else if (id.name == data->sourceArray && box->isDraggable())
            sentences.push_back(box);
    }
    for (toolkit::CommandButton* b : window()->controlsOf<toolkit::CommandButton>())
        buttons.push_back(b);
    std::vector<QWidget*> statement;
    if (toolkit::TextBox* box = textBox(kStatement)) {
        box->setUse(toolkit::TextUse::Statement);
        box->setSpokenPlace(QStringLiteral("énoncé"));
        statement.push_back(box);
    }
    window()->setKeyboardGroups({statement, sentences, lines, buttons});
}

// IMPRIMER is a copy of CONTINUER under another name and caption, hidden until the proof is
// complete; Ctrl+P does what it does, and nothing before.
void ProofWritingForm::addRecordControls() {
    const toolkit::ControlLayout* next = window()->layout().control(kContinue.name);
    if (!next)
        return;
    toolkit::ControlLayout print = *next;
    print.name = kPrint;
    print.index = -1;
    print.text = QStringLiteral("IMPRIMER");
    print.toolTip = QStringLiteral("Imprimer ta démonstration ou l'enregistrer en PDF (Ctrl+P)");
    print.visible = false;
    window()->addControl(print);
    m_printShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window());
    m_printShortcut->setEnabled(false);
    QObject::connect(m_printShortcut, &QShortcut::activated, window(), [this] {
        if (m_complete)
            makeRecord();
    });
}

// Beside CONTINUER, on its left and of its size, wherever CONTINUER was put; above it instead
// where the left would cover a control of the window. It keeps to CONTINUER as the window's client
// area takes its size.
void ProofWritingForm::placePrintButton() {
    QWidget* print = button(kPrint);
    QWidget* next = button(kContinue);
    const toolkit::ControlLayout* stored = window()->layout().control(kContinue.name);
    if (!print || !next || !stored)
        return;
    const QRectF at = window()->controlGeometry(next);
    const QRectF left = at.translated(-(at.width() + kPrintGap), 0);
    const bool coversLeft = std::ranges::any_of(window()->controlsOf<QWidget>(), [&](QWidget* w) {
        return w != print && !w->isHidden() && window()->controlGeometry(w).intersects(left);
    });
    const double width = stored->geometry.width() + kPrintGap;
    const double height = stored->geometry.height() + kPrintGap;
    placeAtBottom(kPrint, stored->geometry, kContinueRight + (coversLeft ? 0 : width),
                  kContinueBottom + (coversLeft ? height : 0));
}

void ProofWritingForm::makeRecord() {
    const ProofData* data = proof();
    if (!data || !isOpen())
        return;
    record::Record made;
    if (const app::Example* example = app::catalogue().example(m_example))
        made.example = {example->id, example->title};
    if (const toolkit::TextBox* statement = textBox(kStatement))
        made.statement = statement->text();
    for (int i = 0; i < data->slotCount; ++i)
        if (const toolkit::TextBox* slot = textBox(data->slotArray, i))
            made.proofLines << slot->text();
    made.mark = m_mark;
    made.verifications = m_verificationsTaken;
    if (const canvas::Canvas* figure = surfaceOf(m_companion))
        made.figure = figureDrawing(*figure, m_example);
    record::Recorder& recorder = record::Recorder::instance();
    if (const record::Drawing* diagram = recorder.diagram(m_example))
        made.diagram = *diagram;
    recorder.makeRecord(window(), std::move(made));
}

void ProofWritingForm::placeAtBottom(const app::ControlRole& role, std::optional<int> rightMargin,
                                     int bottomMargin) {
    const toolkit::ControlLayout* stored = window()->layout().control(role.name);
    if (stored)
        placeAtBottom(role.name.toString(), stored->geometry, rightMargin, bottomMargin);
}

void ProofWritingForm::placeAtBottom(const QString& name, const QRectF& stored,
                                     std::optional<double> rightMargin, double bottomMargin) {
    QWidget* widget = window()->control(name);
    if (!widget)
        return;
    // The stored margins are from the edges of the 800 x 600 screen, where the client area of
    // the maximised window lay under a title bar: from the edges of the client area the window
    // really has, they are the same distances less that title bar (the right edges are one).
    window()->anchorToBottom(widget, stored, rightMargin,
                             bottomMargin - toolkit::kDesignTitleBarTwips);
}

void ProofWritingForm::onActivate() {
    placeAtBottom(kContinue, kContinueRight, kContinueBottom);
    placeAtBottom(kVerify, 200, 600);
    placeAtBottom(kMessage, std::nullopt, 300);
    toolkit::TextBox* message = textBox(kMessage);
    // Once the proof is complete the pupil's way on is CONTINUER; coming back from the companion
    // must not take it away.
    if (!m_complete)
        if (auto* next = button(kContinue))
            next->hide();
    placePrintButton();
    if (message)
        message->setText(kInstruction);
}

void ProofWritingForm::onClick() {
    show(m_companion);
}

void ProofWritingForm::onUnload() {
    unload(m_companion);
}

void ProofWritingForm::onButtonClick(const toolkit::ControlId& id) {
    if (id.name == kVerify.name) {
        verify();
    } else if (id.name == kPrint) {
        makeRecord();
    } else if (id.name == kContinue.name) {
        continueFrom(m_example, app::Activity::Writing);
    }
}

void ProofWritingForm::onDragDrop(const toolkit::DragArgs& args) {
    const ProofData* data = proof();
    if (!data || !args.source || args.target.name != data->slotArray || args.target.index < 0 ||
        args.target.index >= data->slotCount)
        return;
    toolkit::TextBox* slot = textBox(data->slotArray, args.target.index);
    if (!slot || !slot->isEnabled() || slot->isKept())
        return;
    slot->setText(args.source->text());
    slot->setTag(args.source->tag());
    show(m_companion);
}

void ProofWritingForm::verify() {
    const ProofData* data = proof();
    if (!data)
        return;
    show(m_companion);
    if (!isOpen())
        return;
    m_wellPlacedCount = 0;
    m_verificationCount = countOneMore(m_verificationCount);
    for (const AnswerRow& row : data->answerKey) {
        toolkit::TextBox* slot = textBox(data->slotArray, row.slot);
        toolkit::TextBox* key = textBox(data->sourceArray, row.source);
        if (!slot || !key || slot->tag().isEmpty() || slot->tag() != key->tag())
            continue;
        // Kept as it is from now on, heard as right, and read again with the keys.
        slot->keep();
        if (const toolkit::ControlLayout* stored =
                window()->layout().control(data->slotArray, row.slot))
            slot->setSpokenPlace(stored->accessibleName + QStringLiteral(", juste"));
        key->hide();
    }
    for (int i = 0; i < data->slotCount; ++i) {
        toolkit::TextBox* slot = textBox(data->slotArray, i);
        if (!slot)
            continue;
        // A wrong line is emptied but keeps its Tag: it is right again only after a new drop.
        if (!slot->isKept())
            slot->setText(QString());
        else
            m_wellPlacedCount = countOneMore(m_wellPlacedCount);
    }
    const Verdict verdict = verdictFor(m_wellPlacedCount, data->slotCount, m_verificationCount);
    if (auto* message = textBox(kMessage))
        message->setText(verdict.message);
    if (!verdict.mark)
        return;
    auto* check = button(kVerify);
    auto* next = button(kContinue);
    if (next)
        next->show();
    // The pupil at the keyboard goes on from CONTINUER: hidden with the focus, VERIFIER would
    // hand it to the figure, where the next Space presses.
    if (check && next && check->hasFocus() && window()->keyboardInUse())
        next->setFocus(Qt::TabFocusReason);
    if (check)
        check->hide();
    m_mark = *verdict.mark;
    m_verificationsTaken = m_verificationCount;
    m_verificationCount = 0;
    m_complete = true;
    if (auto* print = button(kPrint)) {
        placePrintButton();
        print->show();
    }
    if (m_printShortcut)
        m_printShortcut->setEnabled(true);
}

}  // namespace writing
