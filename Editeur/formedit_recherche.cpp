// Find, replace and go to line on R1, and the side-bar buttons that open the
// colour and font-size windows.
//
// The searched text is R1's buffer itself, read in place from the search
// position on, with one line feed after its last line: a step never copies
// the text, so a loop over all occurrences reads the text about once.
#include "formedit.h"

#include "AllerLigneUnit.h"
#include "Taille_car.h"
#include "Unit47.h"
#include "Unit48.h"
#include "boites.h"
#include "editeur_source.h"
#include "unit_recherche.h"
#include "unit_remplacer.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <string_view>

namespace {

// An occurrence: its text position (from 1) and its length in bytes of R1's
// text; position 0 when there is none.
struct Occurrence {
    int position = 0;
    int longueur = 0;
};

// The last occurrence a step selected, for the replace loop.
Occurrence derniere;

// While all occurrences are replaced without a question, nothing shows the
// text between two steps: the selection is made once, at the end, rather
// than laying out and scrolling the text at every occurrence.
bool differer = false;
Occurrence aSelectionner; // position 0: nothing

// R1's text from byte offset `debut` on, without copying it. The line feed
// that follows the last line is not in the buffer: callers add it.
std::string_view texteDepuis(EditeurSource *editeur, int debut)
{
    const long n = editeur->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (debut >= n)
        return {};
    const long p = editeur->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                          static_cast<unsigned long>(debut), n - debut);
    return {reinterpret_cast<const char *>(p), static_cast<size_t>(n - debut)};
}

// Exact comparison of bytes. `fpos` positions lie behind the search.
Occurrence chercherExact(EditeurSource *editeur, const std::string &motif, int fpos)
{
    const int n = editeur->length();
    const int debut = std::max(fpos, 0);
    if (motif.empty() || debut > n)
        return {};
    const std::string_view texte = texteDepuis(editeur, debut);
    // From the end of the text on there is no buffer to look into: memmem
    // must not be given its null pointer.
    const void *trouve = texte.empty() ? nullptr : memmem(texte.data(), texte.size(), motif.data(), motif.size());
    if (trouve) {
        const auto decalage = static_cast<const char *>(trouve) - texte.data();
        return {debut + int(decalage) + 1, int(motif.size())};
    }
    // An occurrence that ends with the final line feed.
    if (motif.back() != '\n')
        return {};
    const std::string_view tete(motif.data(), motif.size() - 1);
    if (tete.size() > texte.size() || texte.substr(texte.size() - tete.size()) != tete)
        return {};
    return {n - int(tete.size()) + 1, int(motif.size())};
}

// Capitals by the C library's locale, one character at a time; a byte
// sequence that the locale cannot decode stays as it is.
class Majuscules {
public:
    Majuscules()
    {
        for (int c = 0; c < 128; ++c) {
            char octet = char(c);
            Unite u = majusculeDe(&octet, 1);
            m_ascii[size_t(c)] = u;
        }
    }

    // The capital of the character at the start of `texte`: the bytes read
    // (lu) and the bytes of its capital.
    struct Unite {
        int lu = 1;
        int taille = 1;
        std::array<char, MB_LEN_MAX> octets{};
    };

    Unite unite(const char *texte, size_t reste) const
    {
        const auto c = static_cast<unsigned char>(*texte);
        if (c < 128)
            return m_ascii[c];
        return majusculeDe(texte, reste);
    }

    std::string capitales(std::string_view texte) const
    {
        std::string resultat;
        resultat.reserve(texte.size());
        size_t i = 0;
        while (i < texte.size()) {
            const Unite u = unite(texte.data() + i, texte.size() - i);
            resultat.append(u.octets.data(), size_t(u.taille));
            i += size_t(u.lu);
        }
        return resultat;
    }

private:
    static Unite majusculeDe(const char *texte, size_t reste)
    {
        Unite u;
        u.octets[0] = *texte;
        std::mbstate_t etat{};
        wchar_t wc = 0;
        const size_t lu = std::mbrtowc(&wc, texte, reste, &etat);
        if (lu == size_t(-1) || lu == size_t(-2))
            return u;
        u.lu = lu == 0 ? 1 : int(lu);
        std::mbstate_t etatSortie{};
        char sortie[MB_LEN_MAX];
        const size_t ecrit = std::wcrtomb(sortie, wchar_t(std::towupper(wint_t(wc))), &etatSortie);
        if (ecrit == size_t(-1) || ecrit == 0 || ecrit > MB_LEN_MAX) {
            std::memcpy(u.octets.data(), texte, size_t(u.lu));
            u.taille = u.lu;
            return u;
        }
        std::memcpy(u.octets.data(), sortie, ecrit);
        u.taille = int(ecrit);
        return u;
    }

    std::array<Unite, 128> m_ascii;
};

// The table of the current locale, built again only when the locale changes.
const Majuscules &majuscules()
{
    static std::string locale;
    static std::unique_ptr<Majuscules> table;
    const char *nom = std::setlocale(LC_CTYPE, nullptr);
    const std::string actuelle = nom ? nom : "";
    if (!table || actuelle != locale) {
        table = std::make_unique<Majuscules>();
        locale = actuelle;
    }
    return *table;
}

// Whether the capitals of the text from `i` on start with `motif` (already
// in capitals); `fin` is then the end of the occurrence in the text, the
// final line feed at texte.size().
bool correspond(const Majuscules &maj, std::string_view texte, size_t i, std::string_view motif, size_t &fin)
{
    size_t k = 0;
    size_t j = i;
    while (k < motif.size()) {
        if (j >= texte.size()) {
            if (motif.substr(k) != "\n")
                return false;
            fin = texte.size() + 1;
            return true;
        }
        const Majuscules::Unite u = maj.unite(texte.data() + j, texte.size() - j);
        if (k + size_t(u.taille) > motif.size()
            || std::memcmp(u.octets.data(), motif.data() + k, size_t(u.taille)) != 0)
            return false;
        k += size_t(u.taille);
        j += size_t(u.lu);
    }
    fin = j;
    return true;
}

// The comparison that ignores case: both sides in capitals. Candidates are
// the character starts of the text; each occurrence is given by its place
// and length in R1's own text, also where a capital changes the length.
Occurrence chercherSansCasse(EditeurSource *editeur, const std::string &motif, int fpos)
{
    const int n = editeur->length();
    const int debut = std::max(fpos, 0);
    if (motif.empty() || debut > n)
        return {};
    const Majuscules &maj = majuscules();
    const std::string cible = maj.capitales(motif);
    const std::string_view texte = texteDepuis(editeur, debut);
    const char premier = cible.front();
    size_t i = 0;
    while (i <= texte.size()) {
        size_t lu = 1;
        bool candidat = true;
        if (i < texte.size()) {
            const Majuscules::Unite u = maj.unite(texte.data() + i, texte.size() - i);
            lu = size_t(u.lu);
            candidat = u.octets[0] == premier;
        }
        size_t fin = 0;
        if (candidat && correspond(maj, texte, i, cible, fin))
            return {debut + int(i) + 1, int(fin - i)};
        i += lu;
    }
    return {};
}

// Selects an occurrence with the caret at its start: what setting the
// selection start and then SETSELLENGTH do, in one move of the caret, so the
// line is laid out and scrolled to once.
void selectionner(EditeurSource *editeur, const Occurrence &o)
{
    const long n = editeur->length();
    const long debut = std::clamp<long>(o.position - 1, 0, n);
    const long fin = std::clamp<long>(debut + o.longueur, 0, n);
    editeur->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(fin), debut);
}

// Replaces bytes [debut, fin) of the buffer by `texte`: one undo step.
//
// QScintilla tells the accessibility layer of every change with its offset in
// characters, counted from the start of the text each time: a loop of
// replacements would read the text up to each one again. While no
// accessibility client listens, the change is made without notifications and
// reported to the editor's own listeners (change bars, modified mark) here.
void remplacerPlage(EditeurSource *r1, long debut, long fin, const QByteArray &texte)
{
    using B = QsciScintillaBase;
    const auto remplacer = [&] {
        r1->beginUndoAction();
        r1->SendScintilla(B::SCI_SETTARGETRANGE, static_cast<unsigned long>(debut), fin);
        r1->SendScintilla(B::SCI_REPLACETARGET, static_cast<unsigned long>(texte.size()), texte.constData());
        r1->endUndoAction();
    };
    if (QAccessible::isActive()) {
        remplacer();
        return;
    }
    const QByteArray ancien(reinterpret_cast<const char *>(r1->SendScintilla(
                                B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(debut), fin - debut)),
                            fin - debut);
    const long masque = r1->SendScintilla(B::SCI_GETMODEVENTMASK);
    r1->SendScintilla(B::SCI_SETMODEVENTMASK, 0UL);
    remplacer();
    r1->SendScintilla(B::SCI_SETMODEVENTMASK, static_cast<unsigned long>(masque));
    const int type = B::SC_PERFORMED_USER;
    if (masque & B::SC_MOD_DELETETEXT)
        emit r1->SCN_MODIFIED(int(debut), B::SC_MOD_DELETETEXT | type, ancien.constData(), int(ancien.size()),
                              -int(ancien.count('\n')), 0, 0, 0, 0, 0);
    if (masque & B::SC_MOD_INSERTTEXT)
        emit r1->SCN_MODIFIED(int(debut), B::SC_MOD_INSERTTEXT | type, texte.constData(), int(texte.size()),
                              int(texte.count('\n')), 0, 0, 0, 0, 0);
}

bool question(const QString &texte)
{
    boites::Demande d;
    d.genre = boites::Genre::Confirmation;
    d.texte = texte;
    d.boutons = QMessageBox::Yes | QMessageBox::No;
    d.parDefaut = QMessageBox::Yes;
    return boites::montrer(d) == QMessageBox::Yes;
}

// The common part of a find step and a replace step.
void etape(EditeurSource *r1, const Occurrence &o)
{
    FOUND = false;
    derniere = o;
    if (o.position == 0)
        return;
    FPOS = o.position;
    if (differer) {
        aSelectionner = o;
    } else {
        r1->setFocus();
        selectionner(r1, o);
    }
    FOUND = true;
    FPOS = o.position + o.longueur - 1;
}

} // namespace

void TForm105::Chercher1Click()
{
    FIN_TEXTE = false;
    FPOS = 0;
    Form_recherche->montrerModal();
    if (!Form_recherche->Edit_recherche->text().isEmpty()) {
        for (;;) {
            FindDialog1Find();
            if (!FOUND || !question(QStringLiteral("Prochaine occurence ?")))
                break;
        }
    }
    R1->setSelStart(1);
}

void TForm105::FindDialog1Find()
{
    FOUND = false;
    const std::string motif = Form_recherche->Edit_recherche->text().toStdString();
    etape(R1, chercherExact(R1, motif, FPOS));
    if (FOUND)
        return;
    FIN_TEXTE = true;
    boites::avertissement(QStringLiteral("Recherche"), QStringLiteral("Fin de texte!"));
    FPOS = 0;
}

void TForm105::Remplacer1Click()
{
    FIN_TEXTE = false;
    FPOS = 0;
    Form_remplacer->montrerModal();
    if (Form_remplacer->Edit_recherche->text().isEmpty() || Form_remplacer->Edit_remplacer->text().isEmpty())
        return;
    if (Form_remplacer->CheckBox1->isChecked())
        ReplaceDialog1.Options |= frReplaceAll;
    else
        ReplaceDialog1.Options &= ~unsigned(frReplaceAll);
    ReplaceDialog1Replace();
}

void TForm105::ReplaceDialog1Find()
{
    FOUND = false;
    const std::string motif = Form_remplacer->Edit_recherche->text().toStdString();
    etape(R1, chercherSansCasse(R1, motif, FPOS));
    if (FOUND)
        return;
    FIN_TEXTE = true;
    if (!(ReplaceDialog1.Options & frReplaceAll))
        boites::avertissement(QStringLiteral("Remplacement"), QStringLiteral("Texte non trouvé!"));
    FPOS = 0;
}

void TForm105::ReplaceDialog1Replace()
{
    const bool tout = ReplaceDialog1.Options & frReplaceAll;
    differer = tout;
    aSelectionner = {};
    int compte = 0;
    for (;;) {
        ReplaceDialog1Find();
        if (!FOUND)
            break;
        if (!tout && !question(QStringLiteral("Remplacer ?")))
            continue;
        // What is selected of the occurrence: the final line feed is not in
        // the buffer, and an empty selection is never replaced.
        const long debut = derniere.position - 1;
        const long fin = std::min<long>(debut + derniere.longueur, R1->length());
        if (fin <= debut)
            continue;
        const QByteArray remplacement = Form_remplacer->Edit_remplacer->text().toUtf8();
        remplacerPlage(R1, debut, fin, remplacement);
        ++compte;
        // The caret right after the replacement, nothing selected.
        const Occurrence apres{derniere.position + int(remplacement.size()), 0};
        if (tout)
            aSelectionner = apres;
        else
            R1->setSelStart(apres.position);
        FPOS = derniere.position + int(remplacement.size()) - 1;
    }
    if (differer && aSelectionner.position != 0) {
        R1->setFocus();
        selectionner(R1, aSelectionner);
    }
    differer = false;
    boites::information(QStringLiteral("Remplacement"),
                        QString::number(compte) + QStringLiteral("  remplacements effectués."));
}

void TForm105::Allerlaligne1Click()
{
    AllerLigneDlg->montrerModal();
}

void TForm105::SpeedButton21Click()
{
    Form3002->montrerModal();
}

void TForm105::SpeedButton22Click()
{
    Form3001->montrerModal();
}

void TForm105::SpeedButton23Click()
{
    Form8->montrerModal();
    R1->setFocus();
}
