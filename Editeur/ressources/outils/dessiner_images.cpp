// Draws the pictures of the editor program: the welcome window's stamp and the
// 20 x 20 tool-button glyphs. Everything is drawn here with QPainter, so the
// pictures are the project's own and can be drawn again after a change.
//
//   dessiner_images <ressources folder> [<copy folder for the help pages>]

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Colours shared by the pictures: violet and nuit are the ends of the stamp's gradient, papier is
// the stamp's paper, encre the dark outlines, and bleu and jaune recur in the flowchart and in
// several glyphs.
const QColor nuit(0x00, 0x00, 0x40);
const QColor violet(0x40, 0x00, 0x80);
const QColor papier(0xfb, 0xf8, 0xef);
const QColor encre(0x20, 0x20, 0x30);
const QColor bleu(0x2a, 0x5d, 0xc8);
const QColor jaune(0xff, 0xd8, 0x40);

// Every picture starts fully transparent, so whatever is not painted stays see-through in the
// saved PNG; the stamp's bites depend on this.
QImage imageVide(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// ---------------------------------------------------------------- the stamp

// A stamp's paper with round bites along its four edges, as torn from a sheet.
void dessinerPapierPerfore(QPainter &p, const QRectF &cadre)
{
    p.setPen(Qt::NoPen);
    p.setBrush(papier);
    p.drawRect(cadre);

    // Each bite is a circle of radius 5.5 centred on the paper's edge, so half of it cuts into the
    // paper and half lies in the image margin.
    const double rayon = 5.5;
    const double pas = 15.5;
    // In Clear mode whatever the brush covers becomes transparent, whatever its colour, so the
    // circles erase paper rather than paint over it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    // The spacing is rounded to fit a whole number of gaps: for the 244 x 370 paper, nx =
    // round(15.74) = 16 gaps of 15.25 and ny = round(23.87) = 24 gaps of about 15.42. Both loops
    // include the last index, so each corner gets a bite, erased twice with no visible change.
    const int nx = int(std::round(cadre.width() / pas));
    const int ny = int(std::round(cadre.height() / pas));
    const double dx = cadre.width() / nx;
    const double dy = cadre.height() / ny;
    for (int i = 0; i <= nx; ++i) {
        const double x = cadre.left() + i * dx;
        p.drawEllipse(QPointF(x, cadre.top()), rayon, rayon);
        p.drawEllipse(QPointF(x, cadre.bottom()), rayon, rayon);
    }
    for (int j = 0; j <= ny; ++j) {
        const double y = cadre.top() + j * dy;
        p.drawEllipse(QPointF(cadre.left(), y), rayon, rayon);
        p.drawEllipse(QPointF(cadre.right(), y), rayon, rayon);
    }
    // Back to normal blending; without this everything drawn afterwards would erase the stamp
    // instead of covering it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void texteCentre(QPainter &p, const QRectF &zone, const QString &texte, const QFont &police,
                 const QColor &couleur)
{
    p.setFont(police);
    p.setPen(couleur);
    p.drawText(zone, Qt::AlignCenter, texte);
}

// The size is cut to whole pixels, so 10.5 gives 10; letter spacing is added in absolute pixels,
// and only when it is not zero.
QFont police(const QString &famille, double taille, bool gras, double espacement = 0)
{
    QFont f(famille);
    f.setPixelSize(int(taille));
    f.setBold(gras);
    f.setStyleStrategy(QFont::PreferAntialias);
    if (espacement != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espacement);
    return f;
}

// One flowchart step: its shape around a centred label.
enum class Forme { Ovale, Boite, Losange, Parallelogramme };

// Shapes get a thin yellow outline and a white fill of alpha 28, so the stamp's gradient shows
// through; the oval's corner radius is half its height, which gives round ends, and the
// parallelogram leans by 8 pixels.
void dessinerEtape(QPainter &p, Forme forme, const QRectF &r, const QString &texte)
{
    p.setPen(QPen(jaune, 1.6));
    p.setBrush(QColor(255, 255, 255, 28));
    switch (forme) {
    case Forme::Ovale:
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case Forme::Boite:
        p.drawRect(r);
        break;
    case Forme::Losange: {
        const QPolygonF losange({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                 QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        p.drawPolygon(losange);
        break;
    }
    case Forme::Parallelogramme: {
        const double d = 8;
        const QPolygonF para({QPointF(r.left() + d, r.top()), QPointF(r.right(), r.top()),
                              QPointF(r.right() - d, r.bottom()), QPointF(r.left(), r.bottom())});
        p.drawPolygon(para);
        break;
    }
    }
    texteCentre(p, r, texte, police("DejaVu Sans Mono", 10.5, true), Qt::white);
}

// At least two points are needed, because the head's direction comes from the last segment: for a
// segment going straight down the angle is pi/2, and the two back corners of the head lie 6 pixels
// behind the tip at 0.45 rad on each side of the line.
void fleche(QPainter &p, const std::vector<QPointF> &points)
{
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path is stroked with no brush, so a bent arrow is not filled in as a closed shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath chemin(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        chemin.lineTo(points[i]);
    p.drawPath(chemin);
    const QPointF bout = points.back();
    const QPointF avant = points[points.size() - 2];
    const double angle = std::atan2(bout.y() - avant.y(), bout.x() - avant.x());
    const double l = 6;
    const QPolygonF pointe({bout, bout - QPointF(l * std::cos(angle - 0.45), l * std::sin(angle - 0.45)),
                            bout - QPointF(l * std::cos(angle + 0.45), l * std::sin(angle + 0.45))});
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(pointe);
}

QImage dessinerTimbre()
{
    // The size fits the bites exactly: the paper starts at 5.5 and is 244 wide, so the right edge
    // is at 249.5 and the bites reach 255; in height 5.5 + 370 + 5.5 gives 381.
    QImage image = imageVide(255, 381);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    dessinerPapierPerfore(p, QRectF(5.5, 5.5, 244, 370));

    // The picture inside the white margin of the stamp.
    const QRectF vignette(19, 19, 217, 343);
    QLinearGradient degrade(vignette.topLeft(), vignette.bottomLeft());
    degrade.setColorAt(0, violet);
    degrade.setColorAt(1, nuit);
    p.setPen(QPen(encre, 1));
    p.setBrush(degrade);
    p.drawRect(vignette);
    // A translucent white frame inset 4 pixels inside the picture's border.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(vignette.adjusted(4, 4, -4, -4));

    texteCentre(p, QRectF(vignette.left(), 28, vignette.width(), 30), "TALVENOR",
                police("DejaVu Serif", 24, true, 2.5), Qt::white);
    texteCentre(p, QRectF(vignette.left(), 56, vignette.width(), 16), "apprendre l'algorithmique",
                police("DejaVu Sans", 10, false), QColor(0xcf, 0xd4, 0xff));

    // A small flowchart: the sum of the integers from 1 to n.
    const double cx = vignette.center().x() - 12;
    const double l = 104;
    const QRectF debut(cx - 40, 82, 80, 20);
    const QRectF lire(cx - l / 2, 112, l, 22);
    const QRectF init(cx - l / 2, 144, l, 22);
    const QRectF test(cx - 50, 176, 100, 40);
    const QRectF corps(cx - l / 2, 228, l, 32);
    const QRectF ecrire(cx - l / 2, 274, l, 22);
    const QRectF fin(cx - 40, 306, 80, 20);

    // Arrows come first and the shapes are painted over them, so each arrow's ends disappear under
    // the outline it touches.
    fleche(p, {QPointF(cx, debut.bottom()), QPointF(cx, lire.top())});
    fleche(p, {QPointF(cx, lire.bottom()), QPointF(cx, init.top())});
    fleche(p, {QPointF(cx, init.bottom()), QPointF(cx, test.top())});
    fleche(p, {QPointF(cx, test.bottom()), QPointF(cx, corps.top())});
    // Back to the test after each turn, and out of the loop on the right.
    const double gauche = corps.left() - 12;
    // The back edge leaves the body on the left, climbs to 26 above the test's centre (y 170, 6
    // pixels above the diamond's top at 176), and ends at cx - 3, just beside the arrow coming
    // down into the test.
    fleche(p, {QPointF(corps.left(), corps.center().y()), QPointF(gauche, corps.center().y()),
               QPointF(gauche, test.center().y() - 26), QPointF(cx - 3, test.center().y() - 26)});
    const double droite = test.right() + 14;
    // The exit goes right from the diamond's tip, down to 8 pixels above ECRIRE (y 266, in the gap
    // below the body, which ends at 260), back to cx + 4 and into ECRIRE's top.
    fleche(p, {QPointF(test.right(), test.center().y()), QPointF(droite, test.center().y()),
               QPointF(droite, ecrire.top() - 8), QPointF(cx + 4, ecrire.top() - 8),
               QPointF(cx + 4, ecrire.top())});
    fleche(p, {QPointF(cx, ecrire.bottom()), QPointF(cx, fin.top())});

    dessinerEtape(p, Forme::Ovale, debut, "DEBUT");
    dessinerEtape(p, Forme::Parallelogramme, lire, "LIRE(n)");
    dessinerEtape(p, Forme::Boite, init, "s := 0 ; i := 1");
    dessinerEtape(p, Forme::Losange, test, "i <= n");
    dessinerEtape(p, Forme::Boite, corps, "s := s + i\ni := i + 1");
    dessinerEtape(p, Forme::Parallelogramme, ecrire, "ECRIRE(s)");
    dessinerEtape(p, Forme::Ovale, fin, "FIN");
    // The branch labels: "non" beside the right exit, "oui" under the diamond by the arrow into
    // the body.
    texteCentre(p, QRectF(test.right() - 2, test.center().y() - 16, 30, 12), "non",
                police("DejaVu Sans", 9, false), QColor(0xcf, 0xd4, 0xff));
    texteCentre(p, QRectF(cx + 2, test.bottom() - 1, 26, 12), "oui",
                police("DejaVu Sans", 9, false), QColor(0xcf, 0xd4, 0xff));

    // The face value, as on any stamp, and the language's name.
    texteCentre(p, QRectF(vignette.right() - 70, vignette.bottom() - 34, 64, 28), "2,00",
                police("DejaVu Serif", 19, true), jaune);
    texteCentre(p, QRectF(vignette.left() + 8, vignette.bottom() - 30, 70, 22), "ORVO",
                police("DejaVu Sans", 12, true, 1.5), Qt::white);
    return image;
}

// ---------------------------------------------------------------- the glyphs

using Dessin = std::function<void(QPainter &)>;

// Each glyph is drawn on its own transparent 20 x 20 canvas with antialiasing on; the drawing
// function gets the painter in its default state.
QImage glyphe(const Dessin &dessin)
{
    QImage image = imageVide(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    dessin(p);
    return image;
}

// Round caps and joins keep short strokes smooth at this small size.
QPen trait(const QColor &c, double largeur = 1.0)
{
    return QPen(c, largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with its top right corner folded.
void feuille(QPainter &p, const QRectF &r)
{
    // The fold is 4 pixels: the outline cuts the corner off diagonally, and the grey triangle
    // drawn next fills the cut with the same encre pen.
    const double pli = 4;
    const QPolygonF contour({r.topLeft(), QPointF(r.right() - pli, r.top()), QPointF(r.right(), r.top() + pli),
                             r.bottomRight(), r.bottomLeft()});
    p.setPen(trait(encre));
    p.setBrush(Qt::white);
    p.drawPolygon(contour);
    const QPolygonF coin({QPointF(r.right() - pli, r.top()), QPointF(r.right() - pli, r.top() + pli),
                          QPointF(r.right(), r.top() + pli)});
    p.setBrush(QColor(0xd8, 0xd8, 0xe0));
    p.drawPolygon(coin);
}

// The lines start 2.5 pixels below the top and are 2.5 apart; odd-numbered ones are 2 pixels
// shorter on the right. With top 4 and three lines they sit at y 6.5, 9 and 11.5.
void lignesDeTexte(QPainter &p, const QRectF &r, int nombre)
{
    p.setPen(trait(QColor(0x70, 0x80, 0xb0)));
    for (int i = 0; i < nombre; ++i) {
        const double y = r.top() + 2.5 + i * 2.5;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2 - (i % 2) * 2, y));
    }
}

void nouveau(QPainter &p)
{
    feuille(p, QRectF(4.5, 2.5, 11, 15));
    // A small star: something that was not there before.
    p.setPen(Qt::NoPen);
    p.setBrush(jaune.darker(105));
    QPolygonF etoile;
    // Ten points, 36 degrees apart, start straight up and alternate between radius 4.2 and 1.8,
    // which makes a five-pointed star centred at (14.5, 14.5); the outline pen set just below is
    // the one the polygon is drawn with.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rayon = (i % 2 == 0) ? 4.2 : 1.8;
        etoile << QPointF(14.5 + rayon * std::cos(a), 14.5 + rayon * std::sin(a));
    }
    p.setPen(trait(QColor(0xa0, 0x70, 0x00), 0.7));
    p.drawPolygon(etoile);
}

void ouvrir(QPainter &p)
{
    p.setPen(trait(QColor(0x80, 0x60, 0x10)));
    p.setBrush(QColor(0xe8, 0xb8, 0x40));
    // The folder's back with its tab is drawn first; the lighter front is wider at its top edge (x
    // 4 to 19) than at its bottom, so the folder looks open.
    const QPolygonF dos({QPointF(1.5, 5.5), QPointF(7, 5.5), QPointF(8.5, 7), QPointF(16.5, 7),
                         QPointF(16.5, 16.5), QPointF(1.5, 16.5)});
    p.drawPolygon(dos);
    p.setBrush(QColor(0xff, 0xd8, 0x68));
    const QPolygonF devant({QPointF(4, 10), QPointF(19, 10), QPointF(16.5, 16.5), QPointF(1.5, 16.5)});
    p.drawPolygon(devant);
}

void enregistrer(QPainter &p)
{
    p.setPen(trait(QColor(0x10, 0x20, 0x50)));
    p.setBrush(bleu);
    // A floppy disk: the body with its top right corner cut, a light shutter with a dark slot, and
    // a white label with two text lines.
    const QPolygonF disque({QPointF(2.5, 2.5), QPointF(15, 2.5), QPointF(17.5, 5), QPointF(17.5, 17.5),
                            QPointF(2.5, 17.5)});
    p.drawPolygon(disque);
    p.setBrush(QColor(0xe8, 0xe8, 0xf0));
    p.drawRect(QRectF(5.5, 2.5, 8, 5.5));
    p.setBrush(QColor(0x10, 0x20, 0x50));
    p.drawRect(QRectF(10.5, 3.5, 2, 3.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 11, 10, 6.5));
    lignesDeTexte(p, QRectF(5, 11, 10, 6.5), 2);
}

void imprimer(QPainter &p)
{
    // The sheet is drawn first so the printer's body covers its lower part; a second sheet comes
    // out at the bottom and a green light sits on the right.
    feuille(p, QRectF(5.5, 1.5, 9, 8));
    p.setPen(trait(encre));
    p.setBrush(QColor(0x90, 0x94, 0xa8));
    p.drawRoundedRect(QRectF(1.5, 8.5, 17, 7), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 13.5, 9, 5));
    lignesDeTexte(p, QRectF(5.5, 13.5, 9, 5), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0xc0, 0x30));
    p.drawEllipse(QPointF(16, 10.8), 1, 1);
}

void aide(QPainter &p)
{
    // The gradient's centre (8, 7) is above and to the left of the circle's centre (10, 10), which
    // puts the light highlight there.
    QRadialGradient degrade(QPointF(8, 7), 11);
    degrade.setColorAt(0, QColor(0x70, 0xa0, 0xff));
    degrade.setColorAt(1, QColor(0x10, 0x3a, 0xa8));
    p.setPen(trait(QColor(0x0a, 0x20, 0x70)));
    p.setBrush(degrade);
    p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
    QFont f("DejaVu Sans");
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, "?");
}

void copier(QPainter &p)
{
    feuille(p, QRectF(2.5, 2.5, 9, 11));
    lignesDeTexte(p, QRectF(2.5, 4, 8, 8), 3);
    // The second sheet is drawn later, lower and further right, so it covers part of the first.
    feuille(p, QRectF(8.5, 6.5, 9, 11));
    lignesDeTexte(p, QRectF(8.5, 8, 8, 8), 3);
}

void coller(QPainter &p)
{
    // A clipboard with a grey clip at its top and a sheet laid over its right side.
    p.setPen(trait(QColor(0x60, 0x40, 0x10)));
    p.setBrush(QColor(0xc0, 0x8a, 0x40));
    p.drawRoundedRect(QRectF(2.5, 3.5, 11, 14), 1.5, 1.5);
    p.setBrush(QColor(0x90, 0x94, 0xa8));
    p.drawRoundedRect(QRectF(5, 2, 6, 3.5), 1, 1);
    feuille(p, QRectF(8.5, 7.5, 9, 11));
    lignesDeTexte(p, QRectF(8.5, 9, 8, 8), 3);
}

void couper(QPainter &p)
{
    // Scissors: two crossed blades and two round handles.
    p.setPen(trait(QColor(0x50, 0x50, 0x60), 1.6));
    // The two blades mirror each other about x = 10 and cross there at y = 13 - 11 * 0.4375, about
    // 8.2, which is where the pivot dot goes.
    p.drawLine(QPointF(6.5, 13), QPointF(14.5, 2));
    p.drawLine(QPointF(13.5, 13), QPointF(5.5, 2));
    p.setPen(trait(QColor(0xc0, 0x20, 0x20), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5.5, 15.5), 3, 3);
    p.drawEllipse(QPointF(14.5, 15.5), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(encre);
    p.drawEllipse(QPointF(10, 8.2), 1, 1);
}

void defaire(QPainter &p)
{
    // A curved arrow turning back to the left.
    p.setPen(trait(QColor(0x1a, 0x6a, 0x2a), 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(6, 8);
    arc.cubicTo(QPointF(11, 3.5), QPointF(18, 6), QPointF(16.5, 12));
    arc.cubicTo(QPointF(15.5, 15), QPointF(13, 16.5), QPointF(10, 16.5));
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x6a, 0x2a));
    p.drawPolygon(QPolygonF({QPointF(1.5, 10.5), QPointF(3.5, 3), QPointF(9.5, 8.5)}));
}

void crayon(QPainter &p)
{
    // The pencil is drawn lying along the x axis, then turned 45 degrees about the glyph's centre:
    // its tip at (-10, 0) lands near (2.9, 17.1), just above the red line. restore() keeps that
    // line from being turned as well.
    p.save();
    p.translate(10, 10);
    p.rotate(-45);
    p.setPen(trait(encre));
    p.setBrush(QColor(0xff, 0xc0, 0x20));
    p.drawRect(QRectF(-5, -2.5, 11, 5));
    p.setBrush(QColor(0xf0, 0x90, 0x90));
    p.drawRect(QRectF(6, -2.5, 3, 5));
    p.setBrush(QColor(0xf2, 0xd8, 0xb0));
    p.drawPolygon(QPolygonF({QPointF(-5, -2.5), QPointF(-10, 0), QPointF(-5, 2.5)}));
    p.setBrush(encre);
    p.drawPolygon(QPolygonF({QPointF(-8.2, -0.9), QPointF(-10, 0), QPointF(-8.2, 0.9)}));
    p.restore();
    // The colour the pencil writes with.
    p.setPen(trait(QColor(0xd0, 0x10, 0x10), 1.8));
    p.drawLine(QPointF(2, 18), QPointF(9, 18));
}

void fond(QPainter &p)
{
    // A paint roller over a painted patch.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0xa0, 0xff));
    p.drawRect(QRectF(1, 12, 18, 7));
    p.setPen(trait(encre));
    p.setBrush(QColor(0x40, 0xa0, 0xff));
    p.drawRoundedRect(QRectF(2.5, 1.5, 13, 5), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(15.5, 4), QPointF(18, 4), QPointF(18, 8.5), QPointF(9, 8.5),
                              QPointF(9, 10.5)}));
    p.setBrush(QColor(0x60, 0x40, 0x20));
    p.drawRect(QRectF(7.8, 10.5, 2.4, 6));
}

void taille(QPainter &p)
{
    // A big black A and a small blue A, both aligned to the bottom of their boxes so they stand
    // side by side on the same line.
    QFont grande("DejaVu Serif");
    grande.setPixelSize(17);
    grande.setBold(true);
    p.setFont(grande);
    p.setPen(encre);
    p.drawText(QRectF(0, 0, 13, 20), Qt::AlignLeft | Qt::AlignBottom, "A");
    QFont petite("DejaVu Serif");
    petite.setPixelSize(10);
    petite.setBold(true);
    p.setFont(petite);
    p.setPen(bleu);
    p.drawText(QRectF(12, 0, 8, 19), Qt::AlignLeft | Qt::AlignBottom, "A");
}

void basculer(QPainter &p)
{
    // Two arrows going opposite ways: results one way, trace the other.
    const QColor vert(0x1a, 0x7a, 0x2a);
    const QColor rouge(0xc0, 0x30, 0x20);
    p.setPen(trait(vert, 2));
    p.drawLine(QPointF(2, 6.5), QPointF(13.5, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(vert);
    p.drawPolygon(QPolygonF({QPointF(18.5, 6.5), QPointF(13, 2.5), QPointF(13, 10.5)}));
    p.setPen(trait(rouge, 2));
    p.drawLine(QPointF(6.5, 13.5), QPointF(18, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(rouge);
    p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(7, 9.5), QPointF(7, 17.5)}));
}

void quitter(QPainter &p)
{
    // An open door and an arrow going out through it.
    p.setPen(trait(QColor(0x50, 0x30, 0x10)));
    p.setBrush(QColor(0xe0, 0xd8, 0xc8));
    p.drawRect(QRectF(2.5, 1.5, 10, 17));
    p.setBrush(QColor(0xa0, 0x60, 0x28));
    p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(8.5, 3.5), QPointF(8.5, 19), QPointF(2.5, 18.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(jaune);
    p.drawEllipse(QPointF(7.2, 10.5), 0.9, 0.9);
    p.setPen(trait(QColor(0xc0, 0x10, 0x10), 2));
    p.drawLine(QPointF(10.5, 10), QPointF(15.5, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x10, 0x10));
    p.drawPolygon(QPolygonF({QPointF(19.5, 10), QPointF(14.5, 6), QPointF(14.5, 14)}));
}

// A file that cannot be written is reported on stderr and gives false; the caller carries on with
// the other images.
bool ecrire(const QImage &image, const QString &dossier, const QString &nom)
{
    const QString chemin = QDir(dossier).filePath(nom);
    if (!image.save(chemin, "PNG")) {
        QTextStream(stderr) << "cannot write " << chemin << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The QGuiApplication has to exist before any text is drawn, because QPainter needs the
    // application's fonts for that.
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The first argument is the program itself, so fewer than two means no folder was given; that
    // usage error returns 2.
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: dessiner_images <ressources folder> [<help pages copy folder>]\n";
        return 2;
    }
    QStringList dossiers{arguments.at(1)};
    if (arguments.size() > 2)
        dossiers << arguments.at(2);

    // The stamp is drawn once and saved to every folder, while each glyph is drawn again for each
    // folder.
    const QImage timbre = dessinerTimbre();
    const std::vector<std::pair<QString, Dessin>> glyphes = {
        {"nouveau.png", nouveau},   {"ouvrir.png", ouvrir},   {"enregistrer.png", enregistrer},
        {"imprimer.png", imprimer}, {"aide.png", aide},       {"copier.png", copier},
        {"coller.png", coller},     {"couper.png", couper},   {"defaire.png", defaire},
        {"crayon.png", crayon},     {"fond.png", fond},       {"taille.png", taille},
        {"basculer.png", basculer}, {"quitter.png", quitter},
    };

    bool ok = true;
    for (const QString &dossier : dossiers) {
        // This creates the folder and any missing parents; if that fails, it shows up as failed
        // writes.
        QDir().mkpath(dossier);
        // ecrire comes before ok so each image is still written after an earlier failure; one
        // failure is enough to make the exit code 1.
        ok = ecrire(timbre, dossier, "timbre.png") && ok;
        for (const auto &[nom, dessin] : glyphes)
            ok = ecrire(glyphe(dessin), dossier, nom) && ok;
    }
    return ok ? 0 : 1;
}
