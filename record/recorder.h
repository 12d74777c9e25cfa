// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "record/dialogs.h"
#include "record/record.h"

class QPagedPaintDevice;
class QTextDocument;
class QWidget;

namespace record {

class KeptWindow;

// Makes the pupil's records and prints the wrap-up pages, and keeps what a record needs from
// earlier in the run: the last name the pupil gave, and the diagrams completed. All of it lives
// in memory only, for the run; the one file ever written is the PDF the pupil asks for.
class Recorder {
public:
    // The program's one recorder.
    static Recorder& instance();

    // The last name the pupil gave; it may be empty.
    const std::optional<QString>& pupilName() const { return m_pupil; }

    // The diagram of this example as the pupil completed it, the last time in this run.
    void keepDiagram(int example, Drawing diagram);
    const Drawing* diagram(int example) const;

    // Asks the name, offering the last one, stamps the record with it and the time, then prints
    // it or saves it as a PDF, as the pupil chooses.
    void makeRecord(QWidget* parent, Record record);
    // Prints or saves a wrap-up page, its text and pictures, under its example's title.
    void printPage(QWidget* parent, const ExampleName& example, const QTextDocument& page);

    // What a test sets: its own answers to the dialogs, a clock, a documents folder, whether a
    // printer is installed; and forget() to start as a new run does.
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    void setClock(std::function<QDateTime()> clock);
    void setDocumentsFolder(const QString& folder);
    void setPrinterCheck(std::function<bool()> installed);
    void forget();

private:
    Recorder();
    Dialogs& dialogs();
    QString documentsFolder() const;
    bool printerInstalled() const;
    void output(const KeptWindow& kept, QWidget* parent, Printed printed, const QString& title,
                const QString& fileName, const std::function<void(QPagedPaintDevice&)>& paint);

    std::unique_ptr<Dialogs> m_dialogs;
    std::function<QDateTime()> m_clock;
    std::optional<QString> m_documents;
    std::function<bool()> m_printers;
    std::optional<QString> m_pupil;
    std::map<int, Drawing> m_diagrams;
};

// A wrap-up page on A4 pages, as many as its text takes.
void paintPage(QPagedPaintDevice& device, const QTextDocument& page);

}  // namespace record
