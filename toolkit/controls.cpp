// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <QThreadPool>
#include <QVBoxLayout>

#include "rtf/decorations.h"
#include "rtf/reader.h"
#include "toolkit/accessibility.h"
#include "toolkit/pagefile.h"
#include "toolkit/pagepieces.h"
#include "toolkit/units.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace toolkit {
namespace {

ControlId idOf(const ControlLayout& layout) {
    return {layout.name, layout.index};
}

// A box's colours, set on it at once: each change of a widget's palette is carried to its
// viewport and scroll bars, so three changes cost three times one.
QPalette textBoxPalette(QPalette palette, const ControlLayout& layout) {
    const QColor back = layout.backColor.value_or(Qt::white);
    palette.setColor(QPalette::Base, back);
    if (layout.backColor)
        palette.setColor(QPalette::Window, back);
    // The same colour in every state: a disabled box keeps its colours but is greyed by the
    // lighter text colour below, as the labels are meant to look.
    const QColor fore = layout.foreColor.value_or(Qt::black);
    palette.setColor(QPalette::Active, QPalette::Text, fore);
    palette.setColor(QPalette::Inactive, QPalette::Text, fore);
    palette.setColor(QPalette::Disabled, QPalette::Base, back);
    if (layout.backColor)
        palette.setColor(QPalette::Disabled, QPalette::Window, back);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    return palette;
}

// Placed before it is shown: a control shown before it has a size first works out a size of its
// own, which for a text box means laying out its text for nothing.
void placeAndShow(QWidget* control, const ControlLayout& layout) {
    control->setGeometry(twipsToPixels(layout.geometry));
    control->setVisible(layout.visible);
}

}  // namespace

QString displayText(const QString& stored) {
    QString shown = stored;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString toString(const ControlId& id) {
    return id.index < 0 ? id.name : QStringLiteral("%1(%2)").arg(id.name).arg(id.index);
}

QString screenFamily(const QString& storedFamily) {
    // Each question to the font database runs the system's whole font configuration again: a
    // stored family is looked up once per run, not once per control.
    static QHash<QString, QString> resolved;
    if (const auto it = resolved.constFind(storedFamily); it != resolved.constEnd())
        return *it;
    QString family = storedFamily;
    if (!QFontDatabase::hasFamily(storedFamily)) {
        // The layouts were measured in a narrow sans serif; the metric twin of Arial keeps their
        // texts inside their boxes, where the wide default sans serif would spill over.
        static const QString narrowSans = [] {
            for (const char* name : {"Liberation Sans", "Arial", "Nimbus Sans", "FreeSans"})
                if (QFontDatabase::hasFamily(QLatin1String(name)))
                    return QString::fromLatin1(name);
            return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        }();
        family = narrowSans;
    }
    resolved.insert(storedFamily, family);
    return family;
}

QFont screenFont(const StoredFont& stored) {
    return fontAtScale(stored, scaleFactor());
}

QFont fontAtScale(const StoredFont& stored, double scale) {
    QFont font(screenFamily(stored.family));
    // The stored fonts were narrower still than their stand-in: a tenth narrower, the stored
    // texts keep to their boxes as they were laid out ("OA = OB" on one line in its box).
    if (font.family() != stored.family)
        font.setStretch(90);
    // Points at the 96 dots per inch the layouts were drawn for, then the design scale.
    font.setPixelSize(std::max(1, int(std::lround(stored.pointSize * 96.0 / 72.0 * scale))));
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    return font;
}

namespace {

QString picturePath(const QString& file) {
    return QStringLiteral(":/content/pictures/") + file;
}

}  // namespace

QPixmap storedPicture(const QString& file) {
    if (file.isEmpty())
        return {};
    static QHash<QString, QPixmap> read;
    if (const auto it = read.constFind(file); it != read.constEnd())
        return *it;
    const QPixmap picture(picturePath(file));
    read.insert(file, picture);
    return picture;
}

QSize storedPictureSize(const QString& file) {
    if (file.isEmpty())
        return {};
    static QHash<QString, QSize> sizes;
    if (const auto it = sizes.constFind(file); it != sizes.constEnd())
        return *it;
    const QSize size = QImageReader(picturePath(file)).size();
    sizes.insert(file, size);
    return size;
}

QImage storedPictureAt(const QString& file, QSize size) {
    if (file.isEmpty() || size.isEmpty())
        return {};
    static QHash<QString, QImage> lastRead;
    if (const auto it = lastRead.constFind(file); it != lastRead.constEnd() && it->size() == size)
        return *it;
    QImageReader reader(picturePath(file));
    if (reader.size() != size)
        reader.setScaledSize(size);
    const QImage picture = reader.read();
    lastRead.insert(file, picture);
    return picture;
}

// ---- TextBox ----

TextBox::TextBox(const ControlLayout& layout, DragHost* dragHost, QWidget* parent,
                 const QPalette& ground)
    : QPlainTextEdit(parent),
      m_id(idOf(layout)),
      m_tag(layout.tag),
      m_roleName(layout.accessibleName),
      m_draggable(layout.draggable),
      m_dragHost(dragHost) {
    setObjectName(toString(m_id));
    setReadOnly(true);
    setTextInteractionFlags(mouseInteraction());
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(layout.multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setFrameShape(layout.hasBorder ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
    document()->setDocumentMargin(1);
    // A box in its window's font keeps it as the window's: set again on the box, it would go
    // over the box's parts once more for nothing.
    if (const QFont font = screenFont(layout.font); !parent || font != parent->font())
        setFont(font);
    // The window's colours held as the box's own: the window takes them only after its controls,
    // and then changes nothing in the box nor in its parts.
    setPalette(textBoxPalette(ground, layout));
    // Each new option lays the document out again: a box aligned as the document already is
    // keeps its option.
    const Qt::Alignment alignment = layout.alignment == TextAlignment::Center  ? Qt::AlignHCenter
                                    : layout.alignment == TextAlignment::Right ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
    if (QTextOption option = document()->defaultTextOption(); option.alignment() != alignment) {
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }
    if (!layout.toolTip.isEmpty()) {
        setToolTip(layout.toolTip);
        setAccessibleDescription(layout.toolTip);
    }
    setEnabled(layout.enabled);
    placeAndShow(this, layout);
    // The keyboard reaches a box the pupil moves with Tab; the mouse never gives it the focus.
    setFocusPolicy(layout.draggable ? Qt::TabFocus : Qt::ClickFocus);
    viewport()->setCursor(layout.draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // A box filled by its window as it loads starts empty, as its new document already is.
    if (layout.text.isEmpty())
        updateAccessibleName();
    else
        setText(layout.text);
}

void TextBox::setText(const QString& text) {
    const bool changed = text != m_text;
    m_text = text;
    // The same text again in a box the pupil has not touched (no selection, nothing scrolled) is
    // already shown as it would be: laid out again, every line would be shaped once more.
    const QTextCursor cursor = textCursor();
    const bool untouched = cursor.position() == 0 && !cursor.hasSelection() &&
                           verticalScrollBar()->value() == 0 && horizontalScrollBar()->value() == 0;
    if (changed || !untouched) {
        setPlainText(displayText(text));
        // A line keeps the glyphs it was laid out with: else its layout lets them go and the
        // first paint shapes every line a second time.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    updateAccessibleName();
    if (m_use == TextUse::Message && changed && !text.isEmpty()) {
        // Said once the window is there to be heard, not while it is still being built.
        m_announcePending = true;
        if (isVisible() && window()->isActiveWindow()) {
            m_announcePending = false;
            announce(this);
        }
    }
}

void TextBox::setUse(TextUse use) {
    m_use = use;
    if (use == TextUse::Statement && !m_draggable) {
        // A statement is reached by Tab, as the first stop of its window. One stored as
        // unavailable stays as it looks and as the mouse knows it.
        if (!isEnabled()) {
            setEnabled(true);
            lookUnavailableToTheMouse();
        }
        setFocusPolicy(m_mouseThrough ? Qt::TabFocus : Qt::StrongFocus);
    }
    updateAccessibleName();
}

void TextBox::keep() {
    if (m_kept)
        return;
    m_kept = true;
    lookUnavailableToTheMouse();
    setFocusPolicy(Qt::TabFocus);
}

void TextBox::lookUnavailableToTheMouse() {
    // Greyed as an unavailable box, and a press on it is a press on the window; enabled all the
    // same, since Qt gives no focus to a disabled widget.
    QPalette greyed = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        if (r == QPalette::NoRole)
            continue;
        greyed.setColor(QPalette::Active, r, greyed.color(QPalette::Disabled, r));
        greyed.setColor(QPalette::Inactive, r, greyed.color(QPalette::Disabled, r));
    }
    setPalette(greyed);
    viewport()->setCursor(Qt::ArrowCursor);
    m_mouseThrough = true;
}

Qt::TextInteractionFlags TextBox::mouseInteraction() const {
    return m_draggable ? Qt::NoTextInteraction
                       : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
}

void TextBox::focusInEvent(QFocusEvent* event) {
    // Reached by the keyboard, a box shows no caret: the frame around it shows where the pupil
    // is. A press of the mouse gives it back the selection it always had.
    if (!m_draggable)
        setTextInteractionFlags(event->reason() == Qt::MouseFocusReason
                                    ? mouseInteraction()
                                    : Qt::TextSelectableByMouse);
    QPlainTextEdit::focusInEvent(event);
}

void TextBox::setSpokenStructure(const QString& structure) {
    m_structure = structure;
    updateAccessibleName();
}

QString TextBox::spokenText() const {
    const QString shown = displayText(m_text).simplified();
    const bool looksEmpty = shown.isEmpty() || shown == QLatin1String("?");
    const QString place = m_place.isEmpty() ? m_roleName : m_place;
    if (looksEmpty)
        return !m_whenEmpty.isEmpty() ? m_whenEmpty : !place.isEmpty() ? place : shown;
    return place.isEmpty() ? shown : place + QLatin1String(" : ") + shown;
}

void TextBox::setSpokenPlace(const QString& place, const QString& whenEmpty) {
    m_place = place;
    m_whenEmpty = whenEmpty;
    updateAccessibleName();
}

void TextBox::updateAccessibleName() {
    const QString shown = displayText(m_text).simplified();
    if (m_use == TextUse::Message) {
        setAccessibleName(shown);
        return;
    }
    // A box with text is read whole through its text, after its place; an empty one is named by
    // its place, or its role; then comes where it stands among the others.
    const QString spoken = spokenText();
    setAccessibleName(m_structure.isEmpty() ? spoken : spoken + QLatin1String(" ; ") + m_structure);
}

bool TextBox::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::WindowActivate && m_announcePending && isVisible()) {
        m_announcePending = false;
        announce(this);
    }
    return handled;
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (m_mouseThrough)
        return event->ignore();
    if (m_draggable && m_dragHost && isEnabled() && !m_kept) {
        m_dragHost->dragStarted(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_mouseThrough)
        return event->ignore();
    if (m_dragHost && m_dragHost->dragging()) {
        m_dragHost->dragMoved(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_mouseThrough)
        return event->ignore();
    if (m_dragHost && m_dragHost->dragging()) {
        m_dragHost->dragReleased(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_mouseThrough)
        return event->ignore();
    // A quick second press on a draggable box is a second drag, not a word selection.
    if (m_draggable)
        return mousePressEvent(event);
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_mouseThrough)
        return event->ignore();
    event->accept();
}

// ---- CommandButton ----

CommandButton::CommandButton(const ControlLayout& layout, QWidget* parent)
    : QPushButton(layout.text, parent), m_id(idOf(layout)) {
    setObjectName(toString(m_id));
    setFont(screenFont(layout.font));
    setAutoDefault(false);
    if (!layout.toolTip.isEmpty())
        setToolTip(layout.toolTip);
    setEnabled(layout.enabled);
    placeAndShow(this, layout);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // Enter, on the main keys or the keypad, presses a focused button as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---- PictureControl ----

PictureControl::PictureControl(const ControlLayout& layout, QWidget* parent)
    : QLabel(parent),
      m_id(idOf(layout)),
      m_file(layout.picture),
      m_arrow(arrowShape(layout.picture)),
      m_stretch(layout.stretch),
      m_background(layout.backColor) {
    setObjectName(toString(m_id));
    setFrameShape(layout.kind == ControlKind::PictureBox && layout.hasBorder ? QFrame::Box
                                                                             : QFrame::NoFrame);
    if (!layout.toolTip.isEmpty())
        setToolTip(layout.toolTip);
    if (!layout.toolTip.isEmpty())
        setAccessibleName(layout.toolTip);
    placeAndShow(this, layout);
}

void PictureControl::setStretch(bool stretch) {
    m_stretch = stretch;
    update();
}

void PictureControl::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        if (m_background)
            painter.fillRect(rect(), *m_background);
        if (m_arrow && m_stretch && scaleFactor() != 1.0) {
            // Drawn at the size it is shown rather than enlarged from its few pixels.
            paintArrow(painter, contentsRect(), *m_arrow);
        } else if (const QSize stored = storedPictureSize(m_file); !stored.isEmpty()) {
            const QRect target = m_stretch
                                     ? contentsRect()
                                     : QRect(contentsRect().topLeft(), stored * scaleFactor());
            if (target.width() >= stored.width() && target.height() >= stored.height()) {
                // Shown at its size or larger (the title over the whole screen): read at that
                // size once, then copied as it is.
                painter.drawImage(target.topLeft(), storedPictureAt(m_file, target.size()));
            } else {
                // Made smaller (the diagrams' arrows): fitted by the painter, as at the size
                // the layouts were drawn for, where a reduction by the reader gives other pixels.
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(target, storedPicture(m_file));
            }
        }
    }
    QFrame::paintEvent(event);
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// ---- LineControl ----

LineControl::LineControl(const ControlLayout& layout, QWidget* parent)
    : QWidget(parent),
      m_id(idOf(layout)),
      m_lineTwips(layout.line),
      m_widthPixels(std::max(1, layout.lineWidth)),
      m_color(layout.foreColor.value_or(Qt::black)) {
    setObjectName(toString(m_id));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The widget spans the line plus half its width on every side.
    const double margin = m_widthPixels * kTwipsPerDesignPixel;
    const QRectF box = QRectF(m_lineTwips.p1(), m_lineTwips.p2())
                           .normalized()
                           .adjusted(-margin, -margin, margin, margin);
    setGeometry(twipsToPixels(box));
    setVisible(layout.visible);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(m_color, m_widthPixels * scaleFactor());
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPoint origin = pos();
    painter.drawLine(QPointF(twipsToPixels(m_lineTwips.p1()) - origin),
                     QPointF(twipsToPixels(m_lineTwips.p2()) - origin));
}

// ---- RichTextView ----

// A page being read on a worker thread. The view and the job share it; the worker only ever
// touches the job, and the view is reached on the interface's thread alone.
class PageReadingJob {
public:
    std::mutex mutex;
    std::condition_variable done;
    std::optional<OpenedPage> page;  // set once, by the worker
    QString figures;                 // what the page's figures show, found by the worker
    std::atomic<bool> cancelled = false;
    std::atomic<int> percent = -1;
    QPointer<RichTextView> view;  // read on the interface's thread only

    static void arrive(const std::shared_ptr<PageReadingJob>& job) {
        if (!job->view || job->view->m_read)
            return;
        std::unique_lock lock(job->mutex);
        if (!job->page)
            return;
        std::unique_ptr<QTextDocument> document = std::move(job->page->document);
        const QString figures = job->figures;
        lock.unlock();
        job->view->showPage(std::move(document), figures);
    }
};

namespace {

// As long as a window waits for its page before it shows the line that says it is being read:
// a page read within it (all the pages shipped) is shown at once, as if read on the spot.
constexpr std::chrono::milliseconds kWaitForPage{10};

// Pages are read one after the other on a thread of their own that stays for the whole run:
// what a page's reading allocates comes from one arena, used again by the next page, rather
// than from a new thread's each time.
QThreadPool& pageReader() {
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

}  // namespace

void readPageAway(const QString& fileName, const PageReading& reading, QObject* context,
                  std::function<void(OpenedPage)> done) {
    QThread* const interfaceThread = context->thread();
    pageReader().start([fileName, reading, receiver = QPointer<QObject>(context),
                        done = std::move(done), interfaceThread]() mutable {
        auto page = std::make_shared<OpenedPage>(readPage(fileName, reading));
        if (page->document)
            page->document->moveToThread(interfaceThread);
        // The receiver is looked at on the interface's thread only, where it may go.
        if (QCoreApplication* const application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application,
                [receiver, page, done = std::move(done)] {
                    if (receiver)
                        done(std::move(*page));
                },
                Qt::QueuedConnection);
    });
}

std::unique_ptr<QTextDocument> pageAtItsOwnSize(const QTextDocument& shown) {
    std::unique_ptr<QTextDocument> page(shown.clone());
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock b = page->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid() || !image.hasProperty(rtf::kPageWidthProperty))
                continue;
            QString original = image.name();
            if (const qsizetype mark = original.indexOf(QLatin1Char('#')); mark >= 0)
                original.truncate(mark);
            image.setName(original);
            image.setWidth(image.doubleProperty(rtf::kPageWidthProperty));
            image.setHeight(image.doubleProperty(rtf::kPageHeightProperty));
            // A fragment of pictures of one format holds one character each.
            for (int i = 0; i < fragment.length(); ++i)
                pictures.push_back({fragment.position() + i, image});
        }
    }
    QTextCursor editing(page.get());
    for (const Picture& picture : pictures) {
        editing.setPosition(picture.position);
        editing.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        editing.setCharFormat(picture.format);
    }
    return page;
}

RichTextView::RichTextView(const ControlLayout& layout, QWidget* parent, PageWait wait)
    : QTextBrowser(parent), m_id(idOf(layout)), m_fileName(layout.fileName) {
    setObjectName(toString(m_id));
    // The pupil reads and may select and copy; nothing in a page leads anywhere else.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    // Selectable with the mouse only: a page shows no caret.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // A page is black on white and its scroll bars have the desktop's colours, whatever the
    // colours of the window around it: every role is set, so that none is inherited.
    const QPalette desktop = QApplication::palette();
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            if (r != QPalette::NoRole)
                p.setColor(group, r, desktop.color(group, r));
        }
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(p);
    // A view placed above its window's top (as the wrap-up pages' are) keeps its text below
    // that edge.
    if (layout.geometry.top() < 0)
        m_topMargin = twipsToPixels(-layout.geometry.top());

    m_job = std::make_shared<PageReadingJob>();
    m_job->view = this;
    PageReading reading;
    reading.scale = scaleFactor();
    reading.width = std::max(1, twipsToPixels(layout.geometry).width());
    QThread* const interfaceThread = thread();
    pageReader().start([job = m_job, reading, fileName = m_fileName, interfaceThread]() mutable {
        reading.progress = [job](double done) {
            const int percent = int(done * 100);
            QCoreApplication* const application = QCoreApplication::instance();
            if (job->percent.exchange(percent) != percent && application)
                QMetaObject::invokeMethod(
                    application,
                    [job, percent] {
                        if (job->view)
                            job->view->showProgress(percent);
                    },
                    Qt::QueuedConnection);
            return !job->cancelled.load();
        };
        OpenedPage page = readPage(fileName, reading);
        // Walking a long page costs a frame or more: done here rather than by the window.
        QString figures = page.document ? pageFiguresDescription(*page.document) : QString();
        if (page.document)
            page.document->moveToThread(interfaceThread);
        {
            std::lock_guard lock(job->mutex);
            job->page = std::move(page);
            job->figures = std::move(figures);
        }
        job->done.notify_all();
        if (QCoreApplication* const application = QCoreApplication::instance();
            application && !job->cancelled)
            QMetaObject::invokeMethod(
                application, [job] { PageReadingJob::arrive(job); }, Qt::QueuedConnection);
    });
    if (wait == PageWait::AMoment)
        waitAMomentForPage();
    if (m_read) {
        placeAndShow(this, layout);
        return;
    }
    // Until the page comes: a short line, a progress bar under it, and the file's name for a
    // screen reader.
    setPlainText(QStringLiteral("Lecture de la page en cours\u2026"));
    setAccessibleName(m_fileName);
    auto* bar = new QProgressBar(viewport());
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setAccessibleName(QStringLiteral("Lecture de la page"));
    m_progressBar = bar;
    if (m_topMargin > 0) {
        QTextFrameFormat frame = document()->rootFrame()->frameFormat();
        frame.setTopMargin(frame.topMargin() + m_topMargin);
        document()->rootFrame()->setFrameFormat(frame);
    }
    placeAndShow(this, layout);
    const int margin = int(document()->documentMargin());
    bar->setGeometry(margin, int(m_topMargin) + 3 * fontMetrics().height(),
                     std::max(1, viewport()->width() - 2 * margin), fontMetrics().height() + 4);
    bar->show();
}

void RichTextView::waitAMomentForPage() {
    if (m_read)
        return;
    {
        std::unique_lock lock(m_job->mutex);
        m_job->done.wait_for(lock, kWaitForPage, [this] { return m_job->page.has_value(); });
    }
    PageReadingJob::arrive(m_job);
}

void RichTextView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    fitPictures();
}

void RichTextView::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    if (!m_read)
        return;
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scrolled);
    rtf::paintDecorations(painter, *document(), QRectF(event->rect().translated(scrolled)));
}

void RichTextView::fitPictures(int from, int to) {
    if (!m_read)
        return;
    QTextDocument* page = document();
    // Room for the scroll bar that a long page brings is kept from the start, whether it shows
    // yet or not.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const double available = width() - 2 * frameWidth() - scrollBar - 2 * page->documentMargin();
    if (available < 1)
        return;
    QTextCursor editing(page);
    bool editStarted = false;
    for (QTextBlock b = page->findBlock(from); b.isValid() && (to < 0 || b.position() < to);
         b = b.next()) {
        const QTextBlockFormat block = b.blockFormat();
        const double room = std::max(16.0, available - block.leftMargin() - block.rightMargin() -
                                               std::max(0.0, block.textIndent()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid() || !image.hasProperty(rtf::kPageWidthProperty) ||
                QTextCursor(b).currentTable())
                continue;
            const QSizeF natural(image.doubleProperty(rtf::kPageWidthProperty),
                                 image.doubleProperty(rtf::kPageHeightProperty));
            if (natural.width() <= 0 || natural.height() <= 0)
                continue;
            const double factor = std::min(1.0, room / natural.width());
            const QSize shown(std::max(1, int(std::lround(natural.width() * factor))),
                              std::max(1, int(std::lround(natural.height() * factor))));
            if (std::abs(image.width() - shown.width()) < 0.5 &&
                std::abs(image.height() - shown.height()) < 0.5)
                continue;
            // The page's own picture stays under its first name; a shrunk one is a copy.
            QString original = image.name();
            if (const qsizetype mark = original.indexOf(QLatin1Char('#')); mark >= 0)
                original.truncate(mark);
            if (factor < 1.0) {
                const QImage source =
                    page->resource(QTextDocument::ImageResource, QUrl(original)).value<QImage>();
                const QString name =
                    QStringLiteral("%1#%2x%3").arg(original).arg(shown.width()).arg(shown.height());
                if (!source.isNull() &&
                    page->resource(QTextDocument::ImageResource, QUrl(name)).isNull())
                    page->addResource(
                        QTextDocument::ImageResource, QUrl(name),
                        source.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                image.setName(name);
            } else {
                image.setName(original);
            }
            image.setWidth(shown.width());
            image.setHeight(shown.height());
            if (!editStarted) {
                editing.beginEditBlock();
                editStarted = true;
            }
            editing.setPosition(fragment.position());
            editing.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            editing.setCharFormat(image);
        }
    }
    if (editStarted)
        editing.endEditBlock();
}

bool RichTextView::isWhole() const {
    return m_read && (!m_pieces || m_pieces->isWhole());
}

RichTextView::~RichTextView() {
    // A page still being read is not read on for nothing.
    m_job->cancelled = true;
}

void RichTextView::showProgress(int percent) {
    if (auto* bar = qobject_cast<QProgressBar*>(m_progressBar.data()))
        bar->setValue(std::clamp(percent, 0, 100));
}

void RichTextView::showPage(std::unique_ptr<QTextDocument> page, const QString& figures) {
    if (!page)
        page = std::make_unique<QTextDocument>();
    if (PagePieces::isLong(*page)) {
        m_pieces = std::make_unique<PagePieces>(std::move(page), [this](int from, int to) {
            if (isVisible())
                fitPictures(from, to);
        });
        page = m_pieces->takeShown();
        // A long page needs the scroll bar: kept from the start, it does not narrow the text
        // when it comes, which would lay all that is shown out again.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (m_topMargin > 0) {
        QTextFrameFormat frame = page->rootFrame()->frameFormat();
        frame.setTopMargin(frame.topMargin() + m_topMargin);
        page->rootFrame()->setFrameFormat(frame);
    }
    page->setParent(this);
    setDocument(page.release());
    delete m_progressBar.data();
    m_read = true;
    // Read after the view took its size: no resize is to come.
    if (isVisible())
        fitPictures();
    // A screen reader names the page by its title and hears what its figures show.
    const QString title = pageTitle(*document());
    setAccessibleName(title.isEmpty() ? m_fileName : title);
    // What a screen reader hears of the figures is the whole page's, from its first piece on.
    setAccessibleDescription(figures);
    if (m_pieces)
        m_pieces->start();
    Q_EMIT pageShown();
}

QVariant RichTextView::loadResource(int, const QUrl&) {
    // Pictures come with the page itself; the view never reads another file.
    return {};
}

}  // namespace toolkit
