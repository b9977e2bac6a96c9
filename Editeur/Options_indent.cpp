/*
 * Builds the indentation options window, with a check box for keywords in capitals and an
 * arrow-only entry for the step, and carries its values out to MOT_CLE_MAJUSCULE and
 * PAS_INDENTATION. "&OK" copies both and closes, and "&Annuler" only closes. Key presses on the
 * entry, the check box and "&Annuler" pass through the event filter to SpinEdit1KeyDown, which
 * gives them to okOuFermer with "&OK"'s action.
 */
#include "Options_indent.h"

#include "controles.h"
#include "formedit.h"
#include "indications.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TForm5 *Form5 = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

} // namespace

TForm5::TForm5(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Options d'indentation"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    controles::fondFenetre(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));
    setFixedSize(413, 172);
    move(381, 204);
    // creerControles must come first, because lierCommandes connects and filters the controls it
    // creates.
    creerControles();
    lierCommandes();
}

// Created in tab order: "&OK", "&Annuler", the check box, the entry.
void TForm5::creerControles()
{
    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QStringLiteral("Valider"), 192, 120, 75, 25);
    Button1->setToolTip(QString());
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 120, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));
    // A focused push button is pressed by Enter, as the platform does.
    Button1->setAutoDefault(true);
    Button2->setAutoDefault(true);

    CheckBox1 = new QCheckBox(QStringLiteral("Mots clés en Majuscule"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 16, 172, 24);
    CheckBox1->setChecked(true);
    controles::couleurs(CheckBox1, QStringLiteral("#D9ECEC"));
    controles::police(CheckBox1, 11, true, QStringLiteral("Sans"));

    Label1 = new QLabel(QStringLiteral("Pas d'indentation"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 64, 110, 15);
    controles::police(Label1, 11, true, QStringLiteral("Sans"));

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(136, 55, 127, 24);
    // 1 to 12 is the same step range that the Indenter's usage text gives.
    SpinEdit1->setRange(1, 12);
    SpinEdit1->setValue(1);
    // The number is changed by the arrows only, never typed.
    SpinEdit1->findChild<QLineEdit *>()->setReadOnly(true);
    controles::couleurs(SpinEdit1, bleuCiel);
}

void TForm5::lierCommandes()
{
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    // "&OK" is left out of the filter; the three other controls route their keys through
    // SpinEdit1KeyDown.
    for (QWidget *w : {static_cast<QWidget *>(SpinEdit1), static_cast<QWidget *>(CheckBox1),
                       static_cast<QWidget *>(Button2)})
        w->installEventFilter(this);
}

bool TForm5::eventFilter(QObject *objet, QEvent *evenement)
{
    // The key handler sees the key and leaves it to the control.
    if (evenement->type() == QEvent::KeyPress)
        SpinEdit1KeyDown(static_cast<QKeyEvent *>(evenement));
    return Fenetre::eventFilter(objet, evenement);
}

void TForm5::Button1Click()
{
    // Both values are read only at "&OK". Changes made before "&Annuler" stay in the controls and
    // show at the next opening.
    MOT_CLE_MAJUSCULE = CheckBox1->isChecked();
    PAS_INDENTATION = SpinEdit1->value();
    close();
}

void TForm5::Button2Click()
{
    close();
}

void TForm5::SpinEdit1KeyDown(QKeyEvent *evenement)
{
    // Button1Click is the action okOuFermer is given for confirming.
    okOuFermer(evenement, [this] { Button1Click(); });
}
