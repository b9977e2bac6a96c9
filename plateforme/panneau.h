#pragma once

#include <QFrame>
#include <QLabel>

// A panel of the toolkit: a coloured area that holds controls and shows a
// caption of its own, aligned as the window's definition says.
class Panneau : public QFrame {
    Q_OBJECT
public:
    explicit Panneau(QWidget *parent = nullptr);

    void setCaption(const QString &texte) { m_legende->setText(texte); }
    QString caption() const { return m_legende->text(); }
    void setAlignementLegende(Qt::Alignment alignement) { m_legende->setAlignment(alignement); }
    QLabel *legende() const { return m_legende; }
    // Background and caption text colours, as #RRGGBB.
    void setCouleurs(const QString &fond, const QString &texte);

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    QLabel *m_legende;
};
