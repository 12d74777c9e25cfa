// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include "toolkit/pagefile.h"
#include "toolkit/units.h"

namespace toolkit {
namespace {

ControlId idOf(const ControlLayout& layout) {
    return {layout.name, layout.index};
}

QString displayText(const QString& stored) {
    QString shown = stored;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void applyColors(QWidget* widget, const ControlLayout& layout, QPalette::ColorRole back,
                 QPalette::ColorRole fore) {
    QPalette palette = widget->palette();
    if (layout.backColor) {
        palette.setColor(back, *layout.backColor);
        palette.setColor(QPalette::Window, *layout.backColor);
    }
    if (layout.foreColor) {
        // The same colour in every state: a disabled box keeps its colours but is greyed by the
        // lighter text colour below, as the labels are meant to look.
        palette.setColor(QPalette::Active, fore, *layout.foreColor);
        palette.setColor(QPalette::Inactive, fore, *layout.foreColor);
    }
    if (layout.backColor) {
        palette.setColor(QPalette::Disabled, back, *layout.backColor);
        palette.setColor(QPalette::Disabled, QPalette::Window, *layout.backColor);
    }
    palette.setColor(QPalette::Disabled, fore, QColor(128, 128, 128));
    widget->setPalette(palette);
}

}  // namespace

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
    QFont font(screenFamily(stored.family));
    // The stored fonts were narrower still than their stand-in: a tenth narrower, the stored
    // texts keep to their boxes as they were laid out ("OA = OB" on one line in its box).
    if (font.family() != stored.family)
        font.setStretch(90);
    // Points at the 96 dots per inch the layouts were drawn for, then the design scale.
    font.setPixelSize(
        std::max(1, int(std::lround(stored.pointSize * 96.0 / 72.0 * scaleFactor()))));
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

TextBox::TextBox(const ControlLayout& layout, DragHost* dragHost, QWidget* parent)
    : QPlainTextEdit(parent),
      m_id(idOf(layout)),
      m_tag(layout.tag),
      m_roleName(layout.accessibleName),
      m_draggable(layout.draggable),
      m_dragHost(dragHost) {
    setObjectName(toString(m_id));
    setReadOnly(true);
    setTextInteractionFlags(layout.draggable
                                ? Qt::NoTextInteraction
                                : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(layout.multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setFrameShape(layout.hasBorder ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
    document()->setDocumentMargin(1);
    setFont(screenFont(layout.font));
    applyColors(this, layout, QPalette::Base, QPalette::Text);
    if (!layout.backColor) {
        QPalette p = palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        setPalette(p);
    }
    if (!layout.foreColor) {
        QPalette p = palette();
        p.setColor(QPalette::Active, QPalette::Text, Qt::black);
        p.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
        setPalette(p);
    }
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(layout.alignment == TextAlignment::Center  ? Qt::AlignHCenter
                        : layout.alignment == TextAlignment::Right ? Qt::AlignRight
                                                                   : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    if (!layout.toolTip.isEmpty()) {
        setToolTip(layout.toolTip);
        setAccessibleDescription(layout.toolTip);
    }
    setEnabled(layout.enabled);
    setVisible(layout.visible);
    setFocusPolicy(layout.draggable ? Qt::NoFocus : Qt::ClickFocus);
    viewport()->setCursor(layout.draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    setText(layout.text);
}

void TextBox::setText(const QString& text) {
    m_text = text;
    setPlainText(displayText(text));
    updateAccessibleName();
}

void TextBox::updateAccessibleName() {
    // A box with text is read through its text; an empty one is named by its role.
    const QString shown = displayText(m_text).trimmed();
    const bool looksEmpty = shown.isEmpty() || shown == QLatin1String("?");
    setAccessibleName(looksEmpty && !m_roleName.isEmpty() ? m_roleName : shown.left(80));
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (m_draggable && m_dragHost && isEnabled()) {
        m_dragHost->dragStarted(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragHost && m_dragHost->dragging()) {
        m_dragHost->dragMoved(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragHost && m_dragHost->dragging()) {
        m_dragHost->dragReleased(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second press on a draggable box is a second drag, not a word selection.
    if (m_draggable)
        return mousePressEvent(event);
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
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
    setVisible(layout.visible);
}

// ---- PictureControl ----

PictureControl::PictureControl(const ControlLayout& layout, QWidget* parent)
    : QLabel(parent),
      m_id(idOf(layout)),
      m_file(layout.picture),
      m_stretch(layout.stretch),
      m_background(layout.backColor) {
    setObjectName(toString(m_id));
    setFrameShape(layout.kind == ControlKind::PictureBox && layout.hasBorder ? QFrame::Box
                                                                             : QFrame::NoFrame);
    if (!layout.toolTip.isEmpty())
        setToolTip(layout.toolTip);
    setAccessibleName(layout.toolTip.isEmpty() ? QStringLiteral("image") : layout.toolTip);
    setVisible(layout.visible);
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
        const QSize stored = storedPictureSize(m_file);
        if (!stored.isEmpty()) {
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

RichTextView::RichTextView(const ControlLayout& layout, QWidget* parent)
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
    std::unique_ptr<QTextDocument> page = openPage(m_fileName);
    page->setParent(this);
    setDocument(page.release());
    setAccessibleName(m_fileName);
    setVisible(layout.visible);
}

QVariant RichTextView::loadResource(int, const QUrl&) {
    // Pictures come with the page itself; the view never reads another file.
    return {};
}

}  // namespace toolkit
