#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::Nouveau1Click() {}
void TForm105::Ouvrir1Click() {}
void TForm105::N1Click() {}
void TForm105::EnregistrerSous1Click() {}
void TForm105::Enregistrer1Click() {}
void TForm105::Quitter1Click() { close(); }
void TForm105::FormClose() { SAUVER_BUREAU(); }
