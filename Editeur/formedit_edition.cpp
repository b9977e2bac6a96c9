// The edit commands of the editor window, on R1 through the editor's own
// operations. The menu handlers and the side-bar / pop-up handlers are twins.
#include "formedit.h"

#include "editeur_source.h"

#include <QApplication>
#include <QClipboard>

namespace {

void copier()
{
    if (Form105->R1->hasSelectedText())
        Form105->R1->copy();
}

// The editor's cut and paste are one undo step each.
void couper()
{
    if (Form105->R1->hasSelectedText())
        Form105->R1->cut();
}

void coller()
{
    if (!QApplication::clipboard()->text().isEmpty())
        Form105->R1->paste();
}

} // namespace

void TForm105::Copier1Click()
{
    copier();
}

void TForm105::SpeedButton18Click()
{
    copier();
}

void TForm105::Coller1Click()
{
    coller();
}

void TForm105::SpeedButton19Click()
{
    coller();
}

void TForm105::Couper1Click()
{
    couper();
}

void TForm105::SpeedButton20Click()
{
    couper();
}

void TForm105::Annuler1Click()
{
    Form105->R1->undo();
}

// Unlike the editor's own select all, the caret stays at the start of the
// text.
void TForm105::Toutslectionner1Click()
{
    EditeurSource *r1 = Form105->R1;
    r1->setSelStart(1);
    // Every line's bytes and one LF between two lines: the buffer's length.
    SETSELLENGTH(r1, r1->length());
    if (r1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) != 0)
        r1->SendScintilla(QsciScintillaBase::SCI_SWAPMAINANCHORCARET);
    r1->setFocus();
}

// Switching the editor off and on frees it; the text, the selection and the
// undo history stay, and the focus is not given back.
void TForm105::MenuItem2Click()
{
    Form105->R1->setEnabled(false);
    Form105->R1->setEnabled(true);
}
