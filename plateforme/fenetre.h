#pragma once

#include <QDialog>

#include <functional>

class QKeyEvent;

// The form class of the toolkit layer. A window is created once and only
// hidden when it closes; it is shown modally over its caller, which goes on
// when the window has closed.
//
// Its steps are bound by the window itself (handlers named as in its
// definition): the opening steps run each time the window is opened, the
// close steps each time it closes. An error in the opening steps ends them
// and reaches the general error report; an error in the close steps also
// cancels the close, so the window stays open.
class Fenetre : public QDialog {
    Q_OBJECT
public:
    explicit Fenetre(QWidget *parent = nullptr);

    // ShowModal: opens the window and returns when it has closed.
    int montrerModal();

    // Opened maximised (its own size is kept for when it is restored).
    void setMaximisee(bool maximisee) { m_maximisee = maximisee; }
    // Dialog windows close on Escape; the others ignore it.
    void setFermeParEchap(bool ferme) { m_fermeParEchap = ferme; }

    // A dialog's main input: Enter acts as OK, Escape closes the window.
    // True when the key was one of the two.
    bool okOuFermer(const QKeyEvent *touche, const std::function<void()> &ok);

    std::function<void()> etapesOuverture; // FormActivate
    std::function<void()> etapesFermeture; // FormClose

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    bool m_maximisee = false;
    bool m_fermeParEchap = false;
};
