// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyform.h"

#include <limits>

#include "canvas/canvas.h"
#include "toolkit/controls.h"

namespace study {
namespace {

// The counters are 16-bit fields: they stop at their largest value instead of wrapping round,
// which would send the study back into its construction.
void countOne(qint16& counter) {
    if (counter < std::numeric_limits<qint16>::max())
        ++counter;
}

}  // namespace

// m_study refers to the study inside the declaration, and the figure takes its tolerance from it,
// so m_study has to stay declared before m_figure in the class.
StudyForm::StudyForm(int example, const canvas::FigureDeclaration& declaration)
    : Form(app::activityWindows(example, app::Activity::Study).window.toString(),
           app::roles::kStudy),
      m_example(example),
      m_declaration(declaration),
      m_study(*declaration.study()),
      m_figure(declaration.points(), m_study.tolerance),
      m_values(declaration) {}

// The grabbed point is handed to the figure, which holds it; only the two counts are fields of the
// form.
void StudyForm::setCounters(qint16 clickCount, qint16 moveCount, qint16 grabbedPoint) {
    m_clickCount = clickCount;
    m_moveCount = moveCount;
    m_figure.setGrabbedPoint(grabbedPoint);
}

void StudyForm::onLoad() {
    if (auto* box = textBox(app::roles::kMessage))
        box->setUse(toolkit::TextUse::Message);
    m_figure.attach(drawing());
    // The values are checked only once all the free points are placed and a surface exists; until
    // then the description is made from an empty check.
    m_figure.setDescriber([this] {
        const bool placed = m_figure.freePoints().size() == std::size_t(m_figure.count());
        return m_values.describe(
            placed && surface()
                ? m_values.check(m_figure.points(), m_study.draw, canvas::frameOf(*surface()))
                : std::nullopt);
    });
    // m_explainer is a QPointer, so explainer() gives null once this object is destroyed.
    m_explainer = new canvas::Explainer(
        drawing(), m_example,
        [this](const canvas::Frame& frame) -> canvas::Check {
            if (m_figure.freePoints().size() != std::size_t(m_figure.count()))
                return std::nullopt;
            return m_values.check(m_figure.points(), m_study.draw, frame);
        },
        canvas::SentencePlace::Quietest);
    if (m_study.start == canvas::StudyDeclaration::Start::OnLoad)
        start();
}

void StudyForm::onActivate() {
    if (m_study.start == canvas::StudyDeclaration::Start::OnActivate)
        start();
}

void StudyForm::start() {
    resetCounters();
    message(m_study.says);
    // CONTINUER stays hidden until observe() shows it again.
    if (auto* next = button(app::roles::kContinue))
        next->hide();
    m_figure.takeAllOff();
    m_values.forgetDrawn();
    m_figure.changed();
}

// The grab goes with the counts: a point still held would let the next release move it and count a
// move.
void StudyForm::resetCounters() {
    m_clickCount = m_moveCount = 0;
    m_figure.forgetGrab();
}

void StudyForm::onButtonClick(const toolkit::ControlId& id) {
    if (id.name == app::roles::kRedo.name) {
        // A study that starts on its Load resets first; one that starts on activation unloads
        // first.
        const bool resetFirst = m_study.start == canvas::StudyDeclaration::Start::OnLoad;
        if (resetFirst)
            resetCounters();
        // Unloading leaves the counters as they are, so both orders need the explicit reset before
        // the window is shown again.
        unload(name());
        if (!resetFirst)
            resetCounters();
        show(name());
    } else if (id.name == app::roles::kContinue.name) {
        continueFrom(m_example, app::Activity::Study);
    }
}

void StudyForm::onMouseDown(const toolkit::MouseArgs& args) {
    // Counting comes first, so press 1 reads presses[0]. With nine construction presses, the ninth
    // reads index 8 and the tenth is the first that can grab a point.
    countOne(m_clickCount);
    if (m_clickCount <= qint16(m_study.presses.size())) {
        const canvas::StudyDeclaration::Press& press =
            m_study.presses[std::size_t(m_clickCount - 1)];
        m_values.run(press.steps, m_figure, args.position);
        if (press.says)
            message(*press.says);
        // A construction press never reaches the hit test, so it grabs nothing.
        return;
    }
    if (m_study.pressSays)
        message(*m_study.pressSays);
    m_figure.grabAt(args.position);
}

void StudyForm::onMouseUp(const toolkit::MouseArgs& args) {
    using Release = canvas::StudyDeclaration::Release;
    switch (m_study.release) {
        case Release::OnMove:
            // The move that reaches the count, that one only, leads to the observation.
            moveGrabbedPoint(args.position);
            if (m_moveCount == m_study.moves)
                observe();
            break;
        case Release::FromMove:
            moveGrabbedPoint(args.position);
            // The test is on the count, not on whether this release moved a point: once the count
            // is reached, a release with nothing grabbed observes too.
            if (m_moveCount >= m_study.moves) {
                // This drawing has to follow the move, which clears the figure and draws it again.
                m_values.run(m_study.observationDrawing, m_figure);
                observe();
            }
            break;
        // With ten moves asked for, the tenth returns early with the count at 10; the eleventh
        // release skips the move and observes. Below ten, a release with nothing grabbed does
        // nothing.
        case Release::AfterMoves:
            // So many moves; every release after them shows the observation instead of moving.
            if (m_moveCount < m_study.moves && moveGrabbedPoint(args.position))
                return;
            if (m_moveCount >= m_study.moves)
                observe();
            break;
    }
}

// The figure calls the lambda to draw itself again; the values of the previous drawing are
// forgotten before the draw steps run on the new position.
bool StudyForm::moveGrabbedPoint(Point at) {
    if (!m_figure.moveGrabbedPoint(at, [this] {
            m_values.forgetDrawn();
            m_values.run(m_study.draw, m_figure);
        }))
        return false;
    // Only a release that really moved a point brings the observation nearer.
    countOne(m_moveCount);
    return true;
}

void StudyForm::observe() {
    message(m_study.observation);
    if (auto* next = button(app::roles::kContinue))
        next->show();
}

canvas::Canvas& StudyForm::drawing() const {
    // Handlers only run while the window is open, and the registry opens a window that draws only
    // with its surface.
    return *surface();
}

// A window without a message box drops the text silently.
void StudyForm::message(const QString& text) {
    if (auto* box = textBox(app::roles::kMessage))
        box->setText(text);
}

}  // namespace study
