#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::Copier1Click() {}
void TForm105::Coller1Click() {}
void TForm105::Couper1Click() {}
void TForm105::SpeedButton18Click() {}
void TForm105::SpeedButton19Click() {}
void TForm105::SpeedButton20Click() {}
void TForm105::Annuler1Click() {}
void TForm105::Toutslectionner1Click() {}
void TForm105::MenuItem2Click() {}
