// SPDX-License-Identifier: GPL-3.0-or-later
// Each finished study of the catalogue as the pupil sees it, at scales 1 and 2: the grabbed surface
// is checked at pixels where the geometry says a line or a point must be.
#include "app/catalogue.h"
#include "tests/support/study.h"

using namespace studytest;

namespace {

double dot(QPointF u, QPointF v) {
    return u.x() * v.x() + u.y() * v.y();
}

// Where the line through P ⊥ d meets the line through Q ⊥ e.
QPointF meetingOfPerpendiculars(QPointF p, QPointF d, QPointF q, QPointF e) {
    const double det = d.x() * e.y() - d.y() * e.x();
    const double rp = dot(p, d);
    const double rq = dot(q, e);
    return {(rp * e.y() - rq * d.y()) / det, (d.x() * rq - e.x() * rp) / det};
}

// A check: near this point of the figure (in the window's unit), or this far from it on the
// screen, a pixel has this colour.
struct Expect {
    QPointF at;
    QColor color;
    const char* what;
    QPointF screenOffset{};  // widget pixels added after converting `at`
};

}  // namespace

class TestStudyPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolkit::setScaleFactor(1); }

    void finishedStudyLooksRight_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<double>("scale");
        for (double scale : {1.0, 2.0})
            for (const auto& example : app::catalogue().examples())
                QTest::addRow("%s at scale %g",
                              qPrintable(example->windows[std::size_t(app::Activity::Study)]),
                              scale)
                    << example->number << scale;
    }
    void finishedStudyLooksRight() {
        QFETCH(int, example);
        QFETCH(double, scale);
        toolkit::setScaleFactor(scale);
        Study s(example);
        const std::vector<QPointF> p = construct(s);
        // Moves in place: the redraw shows the figure to observe, from the tenth on in 5 and 6.
        const QPoint last = standardFigure(example).placements.back().second;
        for (int move = 0; move < 10; ++move) {
            s.pressPixel(last);
            s.releasePixel(last);
        }

        std::vector<Expect> expected;
        switch (example) {
            case 1: {
                // The three bisectors meet at the circumcentre.
                const QPointF ab = p[1] - p[0];
                const QPointF ac = p[2] - p[0];
                const QPointF centre =
                    meetingOfPerpendiculars((p[0] + p[1]) / 2, ab, (p[0] + p[2]) / 2, ac);
                expected = {{centre, green(), "meeting of the bisectors"},
                            {p[0] + ab / 4, pen(), "side [AB]"},
                            {p[1], pen(), "dot B"}};
                break;
            }
            case 2: {
                const QPointF d = p[0] + p[2] - p[1];
                const QPointF f = p[0] + p[2] - p[3];
                expected = {{(p[1] + p[3]) / 2, red(), "side [BE]"},
                            {(d + f) / 2, red(), "side [DF]"},
                            {p[0] + (p[1] - p[0]) / 4, green(), "side [AB]"},
                            {p[0] + (p[3] - p[0]) / 4, blue(), "side [AE]"}};
                break;
            }
            case 3: {
                const QPointF i = (p[0] + p[1]) / 2;
                const QPointF j = (p[1] + p[2]) / 2;
                const QPointF k = (p[2] + p[3]) / 2;
                expected = {{(i + j) / 2, red(), "side [IJ]"},
                            {(j + k) / 2, red(), "side [JK]"},
                            {p[0] + (p[1] - p[0]) / 4, pen(), "side [AB]"}};
                break;
            }
            case 4: {
                // (OH) perpendicular to (CD) as the screen shows them.
                const QPointF d = p[0] + p[2] - p[1];
                const QPointF o = (p[0] + p[2]) / 2;
                const QPointF cd = s.surface()->toWidget(d) - s.surface()->toWidget(p[2]);
                const QPointF normal = QPointF(-cd.y(), cd.x()) / std::hypot(cd.x(), cd.y());
                const double reach = 80 * scale;
                expected = {{o, red(), "(OH) beyond O", normal * reach},
                            {o, red(), "(OH) before O", -normal * reach},
                            {d + (d - p[2]) / 2, blue(), "(CD) beyond D"}};
                break;
            }
            case 5: {
                const QPointF c = p[1] * 2 - p[0];
                const QPointF d = p[2] * 2 - p[0];
                const double rI = std::hypot(p[0].x() - p[1].x(), p[0].y() - p[1].y());
                expected = {{(c + d) / 2, red(), "segment [CD]"},
                            {c + (d - c) / 4, red(), "segment [CD] near C"},
                            {p[1] + QPointF(rI, 0), lightPen(), "circle of centre I"}};
                break;
            }
            case 6: {
                // The altitudes of ACD meet at its orthocentre.
                const QPointF c = p[1] * 2 - p[0];
                const QPointF d = p[2] * 2 - p[0];
                expected = {{meetingOfPerpendiculars(p[0], d - c, c, d - p[0]), red(),
                             "meeting of the red lines"},
                            {p[0] + (c - p[0]) / 4, lightPen(), "segment [AC]"},
                            {c, lightPen(), "dot C"}};
                break;
            }
            case 7: {
                // C on the perpendicular to (AB) through A, at the foot of P; the circle of
                // centre M, the midpoint of [BC], through A, is the one the pupil observes.
                const QPointF ab = p[1] - p[0];
                const QPointF n = QPointF(-ab.y(), ab.x()) / std::hypot(ab.x(), ab.y());
                const QPointF c = p[0] + n * dot(p[2] - p[0], n);
                const QPointF m = (p[1] + c) / 2;
                const QPointF ma = p[0] - m;
                expected = {{m - ma, blue(), "circle opposite A"},
                            {m + QPointF(-ma.y(), ma.x()), blue(), "circle a quarter round"},
                            {(m + p[0]) / 2, red(), "segment [MA]"},
                            {p[0] + (p[0] - c) / 5, green(), "perpendicular beyond A"}};
                break;
            }
            default:
                QFAIL("no picture is known for this study: say what it must show");
        }

        const QImage image = s.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int around = int(scale);
        for (const Expect& e : expected) {
            const QPoint centre = (s.surface()->toWidget(e.at) + e.screenOffset).toPoint();
            bool found = false;
            for (int dy = -around; dy <= around && !found; ++dy)
                for (int dx = -around; dx <= around && !found; ++dx) {
                    const QPoint px = centre + QPoint(dx, dy);
                    found = image.rect().contains(px) && image.pixelColor(px) == e.color;
                }
            QVERIFY2(found, qPrintable(QStringLiteral("%1: no %2 around (%3, %4), found %5")
                                           .arg(QLatin1String(e.what), e.color.name())
                                           .arg(centre.x())
                                           .arg(centre.y())
                                           .arg(image.pixelColor(centre).name())));
        }
    }
};

QTEST_MAIN(TestStudyPictures)
#include "tst_studypictures.moc"
