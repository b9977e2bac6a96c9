#pragma once

#include "fenetre.h"

class Panneau;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// The simulation options: real loop lengths, or a loop limit of 1 to 5,
// written to LONG_BOUCLE by "&OK". Every opening ticks the box and hides the
// limit entry, whatever LONG_BOUCLE holds.
class TForm3 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    Panneau *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void FormActivate();
    void CheckBox1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
    void Button2Click();
    void SpinEdit1KeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void creerControles();
    void creerBoutonsRapides();
    void lierCommandes();
    void montrerLimite(bool montrer);
    void valeurRapide(int valeur);
};

extern TForm3 *Form3;
