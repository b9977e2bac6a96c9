#pragma once

#include <QString>

// The open and save dialogs of the toolkit: a filter definition
// ("label|pattern|label|pattern"), a default extension, a starting folder,
// the file last chosen.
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

private:
    Genre m_genre;
};
