// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace record {

NameDialog::NameDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pas à pas"));
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Ton &nom :"), this);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(60);
    m_name->setAccessibleName(QStringLiteral("Ton nom"));
    label->setBuddy(m_name);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(label);
    column->addWidget(m_name);
    column->addWidget(buttons);
}

QString NameDialog::name() const {
    return m_name->text().trimmed();
}

OutputDialog::OutputDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pas à pas"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Que veux-tu faire de ta démonstration ?"), this));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_print = buttons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::AcceptRole);
    m_pdf =
        buttons->addButton(QStringLiteral("&Enregistrer en PDF…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_print->setDefault(true);
    connect(buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        if (button == m_print)
            m_choice = Output::Printer;
        else if (button == m_pdf)
            m_choice = Output::Pdf;
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

std::optional<QString> WidgetDialogs::askName(QWidget* parent) {
    NameDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name();
}

std::optional<Output> WidgetDialogs::chooseOutput(QWidget* parent) {
    OutputDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

bool WidgetDialogs::confirmPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> WidgetDialogs::choosePdfFile(QWidget* parent, const QString& folder,
                                                    const QString& fileName) {
    // Qt's file dialog writes its settings file when it is destroyed, and the program writes
    // nothing but the pupil's record: the one dialog is made once and kept to the end of the run.
    static QFileDialog* const dialog = [] {
        auto* made = new QFileDialog;
        made->setOption(QFileDialog::DontUseNativeDialog);
        // Nothing renamed, removed or made from inside the dialog either.
        made->setOption(QFileDialog::ReadOnly);
        made->setAcceptMode(QFileDialog::AcceptSave);
        made->setFileMode(QFileDialog::AnyFile);
        made->setWindowTitle(QStringLiteral("Enregistrer en PDF"));
        made->setNameFilter(QStringLiteral("Document PDF (*.pdf)"));
        made->setDefaultSuffix(QStringLiteral("pdf"));
        made->setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
        made->setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
        made->setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
        made->setLabelText(QFileDialog::Accept, QStringLiteral("Enregistrer"));
        made->setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
        made->setWindowModality(Qt::ApplicationModal);
        return made;
    }();
    dialog->setDirectory(folder);
    dialog->selectFile(fileName);
    QWindow* above = parent ? parent->window()->windowHandle() : nullptr;
    dialog->winId();
    if (QWindow* own = dialog->windowHandle())
        own->setTransientParent(above);
    const int answer = dialog->exec();
    if (QWindow* own = dialog->windowHandle())
        own->setTransientParent(nullptr);
    if (answer != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

void WidgetDialogs::warn(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pas à pas"), message, QMessageBox::Ok,
                    parent);
    box.exec();
}

}  // namespace record
