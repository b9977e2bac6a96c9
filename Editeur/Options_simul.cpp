/*
 * Builds the simulation options window: a check box for real loop lengths and, when it is cleared,
 * a loop-limit entry with quick buttons for its maximum 5 and its minimum 1. The limit's entry,
 * label and panel are shown and hidden together by montrerLimite, which the check box's toggled
 * signal drives and FormActivate resets at each opening. "&OK" writes LONG_BOUCLE, 0 for real
 * lengths or else the limit, then closes. Key presses on the check box and the entry go through
 * the event filter to SpinEdit1KeyDown and okOuFermer.
 */
#include "Options_simul.h"

#include "controles.h"
#include "formedit.h"
#include "indications.h"
#include "panneau.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

TForm3 *Form3 = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

// Two black triangles, one above the other, on white (11 x 20).
QPixmap doubleFleche(bool versLeHaut)
{
    QPixmap image(11, 20);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Each triangle is 8 pixels high, with tops at 1 and 10. Pointing up, the upper triangle is
    // (5,1), (10,9), (0,9); pointing down, the apex moves to the bottom row.
    for (int haut : {1, 10}) {
        const int pointe = versLeHaut ? haut : haut + 8;
        const int base = versLeHaut ? haut + 8 : haut;
        p.drawPolygon(QPolygon({QPoint(5, pointe), QPoint(10, base), QPoint(0, base)}));
    }
    return image;
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Options de simulation"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    controles::fondFenetre(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));
    setFixedSize(413, 175);
    move(453, 160);
    creerControles();
    lierCommandes();
    // FormActivate is stored as the opening step, so the ticked box and the hidden limit come back
    // whatever the last closing left.
    etapesOuverture = [this] { FormActivate(); };
}

// Created in tab order: the check box, the entry, the panel, "&OK", "&Annuler".
void TForm3::creerControles()
{
    CheckBox1 = new QCheckBox(QStringLiteral("Longueur  réelle des boucles"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 8, 206, 24);
    CheckBox1->setChecked(true);
    controles::couleurs(CheckBox1, QStringLiteral("#D9ECEC"));
    controles::police(CheckBox1, 11, true, QStringLiteral("MS Sans Serif"));

    Label1 = new QLabel(QStringLiteral("Limite des boucles"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 56, 138, 18);
    controles::police(Label1, 13, true, QStringLiteral("Sans"));

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(160, 50, 97, 24);
    SpinEdit1->setRange(1, 5);
    SpinEdit1->setValue(1);
    // The number is changed by the arrows only, never typed.
    SpinEdit1->findChild<QLineEdit *>()->setReadOnly(true);
    controles::couleurs(SpinEdit1, bleuCiel);
    // The entry is hidden because the box starts ticked; montrerLimite reveals it.
    SpinEdit1->hide();

    // The quick buttons are made between the entry and the push buttons so that the tab order
    // stays the one given above.
    creerBoutonsRapides();

    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QString(), 184, 136, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 136, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));
    // A focused push button is pressed by Enter, as the platform does.
    Button1->setAutoDefault(true);
    Button2->setAutoDefault(true);
}

void TForm3::creerBoutonsRapides()
{
    Panel1 = new Panneau(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(272, 40, 41, 49);
    Panel1->setCouleurs(bleuCiel, QStringLiteral("#000000"));
    Panel1->setCaption(QStringLiteral(" "));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    SpeedButton1 = controles::boutonRapide(Panel1, "SpeedButton1", QString(), QStringLiteral("Valeur maximale"), 8,
                                           0, 25, 25);
    SpeedButton2 = controles::boutonRapide(Panel1, "SpeedButton2", QString(), QStringLiteral("Valeur minimale"), 8,
                                           23, 25, 25);
    for (QToolButton *b : {SpeedButton1, SpeedButton2})
        b->setIconSize(QSize(11, 20));
    SpeedButton1->setIcon(doubleFleche(true));
    SpeedButton2->setIcon(doubleFleche(false));
    // The panel stays hidden with the entry until the box is cleared.
    Panel1->hide();
}

void TForm3::lierCommandes()
{
    // toggled fires on every change of state, setChecked calls included, so CheckBox1Click also
    // runs when FormActivate ticks a cleared box again.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm3::CheckBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm3::SpeedButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    CheckBox1->installEventFilter(this);
    SpinEdit1->installEventFilter(this);
}

bool TForm3::eventFilter(QObject *objet, QEvent *evenement)
{
    // The key handler sees the key and leaves it to the control.
    if (evenement->type() == QEvent::KeyPress)
        SpinEdit1KeyDown(static_cast<QKeyEvent *>(evenement));
    return Fenetre::eventFilter(objet, evenement);
}

void TForm3::montrerLimite(bool montrer)
{
    SpinEdit1->setVisible(montrer);
    Label1->setVisible(montrer);
    Panel1->setVisible(montrer);
}

void TForm3::FormActivate()
{
    // The limit is hidden first because setChecked(true) on a box already ticked emits no toggled,
    // and the limit would keep whatever visibility it had.
    montrerLimite(false);
    CheckBox1->setChecked(true);
}

void TForm3::CheckBox1Click()
{
    montrerLimite(!CheckBox1->isChecked());
}

void TForm3::valeurRapide(int valeur)
{
    SpinEdit1->setValue(valeur);
    SpinEdit1->selectAll();
    SpinEdit1->setFocus();
}

void TForm3::SpeedButton1Click()
{
    // 5 is the entry's maximum, just as 1 below is its minimum.
    valeurRapide(5);
}

void TForm3::SpeedButton2Click()
{
    valeurRapide(1);
}

void TForm3::Button1Click()
{
    // 0 stands for real lengths, and only a cleared box stores the limit: a cleared box with 3
    // gives LONG_BOUCLE 3.
    LONG_BOUCLE = 0;
    if (!CheckBox1->isChecked())
        LONG_BOUCLE = SpinEdit1->value();
    close();
}

void TForm3::Button2Click()
{
    close();
}

void TForm3::SpinEdit1KeyDown(QKeyEvent *evenement)
{
    okOuFermer(evenement, [this] { Button1Click(); });
}
