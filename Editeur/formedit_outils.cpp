#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::b3Click() {}
void TForm105::b4Click() {}
void TForm105::b2Click() {}
void TForm105::BitBtn5Click() {}
void TForm105::BitBtn6Click() {}
void LIRE_ERREUR(std::int32_t &ERR, std::int32_t &LIGNE_ERREUR, QString &S) { ERR = 1; LIGNE_ERREUR = 0; S.clear(); }
void LIGNE_N(int) {}
