#include "Unit47.h"

#include "barre_etat.h"
#include "boites.h"
#include "controles.h"
#include "editeur_source.h"
#include "formedit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

TForm3002 *Form3002 = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

const NomCouleur couleursCrayon[] = {
    {"Noir", 0x00000000},  {"Jaune", 0x0000FFFF}, {"Rouge", 0x000000FF}, {"Bleu", 0x00FF0000},
    {"Blanc", 0x00FFFFFF}, {"Vert", 0x00008000},  {"Gris", 0x00808080},  {"Violet", 0x00FF00FF},
};

} // namespace

namespace choix_couleur {

bool chercher(const NomCouleur *table, int taille, const QString &nom, std::int32_t &code)
{
    for (int i = 0; i < taille; ++i) {
        if (nom == QString::fromUtf8(table[i].nom)) {
            code = table[i].code;
            return true;
        }
    }
    return false;
}

QComboBox *creerBoite(QWidget *parent, const char *nom, const QStringList &liste, int x, int y)
{
    auto *b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setEditable(true);
    // The box holds what is typed, exactly: no completion, nothing added to
    // the list.
    b->setCompleter(nullptr);
    b->setInsertPolicy(QComboBox::NoInsert);
    b->setDuplicatesEnabled(true);
    b->addItems(liste);
    b->setGeometry(x, y, 97, 27);
    controles::couleurs(b, bleuCiel);
    return b;
}

void ouvrir(QComboBox *boite)
{
    boite->setFocus();
    boite->lineEdit()->selectAll();
}

void refuser(QComboBox *boite, const QString &nomParDefaut)
{
    boites::erreur(QString(), QStringLiteral("Couleur non permise"), QMessageBox::Retry);
    boite->setEditText(nomParDefaut);
}

} // namespace choix_couleur

TForm3002::TForm3002(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3002"));
    setWindowTitle(QStringLiteral("Couleur du crayon"));
    setFixedSize(413, 172);
    move(390, 174);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QString(), 176, 120, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 120, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    Label1 = new QLabel(QStringLiteral("Choix de la couleur du crayon :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(14, 26, 195, 15);
    controles::police(Label1, 0, true);

    QStringList noms;
    for (const NomCouleur &c : couleursCrayon)
        noms.append(QString::fromUtf8(c.nom));
    couleurcrayon = choix_couleur::creerBoite(this, "couleurcrayon", noms, 232, 14);
    couleurcrayon->setCurrentIndex(0);
    couleurcrayon->installEventFilter(this);
    couleurcrayon->lineEdit()->installEventFilter(this);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, couleurcrayon);

    connect(Button1, &QPushButton::clicked, this, &TForm3002::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3002::Button2Click);
    etapesOuverture = [this] { FormActivate(); };
}

void TForm3002::FormActivate()
{
    choix_couleur::ouvrir(couleurcrayon);
}

void TForm3002::Button1Click()
{
    std::int32_t code = 0;
    if (!choix_couleur::chercher(couleursCrayon, int(std::size(couleursCrayon)), couleurcrayon->currentText(), code)) {
        choix_couleur::refuser(couleurcrayon, QStringLiteral("Noir"));
        return;
    }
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

bool TForm3002::eventFilter(QObject *objet, QEvent *evenement)
{
    if ((objet == couleurcrayon || objet == couleurcrayon->lineEdit()) && evenement->type() == QEvent::KeyPress
        && couleurcrayonKeyDown(static_cast<QKeyEvent *>(evenement)))
        return true;
    return Fenetre::eventFilter(objet, evenement);
}

void TForm3002::keyPressEvent(QKeyEvent *evenement)
{
    if (!FormKeyDown(evenement))
        Fenetre::keyPressEvent(evenement);
}
