/*
 * Builds the shared body of the pen and background colour windows: a fixed 413×172 sky-blue window
 * with a green OK button, a red Annuler button, a bold label and an editable box filled from the
 * Definition. A subclass calls ouvrirBoite when the window opens and couleurChoisie when a name is
 * to be taken. It may set toucheBoite, which the event filter offers every key press on the box
 * before normal handling.
 */
#include "fenetre_couleur.h"

#include "boites.h"
#include "controles.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

QComboBox *creerBoite(QWidget *parent, const char *nom, const QStringList &liste, QPoint place)
{
    auto *b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setEditable(true);
    // The box holds what is typed, exactly: no completion, nothing added to
    // the list.
    b->setCompleter(nullptr);
    b->setInsertPolicy(QComboBox::NoInsert);
    // Repeated names in the list are shown as given, not merged.
    b->setDuplicatesEnabled(true);
    b->addItems(liste);
    b->setGeometry(place.x(), place.y(), 97, 27);
    controles::couleurs(b, bleuCiel);
    return b;
}

} // namespace

FenetreCouleur::FenetreCouleur(const Definition &definition, QWidget *parent)
    : Fenetre(parent)
    , m_table(definition.table)
    , m_nomParDefaut(definition.nomParDefaut)
{
    setObjectName(QString::fromLatin1(definition.objet));
    setWindowTitle(definition.titre);
    setFixedSize(413, 172);
    move(definition.position);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    // Only OK's left edge comes from the definition; Annuler always sits at x 312 on the same row.
    Button1 = controles::bouton(this, "Button1", QStringLiteral("&OK"), QString(), definition.gaucheOk, 120, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 312, 120, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    Label1 = new QLabel(definition.etiquette, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(definition.placeEtiquette);
    controles::police(Label1, 0, true);

    m_boite = creerBoite(this, definition.nomBoite, definition.liste, definition.placeBoite);
    m_boite->setCurrentIndex(definition.choixInitial);
    // Both the box and its line edit are filtered, because in an editable box the typed keys reach
    // the line edit.
    m_boite->installEventFilter(this);
    m_boite->lineEdit()->installEventFilter(this);

    // Tab goes from OK to Annuler to the box.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, m_boite);
}

void FenetreCouleur::ouvrirBoite()
{
    m_boite->setFocus();
    m_boite->lineEdit()->selectAll();
}

bool FenetreCouleur::couleurChoisie(std::int32_t &code)
{
    const QString nom = m_boite->currentText();
    // The match is exact and case-sensitive against the UTF-8 names of the table, so "rouge" does
    // not match "Rouge". With two equal names, the earlier table entry gives the code.
    for (const NomCouleur &c : m_table) {
        if (nom == QString::fromUtf8(c.nom)) {
            code = c.code;
            return true;
        }
    }
    // However the box is closed, the default name comes back.
    boites::erreur(QString(), QStringLiteral("Couleur non permise"), QMessageBox::Retry);
    // The typed text is replaced by the default name, and code is left untouched for the caller.
    m_boite->setEditText(m_nomParDefaut);
    return false;
}

bool FenetreCouleur::eventFilter(QObject *objet, QEvent *evenement)
{
    // With no toucheBoite set, or when it returns false, the key goes on to the base handling. A
    // true result swallows the key, so the box never sees it.
    if ((objet == m_boite || objet == m_boite->lineEdit()) && evenement->type() == QEvent::KeyPress && toucheBoite
        && toucheBoite(static_cast<QKeyEvent *>(evenement)))
        return true;
    return Fenetre::eventFilter(objet, evenement);
}
