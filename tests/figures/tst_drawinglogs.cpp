// SPDX-License-Identifier: GPL-3.0-or-later
// Every drawing window, at scales 1 and 2, replays a fixed session: its Load, each press of a
// study's construction, then drags of every free point onto another, level with it, straight
// above it and between two others (each undone by a drag back) and small moves. What it drew,
// said and showed at each step is compared line by line with the log kept in tests/figures/logs.
//
// PASAPAS_WRITE_LOGS=1 writes the logs instead of comparing: only to record a change of the
// figures that is meant, whose diff then shows what changed.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/catalogue.h"
#include "app/chain.h"
#include "canvas/canvas.h"
#include "canvas/explainer.h"
#include "figures/companion.h"
#include "study/studyform.h"
#include "tests/support/study.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"

namespace {

const QString kLogFolder = QStringLiteral(PASAPAS_DRAWING_LOGS);

bool writing() {
    return qEnvironmentVariableIntValue("PASAPAS_WRITE_LOGS") == 1;
}

QString number(double v) {
    return QString::number(v, 'g', 10);
}
QString toText(QPointF p) {
    return u'(' + number(p.x()) + QLatin1String(", ") + number(p.y()) + u')';
}

// One window driven as the pupil drives it, every step written down.
class Session {
public:
    Session(const QString& name, bool isStudy) : m_name(name), m_isStudy(isStudy) {
        canvas::Canvas::setRecording(true);
        if (isStudy)
            m_program.registry.show(studytest::kMenu);
        m_program.registry.show(name);
        if (toolkit::LiveWindow* live = m_program.window(name))
            m_exposed = QTest::qWaitForWindowExposed(live->window());
        step(QStringLiteral("load"));
    }
    ~Session() { canvas::Canvas::setRecording(false); }

    bool exposed() const { return m_exposed && surface(); }
    const QStringList& log() const { return m_log; }

    canvas::Canvas* surface() const { return m_program.surface(m_name); }
    const canvas::Figure* figure() const {
        const app::Form* form = m_program.registry.form(m_name);
        if (const auto* s = dynamic_cast<const study::StudyForm*>(form))
            return &s->figure();
        if (const auto* c = dynamic_cast<const figures::CompanionForm*>(form))
            return &c->figure();
        return nullptr;
    }

    // The pixel of the window under a point of the figure.
    QPoint pixelOf(QPointF unit) const {
        toolkit::LiveWindow* live = m_program.window(m_name);
        return surface()->mapTo(live, surface()->toWidget(unit).toPoint());
    }
    // A pixel of the design (800 x 600 screen), which the scale factor enlarges.
    QPoint designPixel(QPoint design) const {
        toolkit::LiveWindow* live = m_program.window(m_name);
        return surface()->mapTo(live, (QPointF(design) * toolkit::scaleFactor()).toPoint());
    }
    QPointF unitOfDesign(QPoint design) const {
        return surface()->toUnit(QPointF(design) * toolkit::scaleFactor());
    }

    void click(QPoint windowPixel, const QString& what) {
        reach(windowPixel);
        m_program.press(m_name, windowPixel);
        m_program.release(m_name, windowPixel);
        step(what);
    }
    // A press on `from`, a release on `to`; `full` writes every operation, otherwise only their
    // number and digest (a drag back to a figure already written).
    void drag(QPointF from, QPointF to, const QString& what, bool full) {
        reach(pixelOf(from));
        reach(pixelOf(to));
        m_program.press(m_name, pixelOf(from));
        m_program.release(m_name, pixelOf(to));
        step(what, full);
    }
    // Pixels of the window that were off its screen: the presses there never arrived.
    const QStringList& unreached() const { return m_unreached; }

private:
    void reach(QPoint windowPixel) {
        toolkit::LiveWindow* live = m_program.window(m_name);
        const QPoint global = live->mapToGlobal(windowPixel);
        if (!surface()->rect().contains(surface()->mapFrom(live, windowPixel)) ||
            !live->window()->screen()->geometry().contains(global))
            m_unreached << QStringLiteral("(%1, %2)").arg(global.x()).arg(global.y());
    }

    void step(const QString& what, bool full = true) {
        m_log << QLatin1String("# ") + what;
        canvas::Canvas* drawing = surface();
        if (!drawing) {
            m_log << QStringLiteral("@ closed");
            return;
        }
        const auto& ops = drawing->recorded();
        QStringList lines;
        for (std::size_t i = m_logged; i < ops.size(); ++i)
            lines << canvas::toString(ops[i]);
        m_logged = ops.size();
        if (full) {
            m_log << lines;
        } else {
            const QByteArray digest =
                QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha1);
            m_log << QStringLiteral("= %1 operations %2")
                         .arg(lines.size())
                         .arg(QString::fromLatin1(digest.toHex().left(16)));
        }
        toolkit::LiveWindow* live = m_program.window(m_name);
        if (m_isStudy) {
            m_log << QLatin1String("@ says \"") + live->textBox(QStringLiteral("Text1"))->text() +
                         u'"';
            m_log << QLatin1String("@ CONTINUER ") +
                         (live->button(QStringLiteral("Command1"))->isHidden()
                              ? QLatin1String("hidden")
                              : QLatin1String("shown"));
        }
        if (const canvas::Explainer* explainer =
                support::explainerOf(m_program.registry.form(m_name));
            explainer && explainer->sentence())
            m_log << QLatin1String("@ sentence \"") + *explainer->sentence() + u'"';
    }

    support::Program m_program;
    QString m_name;
    bool m_isStudy;
    bool m_exposed = false;
    std::size_t m_logged = 0;
    QStringList m_log;
    QStringList m_unreached;
};

// The drags of the session, from where the free points stand once the figure is built.
void dragEveryPoint(Session& s) {
    const canvas::Figure* figure = s.figure();
    const int count = figure->count();
    std::vector<QPointF> home(figure->points().begin(), figure->points().end());
    const auto name = [&](int k) { return figure->name(k); };
    const auto degenerate = [&](int k, QPointF to, const QString& what) {
        s.drag(home[std::size_t(k)], to, name(k) + u' ' + what + u' ' + toText(to), true);
        // Back home: the press takes whatever point stands there last in the hit test's order.
        s.drag(to, home[std::size_t(k)], QStringLiteral("back ") + toText(home[std::size_t(k)]),
               false);
        home.assign(s.figure()->points().begin(), s.figure()->points().end());
    };
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < count; ++j) {
            if (j == k)
                continue;
            const QPointF p = home[std::size_t(k)], q = home[std::size_t(j)];
            degenerate(k, q, QStringLiteral("onto ") + name(j));
            degenerate(k, {p.x(), q.y()}, QStringLiteral("level with ") + name(j));
            degenerate(k, {q.x(), p.y()}, QStringLiteral("above ") + name(j));
        }
        const int j = (k + 1) % count, m = (k + 2) % count;
        degenerate(k, (home[std::size_t(j)] + home[std::size_t(m)]) / 2,
                   QStringLiteral("between ") + name(j) + QLatin1String(" and ") + name(m));
    }
    // Small moves, as a pupil observing the figure makes them.
    for (int k = 0; k < count; ++k) {
        const QPointF from = s.figure()->point(k);
        const QPointF pixel = s.surface()->toWidget(from);
        QPointF offset = QPointF(13, -7) * (k + 1);
        if (!s.surface()->rect().contains((pixel + offset).toPoint()))
            offset = -offset;
        const QPointF to = s.surface()->toUnit(pixel + offset);
        s.drag(from, to, name(k) + QLatin1String(" moved ") + toText(to), true);
    }
}

QString logPath(const QString& window, double scale) {
    return kLogFolder + u'/' + window + QStringLiteral("-x%1.log").arg(scale);
}

}  // namespace

class TestDrawingLogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolkit::setScaleFactor(1); }

    void sameAsRecorded_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<double>("scale");
        for (double scale : {1.0, 2.0})
            for (const app::ExampleChain& chain : app::exampleChains())
                for (app::Activity activity : {app::Activity::Study, app::Activity::Writing,
                                               app::Activity::Diagram, app::Activity::WrapUp}) {
                    const QString window = activity == app::Activity::Study
                                               ? chain[activity].window.toString()
                                               : chain[activity].companion.toString();
                    QTest::addRow("%s at scale %g", qPrintable(window), scale) << window << scale;
                }
    }
    void sameAsRecorded() {
        QFETCH(QString, window);
        QFETCH(double, scale);
        toolkit::setScaleFactor(scale);
        const app::Example* example = app::catalogue().exampleOf(window);
        QVERIFY(example);
        const bool isStudy = example->chain[app::Activity::Study].window == window;
        Session s(window, isStudy);
        QVERIFY(s.exposed());
        if (isStudy) {
            const studytest::StandardFigure standard = studytest::standardFigure(example->number);
            for (int press = 1; press <= standard.constructionPresses; ++press) {
                QPoint design = studytest::kEmptyPixel;
                for (const auto& [number, pixel] : standard.placements)
                    if (number == press)
                        design = pixel;
                s.click(
                    s.designPixel(design),
                    QStringLiteral("press %1 %2").arg(press).arg(toText(s.unitOfDesign(design))));
            }
        }
        dragEveryPoint(s);
        QVERIFY2(s.unreached().isEmpty(),
                 qPrintable("off the screen: " + s.unreached().join(u' ')));

        const QString path = logPath(window, scale);
        QFile file(path);
        if (writing()) {
            QDir().mkpath(kLogFolder);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((s.log().join(u'\n') + u'\n').toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable("no log " + path));
        const QStringList kept = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList& now = s.log();
        QString step;
        for (qsizetype i = 0; i < std::max(kept.size(), now.size()); ++i) {
            const QString was = i < kept.size() ? kept[i] : QStringLiteral("(nothing)");
            const QString is = i < now.size() ? now[i] : QStringLiteral("(nothing)");
            if (was.startsWith(QLatin1String("# ")))
                step = was;
            if (was != is)
                QFAIL(qPrintable(QStringLiteral("line %1, at \"%2\": kept %3, now %4")
                                     .arg(i + 1)
                                     .arg(step, was, is)));
        }
    }
};

QTEST_MAIN(TestDrawingLogs)
#include "tst_drawinglogs.moc"
