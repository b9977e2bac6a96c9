#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;

// The open and save dialogs of the toolkit: a filter definition
// ("label|pattern|label|pattern"), a default extension, a starting folder,
// the file last chosen.
//
// Shown as Qt's own file dialog (never the desktop's), so that it behaves the
// same everywhere. The toolkit's habits kept here:
// - the open dialog accepts a name that does not exist (its caller says so);
// - the save dialog replaces a file without asking;
// - the default extension is appended when the accepted file name has none
//   and no file of exactly that name exists, whatever filter is selected;
// - patterns match file names case-sensitively;
// - the folder of the accepted file is where the dialog starts next time
//   (InitialDir takes it; a caller may set InitialDir again).
class DialogueFichier {
public:
    enum class Genre { Ouvrir, Enregistrer };
    explicit DialogueFichier(Genre genre);

    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;

    // Shows the dialog modally; true when a file was accepted (FileName).
    bool Execute();

    Genre genre() const { return m_genre; }
    // The filter definition as Qt's name filters, "label (pattern ...)".
    QStringList filtresQt() const;
    // The folder the dialog opens in: InitialDir, else the folder of
    // FileName, else the current working directory.
    QString dossierDepart() const;
    // The accepted name with the default extension rule applied.
    QString avecExtensionParDefaut(const QString &nom) const;

    // Test seam. While a responder is installed no dialog is shown: it gets
    // the dialog and gives the name the user accepts (relative names are
    // taken in the starting folder), or nothing for Cancel. The rules above
    // apply to its answer as to a typed one.
    using Repondeur = std::function<std::optional<QString>(const DialogueFichier &)>;
    static void installerRepondeur(Repondeur repondeur);

private:
    std::optional<QString> montrer(const QString &depart) const;

    Genre m_genre;
};
