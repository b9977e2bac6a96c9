/*
 * Builds the welcome window: a read-only text pane on the left, filled from a file of the
 * installation, and on the right a picture that shrinks to its area above a fixed-height memo read
 * from the program's resources. A panel at the bottom holds the buttons, which load the
 * presentation or usage text, show Form105 through montrerModal, open the help pages or close the
 * window. The opening steps, run through etapesOuverture, point the help base at the
 * installation's "Expose/" folder and load the presentation text again, so each opening starts
 * from it.
 */
#include "Unit27.h"

#include "aide.h"
#include "controles.h"
#include "couleurs.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "panneau.h"
#include "rapport_erreur.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tform600 *form600 = nullptr;

namespace {

// The memo text comes from the resources, trimmed of surrounding blank space; when the resource
// cannot be opened the built-in definition is shown instead, so the memo is never empty.
QString memoAlgorithme()
{
    QFile f(QStringLiteral(":/textes/memo_algorithme.txt"));
    if (f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll()).trimmed();
    return QStringLiteral("Algorithme : suite finie d'instructions précises qui, appliquée à des "
                          "données, conduit en un nombre fini d'étapes au résultat cherché.\n"
                          "(Glossaire de Talvenor)");
}

// The buttons are placed by the panel's layouts, hence the zero position; the fixed size keeps
// those layouts from stretching or shrinking them.
QPushButton *boutonAccueil(QWidget *parent, const char *nom, const QString &caption, const QString &hint,
                           int largeur, const QString &fond, const QString &texte)
{
    QPushButton *b = controles::bouton(parent, nom, caption, hint, 0, 0, largeur, 25);
    b->setFixedSize(largeur, 25);
    controles::couleurs(b, fond, texte);
    controles::police(b, 0, true);
    return b;
}

// The picture, centred in its area. Where the area is smaller than the
// picture (the window at its own size rather than maximised), the picture is
// drawn smaller, whole, instead of being cut or making the window taller.
class ImageCentree : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *evenement) override
    {
        const QPixmap image = pixmap();
        const QRect zone = contentsRect();
        // A missing picture, or one that fits, is painted by QLabel itself, centred through the
        // alignment set in the constructor.
        if (image.isNull() || (image.width() <= zone.width() && image.height() <= zone.height())) {
            QLabel::paintEvent(evenement);
            return;
        }
        // Example: a 400 by 300 picture in a 200 by 200 area scales to 200 by 150 and, once
        // centred, has 25 pixels left above and below.
        QRect cible(QPoint(), image.size().scaled(zone.size(), Qt::KeepAspectRatio));
        cible.moveCenter(zone.center());
        QPainter g(this);
        // Smooth scaling keeps the reduced picture from looking pixelated.
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawPixmap(cible, image);
    }
};

} // namespace

Tform600::Tform600(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("form600"));
    setWindowTitle(QStringLiteral("T  A L V E N O R") + QChar(0x00A0)
                   + QStringLiteral(" : apprendre les structures de données via le langage Orvo."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);
    setMaximisee(true);
    resize(816, 497);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Richedit1 = new QPlainTextEdit(this);
    Richedit1->setObjectName(QStringLiteral("Richedit1"));
    Richedit1->setReadOnly(true);
    // The left pane keeps this width; the extra width of a maximised window goes to the right
    // column, which has the stretch.
    Richedit1->setFixedWidth(392);
    controles::couleurs(Richedit1, couleurs::nomCss(couleurs::texteBouton), QStringLiteral("#FFFF00"));
    controles::police(Richedit1, 13, true);

    Image1 = new ImageCentree(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/timbre.png")));
    // The picture shrinks to its area: it does not set the window's height.
    Image1->setMinimumSize(1, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The memo keeps 120 pixels, and the picture, with stretch 1, takes the rest of the column's
    // height.
    Memo1->setFixedHeight(120);
    controles::couleurs(Memo1, couleurs::nomCss(couleurs::lumiere3D), QStringLiteral("#000000"));
    controles::police(Memo1, 13, true);
    Memo1->setPlainText(memoAlgorithme());

    Panel1 = new Panneau(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(80);
    Panel1->setCouleurs(QStringLiteral("#000040"), QStringLiteral("#FFFFFF"));
    const QString jaune = QStringLiteral("#FFFF8C");
    const QString marron = QStringLiteral("#800000");
    BitBtn4 = boutonAccueil(Panel1, "BitBtn4", QStringLiteral("Présentation"), QStringLiteral("Présentation de Talvenor"),
                            113, jaune, QStringLiteral("#000000"));
    BitBtn5 = boutonAccueil(Panel1, "BitBtn5", QStringLiteral("Utilisation"), QStringLiteral("Comment utiliser Talvenor"),
                            113, jaune, QStringLiteral("#000000"));
    // These two keep the window's plain font.
    controles::police(BitBtn4, 0, false);
    controles::police(BitBtn5, 0, false);
    Button5 = boutonAccueil(Panel1, "Button5", QStringLiteral("Exposé sur le logiciel"),
                            QStringLiteral("Exposé sur Talvenor"), 329, jaune, QStringLiteral("#008080"));
    controles::police(Button5, 16, true);
    BitBtn3 = boutonAccueil(Panel1, "BitBtn3", QStringLiteral("&Commencer"), QStringLiteral("Lancer l'éditeur"), 108,
                            QStringLiteral("#00FF00"), marron);
    BitBtn1 = boutonAccueil(Panel1, "BitBtn1", QStringLiteral("&Aide"), QStringLiteral("Tout l'aide"), 97,
                            QString(), marron);
    BitBtn2 = boutonAccueil(Panel1, "BitBtn2", QStringLiteral("&Quitter"), QStringLiteral("Revenir à l'écran précédent"),
                            97, QStringLiteral("#FF0000"), marron);

    auto *haut = new QHBoxLayout;
    haut->addWidget(BitBtn4);
    haut->addWidget(BitBtn5);
    haut->addStretch(1);
    haut->addWidget(Button5);
    haut->addStretch(1);
    // Spacing as wide as the two left buttons, 113 + 113 = 226 pixels, balances them, so the two
    // equal stretches centre "Exposé sur le logiciel" in the row.
    haut->addSpacing(BitBtn4->width() + BitBtn5->width());
    auto *bas = new QHBoxLayout;
    // The equal stretches on both sides centre the three lower buttons.
    bas->addStretch(1);
    bas->addWidget(BitBtn3);
    bas->addWidget(BitBtn1);
    bas->addWidget(BitBtn2);
    bas->addStretch(1);
    auto *boutons = new QVBoxLayout(Panel1);
    boutons->addLayout(haut);
    boutons->addLayout(bas);

    auto *droite = new QVBoxLayout;
    droite->setSpacing(0);
    droite->addWidget(Image1, 1);
    droite->addWidget(Memo1);
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(0);
    milieu->addWidget(Richedit1);
    milieu->addLayout(droite, 1);
    auto *disposition = new QVBoxLayout(this);
    // No margin or spacing: the panes and the panel touch the window's edges and each other.
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addLayout(milieu, 1);
    disposition->addWidget(Panel1);

    // A welcome text that cannot be read is reported before the click
    // returns to Qt.
    const auto lier = [this](QPushButton *bouton, void (Tform600::*commande)()) { rapport::lier(this, bouton, commande); };
    lier(BitBtn4, &Tform600::BitBtn4Click);
    lier(BitBtn5, &Tform600::BitBtn5Click);
    lier(BitBtn3, &Tform600::BitBtn3Click);
    lier(BitBtn2, &Tform600::BitBtn2Click);
    lier(BitBtn1, &Tform600::BitBtn1Click);
    lier(Button5, &Tform600::Button5Click);
    etapesOuverture = [this] { FormActivate(); };
}

// The file is looked up under the installation path CHEMIN, and its lines are shown joined by line
// breaks.
void Tform600::chargerTexte(const QString &nomRelatif)
{
    // The whole file or nothing: on a failure the memo keeps its text.
    const QStringList lignes = chargerLignes(CHEMIN + nomRelatif);
    Richedit1->setPlainText(lignes.join(QLatin1Char('\n')));
}

// Opening steps: each time the window is opened from the start window (not
// when it merely regains the focus, so the usage text stays while it is read).
void Tform600::FormActivate()
{
    Form105->HTMLHelpDatabase1->setBaseURL(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/"));
    // Each opening shows the presentation again, whatever text was shown before.
    chargerTexte(QStringLiteral("Editeur/Envo22.txt"));
}

void Tform600::BitBtn4Click()
{
    chargerTexte(QStringLiteral("Editeur/Envo22.txt"));
}

void Tform600::BitBtn5Click()
{
    chargerTexte(QStringLiteral("Editeur/Demo2.txt"));
}

void Tform600::BitBtn3Click()
{
    Form105->montrerModal();
}

void Tform600::BitBtn2Click()
{
    close();
}

void Tform600::BitBtn1Click()
{
    // Both help buttons open a page by its path under the installation, with an empty keyword.
    ShowHelpOrErrorForKeyword(QString(), QStringLiteral("HTML/Doc_generale/index.htm"));
}

void Tform600::Button5Click()
{
    ShowHelpOrErrorForKeyword(QString(), QStringLiteral("HTML/Talvenor/index.htm"));
}
