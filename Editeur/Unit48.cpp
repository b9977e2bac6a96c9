/*
 * Sets the background colour of the editor's R1 by name, on the shared colour window
 * FenetreCouleur, built from the definition below. "&OK", or Enter in the box, writes the code
 * that couleurChoisie gives to R1 and closes. Esc and "&Annuler" close with R1 unchanged.
 */
#include "Unit48.h"

#include "couleurs.h"
#include "editeur_source.h"
#include "formedit.h"

#include <QKeyEvent>
#include <QPushButton>

TForm3001 *Form3001 = nullptr;

namespace {

// In the order of comparison, which is not the order of the list.
const NomCouleur couleursFond[] = {
    {"Noir", 0x00000000},       {"Blanc", 0x00FFFFFF},      {"Jaune", 0x0000FFFF},
    {"Rouge", 0x000000FF},      {"Bleu", 0x00FF0000},       {"Vert clair", 0x0000FF00},
    {"Vert foncé", 0x00008000}, {"Vert fonce", 0x00008000}, {"Gris", 0x00808080},
    {"Gris clair", couleurs::fondMenu}, {"Violet", 0x00FF00FF}, {"Couleur origine", 0x00FFE1E1},
};

FenetreCouleur::Definition definition()
{
    // The list opens with "Couleur origine", so choice 2 is "Blanc", the default name. Its "Vert
    // fonce" matches the table entry without the accent, which shares its code with "Vert foncé".
    return {.objet = "Form3001",
            .titre = QStringLiteral("Couleur du fond"),
            .position = QPoint(426, 243),
            .etiquette = QStringLiteral("Choix de la couleur du fond:"),
            .placeEtiquette = QRect(16, 32, 178, 15),
            .nomBoite = "couleurfond",
            .liste = {QStringLiteral("Couleur origine"), QStringLiteral("Noir"), QStringLiteral("Blanc"),
                      QStringLiteral("Jaune"), QStringLiteral("Rouge"), QStringLiteral("Bleu"),
                      QStringLiteral("Vert clair"), QStringLiteral("Vert fonce"), QStringLiteral("Gris"),
                      QStringLiteral("Gris clair"), QStringLiteral("Violet")},
            .choixInitial = 2,
            .placeBoite = QPoint(208, 20),
            .gaucheOk = 192,
            .table = couleursFond,
            .nomParDefaut = QStringLiteral("Blanc")};
}

} // namespace

TForm3001::TForm3001(QWidget *parent)
    : FenetreCouleur(definition(), parent)
{
    couleurfond = boite();
    toucheBoite = [this](QKeyEvent *e) { return couleurfondKeyDown(e); };
    connect(Button1, &QPushButton::clicked, this, &TForm3001::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3001::Button2Click);
    etapesOuverture = [this] { FormActivate(); };
}

void TForm3001::FormActivate()
{
    ouvrirBoite();
}

// The background alone: the text is not marked modified.
void TForm3001::Button1Click()
{
    std::int32_t code = 0;
    // A refused name leaves R1 unchanged and the window open.
    if (!couleurChoisie(code))
        return;
    Form105->R1->setCouleurFond(code);
    close();
}

void TForm3001::Button2Click()
{
    close();
}

bool TForm3001::couleurfondKeyDown(QKeyEvent *evenement)
{
    // Unlike the pen colour window, this one handles Enter and Esc only through the box's hook,
    // with no keyPressEvent of its own.
    return okOuFermer(evenement, [this] { Button1Click(); });
}
