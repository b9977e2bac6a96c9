#pragma once

#include <QLocale>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Modal message boxes in the toolkit's manner: a question with Yes and No,
// an information or warning box with OK, an error box, each with the
// platform's standard button texts.
namespace boites {

enum class Genre { Information, Avertissement, Erreur, Confirmation, Aucun };

struct Demande {
    Genre genre = Genre::Information;
    QString titre;   // empty: the platform's caption for the kind
    QString texte;
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    QMessageBox::StandardButton parDefaut = QMessageBox::NoButton;
};

// The box of a request, not yet shown. Its text is plain text, never
// markup, whatever it holds.
std::unique_ptr<QMessageBox> construire(const Demande &demande, QWidget *parent = nullptr);

// The general box: returns the button that closed it (Escape or the close
// box give the escape button, or NoButton when there is none).
QMessageBox::StandardButton montrer(const Demande &demande);

// "Confirmation" question with Yes and No; true for Yes.
bool questionOuiNon(const QString &texte);
// Information box with one OK button.
void information(const QString &texte);
// The same with a caption of the caller's.
void information(const QString &titre, const QString &texte);
void avertissement(const QString &titre, const QString &texte);
void erreur(const QString &titre, const QString &texte,
            QMessageBox::StandardButtons boutons = QMessageBox::Ok);

// The label the platform gives a standard button, in the desktop's language,
// without its accelerator mark.
QString texteBouton(QMessageBox::StandardButton bouton);

// The captions the platform gives each kind when the caller gives none, in
// the language chosen for Qt's own texts (French or English).
QString titreParDefaut(Genre genre);
void choisirLangue(const QLocale &langue);

// Test seam: while a responder is installed, no box is shown; the responder
// receives each request and gives the button pressed.
using Repondeur = std::function<QMessageBox::StandardButton(const Demande &)>;
void installerRepondeur(Repondeur repondeur);
bool repondeurInstalle();

} // namespace boites
