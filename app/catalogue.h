// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/chain.h"

// The examples the program ships, as the content declares them: content/examples/catalogue.json
// lists them in menu order, and each has its folder with its example.json (title, page, menu
// captions, chain row), its window layouts, links and hints. Nothing else in the program knows
// which examples there are or how many.
namespace app {

// A menu entry's name, caption and the key that chooses it with Alt.
struct MenuCaption {
    QString name;
    QString caption;
    QChar mnemonic;
};

struct Example {
    QString id;      // its folder's name: also the name of its files
    int number = 0;  // its place in the menu, from 1
    QString title;   // "Exemple 1 : les médiatrices d'un triangle", the record's and the page's
    QString page;    // the wrap-up page's file, found by name among the pages
    MenuCaption menu;
    std::array<MenuCaption, 4> activityMenus;    // by Activity
    ExampleChain chain;                          // its windows are views into the names below
    std::array<QString, 4> windows, companions;  // by Activity; no companion for the study

    QString folder;  // where its stored files are, "<catalogue's folder>/<id>"

    Example() = default;
    Example(const Example&) = delete;
    Example& operator=(const Example&) = delete;
};

class Catalogue {
public:
    // Reads a catalogue file and the example.json of each example it lists, from the folder that
    // holds the file; none, with what is wrong and where, if one of them cannot be used.
    static std::optional<Catalogue> read(const QString& catalogueFile, QString* error);

    std::span<const std::unique_ptr<Example>> examples() const { return m_examples; }
    std::span<const ExampleChain> chains() const { return m_chains; }
    // By its place in the menu, from 1; null outside the catalogue.
    const Example* example(int number) const;
    // The example one of whose activity or companion windows this is; null for other windows.
    const Example* exampleOf(const QString& window) const;

private:
    QString m_root;
    std::vector<std::unique_ptr<Example>> m_examples;
    std::vector<ExampleChain> m_chains;
};

// The program's catalogue, read once when first asked for. A catalogue that cannot be read is
// reported and leaves the menu with no example.
const Catalogue& catalogue();

// Another catalogue file for the program, before catalogue() is first called (a test's own
// examples); the shipped one otherwise.
void useCatalogueFile(const QString& catalogueFile);

}  // namespace app
