#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::BitBtn1Click() {}
void TForm105::BitBtn2Click() {}
