/*
 * Lets the user pick the height of the editor's R1 font between 8 and 32. The spin box holds the
 * value, and the two speed buttons jump it to either bound. Only "&OK", or Enter caught in the
 * spin box by the event filter, writes the value to R1, marks the text modified and says so in
 * status panel 1. "&Annuler", Esc and closing the window leave R1 untouched.
 */
#include "Taille_car.h"

#include "AllerLigneUnit.h"
#include "barre_etat.h"
#include "controles.h"
#include "editeur_source.h"
#include "formedit.h"
#include "indications.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TForm8 *Form8 = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

} // namespace

TForm8::TForm8(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Taille des caractères"));
    setFixedSize(413, 172);
    move(551, 192);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    // Created in the tab order: the panel (whose buttons take no focus),
    // "&OK", "&Annuler", the entry.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(264, 8, 41, 49);
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    controles::couleurs(Panel1, bleuCiel);
    SpeedButton1 = controles::boutonRapide(Panel1, "SpeedButton1", QString(), QStringLiteral("Valeur maximale"), 8, 0,
                                           25, 25);
    SpeedButton1->setIcon(imageTriangles(true));
    SpeedButton1->setIconSize(QSize(11, 20));
    SpeedButton2 = controles::boutonRapide(Panel1, "SpeedButton2", QString(), QStringLiteral("Valeur minimale"), 8, 22,
                                           25, 25);
    SpeedButton2->setIcon(imageTriangles(false));
    SpeedButton2->setIconSize(QSize(11, 20));

    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QStringLiteral("Valider"), 192, 120, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 120, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(160, 24, 80, 24);
    // The bounds match the two speed buttons, 32 and 8, so R1 only ever receives a height in this
    // range.
    SpinEdit1->setRange(8, 32);
    SpinEdit1->setValue(8);
    SpinEdit1->setSaisieClavier(false);
    controles::couleurs(SpinEdit1, bleuCiel);
    // Key presses in the spin box reach eventFilter first, which is how Enter and Esc act on the
    // whole window.
    SpinEdit1->installEventFilter(this);

    label1 = new QLabel(QStringLiteral("Taille des caractères"), this);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setGeometry(16, 32, 128, 15);
    controles::police(label1, 0, true);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, SpinEdit1);

    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm8::SpeedButton2Click);
}

void TForm8::Button1Click()
{
    Form105->R1->setHauteurPolice(SpinEdit1->value());
    Form105->R1->setModifie(true);
    Form105->StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
    close();
}

void TForm8::Button2Click()
{
    close();
}

void TForm8::SpeedButton1Click()
{
    SpinEdit1->setValue(32);
    // The whole value is selected and focused so that a typed number replaces it and Enter reaches
    // the filter.
    SpinEdit1->toutSelectionner();
    SpinEdit1->setFocus();
}

void TForm8::SpeedButton2Click()
{
    SpinEdit1->setValue(8);
    SpinEdit1->toutSelectionner();
    SpinEdit1->setFocus();
}

bool TForm8::SpinEdit1KeyDown(QKeyEvent *evenement)
{
    return okOuFermer(evenement, [this] { Button1Click(); });
}

bool TForm8::eventFilter(QObject *objet, QEvent *evenement)
{
    // A true return consumes the key, so the spin box does not also act on Enter or Esc; other
    // keys and other objects go on to the base filter.
    if (objet == SpinEdit1 && evenement->type() == QEvent::KeyPress
        && SpinEdit1KeyDown(static_cast<QKeyEvent *>(evenement)))
        return true;
    return Fenetre::eventFilter(objet, evenement);
}
