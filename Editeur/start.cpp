/*
 * Builds the start window: three fixed-height captioned panels across the top, a middle row with a
 * read-only presentation pane beside a title panel that takes the extra width, and a suggestions
 * box at the bottom. The two buttons inside the second panel either show form600 modally or close
 * the window, and finishing the window quits the application. The two globals the header declares
 * are defined here, and form1 stays null until the program body creates the window.
 */
#include "start.h"

#include "controles.h"
#include "couleurs.h"
#include "panneau.h"
#include "Unit27.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QString FFILENAME;
Tform1 *form1 = nullptr;

namespace {

// The pieces are joined one per line, so each piece becomes one line of the pane. The final empty
// piece makes the text end with a newline after "C.".
const char *const lignesPresentation[] = {
    "Nous proposons un ",           "environnement de ",
    "programmation, baptisé ",      "TALVENOR, offrant la ",
    "possibilité d'écrire des ",    "algorithmes dans un langage ",
    "algorithmique (langage Orvo), de ", "les arranger, de les dérouler ",
    "ou les simuler et de fournir ", "toute la documentation ",
    "nécessaire pour les traduire ", "vers les langages de ",
    "programmation PASCAL et C. ",  "Le langage Orvo permet l'écriture ",
    "des algorithmes abstraits, ",  "c'est à dire des algorithmes ",
    "indépendants, de toute ",      "représentation mémoire et ",
    "facilite ainsi leur écriture. ", "TALVENOR permet ",
    "l'apprentissage des bases de ", "l'algorithmique et les ",
    "principales structures de ",   "données. Grâce à son ",
    "simulateur intégré, il vise la ", "conception assistée des ",
    "algorithmes et grâce à son ",  "hyper-texte intégré il assiste ",
    "aussi l'utilisateur pour traduire ", "son algorithme en PASCAL ou ",
    "C.",                           "",
};

// The empty piece becomes a blank line between the two sentences and the contact line.
const char *const lignesSuggestions[] = {
    "Nous serons très ravis de recevoir toutes les suggestions et critiques nous ",
    "permettront d'améliorer les prochaines versions de ce produit.",
    "",
    "Site web : https://talvenor.example.org   --  Email     : talvenor@example.org",
};

// Joins the first n pieces with newlines and puts none after the last one. For example, {"a", "b",
// ""} gives "a\nb\n". Callers pass std::size of the array, so n never goes past its end, and each
// piece is decoded as UTF-8 for the accented text.
QString joindre(const char *const *lignes, std::size_t n)
{
    QStringList l;
    for (std::size_t i = 0; i < n; ++i)
        l.append(QString::fromUtf8(lignes[i]));
    return l.join(QLatin1Char('\n'));
}

} // namespace

Tform1::Tform1(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("T  A  L  V  E  N  O  R  //  Version 2.0  // C++20, Qt 6, QScintilla"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(951, 535);
    controles::fondFenetre(this, QStringLiteral("#400080"));
    controles::police(this, 11, true, QStringLiteral("MS Sans Serif"));
    // The window's default font is silver: the buttons keep it.
    controles::couleurs(this, QString(), QStringLiteral("#C0C0C0"));

    Panel1 = new Panneau(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The three top panels have fixed heights, so only the middle row, added with stretch 1, grows
    // when the window is resized.
    Panel1->setFixedHeight(25);
    Panel1->setCouleurs(QStringLiteral("#0000FF"), QStringLiteral("#00FFFF"));
    Panel1->setAlignementLegende(Qt::AlignRight | Qt::AlignVCenter);
    Panel1->setCaption(QStringLiteral("Équipe Talvenor  -  Environnement d'apprentissage de l'algorithmique  -  "
                                      "Projet Talvenor"));

    Panel2 = new Panneau(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(57);
    Panel2->setCouleurs(QStringLiteral("#8080FF"), QStringLiteral("#000080"));
    Panel2->setAlignementLegende(Qt::AlignRight | Qt::AlignVCenter);
    controles::police(Panel2->legende(), 24, true);
    Panel2->setCaption(QStringLiteral("Apprendre les structures de données"));
    // Both buttons are placed at absolute positions inside Panel2 rather than through a layout.
    // Button1 covers x 16 to 96 and Button2 covers x 104 to 176, which leaves an 8-pixel gap
    // between them, both at y 16.
    Button1 = controles::bouton(Panel2, "Button1", QStringLiteral("Démarrer"),
                                QStringLiteral("Démarrer l'application"), 16, 16, 80, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button2 = controles::bouton(Panel2, "Button2", QStringLiteral("Quitter"),
                                QStringLiteral("Quitter l'application"), 104, 16, 72, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    Panel4 = new Panneau(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(57);
    Panel4->setCouleurs(QStringLiteral("#8080FF"), QStringLiteral("#000080"));
    Panel4->setAlignementLegende(Qt::AlignRight | Qt::AlignVCenter);
    controles::police(Panel4->legende(), 24, true);
    Panel4->setCaption(QStringLiteral("via le langage Orvo"));

    // With a fixed width of 296, Panel3, added with stretch 1, takes all the extra width of the
    // middle row.
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFixedWidth(296);
    controles::couleurs(RichEdit1, couleurs::nomCss(couleurs::texteBouton), QStringLiteral("#FFFF00"));
    RichEdit1->setPlainText(joindre(lignesPresentation, std::size(lignesPresentation)));

    Panel3 = new Panneau(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setCouleurs(QStringLiteral("#A9B0E0"), QStringLiteral("#808080"));
    controles::police(Panel3->legende(), 32, true);
    Panel3->setCaption(QStringLiteral("T  A  L  V  E  N  O  R  -  I  I"));

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    Memo1->setFixedHeight(89);
    controles::couleurs(Memo1, QStringLiteral("#A6E2FF"), QStringLiteral("#0000FF"));
    controles::police(Memo1, 13, true);
    // The font is copied after the police call, so adding italic keeps the size and weight set
    // there.
    QFont italique = Memo1->font();
    italique.setItalic(true);
    Memo1->setFont(italique);
    Memo1->setPlainText(joindre(lignesSuggestions, std::size(lignesSuggestions)));
    // setAlignment applies to every paragraph of the selection, so selecting all first centres
    // each line. Moving the cursor to the start then drops the selection and shows the top of the
    // text.
    Memo1->selectAll();
    Memo1->setAlignment(Qt::AlignHCenter);
    Memo1->moveCursor(QTextCursor::Start);

    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(0);
    milieu->addWidget(RichEdit1);
    milieu->addWidget(Panel3, 1);
    // The margins and spacing are zero, so the panels touch each other and the window's edges.
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(Panel1);
    disposition->addWidget(Panel2);
    disposition->addWidget(Panel4);
    disposition->addLayout(milieu, 1);
    disposition->addWidget(Memo1);

    connect(Button1, &QPushButton::clicked, this, &Tform1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tform1::Button2Click);
    // Closing the main window ends the event loop and so the program.
    connect(this, &QDialog::finished, qApp, &QCoreApplication::quit);
}

void Tform1::Button1Click()
{
    // form600 is created right after form1 in the window creation steps, so it exists by the time
    // a click can happen.
    form600->montrerModal();
}

void Tform1::Button2Click()
{
    // Closing finishes the dialog, and the constructor connects that to quitting the application.
    close();
}
