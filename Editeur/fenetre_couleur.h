#pragma once

#include "fenetre.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

// A colour name and its colour code.
struct NomCouleur {
    const char *nom;
    std::int32_t code;
};

// What the pen and the background windows share: their look, the editable
// box of names, the name looked up in the window's table and the retry box
// that refuses a name. Each window adds what a chosen colour changes.
class FenetreCouleur : public Fenetre {
    Q_OBJECT
public:
    // What sets one colour window apart from the other.
    struct Definition {
        const char *objet;
        QString titre;
        QPoint position;
        QString etiquette;
        QRect placeEtiquette;
        const char *nomBoite;
        QStringList liste;
        int choixInitial;
        QPoint placeBoite;
        int gaucheOk;
        // The names in the order they are compared, which need not be the
        // order of the list.
        std::span<const NomCouleur> table;
        // The box's text after a refused name.
        QString nomParDefaut;
    };

    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr; // "&OK"
    QPushButton *Button2 = nullptr; // "&Annuler"

protected:
    FenetreCouleur(const Definition &definition, QWidget *parent);

    QComboBox *boite() const { return m_boite; }

    // Opening steps: the box has the focus and its whole text is selected,
    // so that typing replaces it.
    void ouvrirBoite();
    // The code of the name in the box, compared character for character,
    // the first match winning. Without a match: the retry box, then the
    // default name in the box, and false.
    bool couleurChoisie(std::int32_t &code);

    // The window's key handler of its box; true when it used the key.
    std::function<bool(QKeyEvent *)> toucheBoite;

    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QComboBox *m_boite = nullptr;
    std::span<const NomCouleur> m_table;
    QString m_nomParDefaut;
};
