#pragma once

#include <QLabel>
#include <QVector>
#include <QWidget>

// A status bar of fixed panels, each a width, an alignment and a text.
// The last panel takes the rest of the width.
class BarreEtat : public QWidget {
    Q_OBJECT
public:
    explicit BarreEtat(QWidget *parent = nullptr);

    void ajouterPanneau(int largeur, Qt::Alignment alignement);
    QLabel *panneau(int indice) const { return m_panneaux.at(indice); }
    int nombrePanneaux() const { return int(m_panneaux.size()); }

private:
    QVector<QLabel *> m_panneaux;
};
