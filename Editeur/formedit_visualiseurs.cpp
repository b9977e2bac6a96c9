#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::SpeedButton1Click() {}
void TForm105::BitBtn_don_resClick() {}
void TForm105::BitBtn_don_simClick() {}
