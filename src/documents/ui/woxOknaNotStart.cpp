/*
 * Puts the note editors behind function hooks and registers two module windows under their class
 * names. Each hook passes the caller's record on by reference and gives back the editor's own
 * result.
 */
#include "documents/ui/woxOknaNotStart.h"

#include "documents/ui/TeNotyKorygujace.h"
#include "documents/ui/TeNotyKsiegowe.h"
#include "documents/ui/TePotwierdzenieSalda.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujOknaNot()
{
    EdytujNoteKorygujacaProc = [](TNotaKorygujaca& n) { return TeNotaKorygujaca::Edytuj(n); };
    OknaNotHooks.NotaObciazeniowa = [](TNotaObciazeniowa& n) { return TeNotaObciazeniowa::Edytuj(n); };
    OknaNotHooks.NotaKsiegowa = [](TNotaKsiegowa& n) { return TeNotaKsiegowa::Edytuj(n); };
    OknaNotHooks.PolecenieKsiegowania = [](TPolecenieKsiegowania& p) { return TePolecenieKsiegowania::Edytuj(p); };
    OknaNotHooks.PozycjaPolecenia = [](TPolecenieKsiegowania_Pozycja& p) { return TePolecenieKsiegowania_Pozycja::Edytuj(p); };
    // The key is a separate string literal, so renaming the class does not rename the
    // registration.
    ZarejestrujOkno(QStringLiteral("TeNotyKorygujace"), FormClassOf<TeNotyKorygujace>());
    ZarejestrujOkno(QStringLiteral("TePotwierdzenieSalda"), FormClassOf<TePotwierdzenieSalda>());
}
