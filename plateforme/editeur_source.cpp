#include "editeur_source.h"

#include "couleurs.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Gutter, from the left: line marks (bookmarks), line numbers, change bars,
// and a thin separator; 51 pixels in all while two digits number the lines.
constexpr int margeMarques = 0;
constexpr int margeNumeros = 1;
constexpr int margeBarres = 2;
constexpr int margeSeparation = 3;
constexpr int largeurMarques = 24;
constexpr int largeurBarres = 4;
constexpr int largeurSeparation = 3;
constexpr int largeurGouttiereMinimale = 51;
// The line numbers keep their own pixel size whatever the text's font
// height, so that the gutter keeps its width; never larger than the text,
// whose lines would else be as far apart as the numbers'.
constexpr int taillePoliceNumeros = 12;
// Scintilla leaves this much room right of a line number.
constexpr int margeApresNumero = 3;

constexpr int marqueModifiee = 1;   // changed since the last save
constexpr int marqueEnregistree = 2; // saved change
constexpr int premierSignet = 3;    // bookmarks 0 to 9: markers 3 to 12
constexpr int marqueEditee = 13;    // edited since the caret came onto it; never drawn
constexpr long bitEditee = 1L << marqueEditee;
constexpr long bitsBarres = (1L << marqueModifiee) | (1L << marqueEnregistree);
// Put first in the undo step of a trim, so that undo() knows the step.
constexpr long jetonNettoyage = 0x6E6574;

constexpr int tailleTabulation = 8;
constexpr int retraitBloc = 2;

const char *const nomPolice = "DejaVu Sans Mono";

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

int combinaison(QKeyCombination c)
{
    return c.toCombined();
}

// The length of a line without its trailing blanks and tabs.
qsizetype longueurSansBlancs(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == QLatin1Char(' ') || t[n - 1] == QLatin1Char('\t')))
        --n;
    return n;
}

// The digit of Ctrl+Shift+digit, whatever the layout made of the shifted key.
int chiffre(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k - Qt::Key_0;
    static const int decales[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,
                                  Qt::Key_NumberSign, Qt::Key_Dollar,     Qt::Key_Percent,
                                  Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                  Qt::Key_ParenLeft};
    for (int i = 0; i < 10; ++i)
        if (k == decales[i])
            return i;
    return -1;
}

// Without an assistive technology listening, QScintilla's own accessible
// object is not wanted: it counts the characters from the start of the text
// at every caret move. A plain editable-text object stands in for it.
QAccessibleInterface *accessibleSimple(const QString &classe, QObject *objet)
{
    if (classe != QLatin1String("EditeurSource") || !objet->isWidgetType() || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(objet), QAccessible::EditableText);
}

// Only the notifications sent before a text change, and those of the
// other kinds: QScintilla hands each notification of a change done to the
// accessibility layer with its offset in characters, counted from the start
// of the text every time. Scintilla sends a notification when any of its
// bits is in the mask, so the bits telling who made a change stay out too.
// The editor reads the change from the notification sent before it.
using B = QsciScintillaBase;
constexpr unsigned long masqueReduit =
    B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE | B::SC_MOD_CHANGESTYLE | B::SC_MOD_CHANGEFOLD
    | B::SC_MOD_CHANGEMARKER | B::SC_MOD_CHANGEINDICATOR | B::SC_MOD_CHANGELINESTATE | B::SC_MOD_CHANGEMARGIN
    | B::SC_MOD_CHANGEANNOTATION | B::SC_MOD_LEXERSTATE | B::SC_MOD_CHANGETABSTOPS | B::SC_MOD_CONTAINER;

} // namespace

// While the editor handles one input of the user (a key, a click, a drop),
// the change notifications are reduced; at the end the changes are applied
// to the change bars and reported once. Not while an assistive technology
// listens: it then gets every notification.
class SansAvisDeTexte {
public:
    explicit SansAvisDeTexte(EditeurSource *e)
        : m_e(e)
    {
        if (m_e->m_sansAvis++ == 0 && !QAccessible::isActive()) {
            m_e->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, masqueReduit);
            m_reduit = true;
        }
    }
    ~SansAvisDeTexte()
    {
        if (--m_e->m_sansAvis > 0)
            return;
        if (m_reduit)
            m_e->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                               static_cast<unsigned long>(QsciScintillaBase::SC_MODEVENTMASKALL));
        m_e->finDeChangements();
    }
    SansAvisDeTexte(const SansAvisDeTexte &) = delete;
    SansAvisDeTexte &operator=(const SansAvisDeTexte &) = delete;

private:
    EditeurSource *m_e;
    bool m_reduit = false;
};

EditeurSource::EditeurSource(QWidget *parent)
    : QsciScintilla(parent)
    , m_fond(0x00FFFFFF)
    , m_police(0)
    , m_hauteur(9)
{
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setWrapMode(QsciScintilla::WrapNone);

    SendScintilla(SCI_SETHSCROLLBAR, 0UL);
    SendScintilla(SCI_SETVSCROLLBAR, 0UL);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(tailleTabulation);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setEdgeMode(QsciScintilla::EdgeLine);
    setEdgeColumn(80);
    setEdgeColor(rgb(0xC0, 0xC0, 0xC0));
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  static_cast<unsigned long>(SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
    SendScintilla(SCI_SETFONTQUALITY, static_cast<unsigned long>(SC_EFF_QUALITY_NON_ANTIALIASED));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    static const bool accessibleInstalle = [] {
        QAccessible::installFactory(accessibleSimple);
        return true;
    }();
    (void)accessibleInstalle;

    configurerMarges();
    configurerTouches();
    appliquerStyles();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &EditeurSource::surModification);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &EditeurSource::surMiseAJour);
}

void EditeurSource::configurerMarges()
{
    setMarginType(margeMarques, QsciScintilla::SymbolMargin);
    setMarginWidth(margeMarques, largeurMarques);
    setMarginMarkerMask(margeMarques, 0x3FF << premierSignet);

    setMarginType(margeNumeros, QsciScintilla::NumberMargin);
    setMarginLineNumbers(margeNumeros, true);
    setMarginMarkerMask(margeNumeros, 0);

    setMarginType(margeBarres, QsciScintilla::SymbolMargin);
    setMarginWidth(margeBarres, largeurBarres);
    setMarginMarkerMask(margeBarres, (1 << marqueModifiee) | (1 << marqueEnregistree));
    SendScintilla(SCI_MARKERDEFINE, marqueModifiee, static_cast<long>(SC_MARK_FULLRECT));
    SendScintilla(SCI_MARKERSETBACK, marqueModifiee, rgb(0xFC, 0xE9, 0x00));
    SendScintilla(SCI_MARKERDEFINE, marqueEnregistree, static_cast<long>(SC_MARK_FULLRECT));
    SendScintilla(SCI_MARKERSETBACK, marqueEnregistree, rgb(0x00, 0x80, 0x00));

    setMarginType(margeSeparation, QsciScintilla::SymbolMargin);
    setMarginWidth(margeSeparation, largeurSeparation);
    setMarginMarkerMask(margeSeparation, 0);
    for (int m = margeSeparation + 1; m < 5; ++m)
        setMarginWidth(m, 0);

    for (int i = 0; i < 10; ++i)
        markerDefine(imageSignet(i), premierSignet + i);
    SendScintilla(SCI_MARKERDEFINE, marqueEditee, static_cast<long>(SC_MARK_EMPTY));
}

QImage EditeurSource::imageSignet(int numero)
{
    constexpr int cote = 13;
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x00, 0x00, 0xC0));
    p.drawEllipse(QRectF(0.5, 0.5, cote - 1, cote - 1));
    QFont police(QString::fromLatin1(nomPolice));
    police.setPixelSize(10);
    police.setBold(true);
    p.setFont(police);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, cote, cote), Qt::AlignCenter, QString::number(numero));
    return image;
}

int EditeurSource::largeurGouttiere() const
{
    auto *moi = const_cast<EditeurSource *>(this);
    int largeur = 0;
    for (int m = 0; m < 5; ++m)
        largeur += int(moi->SendScintilla(SCI_GETMARGINWIDTHN, static_cast<unsigned long>(m)));
    return largeur;
}

// The number column takes what the other columns leave of the gutter's 51
// pixels, or more when the line count needs more digits.
void EditeurSource::ajusterNumeros()
{
    const int chiffres = std::max(2, int(QString::number(nombreLignes()).size()));
    if (chiffres == m_chiffres)
        return;
    m_chiffres = chiffres;
    const QByteArray neufs(chiffres, '9');
    const int texte = int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, neufs.constData()));
    const int reste = largeurGouttiereMinimale - largeurMarques - largeurBarres - largeurSeparation;
    setMarginWidth(margeNumeros, std::max(reste, texte + margeApresNumero + 1));
}

void EditeurSource::configurerTouches()
{
    // The Scintilla bindings that the old component's table does not have
    // are dropped, so they neither act nor hide the window's menu shortcuts.
    const int retirees[] = {
        combinaison(Qt::CTRL | Qt::Key_L),
        combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
        combinaison(Qt::CTRL | Qt::Key_T),
        combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
        combinaison(Qt::CTRL | Qt::Key_D),
        combinaison(Qt::CTRL | Qt::Key_U),
        combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
        combinaison(Qt::CTRL | Qt::Key_Y),
        combinaison(Qt::CTRL | Qt::Key_Slash),
        combinaison(Qt::CTRL | Qt::Key_Backslash),
        combinaison(Qt::CTRL | Qt::Key_BracketLeft),
        combinaison(Qt::CTRL | Qt::Key_BracketRight),
        combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
        combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
    };
    QsciCommandSet *jeu = standardCommands();
    for (QsciCommand *c : jeu->commands()) {
        for (int k : retirees) {
            if (c->key() == k)
                c->setKey(0);
            if (c->alternateKey() == k)
                c->setAlternateKey(0);
        }
    }
    auto lier = [jeu](QsciCommand::Command commande, int touche, int autre) {
        QsciCommand *c = jeu->find(commande);
        if (!c)
            return;
        c->setKey(touche);
        c->setAlternateKey(autre);
    };
    lier(QsciCommand::LineDelete, combinaison(Qt::CTRL | Qt::Key_Y), 0);
    lier(QsciCommand::DeleteLineRight, combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_Y), 0);
    lier(QsciCommand::DeleteWordRight, combinaison(Qt::CTRL | Qt::Key_T),
         combinaison(Qt::CTRL | Qt::Key_Delete));
    lier(QsciCommand::Redo, combinaison(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
         combinaison(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace));
    lier(QsciCommand::Undo, combinaison(Qt::CTRL | Qt::Key_Z), combinaison(Qt::ALT | Qt::Key_Backspace));
    lier(QsciCommand::SelectAll, combinaison(Qt::CTRL | Qt::Key_A), 0);
    lier(QsciCommand::SelectionCopy, combinaison(Qt::CTRL | Qt::Key_C),
         combinaison(Qt::CTRL | Qt::Key_Insert));
    lier(QsciCommand::Paste, combinaison(Qt::CTRL | Qt::Key_V), combinaison(Qt::SHIFT | Qt::Key_Insert));
    lier(QsciCommand::SelectionCut, combinaison(Qt::CTRL | Qt::Key_X),
         combinaison(Qt::SHIFT | Qt::Key_Delete));
    lier(QsciCommand::EditToggleOvertype, combinaison(QKeyCombination(Qt::Key_Insert)), 0);
}

int EditeurSource::hauteurParDefaut()
{
    const int p = QFontInfo(QApplication::font()).pixelSize();
    return p > 0 ? p : 13;
}

// Heights are pixel sizes; Scintilla takes points, in hundredths, which the
// screen's resolution turns back into pixels.
long EditeurSource::taillePoints(int pixels) const
{
    return std::lround(pixels * 72.0 * double(SC_FONT_SIZE_MULTIPLIER) / logicalDpiY());
}

void EditeurSource::appliquerStyles()
{
    const QColor fond = couleurs::versQColor(m_fond);
    const QColor police = couleurs::versQColor(m_police);
    const int taille = m_hauteur > 0 ? m_hauteur : hauteurParDefaut();

    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, nomPolice);
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, taillePoints(taille));
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, police);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, fond);
    SendScintilla(SCI_STYLECLEARALL);

    // The gutter keeps the button-face colour whatever the text's colours.
    SendScintilla(SCI_STYLESETBACK, STYLE_LINENUMBER, couleurs::versQColor(couleurs::faceBouton));
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, couleurs::versQColor(couleurs::texteBouton));
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_LINENUMBER, taillePoints(std::min(taillePoliceNumeros, taille)));
    for (int m : {margeMarques, margeBarres, margeSeparation}) {
        SendScintilla(SCI_SETMARGINTYPEN, m, static_cast<long>(SC_MARGIN_COLOUR));
        SendScintilla(SCI_SETMARGINBACKN, m, couleurs::versQColor(couleurs::faceBouton));
    }
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1L);
    SendScintilla(SCI_STYLESETBACK, STYLE_BRACELIGHT, rgb(0x80, 0xC0, 0xFF));
    SendScintilla(SCI_STYLESETFORE, STYLE_BRACELIGHT, rgb(0, 0, 0));
    SendScintilla(SCI_SETCARETFORE, police);
    m_chiffres = 0;
    ajusterNumeros();
}

void EditeurSource::setCouleurFond(std::int32_t code)
{
    m_fond = code;
    appliquerStyles();
}

void EditeurSource::setCouleurPolice(std::int32_t code)
{
    m_police = code;
    appliquerStyles();
}

void EditeurSource::setHauteurPolice(int hauteur)
{
    m_hauteur = hauteur;
    appliquerStyles();
}

int EditeurSource::longueurTexte() const
{
    return int(const_cast<EditeurSource *>(this)->SendScintilla(SCI_GETLENGTH));
}

int EditeurSource::selStart() const
{
    return int(const_cast<EditeurSource *>(this)->SendScintilla(SCI_GETSELECTIONSTART)) + 1;
}

int EditeurSource::selEnd() const
{
    return int(const_cast<EditeurSource *>(this)->SendScintilla(SCI_GETSELECTIONEND)) + 1;
}

void EditeurSource::setSelStart(int position)
{
    const int p = std::clamp(position - 1, 0, longueurTexte());
    SendScintilla(SCI_GOTOPOS, p);
}

void EditeurSource::setSelEnd(int position)
{
    const long debut = SendScintilla(SCI_GETSELECTIONSTART);
    const int fin = std::clamp(position - 1, 0, longueurTexte());
    SendScintilla(SCI_SETSEL, debut, static_cast<long>(fin));
}

QString EditeurSource::selTexte() const
{
    return selectedText();
}

void EditeurSource::ligneColonne(int position, int &ligne, int &colonne) const
{
    auto *moi = const_cast<EditeurSource *>(this);
    const int longueur = longueurTexte();
    if (position < 1) {
        ligne = 1 + 0;
        colonne = 1;
        // The rule of the old routine: nothing is subtracted below 1.
        return;
    }
    const long octet = position - 1;
    if (octet <= longueur) {
        const long l = moi->SendScintilla(SCI_LINEFROMPOSITION, octet);
        ligne = int(l) + 1;
        colonne = int(octet - moi->SendScintilla(SCI_POSITIONFROMLINE, l)) + 1;
        return;
    }
    // Beyond the text: every missing line counts as an empty one.
    const long derniere = moi->SendScintilla(SCI_GETLINECOUNT) - 1;
    long reste = position - moi->SendScintilla(SCI_POSITIONFROMLINE, derniere);
    long taille = longueur - moi->SendScintilla(SCI_POSITIONFROMLINE, derniere);
    long l = derniere;
    while (reste > taille + 1) {
        reste -= taille + 1;
        taille = 0;
        ++l;
    }
    ligne = int(l) + 1;
    colonne = int(reste);
}

int EditeurSource::positionLigne(int indice) const
{
    auto *moi = const_cast<EditeurSource *>(this);
    if (indice < 0)
        return 1;
    const long n = moi->SendScintilla(SCI_GETLINECOUNT);
    if (indice < n)
        return int(moi->SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(indice))) + 1;
    return longueurTexte() + 1 + int(indice - n) + 1;
}

QByteArray EditeurSource::texteOctets() const
{
    auto *moi = const_cast<EditeurSource *>(this);
    const int n = longueurTexte();
    const char *p = reinterpret_cast<const char *>(moi->SendScintilla(SCI_GETCHARACTERPOINTER));
    QByteArray octets(p, n);
    octets.append('\n');
    return octets;
}

QStringList EditeurSource::lignesEnregistrees() const
{
    auto *moi = const_cast<EditeurSource *>(this);
    QStringList resultat = lignes();
    for (long l = moi->SendScintilla(SCI_MARKERNEXT, 0L, bitEditee); l >= 0 && l < resultat.size();
         l = moi->SendScintilla(SCI_MARKERNEXT, l + 1, bitEditee))
        resultat[l].truncate(longueurSansBlancs(resultat[l]));
    return resultat;
}

QStringList EditeurSource::lignes() const
{
    auto *moi = const_cast<EditeurSource *>(this);
    const int n = longueurTexte();
    const char *p = reinterpret_cast<const char *>(moi->SendScintilla(SCI_GETCHARACTERPOINTER));
    QStringList resultat;
    int debut = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] == '\n') {
            resultat.append(QString::fromUtf8(p + debut, i - debut));
            debut = i + 1;
        }
    }
    resultat.append(QString::fromUtf8(p + debut, n - debut));
    return resultat;
}

int EditeurSource::nombreLignes() const
{
    return int(const_cast<EditeurSource *>(this)->SendScintilla(SCI_GETLINECOUNT));
}

QString EditeurSource::ligne(int indice) const
{
    if (indice < 0 || indice >= nombreLignes())
        return QString();
    QString t = text(indice);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

void EditeurSource::setLignes(const QStringList &lignes)
{
    SansAvisDeTexte sansAvis(this);
    m_chargement = true;
    const QByteArray octets = lignes.join(QLatin1Char('\n')).toUtf8();
    // With its length, so that a NUL byte does not end the text.
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(octets.size()), octets.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_MARKERDELETEALL, -1);
    m_editees.clear();
    m_editeesDeplacees = false;
    m_refaireDouble.clear();
    SendScintilla(SCI_GOTOPOS, 0UL);
    m_chargement = false;
    ajusterNumeros();
}

void EditeurSource::remplacerLignesAnnulable(const QStringList &lignes)
{
    const QByteArray octets = lignes.join(QLatin1Char('\n')).toUtf8();
    beginUndoAction();
    SendScintilla(SCI_SETTARGETSTART, 0UL);
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(longueurTexte()));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(octets.size()), octets.constData());
    endUndoAction();
    SendScintilla(SCI_GOTOPOS, 0UL);
}

// A new text: nothing of it is changed yet, so its line shows no bar.
void EditeurSource::viderAnnulable()
{
    remplacerLignesAnnulable(QStringList());
    SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(marqueModifiee));
    SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(marqueEnregistree));
    SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(marqueEditee));
    m_editees.clear();
    m_editeesDeplacees = false;
}

void EditeurSource::setModifie(bool modifie)
{
    appliquerEnAttente();
    m_modifie = modifie;
    if (modifie)
        return;
    // The changed lines are saved now: their bars turn from yellow to green.
    long l = SendScintilla(SCI_MARKERNEXT, 0L, 1L << marqueModifiee);
    while (l >= 0) {
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(l), static_cast<long>(marqueModifiee));
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), static_cast<long>(marqueEnregistree));
        l = SendScintilla(SCI_MARKERNEXT, l + 1, 1L << marqueModifiee);
    }
}

int EditeurSource::barreModification(int ligne) const
{
    const_cast<EditeurSource *>(this)->appliquerEnAttente();
    const long m = const_cast<EditeurSource *>(this)->SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(ligne));
    if (m & (1L << marqueModifiee))
        return 1;
    if (m & (1L << marqueEnregistree))
        return 2;
    return 0;
}

bool EditeurSource::modeInsertion() const
{
    return !overwriteMode();
}

void EditeurSource::setModeInsertion(bool insertion)
{
    setOverwriteMode(!insertion);
}

void EditeurSource::setMasquerSelection(bool masquer)
{
    m_masquerSelection = masquer;
    SendScintilla(SCI_HIDESELECTION, (masquer && !hasFocus()) ? 1UL : 0UL);
}

void EditeurSource::surModification(int position, int type, const char *texte, int longueur, int lignesAjoutees,
                                    int, int, int, int jeton, int)
{
    if (m_chargement)
        return;
    const bool parAnnulation = type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO);
    if (type & SC_MOD_CONTAINER) {
        if ((type & SC_PERFORMED_UNDO) && (jeton == jetonNettoyage || position == jetonNettoyage))
            m_nettoyageDefait = true;
        return;
    }
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    // A new step clears the redo history.
    if (!parAnnulation)
        m_refaireDouble.clear();
    // The trim changes neither the modified flag nor the change bars.
    if (m_nettoyage)
        return;
    if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        // Only the reduced notifications are read this way; the full ones
        // report the same change again once it is done.
        if (long(SendScintilla(SCI_GETMODEVENTMASK)) & SC_MOD_INSERTTEXT)
            return;
        appliquerEnAttente(); // the change before this one is done by now
        m_enAttente = true;
        m_attentePosition = position;
        m_attenteLignes = (type & SC_MOD_BEFOREINSERT) && texte ? int(std::count(texte, texte + longueur, '\n')) : 0;
        m_attenteAnnulation = parAnnulation;
        m_modifie = true;
        return;
    }
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    appliquerEnAttente();
    // A command that adds or removes lines moves the edited lines' markers.
    if (m_sansAvis == 0 && lignesAjoutees != 0)
        m_editeesDeplacees = true;
    noterChangement(position, std::max(lignesAjoutees, 0), parAnnulation, m_sansAvis > 0);
    if (m_sansAvis == 0)
        finDeChangements();
}

void EditeurSource::appliquerEnAttente()
{
    if (!m_enAttente)
        return;
    m_enAttente = false;
    noterChangement(m_attentePosition, m_attenteLignes, m_attenteAnnulation, true);
}

// A change is done: the lines from the one holding its position to as many
// below as it added get a change bar; changes made by the user's input count
// them as edited.
void EditeurSource::noterChangement(long position, int lignesAjoutees, bool parAnnulation, bool saisie)
{
    m_modifie = true;
    m_change = true;
    const long premiere = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long derniere = premiere + lignesAjoutees;
    for (long l = premiere; l <= derniere; ++l) {
        const long m = SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(l));
        if (m & (1L << marqueEnregistree))
            SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(l), static_cast<long>(marqueEnregistree));
        if (!(m & (1L << marqueModifiee)))
            SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), static_cast<long>(marqueModifiee));
        if (saisie && !parAnnulation && !m_nettoyage && !(m & bitEditee)) {
            SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), static_cast<long>(marqueEditee));
            m_editees.append(int(l));
        }
    }
    // An undo or a redo puts back text as it was: nothing of it is trimmed
    // later, so that the redo history stays whole.
    if (parAnnulation && !m_editees.isEmpty()) {
        SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(marqueEditee));
        m_editees.clear();
    }
}

void EditeurSource::finDeChangements()
{
    appliquerEnAttente();
    if (!m_change)
        return;
    m_change = false;
    ajusterNumeros();
    emit changement();
}

int EditeurSource::ligneCurseur() const
{
    auto *moi = const_cast<EditeurSource *>(this);
    return int(moi->SendScintilla(SCI_LINEFROMPOSITION, moi->SendScintilla(SCI_GETCURRENTPOS)));
}

// The caret has left the edited lines other than its own: they lose their
// trailing blanks.
void EditeurSource::quitterLignesEditees()
{
    appliquerEnAttente();
    if (m_editees.isEmpty() || isReadOnly())
        return;
    bool deplacees = m_editeesDeplacees;
    for (int l : std::as_const(m_editees))
        deplacees = deplacees || !(SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(l)) & bitEditee);
    if (deplacees) {
        // Lines were added or removed above them since: find them again.
        m_editees.clear();
        for (long x = SendScintilla(SCI_MARKERNEXT, 0L, bitEditee); x >= 0;
             x = SendScintilla(SCI_MARKERNEXT, x + 1, bitEditee))
            m_editees.append(int(x));
        m_editeesDeplacees = false;
    }
    const int courante = ligneCurseur();
    QVector<int> restent, quittees;
    for (int l : std::as_const(m_editees)) {
        if (l == courante) {
            restent.append(l);
            continue;
        }
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(l), static_cast<long>(marqueEditee));
        const QString t = ligne(l);
        if (longueurSansBlancs(t) < t.size())
            quittees.append(l);
    }
    m_editees = restent;
    if (quittees.isEmpty())
        return;
    // One undo step, recognised by undo() as a trim unless it is part of
    // the step being made.
    m_nettoyage = true;
    beginUndoAction();
    if (!m_groupeOuvert)
        SendScintilla(SCI_ADDUNDOACTION, jetonNettoyage, 0L);
    for (int l : std::as_const(quittees))
        enleverBlancsFinaux(l);
    endUndoAction();
    m_nettoyage = false;
}

// A caret moved by a command rather than by a key or a click of the user:
// once that command is over, the lines it left are trimmed too.
void EditeurSource::surMiseAJour(int quoi)
{
    if (!(quoi & SC_UPDATE_SELECTION) || m_editees.isEmpty() || m_verificationPrevue)
        return;
    m_verificationPrevue = true;
    QTimer::singleShot(0, this, [this] {
        m_verificationPrevue = false;
        if (QApplication::mouseButtons() & Qt::LeftButton)
            return; // a selection being drawn: trimmed at the release
        // A command that waits for an answer in a box (a replacement asking
        // for each occurrence) still holds positions in the text: the lines
        // are trimmed at the next key or click instead.
        QWidget *modale = QApplication::activeModalWidget();
        if ((modale && modale != window()) || QApplication::activePopupWidget())
            return;
        SansAvisDeTexte sansAvis(this);
        quitterLignesEditees();
    });
}

void EditeurSource::keyPressEvent(QKeyEvent *e)
{
    emit toucheEnfoncee(e);
    // Alt with a letter is a window's access key, never text: when no
    // control takes it, nothing happens.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !e->text().isEmpty()
        && e->text().at(0).isPrint()
        && !standardCommands()->boundTo(combinaison(QKeyCombination(mods, Qt::Key(e->key()))))) {
        e->ignore();
        return;
    }
    SansAvisDeTexte sansAvis(this);
    if (!isReadOnly() && toucheParticuliere(e)) {
        quitterLignesEditees();
        return;
    }
    const bool retour = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly();
    // The line left by a new line end loses its trailing blanks in the same
    // undo step.
    if (retour) {
        beginUndoAction();
        m_groupeOuvert = true;
    }
    QsciScintilla::keyPressEvent(e);
    quitterLignesEditees();
    if (retour) {
        m_groupeOuvert = false;
        endUndoAction();
    }
}

bool EditeurSource::toucheParticuliere(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int k = e->key();
    // The key table's undo and redo, through undo() and redo().
    const int touche = combinaison(QKeyCombination(mods, Qt::Key(k)));
    for (const auto commande : {QsciCommand::Undo, QsciCommand::Redo}) {
        const QsciCommand *c = standardCommands()->find(commande);
        if (c && touche != 0 && (c->key() == touche || c->alternateKey() == touche)) {
            commande == QsciCommand::Undo ? undo() : redo();
            return true;
        }
    }
    if (k == Qt::Key_Tab && mods == Qt::NoModifier && !hasSelectedText()) {
        tabulationIntelligente();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (k == Qt::Key_B) {
            // To the matching bracket of the one at (or just before) the caret.
            const long p = SendScintilla(SCI_GETCURRENTPOS);
            long m = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(p), 0L);
            if (m < 0 && p > 0)
                m = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(p - 1), 0L);
            if (m >= 0)
                SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(m));
            return true;
        }
        if (k == Qt::Key_I || k == Qt::Key_U) {
            int de = 0, a = 0, c1 = 0, c2 = 0;
            if (hasSelectedText())
                getSelection(&de, &c1, &a, &c2);
            else
                getCursorPosition(&de, &c1), a = de;
            beginUndoAction();
            for (int l = de; l <= a; ++l) {
                if (k == Qt::Key_I)
                    setIndentation(l, indentation(l) + retraitBloc);
                else
                    setIndentation(l, std::max(0, indentation(l) - retraitBloc));
            }
            endUndoAction();
            return true;
        }
        const int n = chiffre(e);
        if (n >= 0) {
            signet(n, true);
            return true;
        }
    }
    if (mods == Qt::ControlModifier && k == Qt::Key_A) {
        // The component's own select-all leaves the caret at the end.
        SendScintilla(SCI_SETSEL, 0L, static_cast<long>(longueurTexte()));
        return true;
    }
    if (mods == Qt::ControlModifier && k >= Qt::Key_0 && k <= Qt::Key_9) {
        signet(k - Qt::Key_0, false);
        return true;
    }
    return false;
}

void EditeurSource::signet(int numero, bool poser)
{
    const int marque = premierSignet + numero;
    if (poser) {
        int l = 0, c = 0;
        getCursorPosition(&l, &c);
        const long m = SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(l));
        SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(marque));
        if (!(m & (1L << marque)))
            SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(l), static_cast<long>(marque));
        return;
    }
    const long l = SendScintilla(SCI_MARKERNEXT, 0L, 1L << marque);
    if (l >= 0)
        setCursorPosition(int(l), 0);
}

void EditeurSource::tabulationIntelligente()
{
    // Smart tab: to the start of the next word of the nearest non-empty line
    // above, else to the next tab stop; always with blanks.
    int l = 0, c = 0;
    getCursorPosition(&l, &c);
    const int colonne = int(SendScintilla(SCI_GETCOLUMN, SendScintilla(SCI_GETCURRENTPOS)))
                        + int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
    int cible = -1;
    for (int p = l - 1; p >= 0 && cible < 0; --p) {
        const QString dessus = ligne(p);
        if (dessus.trimmed().isEmpty())
            continue;
        int i = colonne;
        while (i < dessus.size() && dessus[i] != QLatin1Char(' '))
            ++i;
        while (i < dessus.size() && dessus[i] == QLatin1Char(' '))
            ++i;
        if (i < dessus.size() && i > colonne)
            cible = i;
        break;
    }
    if (cible < 0)
        cible = (colonne / tailleTabulation + 1) * tailleTabulation;
    // Replacing the (empty) selection fills any virtual space first.
    const QByteArray blancs(cible - colonne, ' ');
    SendScintilla(SCI_REPLACESEL, blancs.constData());
}

void EditeurSource::enleverBlancsFinaux(int l)
{
    const QString t = ligne(l);
    const qsizetype n = longueurSansBlancs(t);
    if (n == t.size())
        return;
    const long debut = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    const long fin = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l));
    const long garde = debut + t.left(n).toUtf8().size();
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(garde), fin - garde);
}

void EditeurSource::keyReleaseEvent(QKeyEvent *e)
{
    QsciScintilla::keyReleaseEvent(e);
    emit toucheRelachee(e);
}

void EditeurSource::mousePressEvent(QMouseEvent *e)
{
    emit sourisEnfoncee(e);
    SansAvisDeTexte sansAvis(this);
    compterClic(e);
    QsciScintilla::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && m_clics == 4)
        selectionnerParagraphe();
}

// Qt reports the second and the fourth click of a series as double clicks.
void EditeurSource::mouseDoubleClickEvent(QMouseEvent *e)
{
    SansAvisDeTexte sansAvis(this);
    compterClic(e);
    QsciScintilla::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && m_clics == 4)
        selectionnerParagraphe();
}

// Scintilla selects a word on the second click and a line on the third;
// the fourth selects the paragraph.
void EditeurSource::compterClic(const QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const qint64 maintenant = QDateTime::currentMSecsSinceEpoch();
    m_clics = (maintenant - m_dernierClic <= QApplication::doubleClickInterval()) ? m_clics + 1 : 1;
    m_dernierClic = maintenant;
}

// The paragraph: the lines between the nearest blank ones above and below.
// On a blank line, the blank lines around it, with their line ends.
void EditeurSource::selectionnerParagraphe()
{
    const int l = ligneCurseur();
    const auto blanche = [this](int i) { return ligne(i).trimmed().isEmpty(); };
    const bool vide = blanche(l);
    int debut = l, fin = l;
    while (debut > 0 && blanche(debut - 1) == vide)
        --debut;
    while (fin + 1 < nombreLignes() && blanche(fin + 1) == vide)
        ++fin;
    const long de = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(debut));
    const long a = vide ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(fin + 1))
                        : SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(fin));
    SendScintilla(SCI_SETSEL, de, a);
}

void EditeurSource::mouseReleaseEvent(QMouseEvent *e)
{
    {
        SansAvisDeTexte sansAvis(this);
        QsciScintilla::mouseReleaseEvent(e);
        // Scintilla's release takes the selection to the pointer again.
        if (e->button() == Qt::LeftButton && m_clics == 4)
            selectionnerParagraphe();
        quitterLignesEditees();
    }
    emit sourisRelachee(e);
    if (e->button() == Qt::RightButton)
        emit menuDemande(e->globalPosition().toPoint());
}

// The edit commands are input of the user too.
void EditeurSource::paste()
{
    SansAvisDeTexte sansAvis(this);
    QsciScintilla::paste();
}

void EditeurSource::cut()
{
    SansAvisDeTexte sansAvis(this);
    QsciScintilla::cut();
}

void EditeurSource::undo()
{
    if (!isUndoAvailable())
        return;
    SansAvisDeTexte sansAvis(this);
    m_nettoyageDefait = false;
    QsciScintilla::undo();
    const bool double_ = m_nettoyageDefait && isUndoAvailable();
    m_nettoyageDefait = false;
    if (double_)
        QsciScintilla::undo();
    m_refaireDouble.append(double_);
}

void EditeurSource::redo()
{
    SansAvisDeTexte sansAvis(this);
    const bool double_ = !m_refaireDouble.isEmpty() && m_refaireDouble.takeLast();
    QsciScintilla::redo();
    if (double_)
        QsciScintilla::redo();
}

void EditeurSource::inputMethodEvent(QInputMethodEvent *e)
{
    SansAvisDeTexte sansAvis(this);
    QsciScintilla::inputMethodEvent(e);
}

// An input method asks for the text around the caret at each of its moves.
// QScintilla answers with the whole paragraph, found by walking up to the
// previous blank line: in a long text without blank lines, all of it. The
// caret's line is the context an input method needs.
QVariant EditeurSource::inputMethodQuery(Qt::InputMethodQuery requete) const
{
    if (requete != Qt::ImSurroundingText && requete != Qt::ImCursorPosition && requete != Qt::ImAnchorPosition)
        return QsciScintilla::inputMethodQuery(requete);
    auto *moi = const_cast<EditeurSource *>(this);
    const long caret = moi->SendScintilla(SCI_GETCURRENTPOS);
    const long l = moi->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long debut = moi->SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    const long fin = moi->SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l));
    const QByteArray ligne(reinterpret_cast<const char *>(moi->SendScintilla(
                               SCI_GETRANGEPOINTER, static_cast<unsigned long>(debut), fin - debut)),
                           fin - debut);
    if (requete == Qt::ImSurroundingText)
        return QString::fromUtf8(ligne);
    const long position = requete == Qt::ImCursorPosition ? caret : moi->SendScintilla(SCI_GETANCHOR);
    const long octets = std::clamp(position, debut, fin) - debut;
    return int(QString::fromUtf8(ligne.constData(), octets).size());
}

void EditeurSource::dropEvent(QDropEvent *e)
{
    SansAvisDeTexte sansAvis(this);
    QsciScintilla::dropEvent(e);
}

void EditeurSource::contextMenuEvent(QContextMenuEvent *e)
{
    // The pop-up menu opens on the release of the right button instead.
    e->accept();
}

void EditeurSource::focusInEvent(QFocusEvent *e)
{
    QsciScintilla::focusInEvent(e);
    SendScintilla(SCI_HIDESELECTION, 0UL);
}

void EditeurSource::focusOutEvent(QFocusEvent *e)
{
    QsciScintilla::focusOutEvent(e);
    if (m_masquerSelection)
        SendScintilla(SCI_HIDESELECTION, 1UL);
}

void SETSELLENGTH(EditeurSource *TextComponent, int NewValue)
{
    TextComponent->setSelEnd(TextComponent->selStart() + NewValue);
}
