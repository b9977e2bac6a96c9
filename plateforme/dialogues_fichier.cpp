#include "dialogues_fichier.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

DialogueFichier::Repondeur &repondeurInstalle()
{
    static DialogueFichier::Repondeur r;
    return r;
}

} // namespace

DialogueFichier::DialogueFichier(Genre genre)
    : m_genre(genre)
{
}

void DialogueFichier::installerRepondeur(Repondeur repondeur)
{
    repondeurInstalle() = std::move(repondeur);
}

QStringList DialogueFichier::filtresQt() const
{
    // "label|pattern|label|pattern": several patterns of one filter are
    // separated by ";" in the toolkit, by blanks in Qt.
    const QStringList morceaux = Filter.split(QLatin1Char('|'));
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        QString motifs = morceaux.at(i + 1);
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtres.append(morceaux.at(i) + QStringLiteral(" (") + motifs.simplified() + QLatin1Char(')'));
    }
    return filtres;
}

QString DialogueFichier::dossierDepart() const
{
    if (!InitialDir.isEmpty())
        return InitialDir;
    if (!FileName.isEmpty())
        return QFileInfo(FileName).absolutePath();
    return QDir::currentPath();
}

QString DialogueFichier::avecExtensionParDefaut(const QString &nom) const
{
    if (DefaultExt.isEmpty() || QFileInfo(nom).fileName().contains(QLatin1Char('.'))
        || QFileInfo::exists(nom))
        return nom;
    // An extension with nothing but a dot and blanks names no extension: the
    // name is returned as typed.
    const QString ext = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt : QLatin1Char('.') + DefaultExt;
    if (ext.mid(1).trimmed().isEmpty())
        return nom;
    return nom + ext;
}

std::optional<QString> DialogueFichier::montrer(const QString &depart) const
{
    QFileDialog d(QApplication::activeWindow());
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The labels already name their patterns: the combo shows them alone.
    d.setOption(QFileDialog::HideNameFilterDetails);
    d.setAcceptMode(m_genre == Genre::Ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // One file; the open dialog also takes a name that does not exist.
    d.setFileMode(QFileDialog::AnyFile);
    if (m_genre == Genre::Enregistrer)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setFilter(d.filter() | QDir::CaseSensitive);
    const QStringList filtres = filtresQt();
    if (!filtres.isEmpty())
        d.setNameFilters(filtres);
    d.setDirectory(depart);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().constFirst();
}

bool DialogueFichier::Execute()
{
    const QString depart = dossierDepart();
    const std::optional<QString> accepte = repondeurInstalle() ? repondeurInstalle()(*this) : montrer(depart);
    if (!accepte || accepte->isEmpty())
        return false;
    QString nom = *accepte;
    if (QFileInfo(nom).isRelative())
        nom = QDir(depart).absoluteFilePath(nom);
    FileName = avecExtensionParDefaut(QDir::cleanPath(nom));
    InitialDir = QFileInfo(FileName).absolutePath();
    return true;
}
