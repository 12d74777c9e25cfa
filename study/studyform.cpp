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

StudyForm::StudyForm(StudySetup setup)
    : Form(app::activityWindows(setup.example, app::Activity::Study).window.toString(),
           app::roles::kStudy),
      m_setup(std::move(setup)),
      m_figure(m_setup.freePoints, m_setup.tolerance) {}

void StudyForm::setCounters(qint16 clickCount, qint16 moveCount, qint16 grabbedPoint) {
    m_clickCount = clickCount;
    m_moveCount = moveCount;
    m_figure.setGrabbedPoint(grabbedPoint);
}

void StudyForm::onLoad() {
    m_figure.attach(drawing());
    if (m_setup.start == StudyStart::OnLoad)
        start();
}

void StudyForm::onActivate() {
    if (m_setup.start == StudyStart::OnActivate)
        start();
}

void StudyForm::start() {
    resetCounters();
    message(m_setup.firstMessage);
    if (auto* next = button(app::roles::kContinue))
        next->hide();
    m_figure.takeAllOff();
    m_figure.changed();
}

void StudyForm::resetCounters() {
    m_clickCount = m_moveCount = 0;
    m_figure.forgetGrab();
}

void StudyForm::onButtonClick(const toolkit::ControlId& id) {
    if (id.name == app::roles::kRedo.name) {
        // Examples 5 and 6 unload before resetting; the others reset first.
        const bool resetFirst = m_setup.start == StudyStart::OnLoad;
        if (resetFirst)
            resetCounters();
        unload(name());
        if (!resetFirst)
            resetCounters();
        show(name());
    } else if (id.name == app::roles::kContinue.name) {
        continueFrom(m_setup.example, app::Activity::Study);
    }
}

void StudyForm::onMouseDown(const toolkit::MouseArgs& args) {
    countOne(m_clickCount);
    if (m_clickCount <= m_setup.constructionPresses)
        constructionStep(m_clickCount, args.position);
    else
        dragPress(args.position);
}

void StudyForm::dragPress(Point at) {
    m_figure.grabAt(at);
}

bool StudyForm::moveGrabbedPoint(Point at) {
    if (!m_figure.moveGrabbedPoint(at, [this] { redraw(); }))
        return false;
    countOne(m_moveCount);
    return true;
}

void StudyForm::moveThenObserveOnTenth(Point at, const QString& observation) {
    moveGrabbedPoint(at);
    if (moveCount() == kMovesBeforeObservation)
        observe(observation);
}

void StudyForm::observe(const QString& observation) {
    message(observation);
    showContinue();
}

void StudyForm::placePoint(int index, Point at, const QString& label) {
    m_figure.setPoint(index, at);
    setDrawWidth(4);
    dot(at, label);
}

canvas::Canvas& StudyForm::drawing() const {
    // Handlers only run while the window is open, and every study window draws.
    Q_ASSERT(surface());
    return *surface();
}

void StudyForm::setDrawWidth(int pixels) {
    drawing().setDrawWidth(pixels);
}

void StudyForm::dot(Point p, const QString& label, std::optional<QColor> color) {
    m_figure.dot(p, label, color);
}

void StudyForm::segment(Point from, Point to, std::optional<QColor> color) {
    drawing().line(from, to, color);
}

void StudyForm::circle(Point centre, double radius) {
    drawing().circle(centre, radius);
}

void StudyForm::message(const QString& text) {
    if (auto* box = textBox(app::roles::kMessage))
        box->setText(text);
}

void StudyForm::showContinue() {
    if (auto* next = button(app::roles::kContinue))
        next->show();
}

}  // namespace study
