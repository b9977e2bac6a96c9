// The go-to-line, colour and font-height dialogs and what they do to the
// editor.
#include "AllerLigneUnit.h"
#include "Taille_car.h"
#include "Unit47.h"
#include "Unit48.h"
#include "barre_etat.h"
#include "couleurs.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "test_main.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

namespace {

const QStringList initial{"Soit", "", "Debut", "", "Fin"};

QString panneau(int i)
{
    // Text of a status bar panel: panel 0 holds the position as "line : column", panel 1 the
    // modified mark.
    return Form105->StatusBar1->panneau(i)->text();
}

// Opens a dialog from its editor handler; `dedans` acts in it. Returns
// whether the dialog was still open afterwards (it is then closed).
bool ouvrir(void (TForm105::*commande)(), const std::function<void(QWidget *)> &dedans)
{
    // The handler is registered before the command is called, because the command blocks in the
    // dialog's modal loop and the handler runs inside that loop.
    bool ouverte = false;
    surProchaineFenetreModale([&](QWidget *w) {
        dedans(w);
        ouverte = w->isVisible();
        // A dialog left open by `dedans` is closed here so the command returns and the test goes
        // on.
        if (ouverte)
            w->close();
    });
    (Form105->*commande)();
    return ouverte;
}

void etatEditeur(bool modifie, const QString &marque)
{
    // Sets both the flag and panel 1, so a test can see whether a dialog changes them or leaves
    // them as they were.
    Form105->R1->setModifie(modifie);
    Form105->StatusBar1->panneau(1)->setText(marque);
}

} // namespace

// The editor and its dialogs are created once for the whole class, so each test sets the text,
// colours and marks it checks instead of relying on an earlier test.
class TestDialogues : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    EditeurSource *r1() const { return Form105->R1; }

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    // State of the dialogs straight after creation, before any test opens them.
    void valeursDeDepart()
    {
        QCOMPARE(AllerLigneDlg->windowTitle(), QStringLiteral(" Aller à la ligne"));
        QCOMPARE(AllerLigneDlg->SpinEdit1->value(), 1);
        QCOMPARE(Form3002->couleurcrayon->currentText(), QStringLiteral("Noir"));
        QCOMPARE(Form3001->couleurfond->currentText(), QStringLiteral("Blanc"));
        QCOMPARE(Form3001->couleurfond->itemText(7), QStringLiteral("Vert fonce"));
        // 8 although the settings file gave 12.
        QCOMPARE(Form8->SpinEdit1->value(), 8);
        QCOMPARE(r1()->hauteurPolice(), 12);
        // All four dialogs share one size, 413 by 172.
        for (QWidget *w : {static_cast<QWidget *>(AllerLigneDlg), static_cast<QWidget *>(Form3002),
                           static_cast<QWidget *>(Form3001), static_cast<QWidget *>(Form8)})
            QCOMPARE(w->size(), QSize(413, 172));
    }

    // ---- Go to line ----

    // Each row: the text, the entry's value before opening, the keys typed
    // (the whole entry is selected on opening), then the selection and
    // panel 0.
    void allerALaLigne_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("avant");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        QTest::addColumn<QString>("position");
        QTest::newRow("ligne 3 de 5") << initial << 1 << "3" << 7 << 12 << "3 : 1";
        QTest::newRow("longueurs 2 0 3") << QStringList{"ab", "", "cde"} << 1 << "3" << 5 << 8 << "3 : 1";
        QTest::newRow("ligne 1") << initial << 4 << "1" << 1 << 5 << "1 : 1";
        QTest::newRow("ligne vide") << initial << 1 << "4" << 13 << 13 << "4 : 1";
        QTest::newRow("accents") << QStringList{"é", "Début"} << 1 << "2" << 4 << 10 << "2 : 1";
        QTest::newRow("zero") << initial << 3 << "0" << 1 << 5 << "1 : 1";
        QTest::newRow("negatif") << initial << 3 << "-7" << 1 << 5 << "1 : 1";
        QTest::newRow("au-dela du texte") << initial << 1 << "40" << 14 << 17 << "5 : 1";
        QTest::newRow("tres grand") << initial << 1 << "99999999999" << 14 << 17 << "5 : 1";
        QTest::newRow("pas un nombre") << initial << 3 << "abc" << 7 << 12 << "3 : 1";
        // No typing: the kept value 40 beyond a two-line text lands on the last line, "b" at 3 to
        // 4.
        QTest::newRow("valeur gardee trop grande") << QStringList{"a", "b"} << 40 << "" << 3 << 4 << "2 : 1";
        QTest::newRow("texte vide") << QStringList{""} << 1 << "" << 1 << 1 << "1 : 1";
    }
    void allerALaLigne()
    {
        QFETCH(QStringList, lignes);
        QFETCH(int, avant);
        QFETCH(QString, frappe);
        QFETCH(int, debut);
        QFETCH(int, fin);
        QFETCH(QString, position);
        r1()->setLignes(lignes);
        // A wide maximum is set first so `avant` is not cut by a maximum left from an earlier row
        // before the dialog sets its own.
        AllerLigneDlg->SpinEdit1->setMaximum(30000);
        AllerLigneDlg->SpinEdit1->setValue(avant);
        etatEditeur(true, QStringLiteral("Modifié"));
        const bool ouverte = ouvrir(&TForm105::Allerlaligne1Click, [&](QWidget *) {
            if (!frappe.isEmpty())
                QTest::keyClicks(AllerLigneDlg->SpinEdit1, frappe);
            QTest::keyClick(AllerLigneDlg->SpinEdit1, Qt::Key_Return);
        });
        QVERIFY(!ouverte);
        QCOMPARE(r1()->selStart(), debut);
        QCOMPARE(r1()->selEnd(), fin);
        // Scintilla's caret is 0-based, one less than the selection start.
        QCOMPARE(r1()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(debut - 1));
        QCOMPARE(panneau(0), position);
        // Going to a line leaves the modified flag and its mark as they were.
        QVERIFY(r1()->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
    }

    void nombreDeLignes_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("compte");
        QTest::addColumn<int>("maximum");
        // An empty text reports 0 lines but its maximum stays 1, so the entry never has an empty
        // range.
        QTest::newRow("cinq lignes") << initial << "5" << 5;
        QTest::newRow("texte vide") << QStringList{""} << "0" << 1;
    }
    void nombreDeLignes()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, compte);
        QFETCH(int, maximum);
        r1()->setLignes(lignes);
        QString vu;
        int max = 0, valeurHaut = 0, valeurBas = 0;
        ouvrir(&TForm105::Allerlaligne1Click, [&](QWidget *) {
            vu = AllerLigneDlg->Label2->text() + AllerLigneDlg->Label3->text();
            max = AllerLigneDlg->SpinEdit1->maximum();
            // SpeedButton1 jumps to the maximum and SpeedButton2 to 1.
            QTest::mouseClick(AllerLigneDlg->SpeedButton1, Qt::LeftButton);
            valeurHaut = AllerLigneDlg->SpinEdit1->value();
            QTest::mouseClick(AllerLigneDlg->SpeedButton2, Qt::LeftButton);
            valeurBas = AllerLigneDlg->SpinEdit1->value();
        });
        QCOMPARE(vu, QStringLiteral("Nombre total de lignes = ") + compte);
        QCOMPARE(max, maximum);
        QCOMPARE(valeurHaut, maximum);
        QCOMPARE(valeurBas, 1);
    }

    // Ways of leaving without a line: nothing changes in the editor.
    void sansEffet_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateur");
        QTest::addColumn<bool>("resteOuverte");
        QTest::newRow("Echap") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        // `touche` above 0 is a key with `modificateur`, 0 clicks Annuler, -1 uses the window's
        // close box.
        QTest::newRow("Annuler") << 0 << 0 << false;
        QTest::newRow("case de fermeture") << -1 << 0 << false;
        // With Shift, Ctrl or Alt the key does not confirm or cancel, so the dialog is still open
        // afterwards and `ouvrir` closes it.
        QTest::newRow("Maj+Entree") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Entree") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt+Echap") << int(Qt::Key_Escape) << int(Qt::AltModifier) << true;
    }
    void sansEffet()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateur);
        QFETCH(bool, resteOuverte);
        r1()->setLignes(initial);
        // A selection from 2 to 5 and a panel text that any go-to would replace.
        r1()->setSelStart(2);
        SETSELLENGTH(r1(), 3);
        Form105->StatusBar1->panneau(0)->setText(QStringLiteral("1 : 2"));
        const bool ouverte = ouvrir(&TForm105::Allerlaligne1Click, [&](QWidget *w) {
            QTest::keyClicks(AllerLigneDlg->SpinEdit1, QStringLiteral("3"));
            if (touche > 0)
                QTest::keyClick(AllerLigneDlg->SpinEdit1, Qt::Key(touche), Qt::KeyboardModifiers(modificateur));
            else if (touche == 0)
                QTest::mouseClick(AllerLigneDlg->Button2, Qt::LeftButton);
            else
                w->close();
        });
        QCOMPARE(ouverte, resteOuverte);
        // Whatever way was used, the typed "3" did not move the selection or the panel.
        QCOMPARE(r1()->selStart(), 2);
        QCOMPARE(r1()->selEnd(), 5);
        QCOMPARE(panneau(0), QStringLiteral("1 : 2"));
    }

    void boutonOk()
    {
        r1()->setLignes(initial);
        etatEditeur(false, QString());
        ouvrir(&TForm105::Allerlaligne1Click, [&](QWidget *) {
            // The entry is selected on opening, so typing "5" replaces the kept value.
            QTest::keyClicks(AllerLigneDlg->SpinEdit1, QStringLiteral("5"));
            QTest::mouseClick(AllerLigneDlg->Button1, Qt::LeftButton);
        });
        QCOMPARE(r1()->selTexte(), QStringLiteral("Fin"));
        QCOMPARE(panneau(0), QStringLiteral("5 : 1"));
        // NUMLIN keeps the confirmed line number after the dialog closes.
        QCOMPARE(AllerLigneDlg->NUMLIN, 5);
        // The go-to changes neither the modified flag nor panel 1.
        QVERIFY(!r1()->modifie());
        QCOMPARE(panneau(1), QString());
    }

    // ---- Colours ----

    // Each row: the window, the name, how it is confirmed, then the colour
    // code set (or -1: rejected).
    void couleurs_data()
    {
        QTest::addColumn<bool>("crayon");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("parEntree");
        QTest::addColumn<qint64>("code");
        // -1 marks a name the dialog refuses.
        const qint64 refus = -1;
        // Names are matched exactly: a different case, a leading or trailing blank, an empty text
        // or a code like "#FF0000" is refused.
        const QList<QPair<QString, qint64>> crayon{
            {"Noir", 0x000000},   {"Jaune", 0x00FFFF}, {"Rouge", 0x0000FF},  {"Bleu", 0xFF0000},
            {"Blanc", 0xFFFFFF},  {"Vert", 0x008000},  {"Gris", 0x808080},   {"Violet", 0xFF00FF},
            {"noir", refus},      {" Noir", refus},    {"Noir ", refus},     {"", refus},
            {"Vert clair", refus}, {"#FF0000", refus},
        };
        // The background list differs from the pen's: "Vert" is refused but "Vert clair" taken,
        // and "Vert foncé" is also taken without its accent.
        const QList<QPair<QString, qint64>> fond{
            {"Noir", 0x000000},       {"Blanc", 0xFFFFFF},       {"Jaune", 0x00FFFF},
            {"Rouge", 0x0000FF},      {"Bleu", 0xFF0000},        {"Vert clair", 0x00FF00},
            {"Vert foncé", 0x008000}, {"Vert fonce", 0x008000},  {"Gris", 0x808080},
            {"Gris clair", qint64(couleurs::fondMenu)},           {"Violet", 0xFF00FF},
            {"Couleur origine", 0xFFE1E1}, {"Vert", refus},      {"gris", refus},
            {"Vert  clair", refus},   {"Vert foncé ", refus},
        };
        // Enter and OK alternate over both lists; the pen list has 14 rows, so the background list
        // again starts with OK.
        bool entree = false;
        for (const auto &[nom, code] : crayon) {
            QTest::addRow("crayon «%s»", qPrintable(nom)) << true << nom << entree << code;
            entree = !entree;
        }
        for (const auto &[nom, code] : fond) {
            QTest::addRow("fond «%s»", qPrintable(nom)) << false << nom << entree << code;
            entree = !entree;
        }
    }
    void couleurs()
    {
        QFETCH(bool, crayon);
        QFETCH(QString, nom);
        QFETCH(bool, parEntree);
        QFETCH(qint64, code);
        // A value outside both lists, so any change to either colour shows.
        const std::int32_t avant = 0x123456;
        r1()->setCouleurPolice(avant);
        r1()->setCouleurFond(avant);
        etatEditeur(false, QString());
        QComboBox *boite = crayon ? Form3002->couleurcrayon : Form3001->couleurfond;
        QPushButton *ok = crayon ? Form3002->Button1 : Form3001->Button1;
        RepondeurBoites repondeur;
        QString apresRefus;
        const bool ouverte =
            ouvrir(crayon ? &TForm105::SpeedButton21Click : &TForm105::SpeedButton22Click, [&](QWidget *) {
                boite->setEditText(nom);
                if (parEntree)
                    QTest::keyClick(boite->lineEdit(), Qt::Key_Return);
                else
                    QTest::mouseClick(ok, Qt::LeftButton);
                // Read after the confirmation, to see what a refusal puts back in the box.
                apresRefus = boite->currentText();
            });
        const std::int32_t police = r1()->couleurPolice();
        const std::int32_t fondR1 = r1()->couleurFond();
        // A refused name shows one error box with Retry alone, keeps the dialog open and resets
        // the box to its default name, "Noir" or "Blanc".
        if (code == -1) {
            QVERIFY(ouverte);
            QCOMPARE(repondeur.demandes.size(), 1);
            QCOMPARE(repondeur.demandes[0].texte, QStringLiteral("Couleur non permise"));
            QCOMPARE(repondeur.demandes[0].genre, boites::Genre::Erreur);
            QCOMPARE(repondeur.demandes[0].boutons, QMessageBox::StandardButtons(QMessageBox::Retry));
            QCOMPARE(apresRefus, crayon ? QStringLiteral("Noir") : QStringLiteral("Blanc"));
            QCOMPARE(police, avant);
            QCOMPARE(fondR1, avant);
            QVERIFY(!r1()->modifie());
            QCOMPARE(panneau(1), QString());
            return;
        }
        // An accepted name closes the dialog without a box and changes only the colour it is for.
        QVERIFY(!ouverte);
        QVERIFY(repondeur.demandes.isEmpty());
        QCOMPARE(crayon ? police : fondR1, std::int32_t(code));
        QCOMPARE(crayon ? fondR1 : police, avant);
        // Only the pen marks the text modified.
        QCOMPARE(r1()->modifie(), crayon);
        QCOMPARE(panneau(1), crayon ? QStringLiteral("Modifié") : QString());
    }

    // Both windows stand on one base: each keeps its own places and texts.
    void dispositionCouleurs_data()
    {
        // Each window gives four rows, one per control: the label, the combo box, OK and Annuler.
        QTest::addColumn<QWidget *>("fenetre");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("titre");
        const struct {
            QWidget *fenetre;
            const char *nom;
            QPoint position;
            const char *titre;
            const char *etiquette;
            QRect placeEtiquette;
            const char *boite;
            QRect placeBoite;
            // OK's left edge differs between the two windows, 176 and 192; Annuler sits at 312 in
            // both.
            int gaucheOk;
        } fenetres[] = {
            {Form3002, "crayon", {390, 174}, "Couleur du crayon", "Choix de la couleur du crayon :",
             {14, 26, 195, 15}, "couleurcrayon", {232, 14, 97, 27}, 176},
            {Form3001, "fond", {426, 243}, "Couleur du fond", "Choix de la couleur du fond:", {16, 32, 178, 15},
             "couleurfond", {208, 20, 97, 27}, 192},
        };
        for (const auto &f : fenetres) {
            const QString etiquette = QString::fromUtf8(f.etiquette);
            const QString titre = QString::fromUtf8(f.titre);
            QTest::addRow("%s Label1", f.nom) << f.fenetre << "Label1" << f.placeEtiquette << etiquette << f.position
                                              << titre;
            QTest::addRow("%s boite", f.nom) << f.fenetre << f.boite << f.placeBoite << QString() << f.position
                                             << titre;
            // "&" marks the mnemonic letter in the button texts.
            QTest::addRow("%s OK", f.nom) << f.fenetre << "Button1" << QRect(f.gaucheOk, 120, 75, 25) << "&OK"
                                          << f.position << titre;
            QTest::addRow("%s Annuler", f.nom) << f.fenetre << "Button2" << QRect(312, 120, 75, 25) << "&Annuler"
                                               << f.position << titre;
        }
    }
    void dispositionCouleurs()
    {
        QFETCH(QWidget *, fenetre);
        QFETCH(QString, controle);
        QFETCH(QRect, place);
        QFETCH(QString, texte);
        QFETCH(QPoint, position);
        QFETCH(QString, titre);
        QCOMPARE(fenetre->windowTitle(), titre);
        QCOMPARE(fenetre->pos(), position);
        auto *w = fenetre->findChild<QWidget *>(controle);
        QVERIFY(w);
        // The control must be a direct child of its own window, not of a shared base widget.
        QCOMPARE(w->parentWidget(), fenetre);
        QCOMPARE(w->geometry(), place);
        // Only labels and push buttons carry a text to compare; the combo box row passes an empty
        // one.
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), texte);
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), texte);
    }

    // ---- Message boxes ----

    // A message that looks like markup is shown as written, in every kind of
    // box: the tags stay, "<br>" breaks nothing, "&amp;" stays as it is.
    void boitesEnTexteBrut_data()
    {
        QTest::addColumn<int>("genre");
        // 0 to 3 choose information, yes/no question, error with Retry, and the general report
        // built from an exception.
        QTest::newRow("information") << 0;
        QTest::newRow("question") << 1;
        QTest::newRow("erreur") << 2;
        QTest::newRow("rapport general") << 3;
    }
    void boitesEnTexteBrut()
    {
        QFETCH(int, genre);
        // Markup-like tags, a "<br>" and an entity that a rich-text label would turn into
        // formatting and "&".
        const QString texte = QStringLiteral("Erreur à l' execution : <b>x</b><br>a &amp; b");
        QString montre;
        Qt::TextFormat format = Qt::AutoText;
        surProchaineFenetreModale([&](QWidget *w) {
            auto *boite = qobject_cast<QMessageBox *>(w);
            QVERIFY(boite);
            auto *etiquette = boite->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(etiquette);
            format = etiquette->textFormat();
            montre = etiquette->text();
            // Never Abort: it would end the test program.
            for (QAbstractButton *b : boite->buttons())
                if (boite->standardButton(b) != QMessageBox::Abort) {
                    b->click();
                    break;
                }
        });
        switch (genre) {
        case 0:
            boites::information(texte);
            break;
        case 1:
            boites::questionOuiNon(texte);
            break;
        case 2:
            boites::erreur(QString(), texte, QMessageBox::Retry);
            break;
        case 3:
            rapport::signaler(std::runtime_error(texte.toStdString()));
            break;
        }
        QCOMPARE(format, Qt::PlainText);
        // startsWith because the general report adds its own sentence after the message.
        QVERIFY2(montre.startsWith(texte), qPrintable(montre));
    }

    // Qt's own texts follow the desktop's language, and so do the boxes'
    // captions; the report's own sentence is French and names the buttons
    // as they are labelled.
    void langueDuBureau_data()
    {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QString>("oui");
        QTest::addColumn<QString>("non");
        QTest::addColumn<QString>("ouvrir");
        QTest::addColumn<QString>("enregistrer");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("titres"); // error, warning
        // The French rows need a loaded catalogue; "C" loads none, so Qt's English texts show
        // while the report's sentence stays French with the English button name.
        QTest::newRow("francais") << "fr_FR" << true << "&Oui" << "&Non" << "Ouvrir" << "Enregistrer sous"
                                  << "Appuyez sur OK pour continuer, ou sur Abandonner pour terminer le programme."
                                  << QStringList{"Erreur", "Avertissement"};
        QTest::newRow("francais du Canada") << "fr_CA" << true << "&Oui" << "&Non" << "Ouvrir" << "Enregistrer sous"
                                            << "Appuyez sur OK pour continuer, ou sur Abandonner pour terminer le "
                                               "programme."
                                            << QStringList{"Erreur", "Avertissement"};
        QTest::newRow("sans catalogue") << "C" << false << "&Yes" << "&No" << "Open" << "Save As"
                                        << "Appuyez sur OK pour continuer, ou sur Abort pour terminer le programme."
                                        << QStringList{"Error", "Warning"};
    }
    void langueDuBureau()
    {
        QFETCH(QString, langue);
        QFETCH(bool, catalogue);
        QFETCH(QString, oui);
        QFETCH(QString, non);
        QFETCH(QString, ouvrir);
        QFETCH(QString, enregistrer);
        QFETCH(QString, phrase);
        QFETCH(QStringList, titres);
        auto *application = qobject_cast<Application *>(QCoreApplication::instance());
        QVERIFY(application);
        // chargerTraductions returns whether a catalogue was found for the locale.
        QCOMPARE(application->chargerTraductions(QLocale(langue)), catalogue);
        boites::Demande question;
        question.genre = boites::Genre::Confirmation;
        question.boutons = QMessageBox::Yes | QMessageBox::No;
        // A yes/no question box built without showing it, only to read its button labels.
        const auto boite = boites::construire(question);
        const QString textes[] = {boite->button(QMessageBox::Yes)->text(), boite->button(QMessageBox::No)->text()};
        const QStringList titresVus{boites::titreParDefaut(boites::Genre::Erreur),
                                    boites::titreParDefaut(boites::Genre::Avertissement)};
        QFileDialog dialogue;
        // Qt's own file dialog, not the desktop's, so its window title comes from Qt's
        // translations.
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        dialogue.setAcceptMode(QFileDialog::AcceptOpen);
        const QString titreOuvrir = dialogue.windowTitle();
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        const QString titreEnregistrer = dialogue.windowTitle();
        QStringList rapports;
        {
            RepondeurBoites r;
            r.repondre(QMessageBox::Ok);
            rapport::signaler(std::runtime_error("File not found"));
            rapports = r.textes();
        }
        // Everything is read while the language is loaded, then the C locale is put back before
        // any check, so a failing row does not leave translations for the next tests.
        application->chargerTraductions(QLocale::c());
        QCOMPARE(textes[0], oui);
        QCOMPARE(textes[1], non);
        QCOMPARE(titresVus, titres);
        QCOMPARE(titreOuvrir, ouvrir);
        QCOMPARE(titreEnregistrer, enregistrer);
        // The platform's description of the error is kept as it is.
        QCOMPARE(rapports, QStringList{QStringLiteral("File not found\n\n") + phrase});
    }

    void echapEtAnnulerNeChangentRien_data()
    {
        QTest::addColumn<bool>("crayon");
        QTest::addColumn<bool>("echap");
        // Escape and Annuler, on each of the two colour windows.
        QTest::newRow("crayon Echap") << true << true;
        QTest::newRow("crayon Annuler") << true << false;
        QTest::newRow("fond Echap") << false << true;
        QTest::newRow("fond Annuler") << false << false;
    }
    void echapEtAnnulerNeChangentRien()
    {
        QFETCH(bool, crayon);
        QFETCH(bool, echap);
        r1()->setCouleurPolice(0);
        r1()->setCouleurFond(0xFFFFFF);
        etatEditeur(false, QString());
        QComboBox *boite = crayon ? Form3002->couleurcrayon : Form3001->couleurfond;
        QPushButton *annuler = crayon ? Form3002->Button2 : Form3001->Button2;
        auto commande = crayon ? &TForm105::SpeedButton21Click : &TForm105::SpeedButton22Click;
        RepondeurBoites repondeur;
        const bool ouverte = ouvrir(commande, [&](QWidget *) {
            // A name that is on neither list, which would be refused if confirmed.
            boite->setEditText(QStringLiteral("Mauve"));
            if (echap)
                QTest::keyClick(boite->lineEdit(), Qt::Key_Escape);
            else
                QTest::mouseClick(annuler, Qt::LeftButton);
        });
        // Leaving this way closes the dialog with no error box and no change to the colours or the
        // modified flag.
        QVERIFY(!ouverte);
        QVERIFY(repondeur.demandes.isEmpty());
        QCOMPARE(r1()->couleurPolice(), 0);
        QCOMPARE(r1()->couleurFond(), 0xFFFFFF);
        QVERIFY(!r1()->modifie());
        // The next opening shows the text left, selected.
        QString texte, selection;
        // The box is not reset on closing: the typed name comes back on the next opening, wholly
        // selected.
        ouvrir(commande, [&](QWidget *) {
            texte = boite->currentText();
            selection = boite->lineEdit()->selectedText();
        });
        QCOMPARE(texte, QStringLiteral("Mauve"));
        QCOMPARE(selection, QStringLiteral("Mauve"));
    }

    // The menu colour is stored as a negative code and read back.
    void couleurSystemeDansLesReglages()
    {
        // "Gris clair" gives the background couleurs::fondMenu.
        ouvrir(&TForm105::SpeedButton22Click, [&](QWidget *) {
            Form3001->couleurfond->setEditText(QStringLiteral("Gris clair"));
            QTest::mouseClick(Form3001->Button1, Qt::LeftButton);
        });
        SAUVER_BUREAU();
        // 0x80000004 read as a signed 32-bit number: -2147483648 + 4 = -2147483644.
        QVERIFY(m_inst->lire("Editeur/Options.txt").startsWith("-2147483644\n"));
        // Cleared first so the value checked next can only come from OPTIONS reading the file.
        r1()->setCouleurFond(0);
        OPTIONS();
        QCOMPARE(r1()->couleurFond(), std::int32_t(0x80000004));
    }

    // ---- Font height ----

    void tailleDesCaracteres()
    {
        etatEditeur(false, QString());
        int apresMax = 0, apresMin = 0, apresChiffres = 0, auDessus = 0, auDessous = 0;
        // The height range is 8 to 32, and the buttons jump to its ends.
        const bool ouverte = ouvrir(&TForm105::SpeedButton23Click, [&](QWidget *) {
            TSpinEdit *e = Form8->SpinEdit1;
            QTest::mouseClick(Form8->SpeedButton1, Qt::LeftButton);
            apresMax = e->value();
            // A step past either end stays at the bound: 32 above, 8 below.
            e->stepUp();
            auDessus = e->value();
            QTest::mouseClick(Form8->SpeedButton2, Qt::LeftButton);
            apresMin = e->value();
            e->stepDown();
            auDessous = e->value();
            // The typed "20" is not taken: the value stays 8, and Up then brings it to 9 before
            // Enter confirms.
            QTest::keyClicks(e, QStringLiteral("20"));
            apresChiffres = e->value();
            QTest::keyClick(e, Qt::Key_Up);
            QTest::keyClick(e, Qt::Key_Return);
        });
        QVERIFY(!ouverte);
        QCOMPARE(apresMax, 32);
        QCOMPARE(auDessus, 32);
        QCOMPARE(apresMin, 8);
        QCOMPARE(auDessous, 8);
        QCOMPARE(apresChiffres, 8);
        // The confirmed 9 becomes the font height and marks the text modified.
        QCOMPARE(r1()->hauteurPolice(), 9);
        QVERIFY(r1()->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QCOMPARE(Form8->SpeedButton1->toolTip(), QStringLiteral("Valeur maximale"));
    }

    void tailleAnnulee()
    {
        r1()->setHauteurPolice(14);
        etatEditeur(false, QString());
        ouvrir(&TForm105::SpeedButton23Click, [&](QWidget *) {
            QTest::mouseClick(Form8->SpeedButton1, Qt::LeftButton);
            // Annuler after moving to the maximum leaves the height at 14 and the flag clear.
            QTest::mouseClick(Form8->Button2, Qt::LeftButton);
        });
        QCOMPARE(r1()->hauteurPolice(), 14);
        QVERIFY(!r1()->modifie());
        // The same value again still marks the text modified.
        ouvrir(&TForm105::SpeedButton23Click, [&](QWidget *) {
            // Confirming the unchanged height 14 still marks the text modified.
            Form8->SpinEdit1->setValue(14);
            QTest::mouseClick(Form8->Button1, Qt::LeftButton);
        });
        QCOMPARE(r1()->hauteurPolice(), 14);
        QVERIFY(r1()->modifie());
    }
};

TALVENOR_TEST_MAIN(TestDialogues)
#include "tst_dialogues.moc"
