// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "canvas/constructions.h"
#include "canvas/degenerate.h"

namespace canvas {

class Canvas;
class Figure;

// What builds an object from others: a construction of constructions.h, with the formula the
// figure writes it with.
enum class Construction {
    Midpoint,
    FourthVertex,
    SymmetricPoint,
    FootOfPerpendicular,
    SecondIntersection,
    Circumcentre,
    CircumcircleCentre,
    Orthocentre,
    Distance,
    PerpendicularBisector,
    PerpendicularThrough,
    LineThroughPointsRise,
    LineThroughPointsDrop,
    LineThroughPointsSteep,
};

enum class WhenUndefined { Kept, Hidden };

// A name of the figure: a free point (from 0, in the hit test's order) or a declared object,
// numbered after them.
using Ref = int;

struct DeclaredObject {
    QString name;
    Construction construction = Construction::Midpoint;
    std::vector<Ref> of;
    WhenUndefined undefined = WhenUndefined::Kept;
    int slot = 0;  // where its value is kept; shared by the objects declared with one `keptIn`
};

// How a line that may be steep is drawn: down (x = f(y)) when its ordinates pass `beyond`.
enum class SteepKept { Together, Apart };
struct SteepRule {
    double beyond = 0;
    SteepKept kept = SteepKept::Together;
};

// One step of a drawing, run in order.
struct DrawStep {
    enum class Kind { Width, Compute, Dot, Segment, Line, Circle, Place };
    Kind kind = Kind::Width;
    int width = 1;
    Ref a = -1;           // the object, the dot, the first end, the centre, the placed point
    Ref b = -1;           // the second end, the radius
    std::vector<Ref> of;  // inputs that replace the object's own for this step
    QString label;
    std::optional<QColor> ink;
    double far = 1;
    std::optional<SteepRule> steep;
    QStringList drawn;  // the names it puts on the figure ("A", "[AB]", "[BA]", "cercle I")
};
using Drawing = std::vector<DrawStep>;

// One situation of the figure: all its conditions true, the first situation found wins.
struct Situation {
    struct Condition {
        enum class Kind {
            Coincide,
            Aligned,
            Parallel,
            Level,
            Undefined,
            UndefinedAll,
            Outside,
            Uses
        };
        Kind kind = Kind::Coincide;
        std::vector<std::vector<Ref>> groups;  // points (Coincide, Outside, Undefined...) or tuples
    };
    QString name;
    std::vector<Condition> when;
    std::optional<QStringList> names;
    QString says;
    // What the sentence says of the drawn objects, by their names ("BEDF", "H", "(OH)"): the
    // ones flattened, the ones no longer defined, the ones drawn from an old value.
    QStringList flat, undefined, old;
};

// One phrase of the figure's description, said once everything it needs is drawn: objects by
// name, segments as "[AB]", circles as "cercle I".
struct DescribedPart {
    QString says;
    QStringList needs;
};

// How a study runs: its start, the presses that build it, what its moves lead to.
struct StudyDeclaration {
    enum class Start { OnLoad, OnActivate };
    enum class Release { OnMove, FromMove, AfterMoves };
    struct Press {
        Drawing steps;
        std::optional<QString> says;
    };
    Start start = Start::OnLoad;
    double tolerance = 4;
    QString says;
    std::vector<Press> presses;
    std::optional<QString> pressSays;
    Release release = Release::OnMove;
    int moves = 10;
    QString observation;
    Drawing observationDrawing;
    Drawing draw;
};

// How each companion window of the figure runs, by activity ("diagram", "proof", "wrapUp").
struct CompanionDeclaration {
    enum class LoadStep { Hint, Activity, Place };
    struct Window {
        std::vector<QPointF> places;
        std::vector<LoadStep> load;
        bool grabClearedOnLoad = false;
        bool hintReprinted = true;
        Drawing draw;
    };
    QString hint;
    std::map<QString, Window> windows;
};

// A figure as its example declares it: free points, constructed objects, what each window draws
// and says, and its situations. Read once from the example's figure.json.
class FigureDeclaration {
public:
    // The declaration in this file (an example's figure.json), read once; null, with a warning
    // that names the file and what is wrong, when it is missing or malformed.
    static const FigureDeclaration* read(const QString& file);
    // From a document, for tests and tools; `error` says what is wrong when it gives nothing.
    static std::unique_ptr<FigureDeclaration> fromJson(const QJsonObject& json, QString* error);

    const QStringList& points() const { return m_points; }
    const std::vector<DeclaredObject>& objects() const { return m_objects; }
    int slotCount() const { return m_slots; }
    const std::vector<Situation>& situations() const { return m_situations; }
    const std::optional<StudyDeclaration>& study() const { return m_study; }
    const CompanionDeclaration& companion() const { return m_companion; }
    const std::vector<DescribedPart>& description() const { return m_description; }
    const CompanionDeclaration::Window* companionWindow(const QString& activity) const;
    // The name of a free point or an object.
    QString nameOf(Ref ref) const;
    std::optional<Ref> find(const QString& name) const;

private:
    friend class DeclarationReader;
    QStringList m_points;
    std::vector<DeclaredObject> m_objects;
    int m_slots = 0;
    std::vector<Situation> m_situations;
    std::optional<StudyDeclaration> m_study;
    CompanionDeclaration m_companion;
    std::vector<DescribedPart> m_description;
};

// A declared figure's values where one window draws it: the kept value of every object, which
// outlives the window's Unload as the form does.
class FigureValues {
public:
    explicit FigureValues(const FigureDeclaration& declaration);

    // Runs a drawing on the figure's surface; `press` is where a construction press landed.
    void run(const Drawing& drawing, Figure& figure, std::optional<QPointF> press = std::nullopt);

    // What the figure shows, as its declaration names it ("parallélogramme ABCD ; médiatrice de
    // [AB]"): the phrases whose objects were drawn since forgetDrawn(), then the sentence of
    // `situation` when there is one.
    QString describe(const Check& situation) const;
    // The drawing starts again (the surface was cleared).
    void forgetDrawn() { m_drawn.clear(); }

    // What has gone wrong with the figure where its free points are now, computed afresh; only
    // the objects `drawing` uses count for the constructions that fail.
    Check check(std::span<const QPointF> freePoints, const Drawing& drawing,
                const Frame& frame) const;

private:
    struct Value {
        QPointF point;
        double number = 0;
        LineEnds ends;
        LineEnds down;  // a steep line's, when kept apart
        bool defined = false;
    };
    QPointF pointOf(Ref ref, const Figure& figure) const;
    double numberOf(Ref ref) const;
    // An object declared hidden while undefined, whose construction failed when last computed.
    bool hiddenNow(Ref ref) const;
    void drawLine(const DrawStep& step, Figure& figure);

    const FigureDeclaration& m_declaration;
    std::vector<Value> m_slots;
    QSet<QString> m_drawn;  // names of what was drawn since the surface was last cleared
};

}  // namespace canvas
