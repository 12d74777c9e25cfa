// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace record {

enum class Output { Printer, Pdf };

// What is printed: the pupil's own proof, or a page of the program.
enum class Printed { Proof, Page };

// The longest name the name dialog takes, in characters.
constexpr int kLongestPupilName = 60;

// The questions a record asks the pupil. The program asks them with small French dialogs and
// Qt's own print and file dialogs; a test answers them itself, with no modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // "Ton nom :", filled with the last name given; nothing when the pupil closes the dialog.
    // The name may be empty.
    virtual std::optional<QString> askName(QWidget* parent, const QString& last) = 0;
    // Print, or save as a PDF; nothing when the pupil cancels.
    virtual std::optional<Output> chooseOutput(QWidget* parent, Printed printed) = 0;
    // Qt's print dialog for this printer; false when the pupil cancels.
    virtual bool confirmPrinter(QWidget* parent, QPrinter& printer) = 0;
    // Where to save the PDF, starting in folder with this file name; nothing when cancelled.
    virtual std::optional<QString> choosePdfFile(QWidget* parent, const QString& folder,
                                                 const QString& fileName) = 0;
    virtual void warn(QWidget* parent, const QString& message) = 0;
};

// "Ton nom :", filled with the last name given. A name longer than the field takes is said to be
// so, and not taken, rather than cut.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr, const QString& last = {});
    QString name() const;

private:
    void check();

    QLineEdit* m_name;
    QLabel* m_tooLong;
    QPushButton* m_ok;
};

// Print the record, or save it as a PDF.
class OutputDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputDialog(QWidget* parent = nullptr, Printed printed = Printed::Proof);
    std::optional<Output> choice() const { return m_choice; }

private:
    QPushButton* m_print;
    QPushButton* m_pdf;
    std::optional<Output> m_choice;
};

// Qt's own French translations, for its file and print dialogs and its questions; loaded once.
void useFrenchDialogs();

// The dialogs the pupil sees.
class WidgetDialogs : public Dialogs {
public:
    WidgetDialogs();
    std::optional<QString> askName(QWidget* parent, const QString& last) override;
    std::optional<Output> chooseOutput(QWidget* parent, Printed printed) override;
    bool confirmPrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> choosePdfFile(QWidget* parent, const QString& folder,
                                         const QString& fileName) override;
    void warn(QWidget* parent, const QString& message) override;
};

}  // namespace record
