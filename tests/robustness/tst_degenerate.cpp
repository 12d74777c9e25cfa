// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure study and every figure window, built and dragged into degenerate shapes: points on
// top of each other, on one horizontal, on one vertical, on one line, a pixel apart, and released
// far outside the window. No drawing operation may receive a coordinate that is not finite.
#include <QTest>
#include <limits>
#include <random>

#include "tests/support/session.h"
#include "toolkit/units.h"

using robustness::kMenu;
using robustness::Session;

namespace {

enum class Placement {
    OnePlace,
    OneHorizontal,
    OneVertical,
    OneLine,
    TwoByTwo,
    OnePixelApart,
    Random,
    FarOutside,
    BeyondAnyScreen,
};

QString toString(QPointF p) {
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

// Where the k-th press or release of a placement lands, in the surface's own unit.
class Positions {
public:
    Positions(Placement placement, canvas::Canvas* surface, quint32 seed)
        : m_placement(placement), m_surface(surface), m_random(seed) {}

    QPointF at(int k) {
        const double w = std::max(2, m_surface->width());
        const double h = std::max(2, m_surface->height());
        const auto uniform = [this](double from, double to) {
            return std::uniform_real_distribution<double>(from, to)(m_random);
        };
        // The pixel a real pointer would be on, as the surface converts it.
        const auto pixel = [this](double x, double y) {
            return m_surface->toUnit(QPointF(std::floor(x), std::floor(y)));
        };
        switch (m_placement) {
            case Placement::OnePlace:
                return pixel(w / 2, h / 3);
            case Placement::OneHorizontal:
                return pixel(w * ((k % 7) + 1) / 8, h / 2);
            case Placement::OneVertical:
                return pixel(w / 2, h * ((k % 7) + 1) / 8);
            case Placement::OneLine: {
                const double t = ((k % 7) + 1) / 8.0;
                return pixel(w * t, h * (1 - t));
            }
            case Placement::TwoByTwo: {
                if (k % 2 == 0)
                    m_last = pixel(uniform(0, w), uniform(0, h));
                return m_last;
            }
            case Placement::OnePixelApart:
                return pixel(w / 2 + k % 2, h / 2 + (k / 2) % 2);
            case Placement::Random:
                return pixel(uniform(0, w), uniform(0, h));
            case Placement::FarOutside: {
                // A release with the pointer anywhere on the largest desktop the platform allows.
                constexpr double kFar = 32767;
                return pixel(uniform(-kFar, kFar), uniform(-kFar, kFar));
            }
            case Placement::BeyondAnyScreen: {
                const double far = k % 2 ? 1e6 : 1e9;
                return {(k % 4 < 2 ? far : -far), (k % 3 ? far : -far)};
            }
        }
        return {};
    }

private:
    Placement m_placement;
    canvas::Canvas* m_surface;
    std::mt19937 m_random;
    QPointF m_last;
};

// The window shown so that the drawing window opens as the pupil meets it.
QString opener(const QString& window) {
    if (window.startsWith(QLatin1String("figure")) && window.endsWith(QLatin1Char('s')))
        return QStringLiteral("exemple") + window.mid(6);
    return window;
}

std::vector<QPointF> dotsOf(canvas::Canvas* surface) {
    std::vector<QPointF> dots;
    for (const canvas::DrawOp& op : surface->recordedSinceCls())
        if (op.kind == canvas::DrawOp::Kind::PSet &&
            std::find(dots.begin(), dots.end(), op.from) == dots.end())
            dots.push_back(op.from);
    return dots;
}

}  // namespace

class TestDegenerate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::setScaleFactor(1); }

    // Without this the checks below would pass on a surface that no longer reports what it draws.
    void theWatchSeesWhatTheSurfacesIssue() {
        Session session;
        session.registry().show(QStringLiteral("figure1sch"));
        session.settle();
        QVERIFY(session.draws().operations() > 0);
        QVERIFY(session.draws().paintCalls() > 0);
        QCOMPARE(session.check(), QStringList{});
        canvas::Canvas* surface = session.registry().form(QStringLiteral("figure1sch"))->surface();
        surface->line({0, 0}, {std::numeric_limits<double>::quiet_NaN(), 10});
        surface->circle({10, 10}, std::numeric_limits<double>::infinity());
        QCOMPARE(session.check().size(), 2);
    }

    void degenerateFiguresDrawOnlyFiniteCoordinates_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Placement>("placement");
        const std::pair<const char*, Placement> placements[] = {
            {"all points at one place", Placement::OnePlace},
            {"points on one horizontal", Placement::OneHorizontal},
            {"points on one vertical", Placement::OneVertical},
            {"points on one line", Placement::OneLine},
            {"points two by two", Placement::TwoByTwo},
            {"points a pixel apart", Placement::OnePixelApart},
            {"random points", Placement::Random},
            {"released far outside", Placement::FarOutside},
            {"released beyond any screen", Placement::BeyondAnyScreen},
        };
        for (const QString& window : robustness::drawingWindows())
            for (const auto& [name, placement] : placements)
                QTest::addRow("%s, %s", qPrintable(window), name) << window << placement;
    }
    void degenerateFiguresDrawOnlyFiniteCoordinates() {
        QFETCH(QString, window);
        QFETCH(Placement, placement);
        const quint32 seed = qHash(QString::fromLatin1(QTest::currentDataTag()));
        Session session;
        session.registry().show(kMenu);
        session.registry().show(opener(window));
        session.settle();
        canvas::Canvas* surface = session.registry().form(window)->surface();
        QVERIFY2(surface, qPrintable(window + " is not open"));
        Positions positions(placement, surface, seed);
        QStringList done;
        const auto checked = [&](const QString& what) {
            done << what;
            session.settle();
            const QStringList faults = session.check();
            return faults.isEmpty() ? QString()
                                    : faults.join(u'\n') + QStringLiteral("\nafter: ") +
                                          done.join(QStringLiteral(", "));
        };
        const auto pressAndRelease = [&](QPointF press, QPointF release) {
            Q_EMIT surface->mouseDown(Qt::LeftButton, {}, press);
            Q_EMIT surface->mouseUp(Qt::LeftButton, {}, release);
            return checked(
                QStringLiteral("press %1 release %2").arg(toString(press), toString(release)));
        };

        // The figure is built where the placement puts its points (the studies place a point at
        // each of their first presses; the figure windows take these as misses).
        int k = 0;
        for (int click = 0; click < 12; ++click, ++k) {
            const QPointF p = positions.at(k);
            const QString fault = pressAndRelease(p, p);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // Then every point of the figure is grabbed and released where the placement says.
        for (int round = 0; round < 3; ++round) {
            surface = session.registry().form(window)->surface();
            QVERIFY2(surface, qPrintable(window + " closed"));
            const std::vector<QPointF> dots = dotsOf(surface);
            for (std::size_t i = 0; i < std::min<std::size_t>(dots.size(), 12); ++i, ++k) {
                const QString fault = pressAndRelease(dots[i], positions.at(k));
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        }
        QVERIFY2(session.draws().operations() > 0, qPrintable(window + " drew nothing"));
    }
};

QTEST_MAIN(TestDegenerate)
#include "tst_degenerate.moc"
