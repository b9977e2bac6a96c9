#pragma once

#include "boites.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The windows of the program, created once per test process exactly as the
// program body creates them, with CHEMIN naming the given installation.
void creerFenetres(const QString &chemin);

// Answers the message boxes shown while it lives, from a queue of buttons
// (NoButton when the queue is empty), and records every request.
class RepondeurBoites {
public:
    RepondeurBoites();
    ~RepondeurBoites();
    RepondeurBoites &repondre(QMessageBox::StandardButton bouton);

    QList<boites::Demande> demandes;
    QList<QMessageBox::StandardButton> reponses;
    QStringList textes() const;
};

// Runs an action on the next modal window that opens (a dialog, a window of
// the chain), e.g. to fill it and close it: the test goes on when the modal
// show returns.
void surProchaineFenetreModale(std::function<void(QWidget *fenetre)> action, int delaiMaxMs = 60000);

// Opens a window modally, runs the action inside, then closes it.
void dansFenetreModale(QWidget *fenetre, const std::function<void()> &ouvrir,
                       const std::function<void()> &action);
