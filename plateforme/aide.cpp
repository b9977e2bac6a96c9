#include "aide.h"

BaseAideHTML::BaseAideHTML(const QString &identifiant)
    : m_identifiant(identifiant)
{
}

BaseAideHTML::~BaseAideHTML() = default;

VisionneurAideNavigateur::VisionneurAideNavigateur() = default;
VisionneurAideNavigateur::~VisionneurAideNavigateur() = default;

TShowHelpResult ShowHelpOrErrorForKeyword(const QString &, const QString &)
{
    return shrNone;
}
