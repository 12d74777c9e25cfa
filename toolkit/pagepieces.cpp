// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pagepieces.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVariant>
#include <algorithm>

namespace toolkit {
namespace {

// As many characters as the view lays out in a few milliseconds: a piece is never cut
// inside a paragraph or a table, so one may be longer.
constexpr int kPieceCharacters = 1000;
// What each turn of the event loop may give to pieces, in milliseconds, of the frame's 16:
// the view paints what changed in the same turn.
constexpr qint64 kTurnMilliseconds = 3;

// The shown part of a page: its pictures are the page's own, found in the page read, and
// nothing is ever fetched from a file.
class ShownPage : public QTextDocument {
public:
    explicit ShownPage(const QTextDocument* source) : m_source(source) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return m_source ? m_source->resource(type, name) : QVariant();
    }

private:
    const QTextDocument* m_source;
};

}  // namespace

PagePieces::PagePieces(std::unique_ptr<QTextDocument> source, std::function<void(int, int)> added)
    : m_source(std::move(source)), m_added(std::move(added)) {
    auto shown = std::make_unique<ShownPage>(m_source.get());
    shown->setUndoRedoEnabled(false);
    // What belongs to the whole page rather than to its paragraphs.
    shown->setDefaultTextOption(m_source->defaultTextOption());
    shown->setDefaultFont(m_source->defaultFont());
    shown->setDocumentMargin(m_source->documentMargin());
    shown->setIndentWidth(m_source->indentWidth());
    shown->setUseDesignMetrics(m_source->useDesignMetrics());
    shown->rootFrame()->setFrameFormat(m_source->rootFrame()->frameFormat());
    shown->setMetaInformation(QTextDocument::DocumentTitle,
                              m_source->metaInformation(QTextDocument::DocumentTitle));
    m_shown = shown.get();
    m_shownOwned = std::move(shown);
    m_next = m_source->rootFrame()->begin();
    addPiece();
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { addPieces(); });
}

PagePieces::~PagePieces() = default;

void PagePieces::start() {
    if (!isWhole())
        m_timer.start();
}

void PagePieces::addPieces() {
    // Another piece only if it is likely to end within the turn, as long as the longest yet.
    QElapsedTimer turn;
    turn.start();
    qint64 longest = 0;
    do {
        const qint64 before = turn.nsecsElapsed();
        addPiece();
        longest = std::max(longest, turn.nsecsElapsed() - before);
    } while (!isWhole() && turn.nsecsElapsed() + longest < kTurnMilliseconds * 1'000'000);
    if (isWhole())
        m_timer.stop();
}

void PagePieces::addPiece() {
    if (!m_shown || isWhole()) {
        m_next = QTextFrame::iterator();
        return;
    }
    // A piece starts with a paragraph and ends after a paragraph or a table, whole.
    const QTextBlock first = m_next.currentBlock();
    const int from =
        first.isValid() ? first.position() : m_next.currentFrame()->firstPosition() - 1;
    int to = from;
    int characters = 0;
    bool endsWithFrame = false;
    while (!m_next.atEnd()) {
        if (const QTextFrame* frame = m_next.currentFrame()) {
            to = frame->lastPosition() + 1;
            characters += frame->lastPosition() - frame->firstPosition() + 2;
            endsWithFrame = true;
        } else {
            const QTextBlock block = m_next.currentBlock();
            to = block.position() + block.length() - 1;
            characters += block.length();
            endsWithFrame = false;
        }
        ++m_next;
        if (characters >= kPieceCharacters && !m_next.atEnd() && !m_next.currentFrame())
            break;
    }
    QTextCursor selection(m_source.get());
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    const QTextDocumentFragment piece(selection);

    QTextCursor at(m_shown.data());
    at.movePosition(QTextCursor::End);
    at.beginEditBlock();
    // The paragraph a piece starts is the one at the end of what is shown: the first one, the
    // one Qt keeps after a table, or a new one.
    if (!m_first && !m_afterFrame)
        at.insertBlock();
    const int start = at.position();
    if (first.isValid()) {
        at.setBlockFormat(first.blockFormat());
        at.setBlockCharFormat(first.charFormat());
    }
    at.insertFragment(piece);
    at.endEditBlock();
    m_first = false;
    m_afterFrame = endsWithFrame;
    if (m_added)
        m_added(start, at.position());
}

}  // namespace toolkit
