// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "study/studyform.h"
#include "tests/support/program.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"

// The whole program's windows with one study open, driven the way the pupil drives it: presses
// and releases at points of the figure, through the window as a real mouse would.
namespace studytest {

using canvas::DrawOp;
using Kind = canvas::DrawOp::Kind;

inline const QString kMenu = QString::fromUtf8("sommairedémo");

inline QColor pen() {
    return QColor(255, 255, 0);
}  // exemple1p to exemple4p
inline QColor lightPen() {
    return QColor(255, 255, 128);
}  // exemple5p, exemple6p
inline QColor blue() {
    return canvas::qbColor(9);
}
inline QColor green() {
    return canvas::qbColor(10);
}
inline QColor red() {
    return canvas::qbColor(12);
}

inline QString describe(const DrawOp& op) {
    return canvas::toString(op);
}

inline bool near(double a, double b, double tolerance = 1e-6) {
    return std::abs(a - b) <= tolerance * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}
inline bool near(QPointF a, QPointF b, double tolerance = 1e-6) {
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

inline std::vector<DrawOp> ofKind(const std::vector<DrawOp>& ops, Kind kind) {
    std::vector<DrawOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found),
                 [kind](const DrawOp& op) { return op.kind == kind; });
    return found;
}
inline std::vector<DrawOp> linesIn(const std::vector<DrawOp>& ops, const QColor& color) {
    std::vector<DrawOp> found;
    for (const DrawOp& op : ofKind(ops, Kind::Line))
        if (op.color == color)
            found.push_back(op);
    return found;
}
// The labels printed, in order, each after the dot it belongs to.
inline QStringList labels(const std::vector<DrawOp>& ops) {
    QStringList found;
    for (const DrawOp& op : ofKind(ops, Kind::Print))
        found << op.text;
    return found;
}
// The dot that a label was printed beside.
inline std::optional<DrawOp> dotLabelled(const std::vector<DrawOp>& ops, const QString& label) {
    for (std::size_t i = 1; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Print && ops[i].text == label && ops[i - 1].kind == Kind::PSet)
            return ops[i - 1];
    return std::nullopt;
}

struct Study {
    support::Program program;
    app::WindowRegistry& registry = program.registry;
    QString name;
    int example;
    bool exposed = false;

    explicit Study(int n) : name(QStringLiteral("exemple%1p").arg(n)), example(n) {
        canvas::Canvas::setRecording(true);
        registry.show(kMenu);
        registry.show(name);
        exposed = QTest::qWaitForWindowExposed(window());
    }

    toolkit::LiveWindow* window() const { return registry.liveWindow(name); }
    study::StudyForm* form() const { return dynamic_cast<study::StudyForm*>(registry.form(name)); }
    canvas::Canvas* surface() const { return form()->surface(); }
    QString message() const { return window()->textBox(QStringLiteral("Text1"))->text(); }
    bool continueShown() const { return !window()->button(QStringLiteral("Command1"))->isHidden(); }
    const std::vector<DrawOp>& drawn() const { return surface()->recorded(); }
    std::vector<DrawOp> sinceCls() const { return surface()->recordedSinceCls(); }

    // The pixel of the window under a point of the figure, and the point as the press brings it
    // back: the pointer stands on whole pixels.
    QPoint pixelOf(QPointF at) const {
        return surface()->mapTo(window(), surface()->toWidget(at).toPoint());
    }
    QPointF delivered(QPointF at) const {
        return surface()->toUnit(surface()->mapFrom(window(), pixelOf(at)));
    }

    QPointF press(QPointF at) {
        const QPointF arrives = delivered(at);
        QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, pixelOf(at));
        return arrives;
    }
    QPointF release(QPointF at) {
        const QPointF arrives = delivered(at);
        QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, pixelOf(at));
        return arrives;
    }
    // A construction press: the pupil clicks, the release does nothing yet.
    QPointF click(QPointF at) {
        const QPointF arrives = press(at);
        release(at);
        return arrives;
    }
    // A drag-phase move: press on the point, release where it goes.
    QPointF drag(QPointF from, QPointF to) {
        press(from);
        return release(to);
    }
    // The same, at a pixel of the design (800 x 600 screen), which the scale factor enlarges.
    QPoint windowPixel(QPoint design) const {
        const QPointF scaled = QPointF(design) * toolkit::scaleFactor();
        return surface()->mapTo(window(), scaled.toPoint());
    }
    QPointF unitAt(QPoint design) const {
        return surface()->toUnit(surface()->mapFrom(window(), windowPixel(design)));
    }
    QPointF pressPixel(QPoint design) {
        QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, windowPixel(design));
        return unitAt(design);
    }
    QPointF releasePixel(QPoint design) {
        QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, windowPixel(design));
        return unitAt(design);
    }
    QPointF clickPixel(QPoint design) {
        pressPixel(design);
        return releasePixel(design);
    }

    void clickButton(const char* button) {
        QPushButton* b = window()->button(QString::fromLatin1(button));
        QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {},
                          b->mapTo(window(), b->rect().center()));
    }
};

// A figure for each study that fits the screen at scales 1 and 2, in design pixels: where the
// placing presses go, in the order of the free points (which is the hit test's order).
struct StandardFigure {
    int constructionPresses = 0;
    std::vector<std::pair<int, QPoint>> placements;  // press number, pixel
};

inline StandardFigure standardFigure(int example) {
    switch (example) {
        case 1:
            return {7, {{1, {120, 100}}, {2, {400, 140}}, {3, {220, 330}}}};
        case 2:
            return {5, {{1, {100, 200}}, {2, {200, 100}}, {3, {400, 160}}, {4, {260, 240}}}};
        case 3:
            return {10, {{1, {100, 100}}, {2, {400, 80}}, {3, {440, 320}}, {4, {140, 340}}}};
        case 4:
            return {9, {{1, {140, 120}}, {2, {300, 100}}, {3, {380, 260}}}};
        case 5:
        case 6:
            return {8, {{1, {260, 300}}, {2, {200, 180}}, {4, {330, 190}}}};
        case 7:
            return {7, {{1, {200, 320}}, {2, {430, 320}}, {4, {300, 130}}}};
    }
    return {};
}

// A pixel that no figure uses, for the presses that only move the construction on.
inline const QPoint kEmptyPixel{470, 370};

// Runs the whole construction of the study's standard figure; gives its free points as the
// presses delivered them.
inline std::vector<QPointF> construct(Study& s) {
    const StandardFigure figure = standardFigure(s.example);
    std::vector<QPointF> points;
    for (int press = 1; press <= figure.constructionPresses; ++press) {
        const auto placed = std::find_if(figure.placements.begin(), figure.placements.end(),
                                         [press](const auto& p) { return p.first == press; });
        if (placed != figure.placements.end())
            points.push_back(s.clickPixel(placed->second));
        else
            s.clickPixel(kEmptyPixel);
    }
    return points;
}

}  // namespace studytest
