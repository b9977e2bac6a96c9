#pragma once

#include "fenetre.h"

#include <cstdint>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

// A colour name and its colour code.
struct NomCouleur {
    const char *nom;
    std::int32_t code;
};

// Shared by the two colour windows: the name looked up, the box's focus and
// selection on opening, the rejected name.
namespace choix_couleur {
// Looks a name up in a table of colour names, character for character; the
// first match wins. False when the name is not in the table.
bool chercher(const NomCouleur *table, int taille, const QString &nom, std::int32_t &code);
void ouvrir(QComboBox *boite);
void refuser(QComboBox *boite, const QString &nomParDefaut);
QComboBox *creerBoite(QWidget *parent, const char *nom, const QStringList &liste, int x, int y);
} // namespace choix_couleur

// The pen colour window: the text colour of the editor's R1, by name.
class TForm3002 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3002(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *couleurcrayon = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    // Enter acts as "&OK", Esc closes; true when the key was used.
    bool couleurcrayonKeyDown(QKeyEvent *evenement);
    bool FormKeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
};

extern TForm3002 *Form3002;
