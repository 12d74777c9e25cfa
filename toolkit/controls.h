// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "toolkit/arrows.h"
#include "toolkit/layout.h"
#include "toolkit/pagefile.h"

namespace toolkit {

// A control's address in its window: name and, for a control array, its index (-1 otherwise).
struct ControlId {
    QString name;
    int index = -1;
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

QString toString(const ControlId& id);  // "Text5(3)", "Command1"

// What a stored text shows: its line breaks as new lines.
QString displayText(const QString& stored);

class TextBox;

// What a text box is for, as far as a screen reader cares: a message line announces each new text;
// a statement is a stop of the keyboard, the first of its window, read whole.
enum class TextUse { Plain, Message, Statement };

// Receives the presses of draggable text boxes; the window that owns the boxes implements it.
class DragHost {
public:
    virtual ~DragHost() = default;
    virtual void dragStarted(TextBox* source, QPoint globalPos) = 0;
    virtual void dragMoved(QPoint globalPos) = 0;
    virtual void dragReleased(QPoint globalPos) = 0;
    virtual bool dragging() const = 0;
};

// A text box as the layouts store it. The stored text (with its "\r\n") is the model and is what
// text() returns; only the display turns line breaks into new lines. The pupil never types in it.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // ground: the colours of the window the box stands in, which it takes as its own.
    TextBox(const ControlLayout& layout, DragHost* dragHost, QWidget* parent,
            const QPalette& ground);

    const ControlId& id() const { return m_id; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool isDraggable() const { return m_draggable; }

    TextUse use() const { return m_use; }
    void setUse(TextUse use);
    // Kept as it is from now on (a line of the proof verified right): it looks and answers the
    // mouse as an unavailable box, takes no drop and is never picked up, and the keys still reach
    // it, so that the finished proof can be read again line by line.
    void keep();
    bool isKept() const { return m_kept; }
    // How a screen reader names the box: its place, then " : " and what it shows; the place alone,
    // or whenEmpty if given, while it shows nothing ("case 2 sur 5 : propriété").
    void setSpokenPlace(const QString& place, const QString& whenEmpty = {});
    // What a screen reader says of the box after its text: where it stands among the others
    // ("déduite de la case 2 ; mène à la case 4").
    void setSpokenStructure(const QString& structure);
    // Its place and what it shows, without its structure: what is said when it is filled.
    QString spokenText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateAccessibleName();
    void lookUnavailableToTheMouse();
    Qt::TextInteractionFlags mouseInteraction() const;

    ControlId m_id;
    QString m_text;
    QString m_tag;
    QString m_roleName;
    QString m_place;
    QString m_whenEmpty;
    QString m_structure;
    TextUse m_use = TextUse::Plain;
    bool m_announcePending = false;
    bool m_draggable = false;
    bool m_mouseThrough = false;  // reached by the keyboard, unavailable to the mouse
    bool m_kept = false;
    DragHost* m_dragHost = nullptr;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const ControlLayout& layout, QWidget* parent);
    const ControlId& id() const { return m_id; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ControlId m_id;
};

// An image control or a picture box: a stored picture, stretched to the control or drawn at its
// natural size (times the scale) from the top left corner. It is read when first painted, at the
// size it is shown.
class PictureControl : public QLabel {
    Q_OBJECT
public:
    PictureControl(const ControlLayout& layout, QWidget* parent);
    const ControlId& id() const { return m_id; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press on a picture is a press on a control, never on the window's background.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ControlId m_id;
    QString m_file;
    std::optional<ArrowShape> m_arrow;
    bool m_stretch = false;
    std::optional<QColor> m_background;
};

// A straight line control: nothing but a line of the stored width, in design pixels.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(const ControlLayout& layout, QWidget* parent);
    const ControlId& id() const { return m_id; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlId m_id;
    QLineF m_lineTwips;
    int m_widthPixels = 1;
    QColor m_color;
};

class PageReadingJob;
class PagePieces;

// Reads a page on the thread that reads the pages the windows show, and hands it to done on
// the interface's thread; nothing is handed over once context is gone.
void readPageAway(const QString& fileName, const PageReading& reading, QObject* context,
                  std::function<void(OpenedPage)> done);

// A copy of a page as the view shows it, its pictures back at the page's own size (the view
// shrinks the wide ones to its width): for paper.
std::unique_ptr<QTextDocument> pageAtItsOwnSize(const QTextDocument& shown);

// A read-only view of a formatted page, read from its file when the window is created. The page
// is read away from the interface's thread: a page read within a moment is shown at once, a
// longer one after a short French line and a progress bar, the window answering meanwhile.
// Whether a page view, as it is made, waits a moment for its page: one read within it shows at
// once. A view made ahead of its window's showing need not; its window waits when shown.
enum class PageWait { AMoment, None };

class RichTextView : public QTextBrowser {
    Q_OBJECT
public:
    RichTextView(const ControlLayout& layout, QWidget* parent, PageWait wait = PageWait::AMoment);
    ~RichTextView() override;
    // A page still being read is waited for a moment, as a view waits when it is made.
    void waitAMomentForPage();
    const ControlId& id() const { return m_id; }
    const QString& fileName() const { return m_fileName; }
    // The page is read and shown (rather than the line that says it is being read).
    bool isRead() const { return m_read; }
    // The page is in the view whole (a long one is given to it a piece at a time, after it is
    // read).
    bool isWhole() const;

    QVariant loadResource(int type, const QUrl& name) override;

Q_SIGNALS:
    void pageShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Over the page as Qt draws it, what its layout leaves out: borders, double underlines and
    // tab leaders.
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PageReadingJob;
    void showPage(std::unique_ptr<QTextDocument> page, const QString& figures);
    void showProgress(int percent);
    // Pictures wider than the view are shrunk to its width, keeping their proportions, and
    // drawn from a copy scaled smoothly; narrower ones keep the page's size. Those of the
    // blocks between two positions, or all.
    void fitPictures(int from = 0, int to = -1);

    ControlId m_id;
    QString m_fileName;
    double m_topMargin = 0;  // pixels kept above the text
    bool m_read = false;
    std::shared_ptr<PageReadingJob> m_job;
    std::unique_ptr<PagePieces> m_pieces;  // a long page, while it is given to the view
    QPointer<QWidget> m_progressBar;
};

// The font a stored font stands for on this screen: the same size in design pixels, times the
// scale factor. The stored family is used where it exists; otherwise the system's sans serif.
QFont screenFont(const StoredFont& stored);
// The same at a given scale, for what is laid out once for every screen.
QFont fontAtScale(const StoredFont& stored, double scale);
QString screenFamily(const QString& storedFamily);

// A stored picture from the program's content (":/content/pictures/<file>"), as stored; null if
// missing. Each is read once per run.
QPixmap storedPicture(const QString& file);
// Its size as stored, read from the file's header; empty if missing.
QSize storedPictureSize(const QString& file);
// The picture read straight at this size, to be painted as it is: an enlargement is done once,
// by the reader, instead of at every paint. The last size asked of each picture is kept.
QImage storedPictureAt(const QString& file, QSize size);

}  // namespace toolkit
