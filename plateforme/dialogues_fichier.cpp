#include "dialogues_fichier.h"

DialogueFichier::DialogueFichier(Genre genre)
    : m_genre(genre)
{
}

bool DialogueFichier::Execute()
{
    return false;
}
