/*
 * Holds a whole-number entry that accepts any typed digits and clamps them when used, the triangle
 * picture for quick buttons, and the go-to-line dialog over Form105->R1. The dialog's opening
 * step, FormActivate, counts R1's lines into NBLIN, shows the count and caps the entry. ok() then
 * reads the entry into NUMLIN, selects that line in R1 and writes "NUMLIN : 1" into the status
 * bar's first panel. Ok is reached by "&Ok", by Enter in the entry through the event filter, or by
 * Enter in the dialog. The two quick buttons set the entry to the shown total or to 1.
 */
#include "AllerLigneUnit.h"

#include "barre_etat.h"
#include "controles.h"
#include "editeur_source.h"
#include "formedit.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <climits>

TAllerLigneDlg *AllerLigneDlg = nullptr;

namespace {

const QString bleuCiel = QStringLiteral("#A6CAF0");

QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte, int x, int y, int l, int h)
{
    auto *e = new QLabel(texte, parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(x, y, l, h);
    return e;
}

// Keypad Enter carries Qt::KeypadModifier, so masking it out lets both Enter keys count as
// unmodified, while Shift, Ctrl or Alt make this false.
bool sansModificateur(const QKeyEvent *e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    // Without acceleration, a held arrow keeps stepping at a steady pace instead of speeding up.
    setAccelerated(false);
}

void TSpinEdit::changeEvent(QEvent *evenement)
{
    // The entry's text box takes the colours given to the whole control.
    if (evenement->type() == QEvent::PaletteChange)
        lineEdit()->setPalette(palette());
    QSpinBox::changeEvent(evenement);
}

void TSpinEdit::setSaisieClavier(bool permise)
{
    lineEdit()->setReadOnly(!permise);
}

void TSpinEdit::toutSelectionner()
{
    selectAll();
}

QValidator::State TSpinEdit::validate(QString &texte, int &) const
{
    // Empty text or a lone sign is Intermediate so typing can go on, and after one optional
    // leading sign any non-digit is Invalid. Digits of any count are Acceptable even above the
    // maximum, because valueFromText clamps them: " 00042 " trims to an Acceptable "00042".
    const QString t = texte.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return QValidator::Intermediate;
    const qsizetype debut = (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) ? 1 : 0;
    for (qsizetype i = debut; i < t.size(); ++i)
        if (t[i].unicode() < '0' || t[i].unicode() > '9')
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString &texte) const
{
    // A number of any size is brought within the limits.
    const QString t = texte.trimmed();
    const bool negatif = t.startsWith(QLatin1Char('-'));
    // Capping at INT_MAX on each digit keeps the sum from overflowing. With range 1 to 30000,
    // "99999999999" stays at INT_MAX and clamps to 30000, and "-5" becomes -5 and clamps to 1.
    // Non-digits, a leading '+' included, are skipped.
    long long v = 0;
    for (QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            continue;
        v = std::min<long long>(v * 10 + (c.unicode() - '0'), INT_MAX);
    }
    if (negatif)
        v = -v;
    return int(std::clamp<long long>(v, minimum(), maximum()));
}

void TSpinEdit::fixup(QString &texte) const
{
    int position = 0;
    // Only Acceptable text is rewritten, to the clamped number: with a maximum of 30, "0042"
    // becomes "30". Intermediate text is left as typed.
    if (validate(texte, position) == QValidator::Acceptable)
        texte = QString::number(valueFromText(texte));
}

QPixmap imageTriangles(bool versLeHaut)
{
    QPixmap image(11, 20);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 2; ++i) {
        // The triangles' tops sit at y 2 and 11 and each is 7 pixels high, so together they fill
        // rows 2 to 18 of the 20. Pointing up puts the apex at the top; pointing down puts the
        // base there.
        const int haut = 2 + i * 9;
        QPolygon triangle;
        if (versLeHaut)
            triangle << QPoint(5, haut) << QPoint(10, haut + 7) << QPoint(0, haut + 7);
        else
            triangle << QPoint(0, haut) << QPoint(10, haut) << QPoint(5, haut + 7);
        p.drawPolygon(triangle);
    }
    return image;
}

TAllerLigneDlg::TAllerLigneDlg(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("AllerLigneDlg"));
    setWindowTitle(QStringLiteral(" Aller à la ligne"));
    setFixedSize(413, 172);
    controles::couleurs(this, bleuCiel);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    Button1 = controles::bouton(this, "Button1", QStringLiteral("&Ok"), QString(), 176, 128, 75, 25);
    controles::couleurs(Button1, QStringLiteral("#00FF00"));
    Button1->setDefault(true);
    Button2 = controles::bouton(this, "Button2", QStringLiteral("&Annuler"), QString(), 288, 128, 75, 25);
    controles::couleurs(Button2, QStringLiteral("#FF0000"));

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(264, 7, 41, 58);
    Panel2->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    controles::couleurs(Panel2, bleuCiel);
    SpeedButton1 = controles::boutonRapide(Panel2, "SpeedButton1", QString(), QString(), 8, 1, 25, 25);
    SpeedButton1->setIcon(imageTriangles(true));
    SpeedButton1->setIconSize(QSize(11, 20));
    SpeedButton2 = controles::boutonRapide(Panel2, "SpeedButton2", QString(), QString(), 8, 33, 25, 25);
    SpeedButton2->setIcon(imageTriangles(false));
    SpeedButton2->setIconSize(QSize(11, 20));

    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(192, 16, 65, 24);
    // This range holds only until FormActivate lowers the maximum to the line count.
    SpinEdit1->setRange(1, 30000);
    SpinEdit1->setValue(1);
    controles::couleurs(SpinEdit1, bleuCiel, QStringLiteral("#000000"));
    // The dialog filters the entry's key presses so that Enter and Esc reach SpinEdit1KeyDown
    // before the spin box acts on them.
    SpinEdit1->installEventFilter(this);

    Label1 = etiquette(this, "Label1", QStringLiteral("&Aller à la ligne numéro :"), 16, 16, 150, 15);
    controles::police(Label1, 0, true);
    // The buddy lets the label's "&A" mnemonic put the focus on the entry.
    Label1->setBuddy(SpinEdit1);
    Label2 = etiquette(this, "Label2", QStringLiteral("Nombre total de lignes = "), 16, 50, 147, 15);
    Label3 = etiquette(this, "Label3", QString(), 176, 50, 38, 15);

    // Tab runs from "&Ok" to "&Annuler", then to the entry.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, SpinEdit1);

    connect(Button1, &QPushButton::clicked, this, &TAllerLigneDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TAllerLigneDlg::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAllerLigneDlg::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TAllerLigneDlg::SpeedButton2Click);
    // FormActivate is stored as the opening step rather than called here, so the count comes from
    // R1 as it is when the dialog opens.
    etapesOuverture = [this] { FormActivate(); };
}

void TAllerLigneDlg::FormActivate()
{
    // An empty buffer is a text without lines.
    EditeurSource *r1 = Form105->R1;
    NBLIN = r1->length() == 0 ? 0 : r1->nombreLignes();
    Label3->setText(QString::number(NBLIN));
    // The maximum never drops below the minimum 1. An empty buffer shows 0 lines but still leaves
    // the range 1 to 1, and QSpinBox pulls an earlier value down into the new range.
    SpinEdit1->setMaximum(std::max(NBLIN, 1));
    // Focus with all the text selected lets a typed number replace the old one.
    SpinEdit1->setFocus();
    SpinEdit1->toutSelectionner();
}

void TAllerLigneDlg::ok()
{
    // interpretText commits digits still being typed, so value() returns the clamped typed number
    // rather than the last committed one.
    SpinEdit1->interpretText();
    NUMLIN = SpinEdit1->value();
    EditeurSource *r1 = Form105->R1;
    r1->setFocus();
    // Lines 1 to NUMLIN - 1, each its length and its line end.
    const int s = r1->positionLigne(NUMLIN - 1) - 1;
    r1->setSelStart(s + 1);
    int longueur = 0;
    // The length is taken only for a line that exists; otherwise it stays 0 and the selection is
    // empty. It runs from the line's start to its end position, so the line end is not selected:
    // "abc" followed by a line end gives 3.
    if (NUMLIN - 1 < r1->nombreLignes()) {
        const auto l = static_cast<unsigned long>(NUMLIN - 1);
        longueur = int(r1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, l)
                       - r1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l));
    }
    SETSELLENGTH(r1, longueur);
    // The caret stays at column 1, before the selected line.
    if (r1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)
        != r1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART))
        r1->SendScintilla(QsciScintillaBase::SCI_SWAPMAINANCHORCARET);
    // The first panel shows line and column, and the column here is always 1.
    Form105->StatusBar1->panneau(0)->setText(QString::number(NUMLIN) + QStringLiteral(" : 1"));
}

void TAllerLigneDlg::Button1Click()
{
    ok();
    // done(Accepted) ends the dialog only after ok() has moved the selection.
    done(QDialog::Accepted);
}

void TAllerLigneDlg::Button2Click()
{
    close();
}

void TAllerLigneDlg::SpeedButton1Click()
{
    // The total is read back from Label3's text, and setValue clamps it into the range, so a count
    // of 0 gives 1.
    SpinEdit1->setValue(Label3->text().toInt());
    SpinEdit1->toutSelectionner();
    SpinEdit1->setFocus();
}

void TAllerLigneDlg::SpeedButton2Click()
{
    SpinEdit1->setValue(1);
    SpinEdit1->toutSelectionner();
    SpinEdit1->setFocus();
}

bool TAllerLigneDlg::SpinEdit1KeyDown(QKeyEvent *evenement)
{
    // A modified key returns false and leaves the decision to the filter.
    if (!sansModificateur(evenement))
        return false;
    switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Leaving the entry makes a typed number its value.
        Button1->setFocus();
        SpinEdit1->interpretText();
        Button1Click();
        return true;
    case Qt::Key_Escape:
        // Esc closes without moving the selection.
        close();
        return true;
    default:
        return false;
    }
}

bool TAllerLigneDlg::eventFilter(QObject *objet, QEvent *evenement)
{
    // Keys the entry handler used stop here; the others go on through Fenetre's filter to the
    // entry.
    if (objet == SpinEdit1 && evenement->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(evenement);
        if (SpinEdit1KeyDown(e))
            return true;
        // Enter or Esc with a modifier: not acted on anywhere.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
            return true;
    }
    return Fenetre::eventFilter(objet, evenement);
}

// "&Ok" is the default button and "&Annuler" the cancel button: Enter
// presses the focused button or else "&Ok", Esc closes.
void TAllerLigneDlg::keyPressEvent(QKeyEvent *evenement)
{
    if (sansModificateur(evenement)) {
        switch (evenement->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter cancels when "&Annuler" has the focus and confirms in every other case.
            if (focusWidget() == Button2)
                Button2Click();
            else
                Button1Click();
            return;
        case Qt::Key_Escape:
            Button2Click();
            return;
        default:
            break;
        }
    }
    // Keys not handled here, and any key with a modifier, go to Fenetre's handler.
    Fenetre::keyPressEvent(evenement);
}
