/*
 * Shows read-only lines kept as one byte buffer plus a list of 32-bit offsets where each line
 * starts. remplacerOctets indexes a whole block, ajouterLignes appends lines as UTF-8 ending in
 * LF, and ligne decodes one line on demand for painting, hit testing and selection. The vertical
 * scroll bar counts lines, the horizontal one pixels; that width is estimated from m_plusLongue
 * and widened through m_largeurVue when a wider line is laid out. The selection is an anchor and
 * an end Position, ordered with std::min and std::max wherever it is read.
 */
#include "volet_lignes.h"

#include "fichiers_texte.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringEncoder>
#include <QStyleHints>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// What a plain text box gives a tab.
constexpr qreal distanceTabulation = 80;

// The line offsets are 32-bit: a pane holds at most 4 GiB of text, far more
// than any file a run may write.
constexpr qsizetype tailleMax = std::numeric_limits<quint32>::max();

// A CR directly followed by LF is taken as one end by remplacerOctets.
bool finDeLigne(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

VoletLignes::VoletLignes(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // A click or Tab can give the pane focus, which the copy and scrolling keys need.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    ajusterDefilement();
}

void VoletLignes::vider()
{
    // m_largeurVue is reset too, so the horizontal range can shrink again.
    m_octets = QByteArray();
    m_debuts = QList<quint32>();
    m_plusLongue = 0;
    m_largeurVue = 0;
    m_ancre = m_fin = Position();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    ajusterDefilement();
    viewport()->update();
}

void VoletLignes::remplacerOctets(const QByteArray &octets)
{
    vider();
    // Bytes past the 32-bit limit are dropped so that every start offset fits a quint32.
    m_octets = octets.size() > tailleMax ? octets.first(tailleMax) : octets;
    const char *d = m_octets.constData();
    const qsizetype n = m_octets.size();
    qsizetype debut = 0;
    // The lines are counted first, so that the offsets take one allocation.
    qsizetype fins = 0;
    // Example: a CR LF b CR c (n = 6) counts the LF at 2 and the lone CR at 4, not the CR at 1:
    // fins is 2, and the loop below records starts 0, 3 and 5.
    for (qsizetype i = 0; i < n; ++i)
        fins += finDeLigne(d[i]) && !(d[i] == '\r' && i + 1 < n && d[i + 1] == '\n');
    m_debuts.reserve(fins + 1);
    for (qsizetype i = 0; i < n; ++i) {
        if (!finDeLigne(d[i]))
            continue;
        m_debuts.append(quint32(debut));
        noterLongueur(debut, i);
        // A CR LF pair yields one line, not an empty line after it.
        if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        debut = i + 1;
    }
    // A buffer ending in a line end gets no empty last line.
    if (debut < n) {
        m_debuts.append(quint32(debut));
        noterLongueur(debut, n);
    }
    ajusterDefilement();
    viewport()->update();
}

void VoletLignes::ajouterLignes(const QList<QString> &lignes, qsizetype debut)
{
    if (lignes.isEmpty())
        return;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    m_debuts.reserve(m_debuts.size() + lignes.size());
    for (const QString &l : lignes) {
        // debut columns are skipped on every line; a line no longer than that adds an empty line.
        const QStringView texte = l.size() > debut ? QStringView(l).sliced(debut) : QStringView();
        const qsizetype avant = m_octets.size();
        // Three UTF-8 bytes per UTF-16 unit plus the LF are reserved; once that worst case would
        // pass the limit, this line and all after it are left out.
        if (avant + 3 * texte.size() + 1 > tailleMax)
            break;
        m_debuts.append(quint32(avant));
        m_octets.resize(avant + 3 * texte.size() + 1);
        char *fin = utf8.appendToBuffer(m_octets.data() + avant, texte);
        *fin++ = '\n';
        // For the one-unit line é, four bytes are reserved and three kept.
        m_octets.resize(fin - m_octets.constData());
        m_plusLongue = std::max(m_plusLongue, texte.size());
    }
    ajusterDefilement();
    viewport()->update();
}

// Characters never outnumber bytes, so only a line that may be the longest
// is counted: its bytes that do not continue a UTF-8 sequence.
void VoletLignes::noterLongueur(qsizetype debut, qsizetype fin)
{
    if (fin - debut <= m_plusLongue)
        return;
    qsizetype caracteres = 0;
    for (qsizetype i = debut; i < fin; ++i)
        caracteres += (static_cast<unsigned char>(m_octets[i]) & 0xC0) != 0x80;
    m_plusLongue = std::max(m_plusLongue, caracteres);
}

qsizetype VoletLignes::finLigne(qsizetype indice) const
{
    const qsizetype debut = debutLigne(indice);
    // The next start, or the buffer's end for the last line, bounds the line; removing LF then CR
    // leaves just the text after LF, CR LF or a lone CR.
    qsizetype fin = indice + 1 < m_debuts.size() ? qsizetype(m_debuts[indice + 1]) : m_octets.size();
    const char *d = m_octets.constData();
    if (fin > debut && d[fin - 1] == '\n')
        --fin;
    if (fin > debut && d[fin - 1] == '\r')
        --fin;
    return fin;
}

QString VoletLignes::ligne(qsizetype indice) const
{
    const qsizetype debut = debutLigne(indice);
    return decoderTexte(m_octets.constData() + debut, finLigne(indice) - debut);
}

QStringList VoletLignes::lignes() const
{
    QStringList toutes;
    toutes.reserve(nombreLignes());
    for (qsizetype i = 0; i < nombreLignes(); ++i)
        toutes.append(ligne(i));
    return toutes;
}

QString VoletLignes::toPlainText() const
{
    // Lines are rejoined with LF whatever their original ends were, with none after the last.
    return lignes().join(QLatin1Char('\n'));
}

QString VoletLignes::selectedText() const
{
    const Position a = std::min(m_ancre, m_fin);
    const Position b = std::max(m_ancre, m_fin);
    if (a == b || m_debuts.isEmpty())
        return QString();
    QString choisi;
    for (qsizetype i = a.ligne; i <= b.ligne; ++i) {
        const QString t = ligne(i);
        // A stored column may lie past the decoded line: column 12 on an 8-character line takes
        // the whole line.
        const qsizetype c0 = i == a.ligne ? std::min(a.colonne, t.size()) : 0;
        const qsizetype c1 = i == b.ligne ? std::min(b.colonne, t.size()) : t.size();
        choisi.append(QStringView(t).sliced(c0, std::max<qsizetype>(0, c1 - c0)));
        if (i < b.ligne)
            choisi.append(QLatin1Char('\n'));
    }
    return choisi;
}

void VoletLignes::selectAll()
{
    if (m_debuts.isEmpty())
        return;
    const qsizetype derniere = nombreLignes() - 1;
    m_ancre = Position();
    m_fin = {derniere, ligne(derniere).size()};
    viewport()->update();
    choixVersSelectionX11();
}

void VoletLignes::selectionnerDerniereLigne()
{
    // montrer would need a line to measure, so the selection is just cleared.
    if (m_debuts.isEmpty()) {
        m_ancre = m_fin = Position();
        viewport()->update();
        return;
    }
    const qsizetype derniere = nombreLignes() - 1;
    selectionner({derniere, 0}, {derniere, ligne(derniere).size()});
}

qsizetype VoletLignes::premiereLigneVisible() const
{
    return verticalScrollBar()->value();
}

void VoletLignes::setMarge(int marge)
{
    m_marge = marge;
    ajusterDefilement();
    viewport()->update();
}

void VoletLignes::setChoixToujoursActif(bool actif)
{
    m_choixToujoursActif = actif;
    viewport()->update();
}

int VoletLignes::hauteurLigne() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int VoletLignes::lignesVisibles() const
{
    // At least one line counts as visible, keeping the page step positive.
    return std::max(1, (viewport()->height() - m_marge) / hauteurLigne());
}

void VoletLignes::disposer(QTextLayout &disposition, const QString &texte) const
{
    // Painting, montrer and positionEn all lay out here, so their x positions agree; without
    // wrapping each line is one QTextLine.
    disposition.setText(texte);
    disposition.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(distanceTabulation);
    disposition.setTextOption(option);
    disposition.beginLayout();
    QTextLine l = disposition.createLine();
    if (l.isValid())
        l.setPosition(QPointF(0, 0));
    disposition.endLayout();
}

// The width is that of the longest line at the font's mean character width,
// or of the widest line laid out so far if it is wider.
void VoletLignes::ajusterDefilement()
{
    const int visibles = lignesVisibles();
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(visibles);
    v->setSingleStep(1);
    // The line count can exceed an int, so the range is capped there.
    v->setRange(0, int(std::min<qsizetype>(std::numeric_limits<int>::max(),
                                           std::max<qsizetype>(0, nombreLignes() - visibles))));
    // Example: a 40-character longest line at a mean width of 7 gives 287; with a margin of 4 the
    // content is 295 wide, and the range is that minus the viewport width, not below 0.
    const qreal estimee = QFontMetricsF(font()).averageCharWidth() * qreal(m_plusLongue + 1);
    const qreal largeur = std::max(estimee, m_largeurVue) + 2 * m_marge;
    QScrollBar *h = horizontalScrollBar();
    h->setPageStep(viewport()->width());
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    h->setRange(0, std::max(0, int(std::min<qreal>(largeur, std::numeric_limits<int>::max())) - viewport()->width()));
}

void VoletLignes::montrer(Position p)
{
    const int visibles = lignesVisibles();
    QScrollBar *v = verticalScrollBar();
    if (p.ligne < v->value())
        v->setValue(int(p.ligne));
    else if (p.ligne >= v->value() + visibles)
        v->setValue(int(p.ligne - visibles + 1));
    QTextLayout disposition;
    disposer(disposition, ligne(p.ligne));
    const qreal gauche = disposition.lineCount() > 0 ? disposition.lineAt(0).cursorToX(int(p.colonne)) : 0;
    const int x = int(gauche) + m_marge;
    QScrollBar *h = horizontalScrollBar();
    // A column past the scrollable width first widens m_largeurVue and the range, else the scroll
    // bar could not reach it.
    if (x > h->maximum() + viewport()->width() - m_marge) {
        m_largeurVue = std::max(m_largeurVue, gauche);
        ajusterDefilement();
    }
    if (x < h->value() + m_marge)
        h->setValue(std::max(0, x - m_marge));
    else if (x > h->value() + viewport()->width() - m_marge)
        h->setValue(x - viewport()->width() + 2 * m_marge);
}

void VoletLignes::selectionner(Position ancre, Position fin)
{
    m_ancre = ancre;
    m_fin = fin;
    // montrer lays out the end's line, so it needs one to exist.
    if (!m_debuts.isEmpty())
        montrer(fin);
    viewport()->update();
}

VoletLignes::Position VoletLignes::positionEn(const QPoint &point) const
{
    if (m_debuts.isEmpty())
        return {};
    const int y = point.y() - m_marge;
    // The top margin maps to the line before the first visible one; clamping makes points below
    // the text give the last line.
    const qsizetype decalage = y < 0 ? -1 : y / hauteurLigne();
    const qsizetype indice = std::clamp<qsizetype>(premiereLigneVisible() + decalage, 0, nombreLignes() - 1);
    QTextLayout disposition;
    disposer(disposition, ligne(indice));
    const qreal x = point.x() + horizontalScrollBar()->value() - m_marge;
    const int colonne = disposition.lineCount() > 0 ? disposition.lineAt(0).xToCursor(x) : 0;
    return {indice, colonne};
}

void VoletLignes::choixVersSelectionX11() const
{
    QClipboard *pressePapiers = QApplication::clipboard();
    // Only a non-empty selection replaces the selection clipboard.
    if (pressePapiers->supportsSelection() && m_ancre != m_fin)
        pressePapiers->setText(selectedText(), QClipboard::Selection);
}

void VoletLignes::paintEvent(QPaintEvent *)
{
    QPainter g(viewport());
    const int h = hauteurLigne();
    const qreal x0 = m_marge - horizontalScrollBar()->value();
    const Position a = std::min(m_ancre, m_fin);
    const Position b = std::max(m_ancre, m_fin);
    const bool choix = a != b;
    // m_choixToujoursActif keeps the active highlight colours when the pane lacks focus.
    const QPalette::ColorGroup groupe = m_choixToujoursActif ? QPalette::Active : palette().currentColorGroup();
    QTextCharFormat surligne;
    surligne.setBackground(palette().color(groupe, QPalette::Highlight));
    surligne.setForeground(palette().color(groupe, QPalette::HighlightedText));
    g.setPen(palette().color(QPalette::Text));
    qreal plusLarge = m_largeurVue;
    int y = m_marge;
    // Only lines down to the viewport's bottom are laid out, and the widest is noted.
    for (qsizetype i = premiereLigneVisible(); i < nombreLignes() && y < viewport()->height(); ++i, y += h) {
        const QString t = ligne(i);
        QTextLayout disposition;
        disposer(disposition, t);
        const qreal largeur = disposition.lineCount() > 0 ? disposition.lineAt(0).naturalTextWidth() : 0;
        plusLarge = std::max(plusLarge, largeur);
        QList<QTextLayout::FormatRange> choisis;
        if (choix && i >= a.ligne && i <= b.ligne) {
            const qsizetype c0 = i == a.ligne ? std::min(a.colonne, t.size()) : 0;
            const qsizetype c1 = i == b.ligne ? std::min(b.colonne, t.size()) : t.size();
            if (c1 > c0)
                choisis.append({int(c0), int(c1 - c0), surligne});
            // A selected line end shows as a blank's width after the text.
            if (i < b.ligne)
                g.fillRect(QRectF(x0 + largeur, y, fontMetrics().horizontalAdvance(QLatin1Char(' ')), h),
                           surligne.background());
        }
        disposition.draw(&g, QPointF(x0, y), choisis);
    }
    // The wider width reaches the scroll range through the deferred call.
    if (plusLarge > m_largeurVue) {
        m_largeurVue = plusLarge;
        // Not while painting: the range change repaints.
        QTimer::singleShot(0, this, [this] { ajusterDefilement(); });
    }
}

void VoletLignes::resizeEvent(QResizeEvent *evenement)
{
    QAbstractScrollArea::resizeEvent(evenement);
    ajusterDefilement();
}

void VoletLignes::changeEvent(QEvent *evenement)
{
    QAbstractScrollArea::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange) {
        // Widths measured with the former font no longer apply.
        m_largeurVue = 0;
        ajusterDefilement();
    }
}

// The keys of a read-only plain text box: copy and select all, the rest scrolls.
void VoletLignes::keyPressEvent(QKeyEvent *evenement)
{
    QScrollBar *v = verticalScrollBar();
    if (evenement->matches(QKeySequence::Copy)) {
        const QString choisi = selectedText();
        if (!choisi.isEmpty())
            QApplication::clipboard()->setText(choisi);
    } else if (evenement->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (evenement->matches(QKeySequence::MoveToStartOfDocument)) {
        v->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (evenement->matches(QKeySequence::MoveToEndOfDocument)) {
        v->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (evenement->key() == Qt::Key_Space && !(evenement->modifiers() & ~Qt::ShiftModifier)) {
        v->triggerAction(evenement->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                    : QAbstractSlider::SliderPageStepAdd);
    } else if (evenement->key() == Qt::Key_Home && evenement->modifiers() == Qt::NoModifier) {
        v->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (evenement->key() == Qt::Key_End && evenement->modifiers() == Qt::NoModifier) {
        v->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(evenement);
    }
}

void VoletLignes::mousePressEvent(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(evenement);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const Position p = positionEn(evenement->position().toPoint());
    // A third click soon after a double click, where it was, takes the line
    // with its line end.
    const bool triple = m_doubleClic >= 0
                        && QDateTime::currentMSecsSinceEpoch() - m_doubleClic
                               < QGuiApplication::styleHints()->mouseDoubleClickInterval()
                        && (evenement->position().toPoint() - m_pointDoubleClic).manhattanLength()
                               < QApplication::startDragDistance();
    m_doubleClic = -1;
    if (triple && !m_debuts.isEmpty()) {
        // The last line has no next line, so the selection stops at its end.
        const bool derniere = p.ligne + 1 >= nombreLignes();
        selectionner({p.ligne, 0}, derniere ? Position{p.ligne, ligne(p.ligne).size()} : Position{p.ligne + 1, 0});
        return;
    }
    if (evenement->modifiers() & Qt::ShiftModifier)
        m_fin = p;
    else
        m_ancre = m_fin = p;
    viewport()->update();
}

void VoletLignes::mouseMoveEvent(QMouseEvent *evenement)
{
    if (!(evenement->buttons() & Qt::LeftButton))
        return;
    selectionner(m_ancre, positionEn(evenement->position().toPoint()));
}

void VoletLignes::mouseReleaseEvent(QMouseEvent *evenement)
{
    // The finished selection goes to the selection clipboard on release.
    if (evenement->button() == Qt::LeftButton)
        choixVersSelectionX11();
    QAbstractScrollArea::mouseReleaseEvent(evenement);
}

// A double click selects the word under the pointer.
void VoletLignes::mouseDoubleClickEvent(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::LeftButton || m_debuts.isEmpty())
        return;
    // Time and place let mousePressEvent take the next press as a triple click.
    m_doubleClic = QDateTime::currentMSecsSinceEpoch();
    m_pointDoubleClic = evenement->position().toPoint();
    const Position p = positionEn(m_pointDoubleClic);
    const QString t = ligne(p.ligne);
    // Example: on abc def, column 1 or 3 grows to 0 and 3, selecting abc; a column between two
    // blanks gives an empty range.
    qsizetype debut = p.colonne, fin = p.colonne;
    while (debut > 0 && t[debut - 1].isLetterOrNumber())
        --debut;
    while (fin < t.size() && t[fin].isLetterOrNumber())
        ++fin;
    selectionner({p.ligne, debut}, {p.ligne, fin});
    choixVersSelectionX11();
}
