// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's print support behind the record's PrintSupport: built as the library the program loads at
// its first print, and into the tests that print.
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "record/builtinprinting.h"
#include "record/dialogs.h"

namespace record {

namespace {

class QtPrintSupport final : public PrintSupport {
public:
    bool printerInstalled() const override {
        return !QPrinterInfo::availablePrinterNames().isEmpty();
    }

    bool confirmPrinter(QWidget* parent, QPrinter& printer) override {
        // On the heap, as the record's other dialogs: destroyed with the window it stands over
        // while it runs, it is neither read nor freed twice.
        const QPointer<QPrintDialog> dialog(new QPrintDialog(&printer, parent));
        dialog->setWindowTitle(QStringLiteral("Imprimer"));
        dialog->setLocale(QLocale(QLocale::French, QLocale::France));
        // A file is saved the program's own way, whole or not at all: "Enregistrer en PDF".
        dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
        const bool accepted = dialog->exec() == QDialog::Accepted;
        if (!dialog)
            return false;
        delete dialog.data();
        return accepted;
    }

    PrinterAnswer print(QWidget* parent, Dialogs& dialogs, const QString& documentName,
                        const QPageLayout& page,
                        const std::function<void(QPagedPaintDevice&)>& paint) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(page);
        printer.setDocName(documentName);
        printer.setCreator(QStringLiteral("Pas à pas"));
        if (!dialogs.confirmPrinter(parent, printer))
            return {PrinterOutcome::Cancelled, {}, {}};
        if (printer.outputFormat() == QPrinter::NativeFormat ||
            printer.outputFileName().isEmpty()) {
            // The printer may have gone since the dialog listed it, or refuse the page. Qt turns
            // a printer it cannot find into a PDF without a file.
            if (printer.outputFormat() == QPrinter::NativeFormat && printer.isValid()) {
                paint(printer);
                if (printer.printerState() != QPrinter::Error)
                    return {PrinterOutcome::Printed, {}, {}};
            }
            return {PrinterOutcome::Failed, printer.printerName(), {}};
        }
        return {PrinterOutcome::ToFile, {}, QFileInfo(printer.outputFileName()).fileName()};
    }
};

}  // namespace

PrintSupport* builtInPrintSupport() {
    static QtPrintSupport support;
    return &support;
}

}  // namespace record

extern "C" Q_DECL_EXPORT record::PrintSupport* pasapas_print_support() {
    return record::builtInPrintSupport();
}
