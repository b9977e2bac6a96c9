#pragma once

#include "fenetre.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class TSpinEdit;

// The font-height window: the height of the editor's R1 font, 8 to 32.
class TForm8 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);

    QLabel *label1 = nullptr;
    TSpinEdit *SpinEdit1 = nullptr;
    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Enter acts as "&OK", Esc closes; true when the key was used.
    bool SpinEdit1KeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};

extern TForm8 *Form8;
