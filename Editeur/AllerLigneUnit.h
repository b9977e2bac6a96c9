#pragma once

#include "fenetre.h"

#include <QSpinBox>

#include <cstdint>

class QFrame;
class QKeyEvent;
class QLabel;
class QPixmap;
class QPushButton;
class QToolButton;

// A whole-number entry with up and down arrows. Digits may be typed freely;
// the number is brought within the limits when it is used, and text that is
// no number leaves the previous value. `setSaisieClavier(false)`: digits
// cannot be typed, only the arrows change the value.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);
    void setSaisieClavier(bool permise);
    void toutSelectionner();

protected:
    QValidator::State validate(QString &texte, int &position) const override;
    int valueFromText(const QString &texte) const override;
    void fixup(QString &texte) const override;
    void changeEvent(QEvent *evenement) override;
};

// The picture of a quick button: two black triangles, one above the other,
// pointing up or down, 11 by 20 pixels on white.
QPixmap imageTriangles(bool versLeHaut);

// The go-to-line dialog: selects a whole line of the editor's R1.
class TAllerLigneDlg : public Fenetre {
    Q_OBJECT
public:
    explicit TAllerLigneDlg(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    TSpinEdit *SpinEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    std::int32_t NBLIN = 0;
    std::int32_t NUMLIN = 0;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Enter and Esc without a modifier; returns true when the key was used.
    bool SpinEdit1KeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    void ok();
};

extern TAllerLigneDlg *AllerLigneDlg;
