/*
 * Builds the small sky-blue search window: a label, a one-line box and OK/Annuler buttons at fixed
 * pixel positions, with Esc set to close it. Both buttons only close the window, so the typed text
 * stays in Edit_recherche for the code that opened it. Key presses in the box go through
 * eventFilter to Edit_rechercheKeyDown, which passes them to okOuFermer with Button1Click as the
 * OK action.
 */
#include "unit_recherche.h"

#include "controles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_recherche *Form_recherche = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

} // namespace

TForm_recherche::TForm_recherche(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form_recherche"));
    setWindowTitle(QStringLiteral("Recherche de texte"));
    setFixedSize(413, 172);
    move(444, 227);
    setFermeParEchap(true);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Label1 = new QLabel(QStringLiteral("Texte à rechercher"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(32, 16);
    Label1->adjustSize();

    Edit_recherche = new QLineEdit(this);
    Edit_recherche->setObjectName(QStringLiteral("Edit_recherche"));
    Edit_recherche->setGeometry(32, 48, 240, 27);
    controles::couleurs(Edit_recherche, bleuCiel);
    // The window filters the box's own events, so eventFilter below sees each key before the line
    // edit does.
    Edit_recherche->installEventFilter(this);

    Button1 = controles::bouton(this, "Button1", QStringLiteral("OK"), QString(), 168, 121, 88, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("Annuler"), QString(), 296, 120, 91, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    setTabOrder(Edit_recherche, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TForm_recherche::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_recherche::Button2Click);
}

void TForm_recherche::Button1Click()
{
    close();
}

void TForm_recherche::Button2Click()
{
    close();
}

bool TForm_recherche::Edit_rechercheKeyDown(QKeyEvent *evenement)
{
    // The lambda is the OK action; okOuFermer's result goes back to eventFilter, where true stops
    // the key.
    return okOuFermer(evenement, [this] { Button1Click(); });
}

bool TForm_recherche::eventFilter(QObject *objet, QEvent *evenement)
{
    // Only key presses in the search box are handled here; any other event or widget falls through
    // to Fenetre's filter.
    if (objet == Edit_recherche && evenement->type() == QEvent::KeyPress)
        return Edit_rechercheKeyDown(static_cast<QKeyEvent *>(evenement));
    return Fenetre::eventFilter(objet, evenement);
}
