// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace record {

class Dialogs;

// What became of a page sent to a printer.
enum class PrinterOutcome { Printed, Cancelled, Failed, ToFile };

struct PrinterAnswer {
    PrinterOutcome outcome = PrinterOutcome::Cancelled;
    // The printer that could not print, when it has a name.
    QString printerName;
    // The file asked for in the print dialog, for ToFile.
    QString fileName;
};

// The system's printers, through Qt's print support. The program keeps it in a library of its
// own, loaded at the first print: loading Qt's print support at start-up cost more than the
// examples' catalogue, for what a pupil asks for once an example at most.
class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    virtual bool printerInstalled() const = 0;
    // Qt's print dialog for this printer, in French; false when the pupil cancels.
    virtual bool confirmPrinter(QWidget* parent, QPrinter& printer) = 0;
    // A printer of this page and name, confirmed through dialogs, then painted on.
    virtual PrinterAnswer print(QWidget* parent, Dialogs& dialogs, const QString& documentName,
                                const QPageLayout& page,
                                const std::function<void(QPagedPaintDevice&)>& paint) = 0;
};

// The print support in use: the one given to usePrintSupport, else the library beside the
// program or in its installed library folder, loaded once; nothing where there is none, and
// then no printer is offered.
PrintSupport* printSupport();
// For a program linked with the print support itself (a test).
void usePrintSupport(PrintSupport* support);
// The print support library in this folder, or nothing.
PrintSupport* loadPrintSupport(const QString& folder, QString* error = nullptr);

// The function the library exports, which gives its print support.
inline constexpr char kPrintSupportEntry[] = "pasapas_print_support";

}  // namespace record
