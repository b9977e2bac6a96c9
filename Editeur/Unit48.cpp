#include "Unit48.h"

#include "Unit47.h"
#include "controles.h"
#include "couleurs.h"
#include "editeur_source.h"
#include "formedit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

TForm3001 *Form3001 = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

// In the order of comparison, which is not the order of the list.
const NomCouleur couleursFond[] = {
    {"Noir", 0x00000000},       {"Blanc", 0x00FFFFFF},      {"Jaune", 0x0000FFFF},
    {"Rouge", 0x000000FF},      {"Bleu", 0x00FF0000},       {"Vert clair", 0x0000FF00},
    {"Vert foncé", 0x00008000}, {"Vert fonce", 0x00008000}, {"Gris", 0x00808080},
    {"Gris clair", couleurs::fondMenu}, {"Violet", 0x00FF00FF}, {"Couleur origine", 0x00FFE1E1},
};

} // namespace

TForm3001::TForm3001(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3001"));
    setWindowTitle(QStringLiteral("Couleur du fond"));
    setFixedSize(413, 172);
    move(426, 243);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QString(), 192, 120, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 120, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    Label1 = new QLabel(QStringLiteral("Choix de la couleur du fond:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 32, 178, 15);
    controles::police(Label1, 0, true);

    couleurfond = choix_couleur::creerBoite(
        this, "couleurfond",
        {QStringLiteral("Couleur origine"), QStringLiteral("Noir"), QStringLiteral("Blanc"), QStringLiteral("Jaune"),
         QStringLiteral("Rouge"), QStringLiteral("Bleu"), QStringLiteral("Vert clair"), QStringLiteral("Vert fonce"),
         QStringLiteral("Gris"), QStringLiteral("Gris clair"), QStringLiteral("Violet")},
        208, 20);
    couleurfond->setCurrentIndex(2);
    couleurfond->installEventFilter(this);
    couleurfond->lineEdit()->installEventFilter(this);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, couleurfond);

    connect(Button1, &QPushButton::clicked, this, &TForm3001::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3001::Button2Click);
    etapesOuverture = [this] { FormActivate(); };
}

void TForm3001::FormActivate()
{
    choix_couleur::ouvrir(couleurfond);
}

// The background alone: the text is not marked modified.
void TForm3001::Button1Click()
{
    std::int32_t code = 0;
    if (!choix_couleur::chercher(couleursFond, int(std::size(couleursFond)), couleurfond->currentText(), code)) {
        choix_couleur::refuser(couleurfond, QStringLiteral("Blanc"));
        return;
    }
    Form105->R1->setCouleurFond(code);
    close();
}

void TForm3001::Button2Click()
{
    close();
}

bool TForm3001::couleurfondKeyDown(QKeyEvent *evenement)
{
    return okOuFermer(evenement, [this] { Button1Click(); });
}

bool TForm3001::eventFilter(QObject *objet, QEvent *evenement)
{
    if ((objet == couleurfond || objet == couleurfond->lineEdit()) && evenement->type() == QEvent::KeyPress
        && couleurfondKeyDown(static_cast<QKeyEvent *>(evenement)))
        return true;
    return Fenetre::eventFilter(objet, evenement);
}
