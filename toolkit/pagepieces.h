// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <functional>
#include <memory>

namespace toolkit {

// A long page given to its view a piece at a time. Laying a page out costs far more than reading
// it, and the view lays a document given whole out in steps that grow to hundreds of thousands
// of characters, each keeping the window from answering for a fifth of a second. A piece added
// at the end of what the view shows is laid out alone, within a frame: the window answers while
// the rest comes, and the page grows below what the pupil reads.
class PagePieces {
public:
    // Pages of more characters than this are given in pieces; every shipped page is far shorter
    // and is given whole, as before.
    static constexpr int kWholePageCharacters = 30000;

    // The page read (source) is kept until it is given whole; the document to show, holding its
    // first piece, is returned by shown(), to be given to the view. Told, after each piece,
    // which positions of the shown document it added.
    PagePieces(std::unique_ptr<QTextDocument> source, std::function<void(int, int)> added);
    ~PagePieces();
    PagePieces(const PagePieces&) = delete;
    PagePieces& operator=(const PagePieces&) = delete;

    static bool isLong(const QTextDocument& page) {
        return page.characterCount() > kWholePageCharacters;
    }

    // The document to show, until the view takes it (then owned by the view).
    std::unique_ptr<QTextDocument> takeShown() { return std::move(m_shownOwned); }
    // The page as it was read, whole.
    const QTextDocument& source() const { return *m_source; }
    bool isWhole() const { return m_next.atEnd(); }
    // The rest is given at idle, after the view has shown what it holds.
    void start();

private:
    void addPieces();
    void addPiece();

    std::unique_ptr<QTextDocument> m_source;
    std::unique_ptr<QTextDocument> m_shownOwned;
    QPointer<QTextDocument> m_shown;
    QTextFrame::iterator m_next;
    bool m_first = true;
    bool m_afterFrame = false;
    std::function<void(int, int)> m_added;
    QTimer m_timer;
};

}  // namespace toolkit
