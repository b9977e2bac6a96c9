#pragma once

#include "fenetre.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

// The background colour window: the colour of the editor's R1, by name.
class TForm3001 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3001(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *couleurfond = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    // Enter acts as "&OK", Esc closes; true when the key was used.
    bool couleurfondKeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};

extern TForm3001 *Form3001;
