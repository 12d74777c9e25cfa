// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPrinter;
class QPushButton;

namespace record {

enum class Output { Printer, Pdf };

// The questions a record asks the pupil. The program asks them with small French dialogs and
// Qt's own print and file dialogs; a test answers them itself, with no modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // "Ton nom :"; nothing when the pupil closes the dialog. The name may be empty.
    virtual std::optional<QString> askName(QWidget* parent) = 0;
    // Print, or save as a PDF; nothing when the pupil cancels.
    virtual std::optional<Output> chooseOutput(QWidget* parent) = 0;
    // Qt's print dialog for this printer; false when the pupil cancels.
    virtual bool confirmPrinter(QWidget* parent, QPrinter& printer) = 0;
    // Where to save the PDF, starting in folder with this file name; nothing when cancelled.
    virtual std::optional<QString> choosePdfFile(QWidget* parent, const QString& folder,
                                                 const QString& fileName) = 0;
    virtual void warn(QWidget* parent, const QString& message) = 0;
};

// "Ton nom :", asked once in a run, the first time a record is made.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr);
    QString name() const;

private:
    QLineEdit* m_name;
};

// Print the record, or save it as a PDF.
class OutputDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputDialog(QWidget* parent = nullptr);
    std::optional<Output> choice() const { return m_choice; }

private:
    QPushButton* m_print;
    QPushButton* m_pdf;
    std::optional<Output> m_choice;
};

// The dialogs the pupil sees.
class WidgetDialogs : public Dialogs {
public:
    std::optional<QString> askName(QWidget* parent) override;
    std::optional<Output> chooseOutput(QWidget* parent) override;
    bool confirmPrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> choosePdfFile(QWidget* parent, const QString& folder,
                                         const QString& fileName) override;
    void warn(QWidget* parent, const QString& message) override;
};

}  // namespace record
