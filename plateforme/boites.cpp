/*
 * Builds and shows modal message boxes from a Demande, with plain-text bodies and captions chosen
 * by kind in French or English. Every helper fills a Demande and goes through montrer, which hands
 * it to an installed responder instead of a real box when there is one. The responder and the
 * caption language live in function-local statics shared by every call, so installerRepondeur and
 * choisirLangue affect all later requests.
 */
#include "boites.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace boites {

namespace {

Repondeur &repondeur()
{
    // Empty until installerRepondeur gives it a callable, so montrer shows real boxes by default.
    static Repondeur r;
    return r;
}

// Qt has no captions of its own for the kinds of box: they follow the
// language of its texts, so that a box does not mix two languages.
QLocale::Language &langue()
{
    // English until choisirLangue is called; any language other than French keeps the English
    // captions.
    static QLocale::Language l = QLocale::English;
    return l;
}

QMessageBox::Icon icone(Genre genre)
{
    switch (genre) {
    case Genre::Information:
        return QMessageBox::Information;
    case Genre::Avertissement:
        return QMessageBox::Warning;
    case Genre::Erreur:
        return QMessageBox::Critical;
    case Genre::Confirmation:
        return QMessageBox::Question;
    case Genre::Aucun:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString titreParDefaut(Genre genre)
{
    const bool francais = langue() == QLocale::French;
    // Information and Confirmation are spelt the same in both languages; Aucun has no caption, so
    // its box title is empty unless the caller gives one.
    switch (genre) {
    case Genre::Information:
        return QStringLiteral("Information");
    case Genre::Avertissement:
        return francais ? QStringLiteral("Avertissement") : QStringLiteral("Warning");
    case Genre::Erreur:
        return francais ? QStringLiteral("Erreur") : QStringLiteral("Error");
    case Genre::Confirmation:
        return QStringLiteral("Confirmation");
    case Genre::Aucun:
        break;
    }
    return QString();
}

void choisirLangue(const QLocale &l)
{
    langue() = l.language();
}

std::unique_ptr<QMessageBox> construire(const Demande &demande, QWidget *parent)
{
    auto boite = std::make_unique<QMessageBox>(
        icone(demande.genre), demande.titre.isEmpty() ? titreParDefaut(demande.genre) : demande.titre, QString(),
        demande.boutons, parent);
    // Messages quote the user's algorithm and the programs' outcome: a text
    // that looks like markup is shown as it is written.
    boite->setTextFormat(Qt::PlainText);
    boite->setText(demande.texte);
    // NoButton leaves the choice of default button to QMessageBox.
    if (demande.parDefaut != QMessageBox::NoButton)
        boite->setDefaultButton(demande.parDefaut);
    return boite;
}

QMessageBox::StandardButton montrer(const Demande &demande)
{
    // With a responder installed, no box is built and its answer is returned unchanged.
    if (repondeur())
        return repondeur()(demande);

    const std::unique_ptr<QMessageBox> boite = construire(demande, QApplication::activeWindow());
    boite->exec();
    QAbstractButton *clique = boite->clickedButton();
    // A box closed without any button being reported gives NoButton.
    if (!clique)
        return QMessageBox::NoButton;
    return boite->standardButton(clique);
}

QString texteBouton(QMessageBox::StandardButton bouton)
{
    // A throwaway box holding only this button gives the label Qt uses for it; with '&' removed,
    // "&Yes" becomes "Yes". An unknown button gives an empty string.
    QMessageBox boite(QMessageBox::NoIcon, QString(), QString(), bouton);
    const QAbstractButton *b = boite.button(bouton);
    return b ? b->text().remove(QLatin1Char('&')) : QString();
}

bool questionOuiNon(const QString &texte)
{
    Demande d;
    d.genre = Genre::Confirmation;
    d.texte = texte;
    d.boutons = QMessageBox::Yes | QMessageBox::No;
    // Any answer other than Yes, NoButton included, gives false.
    return montrer(d) == QMessageBox::Yes;
}

void information(const QString &texte)
{
    // The empty title makes construire use the default caption for Information.
    information(QString(), texte);
}

void information(const QString &titre, const QString &texte)
{
    Demande d;
    d.genre = Genre::Information;
    d.titre = titre;
    d.texte = texte;
    montrer(d);
}

void avertissement(const QString &titre, const QString &texte)
{
    Demande d;
    d.genre = Genre::Avertissement;
    d.titre = titre;
    d.texte = texte;
    montrer(d);
}

void erreur(const QString &titre, const QString &texte, QMessageBox::StandardButtons boutons)
{
    Demande d;
    d.genre = Genre::Erreur;
    d.titre = titre;
    d.texte = texte;
    d.boutons = boutons;
    montrer(d);
}

void installerRepondeur(Repondeur r)
{
    repondeur() = std::move(r);
}

bool repondeurInstalle()
{
    return static_cast<bool>(repondeur());
}

} // namespace boites
