#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::aideClick() {}
void TForm105::SpeedButton16Click() {}
void TForm105::print1Click() {}
