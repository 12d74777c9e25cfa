// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>

#include <vector>

#include "record/savefile.h"

namespace record {

// Holds off the destruction of the window a record is asked over, and of the windows it stands
// in, while the record's dialogs run: a window closed meanwhile goes once the record is done,
// not from under the dialog over it and the handler of its that opened it.
class KeptWindow : public QObject {
public:
    explicit KeptWindow(QWidget* window) {
        for (QWidget* w = window; w; w = w->parentWidget()) {
            m_kept.emplace_back(w);
            w->installEventFilter(this);
        }
    }
    ~KeptWindow() override {
        for (const QPointer<QWidget>& w : m_kept)
            if (w)
                w->removeEventFilter(this);
        // Its destruction asked for again, now that nothing of the record runs over it.
        for (const QPointer<QObject>& doomed : m_doomed)
            if (doomed)
                QCoreApplication::postEvent(doomed, new QDeferredDeleteEvent);
    }
    KeptWindow(const KeptWindow&) = delete;
    KeptWindow& operator=(const KeptWindow&) = delete;

    // Whether the window is still there for the next question: not when it was closed meanwhile.
    bool isShown() const {
        return !m_kept.empty() && m_kept.front() && m_kept.front()->isVisible();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        m_doomed.emplace_back(watched);
        return true;
    }

private:
    std::vector<QPointer<QWidget>> m_kept;
    std::vector<QPointer<QObject>> m_doomed;
};

Recorder::Recorder() : m_clock([] { return QDateTime::currentDateTime(); }) {}

Recorder& Recorder::instance() {
    static Recorder recorder;
    return recorder;
}

void Recorder::keepDiagram(int example, Drawing diagram) {
    m_diagrams[example] = std::move(diagram);
}

const Drawing* Recorder::diagram(int example) const {
    const auto it = m_diagrams.find(example);
    return it == m_diagrams.end() ? nullptr : &it->second;
}

void Recorder::setDialogs(std::unique_ptr<Dialogs> dialogs) {
    m_dialogs = std::move(dialogs);
}

void Recorder::setClock(std::function<QDateTime()> clock) {
    m_clock = std::move(clock);
}

void Recorder::setDocumentsFolder(const QString& folder) {
    m_documents = folder;
}

void Recorder::forget() {
    m_pupil.reset();
    m_diagrams.clear();
}

Dialogs& Recorder::dialogs() {
    if (!m_dialogs)
        m_dialogs = std::make_unique<WidgetDialogs>();
    return *m_dialogs;
}

QString Recorder::documentsFolder() const {
    if (m_documents)
        return *m_documents;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void Recorder::makeRecord(QWidget* parent, Record record) {
    const KeptWindow kept(parent);
    if (!m_pupil) {
        m_pupil = dialogs().askName(parent);
        if (!m_pupil || !kept.isShown())
            return;
    }
    record.pupil = *m_pupil;
    record.made = m_clock();
    output(kept, parent, record.example.title,
           recordFileName(record.example.id, record.pupil, record.made),
           [&record](QPagedPaintDevice& device) { paintRecord(device, record); });
}

void Recorder::printPage(QWidget* parent, const ExampleName& example, const QTextDocument& page) {
    const KeptWindow kept(parent);
    output(kept, parent, example.title, pageFileName(example.id, m_clock()),
           [&page](QPagedPaintDevice& device) { paintPage(device, page); });
}

// No question is asked over a window closed while the last was asked; what the pupil already
// chose there, a printer or a file, is still done.
void Recorder::output(const KeptWindow& kept, QWidget* parent, const QString& title,
                      const QString& fileName,
                      const std::function<void(QPagedPaintDevice&)>& paint) {
    const std::optional<Output> choice = dialogs().chooseOutput(parent);
    if (!choice || !kept.isShown())
        return;
    if (*choice == Output::Printer) {
        QPrinter printer(QPrinter::HighResolution);
        setUpA4(printer);
        printer.setDocName(QFileInfo(fileName).completeBaseName());
        printer.setCreator(QStringLiteral("Pas à pas"));
        if (dialogs().confirmPrinter(parent, printer))
            paint(printer);
        return;
    }
    // Until a folder takes it or the pupil gives up; the dialog opens where the last try was.
    QString folder = documentsFolder();
    QString name = fileName;
    for (;;) {
        const std::optional<QString> path = dialogs().choosePdfFile(parent, folder, name);
        if (!path)
            return;
        const SaveError error = savePdf(*path, title, paint);
        if (!error)
            return;
        if (!kept.isShown())
            return;
        dialogs().warn(parent, *error);
        if (!kept.isShown())
            return;
        folder = QFileInfo(*path).absolutePath();
        name = QFileInfo(*path).fileName();
    }
}

void paintPage(QPagedPaintDevice& device, const QTextDocument& page) {
    // The page's sizes are screen pixels at 96 dots per inch: it is laid out in those, on pages
    // of the paper's size, and the painter scales it to the device.
    const std::unique_ptr<QTextDocument> copy(page.clone());
    const double scale = device.logicalDpiY() / 96.0;
    const QSizeF paper = device.pageLayout().paintRectPixels(device.logicalDpiY()).size() / scale;
    copy->setPageSize(paper);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    for (int n = 0; n < copy->pageCount(); ++n) {
        if (n > 0)
            device.newPage();
        const QRectF shown(QPointF(0, n * paper.height()), paper);
        painter.save();
        painter.translate(0, -shown.top());
        copy->drawContents(&painter, shown);
        painter.restore();
    }
}

}  // namespace record
