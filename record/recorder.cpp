// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTextDocument>

#include <vector>

#include "record/printsupport.h"
#include "record/savefile.h"
#include "rtf/decorations.h"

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

void Recorder::setPrinterCheck(std::function<bool()> installed) {
    m_printers = std::move(installed);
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

// The documents folder, where the desktop has made one; the home folder otherwise, never the
// folder the program was started from.
QString Recorder::documentsFolder() const {
    const QString documents =
        m_documents.value_or(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool Recorder::printerInstalled() const {
    if (m_printers)
        return m_printers() && printSupport();
    const PrintSupport* support = printSupport();
    return support && support->printerInstalled();
}

void Recorder::makeRecord(QWidget* parent, Record record) {
    const KeptWindow kept(parent);
    // Asked each time, so that a mistake or the next pupil at the same computer is mended; the
    // last name is offered, and stays when the pupil closes the dialog.
    const std::optional<QString> name = dialogs().askName(parent, m_pupil.value_or(QString()));
    if (!name || !kept.isShown())
        return;
    m_pupil = name;
    record.pupil = *name;
    record.made = m_clock();
    output(kept, parent, Printed::Proof, record.example.title,
           recordFileName(record.example.id, record.pupil, record.made),
           [&record](QPagedPaintDevice& device) { paintRecord(device, record); });
}

void Recorder::printPage(QWidget* parent, const ExampleName& example, const QTextDocument& page) {
    const KeptWindow kept(parent);
    output(kept, parent, Printed::Page, example.title, pageFileName(example.id, m_clock()),
           [&page](QPagedPaintDevice& device) { paintPage(device, page); });
}

// No question is asked over a window closed while the last was asked; what the pupil already
// chose there, a printer or a file, is still done.
void Recorder::output(const KeptWindow& kept, QWidget* parent, Printed printed,
                      const QString& title, const QString& fileName,
                      const std::function<void(QPagedPaintDevice&)>& paint) {
    const std::optional<Output> choice = dialogs().chooseOutput(parent, printed);
    if (!choice || !kept.isShown())
        return;
    QString folder = documentsFolder();
    QString name = fileName;
    if (*choice == Output::Printer) {
        if (!printerInstalled()) {
            dialogs().warn(parent, QStringLiteral("Aucune imprimante n'est installée sur cet "
                                                  "ordinateur. Tu peux enregistrer la page en "
                                                  "PDF, puis l'imprimer sur un autre ordinateur."));
            if (!kept.isShown())
                return;
        } else {
            const PrinterAnswer answer = printSupport()->print(
                parent, dialogs(), QFileInfo(fileName).completeBaseName(), a4Layout(), paint);
            switch (answer.outcome) {
                case PrinterOutcome::Printed:
                case PrinterOutcome::Cancelled:
                    return;
                case PrinterOutcome::Failed: {
                    // The pupil is told, and offered the PDF, rather than left to think it
                    // printed.
                    if (!kept.isShown())
                        return;
                    const QString printerName =
                        answer.printerName.isEmpty()
                            ? QString()
                            : QStringLiteral(" « %1 »").arg(answer.printerName);
                    dialogs().warn(parent,
                                   QStringLiteral("L'imprimante%1 n'a pas pu imprimer la page. "
                                                  "Tu peux l'enregistrer en PDF.")
                                       .arg(printerName));
                    if (!kept.isShown())
                        return;
                    break;
                }
                case PrinterOutcome::ToFile: {
                    // A file asked for in the print dialog is written as every record is, in
                    // the documents folder under the name given there.
                    name = answer.fileName;
                    const SaveError error = savePdf(QDir(folder).filePath(name), title, paint);
                    if (!error || !kept.isShown())
                        return;
                    dialogs().warn(parent, *error);
                    if (!kept.isShown())
                        return;
                    break;
                }
            }
        }
    }
    // Until a folder takes it or the pupil gives up; the dialog opens where the last try was.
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
        rtf::paintDecorations(painter, *copy, shown);
        painter.restore();
    }
}

}  // namespace record
