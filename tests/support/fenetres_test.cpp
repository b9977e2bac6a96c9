/*
 * Helpers for GUI tests: creerFenetres sets CHEMIN and builds the program's windows once;
 * RepondeurBoites, while it lives, answers message boxes from a queue and records each request;
 * surProchaineFenetreModale polls for the next modal window and runs an action on it, and
 * dansFenetreModale uses it around a call that opens a window.
 */
#include "fenetres_test.h"

#include "formedit.h"
#include "talvenor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

void creerFenetres(const QString &chemin)
{
    CHEMIN = chemin;
    // The windows are created only while Form105 is null, so later calls just change CHEMIN.
    if (!Form105)
        talvenor::CREER_FENETRES();
}

RepondeurBoites::RepondeurBoites()
{
    boites::installerRepondeur([this](const boites::Demande &d) {
        demandes.append(d);
        // Each request is recorded; once the queued buttons run out, the answer is NoButton.
        return reponses.isEmpty() ? QMessageBox::NoButton : reponses.takeFirst();
    });
}

RepondeurBoites::~RepondeurBoites()
{
    // Installing an empty function removes the answerer when the object goes.
    boites::installerRepondeur({});
}

RepondeurBoites &RepondeurBoites::repondre(QMessageBox::StandardButton bouton)
{
    reponses.append(bouton);
    return *this;
}

QStringList RepondeurBoites::textes() const
{
    QStringList t;
    for (const auto &d : demandes)
        t.append(d.texte);
    return t;
}

void surProchaineFenetreModale(std::function<void(QWidget *)> action, int delaiMaxMs)
{
    auto *minuterie = new QTimer;
    auto debut = std::make_shared<QElapsedTimer>();
    debut->start();
    QWidget *avant = QApplication::activeModalWidget();
    // Every 10 ms, looks for a visible modal widget other than the one active at the call; the
    // timer deletes itself on a match or once delaiMaxMs has passed.
    QObject::connect(minuterie, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != avant && w->isVisible()) {
            minuterie->stop();
            minuterie->deleteLater();
            action(w);
        } else if (debut->elapsed() > delaiMaxMs) {
            minuterie->stop();
            minuterie->deleteLater();
        }
    });
    minuterie->start(10);
}

void dansFenetreModale(QWidget *fenetre, const std::function<void()> &ouvrir, const std::function<void()> &action)
{
    surProchaineFenetreModale([fenetre, action](QWidget *w) {
        // A modal window other than fenetre is closed without running the action.
        if (w == fenetre)
            action();
        w->close();
    });
    ouvrir();
}
