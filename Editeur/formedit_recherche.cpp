#include "formedit.h"

// Stubs until the commands of this file are built.
void TForm105::Chercher1Click() {}
void TForm105::Remplacer1Click() {}
void TForm105::Allerlaligne1Click() {}
void TForm105::FindDialog1Find() {}
void TForm105::ReplaceDialog1Find() {}
void TForm105::ReplaceDialog1Replace() {}
void TForm105::SpeedButton21Click() {}
void TForm105::SpeedButton22Click() {}
void TForm105::SpeedButton23Click() {}
