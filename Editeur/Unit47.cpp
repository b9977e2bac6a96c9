/*
 * Sets the text colour of the editor's R1 by name, on top of the shared colour window
 * FenetreCouleur, which builds the label, the name box and the two buttons from the definition
 * below. The "&OK" path takes a code from couleurChoisie, writes it to R1, marks the text modified
 * and closes. Enter in the box or in the window does the same, and Esc closes.
 */
#include "Unit47.h"

#include "barre_etat.h"
#include "editeur_source.h"
#include "formedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TForm3002 *Form3002 = nullptr;

namespace {

const NomCouleur couleursCrayon[] = {
    {"Noir", 0x00000000},  {"Jaune", 0x0000FFFF}, {"Rouge", 0x000000FF}, {"Bleu", 0x00FF0000},
    {"Blanc", 0x00FFFFFF}, {"Vert", 0x00008000},  {"Gris", 0x00808080},  {"Violet", 0x00FF00FF},
};

FenetreCouleur::Definition definition()
{
    // The box lists the names in table order, so choice 0 is "Noir", the same as the default name.
    QStringList noms;
    for (const NomCouleur &c : couleursCrayon)
        noms.append(QString::fromUtf8(c.nom));
    return {.objet = "Form3002",
            .titre = QStringLiteral("Couleur du crayon"),
            .position = QPoint(390, 174),
            .etiquette = QStringLiteral("Choix de la couleur du crayon :"),
            .placeEtiquette = QRect(14, 26, 195, 15),
            .nomBoite = "couleurcrayon",
            .liste = noms,
            .choixInitial = 0,
            .placeBoite = QPoint(232, 14),
            .gaucheOk = 176,
            .table = couleursCrayon,
            .nomParDefaut = QStringLiteral("Noir")};
}

} // namespace

TForm3002::TForm3002(QWidget *parent)
    : FenetreCouleur(definition(), parent)
{
    couleurcrayon = boite();
    toucheBoite = [this](QKeyEvent *e) { return couleurcrayonKeyDown(e); };
    connect(Button1, &QPushButton::clicked, this, &TForm3002::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3002::Button2Click);
    etapesOuverture = [this] { FormActivate(); };
}

void TForm3002::FormActivate()
{
    ouvrirBoite();
}

// Every accepted name marks the text modified, also the current colour.
void TForm3002::Button1Click()
{
    std::int32_t code = 0;
    // When couleurChoisie refuses, nothing is written and the window stays open.
    if (!couleurChoisie(code))
        return;
    Form105->R1->setCouleurPolice(code);
    Form105->R1->setModifie(true);
    Form105->StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
    close();
}

void TForm3002::Button2Click()
{
    close();
}

bool TForm3002::couleurcrayonKeyDown(QKeyEvent *evenement)
{
    return FormKeyDown(evenement);
}

bool TForm3002::FormKeyDown(QKeyEvent *evenement)
{
    return okOuFermer(evenement, [this] { Button1Click(); });
}

void TForm3002::keyPressEvent(QKeyEvent *evenement)
{
    // Keys the window does not use go on to FenetreCouleur.
    if (!FormKeyDown(evenement))
        FenetreCouleur::keyPressEvent(evenement);
}
