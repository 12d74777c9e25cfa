// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// The stored look of a window, as read from its file in content/windows/. Positions and sizes
// are in twips; texts are kept exactly as stored ("\r\n", blanks), the display converts them.
namespace toolkit {

enum class ControlKind { CommandButton, TextBox, Image, PictureBox, Line, RichTextBox };

struct StoredFont {
    QString family = QStringLiteral("MS Sans Serif");
    double pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class TextAlignment { Left, Right, Center };

struct ControlLayout {
    ControlKind kind = ControlKind::TextBox;
    QString name;
    int index = -1;   // -1: not part of a control array
    QRectF geometry;  // twips
    QString text;     // caption of a button, text of a text box
    bool visible = true;
    bool enabled = true;
    bool locked = false;
    bool multiLine = false;
    bool hasBorder = true;
    bool draggable = false;  // automatic drag mode
    std::optional<QColor> backColor;
    std::optional<QColor> foreColor;
    StoredFont font;
    TextAlignment alignment = TextAlignment::Left;
    QString toolTip;
    QString tag;
    QString accessibleName;  // the role of an empty box, for screen readers
    QString picture;         // picture file in content/pictures/
    bool stretch = false;
    QLineF line;        // twips, for line controls
    int lineWidth = 1;  // pixels, for line controls
    QString fileName;   // page file of a rich-text view
};

struct MenuEntryLayout {
    QString name;
    QString caption;
    QString shows;  // the window that a click on the entry shows; empty for a sub-menu
    std::vector<MenuEntryLayout> entries;
};

enum class WindowStyle {
    Normal,     // a top-level window with a frame
    Companion,  // frameless, no task-bar entry, in front of its activity window
};

enum class DrawingUnit { User = 0, Twip = 1, Pixel = 3, Centimetre = 7 };

struct DrawingLayout {
    DrawingUnit unit = DrawingUnit::Twip;
    QRectF userScale{0, 0, 12, 12};  // for DrawingUnit::User
    bool autoRedraw = false;
    std::optional<QColor> fillColor;
};

struct WindowLayout {
    QString name;
    QString caption;
    QRectF geometry;  // client area, twips
    QColor backColor = Qt::black;
    std::optional<QColor> foreColor;
    bool maximized = false;
    bool moveable = true;
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    WindowStyle style = WindowStyle::Normal;
    std::optional<DrawingLayout> drawing;
    StoredFont font;
    std::vector<MenuEntryLayout> menu;
    std::vector<ControlLayout> controls;

    const ControlLayout* control(QStringView name, int index = -1) const;
};

struct LayoutError {
    QString message;
};

// Parses one window file. Unknown keys are ignored; a missing or malformed required key gives an
// error naming it, so a damaged file is found by the content test and not on screen.
std::optional<WindowLayout> parseWindowLayout(const QByteArray& json, LayoutError* error = nullptr);

// The layout of the window with this name, from the program's content; nothing if there is none.
// Layouts are read once and kept.
const WindowLayout* storedLayout(const QString& windowName);

// The whole stored file of that window, as read for its layout, for what other layers keep in it
// (a diagram's answer key); empty if there is none. Read once and kept with the layout.
QJsonObject storedWindowFile(const QString& windowName);

// Where the file of a window is found: window names are stored with their accents, files without.
QString layoutResourcePath(const QString& windowName);

// Names of every window whose layout the program carries, in file order.
QStringList storedWindowNames();

}  // namespace toolkit
