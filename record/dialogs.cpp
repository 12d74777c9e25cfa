// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/dialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "record/printsupport.h"
#include "toolkit/accessibility.h"

namespace record {

// Puts a record's questions to the pupil in modal windows and turns a refusal into an empty
// optional or false. WidgetDialogs loads Qt's French texts when it is made, then builds a new
// dialog for a name, an output or a warning and runs it through answerOf, which reads the answer
// before freeing the dialog. The PDF chooser works differently: one static dialog is set up at the
// first call, then given a folder, a file name and a window to stand over at each call. Confirming
// a printer is left to the print support.
NameDialog::NameDialog(QWidget* parent, const QString& last) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pas à pas"));
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Ton &nom :"), this);
    m_name = new QLineEdit(this);
    m_name->setAccessibleName(QStringLiteral("Ton nom"));
    label->setBuddy(m_name);
    m_tooLong = new QLabel(
        QStringLiteral("Ce nom est trop long : %1 caractères au plus.").arg(kLongestPupilName),
        this);
    m_tooLong->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_tooLong->hide();
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    // The button's state is tested again here, so that an acceptance reported by the box cannot
    // take a name that check() has refused.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_ok->isEnabled())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before the last name is put in the field below, so that name goes through check()
    // too. An empty one leaves things as built: warning hidden, button enabled.
    connect(m_name, &QLineEdit::textChanged, this, &NameDialog::check);
    column->addWidget(label);
    column->addWidget(m_name);
    column->addWidget(m_tooLong);
    column->addWidget(buttons);
    // The last name, ready to keep with Entrée or to replace by typing.
    m_name->setText(last.left(kLongestPupilName));
    m_name->selectAll();
}

QString NameDialog::name() const {
    return m_name->text().trimmed();
}

void NameDialog::check() {
    // The length is that of the trimmed name, in QString's UTF-16 units: 60 letters followed by
    // spaces pass, 61 letters do not.
    const bool tooLong = name().size() > kLongestPupilName;
    // Tested before setVisible changes the label, so the warning is announced once as the name
    // passes the limit, not again at each further key. isHidden reads the label's own state, even
    // while the dialog is not yet on screen.
    if (tooLong && m_tooLong->isHidden())
        toolkit::announce(m_tooLong, m_tooLong->text());
    m_tooLong->setVisible(tooLong);
    m_ok->setEnabled(!tooLong);
}

OutputDialog::OutputDialog(QWidget* parent, Printed printed) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pas à pas"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(printed == Printed::Proof
                                     ? QStringLiteral("Que veux-tu faire de ta démonstration ?")
                                     : QStringLiteral("Que veux-tu faire de cette page ?"),
                                 this));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_print = buttons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::AcceptRole);
    m_pdf =
        buttons->addButton(QStringLiteral("&Enregistrer en PDF…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_print->setDefault(true);
    // Both actions have the accept role, so accepted cannot tell them apart. The box emits clicked
    // first, which stores the choice before the dialog closes; cancelling leaves it empty.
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

namespace {

// Runs a dialog made on the heap and reads its answer once it is accepted. Were it destroyed
// while it runs, with the window it stands over, nothing is read from it and nothing is freed
// twice, as it would be on the stack.
template <typename Dialog, typename Read>
auto answerOf(Dialog* made, Read read) -> decltype(std::optional(read(*made))) {
    const QPointer<Dialog> dialog(made);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;
    // From here the dialog is freed whether it was accepted or not, instead of staying with its
    // parent until that window goes.
    const std::unique_ptr<Dialog> done(dialog.data());
    if (!accepted)
        return std::nullopt;
    // The answer is built before the dialog is freed, so read must return a value and not a
    // reference into it. An answer that is already optional is not wrapped twice: choice() stays
    // an optional<Output>, while name() becomes an optional<QString>.
    return read(*done);
}

}  // namespace

void useFrenchDialogs() {
    // The initialiser of the static runs at the first call alone, so a load that fails is not
    // tried again. The application object must exist by then, since it owns the translator.
    static const bool loaded = [] {
        // Made once for the run, as the program's interface is French whatever the system's.
        auto* qt = new QTranslator(qApp);
        // Tries the names from the most precise to the most general, such as qtbase_fr_FR, then
        // qtbase_fr.
        const bool found =
            qt->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (found)
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        return found;
    }();
    Q_UNUSED(loaded);
}

WidgetDialogs::WidgetDialogs() {
    useFrenchDialogs();
}

std::optional<QString> WidgetDialogs::askName(QWidget* parent, const QString& last) {
    return answerOf(new NameDialog(parent, last), [](const NameDialog& d) { return d.name(); });
}

std::optional<Output> WidgetDialogs::chooseOutput(QWidget* parent, Printed printed) {
    return answerOf(new OutputDialog(parent, printed),
                    [](const OutputDialog& d) { return d.choice(); });
}

bool WidgetDialogs::confirmPrinter(QWidget* parent, QPrinter& printer) {
    PrintSupport* support = printSupport();
    // With no print support the answer is false, the same as when the pupil cancels.
    return support && support->confirmPrinter(parent, printer);
}

std::optional<QString> WidgetDialogs::choosePdfFile(QWidget* parent, const QString& folder,
                                                    const QString& fileName) {
    // Qt's file dialog writes its settings file when it is destroyed, and the program writes
    // nothing but the pupil's record: the one dialog is made once and kept to the end of the run.
    static QFileDialog* const dialog = [] {
        // Made without a parent, which would destroy it along with its window while the static
        // pointer still named it.
        auto* made = new QFileDialog;
        made->setOption(QFileDialog::DontUseNativeDialog);
        // Nothing renamed, removed or made from inside the dialog either.
        made->setOption(QFileDialog::ReadOnly);
        made->setAcceptMode(QFileDialog::AcceptSave);
        made->setFileMode(QFileDialog::AnyFile);
        made->setWindowTitle(QStringLiteral("Enregistrer en PDF"));
        made->setNameFilter(QStringLiteral("Document PDF (*.pdf)"));
        // A name typed without a suffix gets this one: "devoir" comes back as "devoir.pdf".
        made->setDefaultSuffix(QStringLiteral("pdf"));
        made->setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
        made->setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
        made->setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
        made->setLabelText(QFileDialog::Accept, QStringLiteral("Enregistrer"));
        made->setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
        made->setWindowModality(Qt::ApplicationModal);
        // Its dates in French too.
        made->setLocale(QLocale(QLocale::French, QLocale::France));
        return made;
    }();
    // Set at each call, because the kept dialog still holds the folder and file of its last use.
    dialog->setDirectory(folder);
    dialog->selectFile(fileName);
    QWindow* above = parent ? parent->window()->windowHandle() : nullptr;
    // Asking for the identifier forces the native window to be created; before the first showing
    // windowHandle() would be null and the dialog could not be tied to the window below it.
    dialog->winId();
    if (QWindow* own = dialog->windowHandle())
        own->setTransientParent(above);
    const int answer = dialog->exec();
    // The tie is undone after each run, so the kept dialog does not stay attached to a window that
    // may close before the next call.
    if (QWindow* own = dialog->windowHandle())
        own->setTransientParent(nullptr);
    if (answer != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

void WidgetDialogs::warn(QWidget* parent, const QString& message) {
    // exec() gives QMessageBox::Ok here, not QDialog::Accepted, so answerOf returns nothing. The
    // result is unused: answerOf serves only to manage the box's lifetime.
    answerOf(new QMessageBox(QMessageBox::Warning, QStringLiteral("Pas à pas"), message,
                             QMessageBox::Ok, parent),
             [](const QMessageBox&) { return true; });
}

}  // namespace record
