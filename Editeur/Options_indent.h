#pragma once

#include "fenetre.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;

// The indentation options: keywords in capitals and the indentation step,
// written to MOT_CLE_MAJUSCULE and PAS_INDENTATION by "&OK". The window has
// no opening steps: it shows what its controls held when it last closed.
class TForm5 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    void SpinEdit1KeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void creerControles();
    void lierCommandes();
};

extern TForm5 *Form5;
