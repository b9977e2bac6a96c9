// The document commands of the editor window: new, open, close, save, save
// as, quit, and the steps run whenever the window closes.
#include "formedit.h"

#include "barre_etat.h"
#include "boites.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "erreurs.h"
#include "fichiers_texte.h"
#include "panneau.h"
#include "start.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

const QString nomSansTitre = QStringLiteral("Sanstitre.Alg");

bool sansTitre()
{
    return FFILENAME == nomSansTitre;
}

// The dialogs' definition: filters and default extensions.
void definirDialogues(TForm105 *f)
{
    f->OpenDialog1->Filter = QStringLiteral("Algorithmes Orvo (format Txt :*.Txt)|*.Txt");
    f->OpenDialog1->DefaultExt = QStringLiteral(".TXT");
    f->SaveDialog1->Filter = QStringLiteral(
        "Algorithmes Orvo ( format Rtf:*.Alg)|*.Alg|Algorithmes Orvo ( format Txt:*.Txt)|*.Txt");
    f->SaveDialog1->DefaultExt = QStringLiteral(".alg");
}

// The extension from the last "." of the file name (not of a folder), its
// ASCII letters in capitals.
QString extensionMajuscule(const QString &nom)
{
    const qsizetype barre = nom.lastIndexOf(QLatin1Char('/'));
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point < 0 || point < barre)
        return QString();
    QString ext = nom.mid(point);
    for (QChar &c : ext)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return ext;
}

// Whether the document's file began with a UTF-8 byte-order mark. The mark
// is not part of the text the student edits; it is written back with it.
bool marqueOrdreDocument = false;

// An algorithm file's lines, each decoded by decoderTexte (UTF-8, stray bytes
// as Windows-1252). A NUL byte makes it no text file: the editor could not
// hold it whole, so it is refused like an unreadable file rather than cut
// short.
QStringList lireAlgorithme(const QString &nom, bool &marqueOrdre)
{
    QByteArray octets = chargerOctets(nom);
    if (octets.contains('\0'))
        throw ErreurOuvertureFichier(nom);
    marqueOrdre = octets.startsWith(marqueUtf8);
    if (marqueOrdre)
        octets.remove(0, 3);
    return decouperLignes(octets);
}

// Every line of R1, each followed by one LF; an empty text has no line.
void ecrireAlgorithme(const QString &nom)
{
    EditeurSource *r1 = Form105->R1;
    const QStringList lignes = r1->length() == 0 ? QStringList() : r1->lignesEnregistrees();
    sauverLignes(nom, lignes, marqueOrdreDocument);
}

// The save question that New, Open and Close begin with. Yes writes the text
// to FFILENAME, and nothing else: the command clears the modified mark.
// Returns true when the text was written.
bool questionEnregistrer()
{
    if (!Form105->R1->modifie())
        return false;
    if (!boites::questionOuiNon(QStringLiteral("Enregistrer le fichier en cours :") + FFILENAME
                                + QStringLiteral(" ?")))
        return false;
    ecrireAlgorithme(FFILENAME);
    return true;
}

} // namespace

void TForm105::Nouveau1Click()
{
    questionEnregistrer();
    Panel9->setCaption(nomSansTitre);
    FFILENAME = nomSansTitre;
    marqueOrdreDocument = false;
    R1->viderAnnulable();
    R1->setModifie(false);
    R1->setFocus();
    StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
    StatusBar1->panneau(1)->setText(QString());
    SpeedButton1->setEnabled(false);
    BitBtn_don_res->setEnabled(false);
    BitBtn_don_sim->setEnabled(false);
}

void TForm105::Ouvrir1Click()
{
    definirDialogues(this);
    questionEnregistrer();
    if (OpenDialog1->Execute()) {
        const QString nom = OpenDialog1->FileName;
        if (!QFileInfo::exists(nom)) {
            boites::information(QStringLiteral("Le Fichier '") + nom + QStringLiteral("' n'existe pas?"));
        } else {
            // Read first: a file that cannot be read leaves everything as it was.
            bool marqueOrdre = false;
            const QStringList lignes = lireAlgorithme(nom, marqueOrdre);
            R1->setLignes(lignes);
            marqueOrdreDocument = marqueOrdre;
            FFILENAME = nom;
            Panel9->setCaption(nom);
            R1->setModifie(false);
            StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
            StatusBar1->panneau(1)->setText(QString());
            R1->setFocus();
            BitBtn_don_res->setEnabled(false);
            BitBtn_don_sim->setEnabled(false);
        }
    }
    SpeedButton1->setEnabled(false);
}

void TForm105::N1Click()
{
    questionEnregistrer();
    R1->viderAnnulable();
    R1->setModifie(false);
    StatusBar1->panneau(1)->setText(QString());
    Panel9->setCaption(nomSansTitre);
    FFILENAME = nomSansTitre;
    marqueOrdreDocument = false;
    StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
    SpeedButton1->setEnabled(false);
}

void TForm105::EnregistrerSous1Click()
{
    definirDialogues(this);
    if (!SaveDialog1->Execute())
        return;
    FFILENAME = SaveDialog1->FileName;
    ecrireAlgorithme(FFILENAME);
    R1->setModifie(false);
    StatusBar1->panneau(1)->setText(QString());
}

void TForm105::Enregistrer1Click()
{
    definirDialogues(this);
    if (sansTitre()) {
        if (!SaveDialog1->Execute())
            return;
        FFILENAME = SaveDialog1->FileName;
        ecrireAlgorithme(FFILENAME);
        Panel9->setCaption(FFILENAME);
    } else {
        if (extensionMajuscule(FFILENAME) == QStringLiteral(".TXT") && R1->modifie()
            && !boites::questionOuiNon(QStringLiteral("Sauvegarde au format Txt")))
            return;
        ecrireAlgorithme(FFILENAME);
    }
    R1->setModifie(false);
    StatusBar1->panneau(1)->setText(QString());
}

void TForm105::Quitter1Click()
{
    close();
}

// The close steps. A failed write throws: the window then stays open and the
// settings are not written.
void TForm105::FormClose()
{
    definirDialogues(this);
    if (R1->modifie() && sansTitre()) {
        if (SaveDialog1->Execute()) {
            FFILENAME = SaveDialog1->FileName;
            ecrireAlgorithme(FFILENAME);
            Panel9->setCaption(FFILENAME);
            R1->setModifie(false);
            StatusBar1->panneau(1)->setText(QString());
        }
    } else if (questionEnregistrer()) {
        R1->setModifie(false);
        StatusBar1->panneau(1)->setText(QString());
    }
    SAUVER_BUREAU();
}
