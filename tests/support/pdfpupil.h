// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <utility>

#include "record/dialogs.h"

namespace support {

// The pupil's answers to the record's questions: the name "Zoé", then a PDF in this file; the
// warnings the program gives are kept.
class PdfPupil : public record::Dialogs {
public:
    explicit PdfPupil(QString file) : m_file(std::move(file)) {}
    std::optional<QString> askName(QWidget*, const QString&) override {
        return QStringLiteral("Zoé");
    }
    std::optional<record::Output> chooseOutput(QWidget*, record::Printed) override {
        return record::Output::Pdf;
    }
    bool confirmPrinter(QWidget*, QPrinter&) override { return false; }
    std::optional<QString> choosePdfFile(QWidget*, const QString&, const QString&) override {
        return m_file;
    }
    void warn(QWidget*, const QString& message) override { warnings << message; }
    QStringList warnings;

private:
    QString m_file;
};

}  // namespace support
