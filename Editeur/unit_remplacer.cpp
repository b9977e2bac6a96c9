/*
 * Builds the replace window on a sky-blue background at fixed pixel positions. It has two labelled
 * one-line boxes for the searched and the replacing text, OK/Annuler buttons and a replace-all
 * check box. Both buttons only close the window, so the boxes and the check box keep their values
 * for the code that opened it. Unlike the search window, it does not call setFermeParEchap and
 * installs no key filter.
 */
#include "unit_remplacer.h"

#include "controles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_remplacer *Form_remplacer = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

// Creates a label at (x, y) and sizes it to its text, so callers give only the name, text and
// place.
QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte, int x, int y)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Every box is 152 by 27 pixels in the same sky blue, so callers give only the name and place.
QLineEdit *saisie(QWidget *parent, const char *nom, int x, int y)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(x, y, 152, 27);
    controles::couleurs(e, bleuCiel);
    return e;
}

} // namespace

TForm_remplacer::TForm_remplacer(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form_remplacer"));
    setWindowTitle(QStringLiteral("Remplacement de textes"));
    setFixedSize(413, 172);
    move(362, 174);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Label1 = etiquette(this, "Label1", QStringLiteral("Texte à recherche"), 16, 16);
    Edit_recherche = saisie(this, "Edit_recherche", 160, 7);
    Label2 = etiquette(this, "Label2", QStringLiteral("Texte à remplacer"), 16, 56);
    Edit_remplacer = saisie(this, "Edit_remplacer", 160, 47);

    Button1 = controles::bouton(this, "Button1", QStringLiteral("Ok"), QString(), 184, 128, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("Annuler"), QString(), 320, 128, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    CheckBox1 = new QCheckBox(QStringLiteral("Remplacer toutes les occurrences"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 88, 251, 24);

    // Tab goes through both boxes, then OK and Annuler, and ends on the check box, even though the
    // check box sits above the buttons.
    setTabOrder(Edit_recherche, Edit_remplacer);
    setTabOrder(Edit_remplacer, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox1);

    connect(Button1, &QPushButton::clicked, this, &TForm_remplacer::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_remplacer::Button2Click);
}

void TForm_remplacer::Button1Click()
{
    close();
}

void TForm_remplacer::Button2Click()
{
    close();
}
