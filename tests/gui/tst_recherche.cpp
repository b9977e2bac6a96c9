// Find and replace on the editor's text: the two windows, the steps, the
// questions and messages, the undo of the replacements.
#include "barre_etat.h"
#include "boites.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "test_main.h"
#include "unit_recherche.h"
#include "unit_remplacer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <clocale>

using Bouton = QMessageBox::StandardButton;
using Boutons = QList<QMessageBox::StandardButton>;

// The button list has to be registered as a metatype before QTest::addColumn and QFETCH can carry
// it in data rows.
Q_DECLARE_METATYPE(Boutons)

namespace {

// What a box saw: its text and the selection of R1 when it came up.
struct Vu {
    boites::Demande demande;
    // Positions are counted from 1, so "Debut" after "Soit" and two line ends (offset 6) is
    // recorded as 7.
    int debut;
    QString selection;
};

// Answers the boxes from a queue (No once it is empty) and records them.
class Temoin {
public:
    explicit Temoin(Boutons reponses)
        : m_reponses(std::move(reponses))
    {
        // Replaces the program's message boxes for as long as the object lives. Each request is
        // logged with R1's selection at that moment, and the next queued answer is returned.
        boites::installerRepondeur([this](const boites::Demande &d) {
            vus.append({d, Form105->R1->selStart(), Form105->R1->selTexte()});
            return m_reponses.isEmpty() ? QMessageBox::No : m_reponses.takeFirst();
        });
    }
    // Removing the responder matters because it captures this. Any box shown after the destructor
    // would otherwise reach a destroyed object.
    ~Temoin() { boites::installerRepondeur({}); }
    // Returns the box texts in the order the boxes came up.
    QStringList textes() const
    {
        QStringList t;
        for (const Vu &v : vus)
            t.append(v.demande.texte);
        return t;
    }
    QList<Vu> vus;

private:
    Boutons m_reponses;
};

enum class Fermeture { Ok, Annuler, Echap, Entree, CaseFermeture };

// Covers five ways to end the window. Escape and Return go to the line edit, while the close box
// calls close() on the window itself.
void fermer(QWidget *fenetre, QLineEdit *boite, QPushButton *ok, QPushButton *annuler, Fermeture comment)
{
    switch (comment) {
    case Fermeture::Ok:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case Fermeture::Annuler:
        QTest::mouseClick(annuler, Qt::LeftButton);
        break;
    case Fermeture::Echap:
        QTest::keyClick(boite, Qt::Key_Escape);
        break;
    case Fermeture::Entree:
        QTest::keyClick(boite, Qt::Key_Return);
        break;
    case Fermeture::CaseFermeture:
        fenetre->close();
        break;
    }
}

void lancerRecherche(const QString &motif, Fermeture comment = Fermeture::Ok)
{
    // The hook is set before Chercher1Click, which opens the modal search window. A failed QVERIFY
    // only leaves the lambda early.
    surProchaineFenetreModale([=](QWidget *w) {
        QVERIFY(w == Form_recherche);
        Form_recherche->Edit_recherche->setText(motif);
        fermer(w, Form_recherche->Edit_recherche, Form_recherche->Button1, Form_recherche->Button2, comment);
    });
    Form105->Chercher1Click();
}

void lancerRemplacement(const QString &motif, const QString &remplacement, bool tout, bool parAnnuler = false)
{
    surProchaineFenetreModale([=](QWidget *w) {
        QVERIFY(w == Form_remplacer);
        Form_remplacer->Edit_recherche->setText(motif);
        Form_remplacer->Edit_remplacer->setText(remplacement);
        Form_remplacer->CheckBox1->setChecked(tout);
        // parAnnuler clicks Button2 instead of Button1.
        QTest::mouseClick(parAnnuler ? Form_remplacer->Button2 : Form_remplacer->Button1, Qt::LeftButton);
    });
    Form105->Remplacer1Click();
}

QString compte(int n)
{
    // The message has two spaces before the word and uses the plural even for 1, as the data rows
    // expect.
    return QString::number(n) + QStringLiteral("  remplacements effectués.");
}

// Zero-based offsets: "Soit" 0–3, line ends 4 and 5, "Debut" 6–10, line ends 11 and 12, "Fin" from
// 13.
const QStringList initial{"Soit", "", "Debut", "", "Fin"};

} // namespace

class TestRecherche : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    EditeurSource *r1() const { return Form105->R1; }

private slots:
    void initTestCase()
    {
        // The capitals of a French user's locale.
        QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    void fenetres()
    {
        QCOMPARE(Form_recherche->windowTitle(), QStringLiteral("Recherche de texte"));
        QCOMPARE(Form_recherche->size(), QSize(413, 172));
        QCOMPARE(Form_recherche->Edit_recherche->geometry(), QRect(32, 48, 240, 27));
        QCOMPARE(Form_recherche->Button1->text(), QStringLiteral("OK"));
        QCOMPARE(Form_remplacer->windowTitle(), QStringLiteral("Remplacement de textes"));
        QCOMPARE(Form_remplacer->Label1->text(), QStringLiteral("Texte à recherche"));
        QCOMPARE(Form_remplacer->CheckBox1->text(), QStringLiteral("Remplacer toutes les occurrences"));
        QCOMPARE(Form_remplacer->CheckBox1->geometry(), QRect(16, 88, 251, 24));
    }

    // Each row: the text, the search text, the answers to the questions,
    // the boxes shown and the selection each question saw.
    void chercher_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<Boutons>("reponses");
        QTest::addColumn<QStringList>("boites");
        QTest::addColumn<QList<int>>("debuts");
        QTest::addColumn<QStringList>("selections");
        const QString suite = QStringLiteral("Prochaine occurence ?");
        const QString fin = QStringLiteral("Fin de texte!");
        const Boutons oui{Bouton::Yes, Bouton::Yes, Bouton::Yes};
        // The search matches capitals exactly, so "debut" misses "Debut" and only the end box
        // appears.
        QTest::newRow("capitales exactes") << initial << "debut" << oui << QStringList{fin} << QList<int>{}
                                           << QStringList{};
        QTest::newRow("trouve puis fin") << initial << "Debut" << oui << QStringList{suite, fin} << QList<int>{7}
                                         << QStringList{"Debut"};
        // In "aaaa", hits are at 1 and 3, never 2. Each search resumes after the end of the
        // previous occurrence.
        QTest::newRow("paires sans chevauchement")
            << QStringList{"aaaa"} << "aa" << oui << QStringList{suite, suite, fin} << QList<int>{1, 3}
            << QStringList{"aa", "aa"};
        // Answering No to the question stops the search without any end box.
        QTest::newRow("non arrete") << QStringList{"aaaa"} << "aa" << Boutons{Bouton::No} << QStringList{suite}
                                    << QList<int>{1} << QStringList{"aa"};
        // A box closed with no button behaves like No.
        QTest::newRow("question fermee sans reponse")
            << QStringList{"aaaa"} << "aa" << Boutons{Bouton::NoButton} << QStringList{suite} << QList<int>{1}
            << QStringList{"aa"};
        QTest::newRow("texte vide") << QStringList{""} << "x" << oui << QStringList{fin} << QList<int>{}
                                    << QStringList{};
        QTest::newRow("blancs seuls") << QStringList{"a  b", "  "} << "  " << oui
                                      << QStringList{suite, suite, fin} << QList<int>{2, 6}
                                      << QStringList{"  ", "  "};
        // ".*" and "[i]" are found as literal text, not as patterns.
        QTest::newRow("caracteres d'expression") << QStringList{"x.*y", "a.b"} << ".*" << oui
                                                 << QStringList{suite, fin} << QList<int>{2} << QStringList{".*"};
        QTest::newRow("crochets") << QStringList{"t[i]", "ti"} << "[i]" << oui << QStringList{suite, fin}
                                  << QList<int>{2} << QStringList{"[i]"};
        // Positions count UTF-8 bytes. "é" takes two, so after "Début" and a line end (7 bytes),
        // the second "é" is at 9, not 8. "DÉBUT" is not matched.
        QTest::newRow("accents") << QStringList{"Début", "début", "DÉBUT"} << "é" << oui
                                 << QStringList{suite, suite, fin} << QList<int>{2, 9} << QStringList{"é", "é"};
        QTest::newRow("fin de ligne collee") << QStringList{"Soit", "", "Debut"} << "t\n\nD" << oui
                                             << QStringList{suite, fin} << QList<int>{4} << QStringList{"t\n\nD"};
        QTest::newRow("plus long que le texte") << QStringList{"ab"} << "abc" << oui << QStringList{fin}
                                                << QList<int>{} << QStringList{};
        // The next search starts at the very end of the text.
        QTest::newRow("occurrence en fin de texte") << QStringList{"Debut", "FIN"} << "FIN" << oui
                                                    << QStringList{suite, fin} << QList<int>{7} << QStringList{"FIN"};
        // The single line "Fin" matches "Fin\n", but the selection the question saw is "Fin"
        // alone.
        QTest::newRow("derniere fin de ligne") << QStringList{"Fin"} << "Fin\n" << oui << QStringList{suite, fin}
                                               << QList<int>{1} << QStringList{"Fin"};
    }
    void chercher()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, motif);
        QFETCH(Boutons, reponses);
        QFETCH(QStringList, boites);
        QFETCH(QList<int>, debuts);
        QFETCH(QStringList, selections);
        r1()->setLignes(lignes);
        // The caret is put at 3, yet every row's first hit can be at 1. The search starts from the
        // beginning of the text, not from the caret.
        r1()->setSelStart(3);
        Temoin temoin(reponses);
        lancerRecherche(motif);
        QCOMPARE(temoin.textes(), boites);
        QList<int> vusDebuts;
        QStringList vusSelections;
        for (const Vu &v : temoin.vus) {
            // Only questions carry a position. End boxes are checked for their title and kind
            // only.
            if (v.demande.texte == QStringLiteral("Prochaine occurence ?")) {
                vusDebuts.append(v.debut);
                vusSelections.append(v.selection);
                QCOMPARE(v.demande.genre, boites::Genre::Confirmation);
                QCOMPARE(v.demande.parDefaut, QMessageBox::Yes);
                QCOMPARE(v.demande.boutons, QMessageBox::Yes | QMessageBox::No);
            } else {
                QCOMPARE(v.demande.titre, QStringLiteral("Recherche"));
                QCOMPARE(v.demande.genre, boites::Genre::Avertissement);
            }
        }
        QCOMPARE(vusDebuts, debuts);
        QCOMPARE(vusSelections, selections);
        // Whatever happened: the caret at the start, nothing selected, the
        // text as it was.
        QCOMPARE(r1()->selStart(), 1);
        QCOMPARE(r1()->selEnd(), 1);
        QCOMPARE(r1()->lignes(), lignes);
        // FIN_TEXTE is set exactly when the search ran to the end. In "non arrete" it stays false.
        QCOMPARE(FIN_TEXTE, boites.last() == QStringLiteral("Fin de texte!"));
    }

    // The occurrence is selected with the caret at its start.
    void curseurAuDebutDeLOccurrence()
    {
        r1()->setLignes(initial);
        long courant = -1;
        // This responder reads Scintilla's zero-based caret while the question is up, then answers
        // No.
        boites::installerRepondeur([&](const boites::Demande &) {
            courant = r1()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
            return QMessageBox::No;
        });
        lancerRecherche(QStringLiteral("Fin"));
        boites::installerRepondeur({});
        // "Fin" starts at offset 13 in the initial text, so the caret sits at the start of the
        // selected occurrence.
        QCOMPARE(courant, 13L);
    }

    void toutesLesFermeturesCherchent_data()
    {
        QTest::addColumn<int>("comment");
        QTest::newRow("OK") << int(Fermeture::Ok);
        QTest::newRow("Annuler") << int(Fermeture::Annuler);
        QTest::newRow("Echap") << int(Fermeture::Echap);
        QTest::newRow("Entree") << int(Fermeture::Entree);
        QTest::newRow("case de fermeture") << int(Fermeture::CaseFermeture);
    }
    void toutesLesFermeturesCherchent()
    {
        QFETCH(int, comment);
        r1()->setLignes(initial);
        // Even Button2, Escape and the close box launch the search: one question appears each
        // time, and the window is hidden afterwards.
        Temoin temoin({Bouton::No});
        lancerRecherche(QStringLiteral("Soit"), Fermeture(comment));
        QCOMPARE(temoin.textes(), QStringList{"Prochaine occurence ?"});
        QVERIFY(!Form_recherche->isVisible());
    }

    void boiteVideNeChercheRien()
    {
        r1()->setLignes(initial);
        r1()->setSelStart(8);
        // A selection of 5 from 8 is set up. An empty search shows no box but still collapses it
        // to the caret at 1.
        SETSELLENGTH(r1(), 5);
        Temoin temoin({});
        lancerRecherche(QString());
        QVERIFY(temoin.vus.isEmpty());
        QCOMPARE(r1()->selStart(), 1);
        QCOMPARE(r1()->selEnd(), 1);
    }

    void laBoiteGardeSonTexte()
    {
        r1()->setLignes(initial);
        // The queue is empty, so the single question gets No.
        Temoin temoin({});
        lancerRecherche(QStringLiteral("Fin"));
        QString vu;
        // The second opening shows the previous search text.
        surProchaineFenetreModale([&](QWidget *w) {
            vu = Form_recherche->Edit_recherche->text();
            w->close();
        });
        Form105->Chercher1Click();
        QCOMPARE(vu, QStringLiteral("Fin"));
    }

    // Each row: the text, the two boxes, replace all or not, the answers,
    // then the text, the boxes shown and the count.
    void remplacer_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("remplacement");
        QTest::addColumn<bool>("tout");
        QTest::addColumn<Boutons>("reponses");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<QStringList>("boites");
        const QString q = QStringLiteral("Remplacer ?");
        const QString absent = QStringLiteral("Texte non trouvé!");
        const Boutons oui{Bouton::Yes, Bouton::Yes, Bouton::Yes, Bouton::Yes};
        const Boutons non{Bouton::No, Bouton::No, Bouton::No, Bouton::No};
        // Replacement ignores capitals, unlike the search. Each Yes replaces one occurrence, then
        // come "not found" and the count.
        QTest::newRow("un par un oui") << QStringList{"Debut debut DEBUT"} << "debut" << "Fin" << false << oui
                                       << QStringList{"Fin Fin Fin"} << QStringList{q, q, q, absent, compte(3)};
        QTest::newRow("un par un non") << QStringList{"Debut debut"} << "debut" << "Fin" << false << non
                                       << QStringList{"Debut debut"} << QStringList{q, q, absent, compte(0)};
        QTest::newRow("oui non oui") << QStringList{"ab", "ab", "ab"} << "AB" << "x" << false
                                     << Boutons{Bouton::Yes, Bouton::No, Bouton::Yes}
                                     << QStringList{"x", "ab", "x"} << QStringList{q, q, q, absent, compte(2)};
        QTest::newRow("question fermee sans reponse") << QStringList{"ab"} << "ab" << "x" << false
                                                      << Boutons{Bouton::NoButton} << QStringList{"ab"}
                                                      << QStringList{q, absent, compte(0)};
        // With replace-all, no question or "not found" box appears, only the count, even for 0.
        QTest::newRow("tout sans occurrence") << initial << "xyz" << "a" << true << oui << initial
                                              << QStringList{compte(0)};
        QTest::newRow("texte vide un par un") << QStringList{""} << "a" << "b" << false << oui << QStringList{""}
                                              << QStringList{absent, compte(0)};
        QTest::newRow("texte vide tout") << QStringList{""} << "a" << "b" << true << oui << QStringList{""}
                                         << QStringList{compte(0)};
        // Replaced text is not scanned again. "abab" holds the pattern, yet the count is 3 and the
        // loop ends.
        QTest::newRow("remplacement contenant le motif") << QStringList{"ab ab", "ab"} << "ab" << "abab" << true
                                                         << oui << QStringList{"abab abab", "abab"}
                                                         << QStringList{compte(3)};
        // The six a's give three non-overlapping pairs, and the three single a's left are not
        // matched again.
        QTest::newRow("remplacement plus court") << QStringList{"aaaaaa"} << "aa" << "a" << true << oui
                                                 << QStringList{"aaa"} << QStringList{compte(3)};
        QTest::newRow("un seul, pluriel quand meme") << initial << "debut" << "Début" << true << oui
                                                     << QStringList{"Soit", "", "Début", "", "Fin"}
                                                     << QStringList{compte(1)};
        // Capitals of accented letters are matched too; this relies on the locale set in
        // initTestCase.
        QTest::newRow("capitales accentuees") << QStringList{"Été été ÉTÉ"} << "été" << "x" << true << oui
                                              << QStringList{"x x x"} << QStringList{compte(3)};
        QTest::newRow("caracteres d'expression") << QStringList{"a+b A+B ab"} << "a+B" << "c" << true << oui
                                                 << QStringList{"c c ab"} << QStringList{compte(2)};
        // A pattern that spans a line end joins the two lines into one.
        QTest::newRow("fin de ligne collee") << QStringList{"ab", "cd"} << "b\nc" << "-" << true << oui
                                             << QStringList{"a-d"} << QStringList{compte(1)};
        QTest::newRow("fins de ligne") << QStringList{"a", "b", "c"} << "\n" << " " << true << oui
                                       << QStringList{"a b c"} << QStringList{compte(2)};
        // An inserted line end splits the line: "a;b;c" becomes three lines.
        QTest::newRow("fin de ligne inseree") << QStringList{"a;b;c"} << ";" << "\n" << true << oui
                                              << QStringList{"a", "b", "c"} << QStringList{compte(2)};
        QTest::newRow("blancs") << QStringList{"a  b  c"} << "  " << " " << true << oui << QStringList{"a b c"}
                                << QStringList{compte(2)};
        // Capitals of another length than their letter.
        QTest::newRow("i sans point") << QStringList{"aıxb ix"} << "ix" << "-" << true << oui
                                      << QStringList{"a-b -"} << QStringList{compte(2)};
        QTest::newRow("capitale plus courte") << QStringList{"ⱥb Ⱥb"} << "Ⱥb" << "z" << true << oui
                                              << QStringList{"z z"} << QStringList{compte(2)};
    }
    void remplacer()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, motif);
        QFETCH(QString, remplacement);
        QFETCH(bool, tout);
        QFETCH(Boutons, reponses);
        QFETCH(QStringList, attendu);
        QFETCH(QStringList, boites);
        r1()->setLignes(lignes);
        Temoin temoin(reponses);
        lancerRemplacement(motif, remplacement, tout);
        QCOMPARE(temoin.textes(), boites);
        QCOMPARE(r1()->lignes(), attendu);
        // Questions are confirmations defaulting to Yes with no title. "not found" is a warning
        // titled "Remplacement". Every other box, the count, is an information box with the same
        // title.
        for (const Vu &v : temoin.vus) {
            if (v.demande.texte == QStringLiteral("Remplacer ?")) {
                QCOMPARE(v.demande.genre, boites::Genre::Confirmation);
                QCOMPARE(v.demande.parDefaut, QMessageBox::Yes);
                QVERIFY(v.demande.titre.isEmpty());
            } else if (v.demande.texte == QStringLiteral("Texte non trouvé!")) {
                QCOMPARE(v.demande.titre, QStringLiteral("Remplacement"));
                QCOMPARE(v.demande.genre, boites::Genre::Avertissement);
            } else {
                QCOMPARE(v.demande.titre, QStringLiteral("Remplacement"));
                QCOMPARE(v.demande.genre, boites::Genre::Information);
            }
        }
    }

    void ouLEditeurEstLaisse()
    {
        // The last occurrence replaced: the caret after it, nothing selected.
        r1()->setLignes({"xa xa"});
        {
            // The witness is scoped so its responder is gone before the editor state is checked.
            Temoin temoin({Bouton::Yes, Bouton::Yes});
            lancerRemplacement(QStringLiteral("a"), QStringLiteral("bcd"), false);
        }
        QCOMPARE(r1()->lignes(), QStringList{"xbcd xbcd"});
        // "xbcd xbcd" has 9 characters, so 10 (counted from 1) is just after the last replacement.
        QCOMPARE(r1()->selStart(), 10);
        QCOMPARE(r1()->selEnd(), 10);
        QCOMPARE(Form105->StatusBar1->panneau(1)->text(), QStringLiteral("Modifié"));
        // The last occurrence left: selected, the caret at its start.
        r1()->setLignes({"xa xa"});
        {
            Temoin temoin({Bouton::Yes, Bouton::No});
            lancerRemplacement(QStringLiteral("A"), QStringLiteral("b"), false);
        }
        // "A" still matches "a". The occurrence answered No stays selected at 5, and the
        // zero-based caret 4 marks its start.
        QCOMPARE(r1()->lignes(), QStringList{"xb xa"});
        QCOMPARE(r1()->selStart(), 5);
        QCOMPARE(r1()->selTexte(), QStringLiteral("a"));
        QCOMPARE(r1()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 4L);
        // No occurrence: caret and selection as before.
        r1()->setSelStart(2);
        // Selection 2 to 4 before a search for text that is absent. It must come back unchanged.
        SETSELLENGTH(r1(), 2);
        {
            Temoin temoin({});
            lancerRemplacement(QStringLiteral("zz"), QStringLiteral("b"), true);
        }
        QCOMPARE(r1()->selStart(), 2);
        QCOMPARE(r1()->selEnd(), 4);
    }

    void boiteVideNeRemplaceRien_data()
    {
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("remplacement");
        QTest::newRow("motif vide") << "" << "x";
        QTest::newRow("remplacement vide") << "Soit" << "";
    }
    // If either box is empty, nothing happens: no box, same text, selection 3 to 5 kept. A search
    // with an empty box differs, since it resets the caret to 1.
    void boiteVideNeRemplaceRien()
    {
        QFETCH(QString, motif);
        QFETCH(QString, remplacement);
        r1()->setLignes(initial);
        r1()->setSelStart(3);
        SETSELLENGTH(r1(), 2);
        Temoin temoin({Bouton::Yes});
        lancerRemplacement(motif, remplacement, true);
        QVERIFY(temoin.vus.isEmpty());
        QCOMPARE(r1()->lignes(), initial);
        QCOMPARE(r1()->selStart(), 3);
        QCOMPARE(r1()->selEnd(), 5);
    }

    void annulerRemplaceQuandMeme()
    {
        r1()->setLignes({"ab ab"});
        Temoin temoin({});
        // Button2 still runs the replacement, with the replace-all flag taken from the tick.
        lancerRemplacement(QStringLiteral("ab"), QStringLiteral("c"), true, true);
        QCOMPARE(r1()->lignes(), QStringList{"c c"});
        QCOMPARE(temoin.textes(), QStringList{compte(2)});
        QVERIFY(Form105->ReplaceDialog1.Options & TForm105::frReplaceAll);
        // And the next use shows the same boxes.
        QString motif, remplacement;
        bool coche = false;
        // The reopened window shows the previous texts and tick.
        surProchaineFenetreModale([&](QWidget *w) {
            motif = Form_remplacer->Edit_recherche->text();
            remplacement = Form_remplacer->Edit_remplacer->text();
            coche = Form_remplacer->CheckBox1->isChecked();
            Form_remplacer->CheckBox1->setChecked(false);
            Form_remplacer->Edit_recherche->clear();
            w->close();
        });
        Form105->Remplacer1Click();
        QCOMPARE(motif, QStringLiteral("ab"));
        QCOMPARE(remplacement, QStringLiteral("c"));
        QVERIFY(coche);
    }

    void entreeEtEchapSansEffet()
    {
        // Shown without a modal loop. Return and Escape in the text boxes leave it visible, and it
        // is closed at the end so later tests find it hidden.
        Form_remplacer->show();
        Form_remplacer->Edit_recherche->setFocus();
        QTest::keyClick(Form_remplacer->Edit_recherche, Qt::Key_Return);
        QVERIFY(Form_remplacer->isVisible());
        QTest::keyClick(Form_remplacer->Edit_remplacer, Qt::Key_Escape);
        QVERIFY(Form_remplacer->isVisible());
        Form_remplacer->close();
    }

    // Every replacement is one undo step, taken back from the last.
    void annulationUneParUne()
    {
        r1()->setLignes({"a.a.a", "a"});
        // The modified flag and status panel are cleared first, so the marks checked below can
        // only come from the replacements.
        r1()->setModifie(false);
        Form105->StatusBar1->panneau(1)->setText(QString());
        {
            Temoin temoin({});
            lancerRemplacement(QStringLiteral("a"), QStringLiteral("bb"), true);
            QCOMPARE(temoin.textes(), QStringList{compte(4)});
        }
        QCOMPARE(r1()->lignes(), QStringList({"bb.bb.bb", "bb"}));
        // The caret after the last replacement; the changes are marked.
        QCOMPARE(r1()->selStart(), 12);
        QCOMPARE(r1()->selEnd(), 12);
        QVERIFY(r1()->modifie());
        QCOMPARE(Form105->StatusBar1->panneau(1)->text(), QStringLiteral("Modifié"));
        // Both lines carry a modification mark.
        QCOMPARE(r1()->barreModification(0), 1);
        QCOMPARE(r1()->barreModification(1), 1);
        const QList<QStringList> etapes{{"bb.bb.bb", "a"}, {"bb.bb.a", "a"}, {"bb.a.a", "a"}, {"a.a.a", "a"}};
        // The four replacements are undone from the last: first the one on line two, then those on
        // line one from right to left.
        for (const QStringList &etape : etapes) {
            Form105->Annuler1Click();
            QCOMPARE(r1()->lignes(), etape);
        }
    }
};

TALVENOR_TEST_MAIN(TestRecherche)
#include "tst_recherche.moc"
