// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/chain.h"

// The examples the program ships, as the content declares them: content/examples/catalogue.json
// lists them in menu order, and each has its folder with its example.json (title, page, menu
// captions, chain row), its window layouts, links and hints; or it names a folder written in the
// author's form (exemple.json), compiled in memory into the same files. Teachers' examples
// follow, each an author's folder. Nothing else in the program knows which examples there are
// or how many.
namespace app {

// A menu entry's name, caption and the key that chooses it with Alt.
struct MenuCaption {
    QString name;
    QString caption;
    QChar mnemonic;
};

// Where an example comes from, for the menu to place it.
enum class Origin {
    Shipped,  // listed in the program's catalogue
    Teacher,  // a folder of a teacher's, found on this computer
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
    Origin origin = Origin::Shipped;
    // Written in the author's form: its stored files are made in memory from the folder's
    // exemple.json when one of its windows is first asked for, and its page is in its folder.
    bool authored = false;

    Example() = default;
    Example(const Example&) = delete;
    Example& operator=(const Example&) = delete;
};

// A teacher's example left out of the menu, and the one French line that says why.
struct RefusedExample {
    QString folder;
    QString line;
    // For a name that an example before it has (its folder's, or its windows'), which nothing
    // in the folder itself shows; otherwise for what its folder holds.
    bool forItsName = false;
};

class Catalogue {
public:
    // Reads a catalogue file and the example.json of each example it lists, from the folder that
    // holds the file; none, with what is wrong and where, if one of them cannot be used. Then
    // the teachers' example folders, in that order: one that cannot be used is left out and
    // said in refused(); the others follow the shipped ones in the menu.
    static std::optional<Catalogue> read(const QString& catalogueFile, QString* error);
    static std::optional<Catalogue> read(const QString& catalogueFile,
                                         const QStringList& teacherFolders, QString* error);

    std::span<const RefusedExample> refused() const { return m_refused; }

    std::span<const std::unique_ptr<Example>> examples() const { return m_examples; }
    std::span<const ExampleChain> chains() const { return m_chains; }
    // By its place in the menu, from 1; null outside the catalogue.
    const Example* example(int number) const;
    // The example one of whose activity or companion windows this is; null for other windows.
    const Example* exampleOf(const QString& window) const;

private:
    // Adds an example once it is read and its windows are its own; what is wrong otherwise.
    std::optional<QString> add(std::unique_ptr<Example> example, const QJsonObject& declared);
    // Adds an example already made, numbered on; what is wrong when its windows are another's.
    std::optional<QString> keep(std::unique_ptr<Example> example);

    QString m_root;
    std::vector<std::unique_ptr<Example>> m_examples;
    std::vector<ExampleChain> m_chains;
    std::vector<RefusedExample> m_refused;
};

// The program's catalogue, read once when first asked for. A catalogue that cannot be read is
// reported and leaves the menu with no example; each teacher's example left out is said in one
// French line on standard error.
const Catalogue& catalogue();

// Whether catalogue() says on standard error each teacher's example it leaves out, as the
// program does, or only keeps them in refused(), for the author's command to say its own.
enum class Refusals { Said, Kept };
void useRefusals(Refusals refusals);

// The teachers' example folders (each holding its exemple.json) the program's catalogue adds
// after the shipped examples, in menu order: set before catalogue() is first called.
void useTeacherExampleFolders(const QStringList& folders);

// Another catalogue file for the program, before catalogue() is first called (a test's own
// examples); the shipped one otherwise.
void useCatalogueFile(const QString& catalogueFile);

}  // namespace app
