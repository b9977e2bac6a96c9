// The tool runs of the editor window: execute and simulate (the executor),
// indent (the indenter), and the two option windows. Each run hands R1's
// lines over in the exchange file, waits for the program, and reads its
// outcome file; nothing here catches a file or launcher error, which ends
// the run and reaches the general error report.
#include "formedit.h"

#include "Options_indent.h"
#include "Options_simul.h"
#include "Result.h"
#include "barre_etat.h"
#include "boites.h"
#include "editeur_source.h"
#include "fichiers_texte.h"
#include "lanceur.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

void AFFICHER();

namespace {

const QString echange = QStringLiteral("Tmp/F_A_X");

void sauverEchange()
{
    sauverLignes(CHEMIN + echange, Form105->R1->lignes());
}

// The selected line stays drawn behind the message box; from the first
// report on, R1 hides its selection whenever it lacks the focus.
void rapportErreur(const QString &prefixe, std::int32_t ligne, const QString &message)
{
    LIGNE_N(ligne);
    Form105->R1->setMasquerSelection(false);
    boites::information(prefixe + message);
    Form105->R1->setMasquerSelection(true);
}

QString prefixeExecuteur(std::int32_t err, const QString &prefixeExecution)
{
    return err == 2 ? QStringLiteral("Erreur à la compilation : ") : prefixeExecution;
}

// A retained line of the indenter's rewrite: neither empty nor one blank.
bool retenue(const QString &ligne)
{
    return !ligne.isEmpty() && ligne != QStringLiteral(" ");
}

} // namespace

void TForm105::b4Click()
{
    sauverEchange();
    lanceur::executerEtAttendre(CHEMIN + QStringLiteral("Executer/Executer ") + CHEMIN + echange
                                + QStringLiteral(" F F 2") + QStringLiteral(" -h"));
    SpeedButton1->setEnabled(false);
    std::int32_t ERR = 0, LIGNE = 0;
    QString S;
    LIRE_ERREUR(ERR, LIGNE, S);
    BitBtn_don_res->setEnabled(ERR != 2);
    BitBtn_don_sim->setEnabled(false);
    Form7->FIN_EXECUTION();
    if (ERR != 1)
        rapportErreur(prefixeExecuteur(ERR, QStringLiteral("Erreur à l' execution : ")), LIGNE, S);
}

void TForm105::b2Click()
{
    const QString TR = LONG_BOUCLE == 0 ? QStringLiteral("V") : QStringLiteral("F");
    // With real loop lengths the executor does not read the limit, but the
    // word must be there: an empty one would be dropped and shift the rest.
    const QString PAS = LONG_BOUCLE == 0 ? QStringLiteral("0") : QString::number(LONG_BOUCLE).left(2);
    sauverEchange();
    lanceur::executerEtAttendre(CHEMIN + QStringLiteral("Executer/Executer ") + CHEMIN + echange
                                + QStringLiteral(" V ") + TR + QStringLiteral(" ") + PAS + QStringLiteral(" - h"));
    std::int32_t ERR = 0, LIGNE = 0;
    QString S;
    LIRE_ERREUR(ERR, LIGNE, S);
    BitBtn_don_res->setEnabled(ERR != 2);
    BitBtn_don_sim->setEnabled(ERR != 2);
    Form7->FIN_SIMULATION();
    SpeedButton1->setEnabled(true);
    if (ERR != 1)
        rapportErreur(prefixeExecuteur(ERR, QStringLiteral("Erreur à l' exécution : ")), LIGNE, S);
}

void TForm105::b3Click()
{
    if (!boites::questionOuiNon(
            QStringLiteral("L'arrangement perd la mise en forme actuelle de l'algorithme. Voulez-vous le faire ?")))
        return;
    const QString MAJ = MOT_CLE_MAJUSCULE ? QStringLiteral("OUI") : QStringLiteral("NON");
    sauverEchange();
    lanceur::executerEtAttendre(CHEMIN + QStringLiteral("Arranger/Indenter ") + CHEMIN + echange
                                + QStringLiteral(" ") + QString::number(PAS_INDENTATION) + QStringLiteral(" ")
                                + MAJ + QStringLiteral(" -h"));
    std::int32_t ERR = 0, LIGNE = 0;
    QString S;
    LIRE_ERREUR(ERR, LIGNE, S);
    if (ERR != 1) {
        rapportErreur(QStringLiteral("Erreur syntaxique : "), LIGNE, S);
        return;
    }
    // The window stays shown: hiding a modal window would end it. The reload
    // replaces the text in one step, so nothing half-done is ever drawn.
    AFFICHER();
    R1->setSelStart(1);
    R1->setModifie(true);
    StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
}

void TForm105::BitBtn5Click()
{
    Form5->montrerModal();
}

void TForm105::BitBtn6Click()
{
    Form3->montrerModal();
}

// The whole rewrite is read before R1 changes, so a failed read leaves the
// user's text as it was; the replace is one undo step.
void AFFICHER()
{
    FichierTexte f(CHEMIN + echange);
    f.ouvrirLecture();
    QStringList lignes;
    while (!f.finFichier()) {
        const QString ligne = f.lireLigne();
        if (retenue(ligne))
            lignes.append(ligne);
    }
    f.fermer();
    Form105->R1->remplacerLignesAnnulable(lignes);
}

void LIRE_ERREUR(std::int32_t &ERR, std::int32_t &LIGNE_ERREUR, QString &S)
{
    FichierTexte f(CHEMIN + QStringLiteral("Tmp/F_erreur.txt"));
    f.ouvrirLecture();
    ERR = f.lireEntier();
    LIGNE_ERREUR = f.lireEntier();
    f.passerLigne();
    S = f.lireLigne();
    f.fermer();
}

void LIGNE_N(int N)
{
    EditeurSource *r1 = Form105->R1;
    const QStringList lignes = r1->lignes();
    // Lines the text does not have count as empty: one position each.
    // Counted in 64 bits: the outcome file may give INT32_MIN.
    const qint64 avant = std::max<qint64>(qint64(N) - 1, 0);
    const qint64 presentes = std::min<qint64>(avant, lignes.size());
    qint64 position = 1 + (avant - presentes);
    for (qint64 i = 0; i < presentes; ++i)
        position += lignes.at(i).toUtf8().size() + 1;
    const int longueur = (N >= 1 && N <= lignes.size()) ? int(lignes.at(N - 1).toUtf8().size()) : 0;
    r1->setSelStart(int(std::min<qint64>(position, INT32_MAX)));
    SETSELLENGTH(r1, longueur);
    r1->setFocus();
}
