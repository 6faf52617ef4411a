/*
 * Sets up and clears the state behind the book's tests and builds the data they share. The base
 * fixture comes up first and goes down last, with the book's classes, stores and hooks in between.
 * The hooks and the default user are global, so they are reset at both ends and one case leaves
 * nothing to the next. Entries get their dates and amounts under a lock before they join their
 * month.
 */
#include "KsiegaFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

void KsiegaTest::SetUp()
{
    PodatkiTest::SetUp();
    ZarejestrujKlaseUzytkownika();
    ZarejestrujKsiazke();
    ZapomnijDomyslnegoUzytkownika();
    KsiazkaHooks = TKsiazkaHooks();
}

void KsiegaTest::TearDown()
{
    KsiazkaHooks = TKsiazkaHooks();
    // The cast gives the braced list a single element type, which the loop needs.
    for (int numer : {int(baza_KsiazkaPrzychodowRozchodow), BazaUzytkownikowNumer})
        delete BazaX1WgNumeru(numer);
    ZapomnijDomyslnegoUzytkownika();
    PodatkiTest::TearDown();
}

void KsiegaTest::firma(bool liniowy)
{
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetFirma(QStringLiteral("Zakład Ślusarski Żuraw"));
    u->Dane()->SetAdres(QStringLiteral("ul. Źródlana 5, 00-950 Łódź"));
    u->Dane()->SetRodzajDzialalnosci(QStringLiteral("usługi ślusarskie"));
    u->SetPIT_Liniowy(liniowy);
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
}

TWpisKsiazki* KsiegaTest::wpisKsiazki(TMiesiacKsiazka* m, int dzien,
                                      std::initializer_list<std::pair<int, const char*>> kolumny, const QString& numer)
{
    TWpisKsiazki* w = TWpisKsiazki::Create(m);
    w->Lock();
    const TDateTime data = EncodeDateTime(m->RR(), m->MM(), dzien);
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetNumerDokumentu(numer);
    for (const auto& [rodzaj, kwota] : kolumny)
        w->UstawKolumne(rodzaj, Zl(kwota));
    w->Unlock();
    m->Wpisy()->AddItem(w);
    return w;
}
