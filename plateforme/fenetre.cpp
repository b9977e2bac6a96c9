/*
 * Runs a dialog as a modal form. Every way of closing it goes through close(), so closeEvent can
 * run the close steps and veto the close. A show issued by the program runs the opening steps.
 * Both kinds of steps run through rapport::executer.
 */
#include "fenetre.h"

#include "rapport_erreur.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

Fenetre::Fenetre(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

int Fenetre::montrerModal()
{
    if (m_maximisee)
        setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void Fenetre::reject()
{
    // QDialog's own reject() would end the dialog through done() without any close event. Routing
    // it to close() makes the close steps run first.
    close();
}

void Fenetre::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // Shows that the window system sends on its own (spontaneous ones) are skipped.
    if (!evenement->spontaneous() && etapesOuverture)
        rapport::executer(etapesOuverture);
}

void Fenetre::closeEvent(QCloseEvent *evenement)
{
    // A false result from rapport::executer leaves the event ignored and the window open.
    // Otherwise done() ends the exec() loop in montrerModal.
    if (etapesFermeture && !rapport::executer(etapesFermeture)) {
        evenement->ignore();
        return;
    }
    evenement->accept();
    done(QDialog::Rejected);
}

void Fenetre::keyPressEvent(QKeyEvent *evenement)
{
    // Enter does not press a default button here: each dialog says what its
    // main input does with it.
    switch (evenement->key()) {
    case Qt::Key_Escape:
        if (m_fermeParEchap && evenement->modifiers() == Qt::NoModifier)
            close();
        else
            evenement->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evenement->ignore();
        return;
    default:
        QDialog::keyPressEvent(evenement);
    }
}

bool Fenetre::okOuFermer(const QKeyEvent *touche, const std::function<void()> &ok)
{
    switch (touche->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ok();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}
