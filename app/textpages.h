// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form.h"

namespace app {

// The introduction: a page and a "CONTINUER" that closes it.
class IntroductionForm : public Form {
public:
    IntroductionForm() : Form(QStringLiteral("intro"), roles::kIntroduction) {}
    void onButtonClick(const toolkit::ControlId& button) override;
};

// The about box: text only, closed with its close box.
class AboutForm : public Form {
public:
    AboutForm() : Form(QStringLiteral("Apropos"), roles::kAbout) {}
    void onLoad() override;
};

// The eight lines of the about box, each ending with "\r\n": fixed lines around the contact
// lines that the build sets.
QString aboutText();

// The wrap-up page of example n: its page on the left, its figure window beside it.
class WrapUpPageForm : public Form {
public:
    explicit WrapUpPageForm(int example);
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // Ctrl+P: the page printed or saved as a PDF, its text and pictures under its title.
    void printPage();

private:
    void printDocument(const QTextDocument& page);

    int m_example;
    QString m_figure;
    bool m_pageAwaited = false;  // being read again for paper
};

}  // namespace app
