// The document base: defaults of a new document, terms, currency texts, payment forms, KSeF
// markings, captions, the stored record with its parties and pending payments, and deletion.
#include "DokumentyFixture.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxFolder.h"
#include "core/woxStream.h"
#include "documents/woxWplaty.h"

namespace {

class DokumentBazowyTest : public DokumentyTest {};

TDateTime dzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

struct TerminCase {
    int dni;
    TDateTime termin;
    TDateTime zaplata;
    bool rozliczona;
    int terminDni;
};

TEST_F(DokumentBazowyTest, NowyDokumentBierzeTerminIFormeZUstawien)
{
    const TDateTime dzis = dzien(2026, 6, 15);
    const TerminCase przypadki[] = {
        {-3, dzis, dzis, true, 0},
        {0, dzis, 0, false, 0},
        {14, dzien(2026, 6, 29), 0, false, 14},
    };
    for (const TerminCase& c : przypadki) {
        SCOPED_TRACE(c.dni);
        UstawieniaCached.TerminPlatnosci = c.dni;
        UstawieniaCached.FormaPlatnosci = QStringLiteral("przelew");
        auto f = nowy();
        EXPECT_EQ(f->DataWystawienia(), dzis);
        EXPECT_EQ(f->DataSprzedazy(), dzis);
        EXPECT_EQ(f->TerminPlatnosci(), c.termin);
        EXPECT_EQ(f->DataZaplaty(), c.zaplata);
        EXPECT_EQ(f->Rozliczona(), c.rozliczona);
        EXPECT_EQ(f->TerminDni(), c.terminDni);
        EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("przelew"));
        EXPECT_FALSE(f->IsModified()) << "defaults are no edit";
    }
}

TEST_F(DokumentBazowyTest, OpcjeDomyslneIStopkaFaktury)
{
    auto zwykla = nowy();
    EXPECT_FALSE(zwykla->MetodaKasowa());
    EXPECT_FALSE(zwykla->WgCenBrutto());
    EXPECT_TRUE(zwykla->StopkaFaktury().isEmpty()) << "an empty footer option leaves the base's value";

    opcja(177, true);
    opcja(178, true);
    opcja(175, true);
    opcja(220, QStringLiteral("Dziękujemy za zakupy"));
    auto f = nowy();
    EXPECT_TRUE(f->MetodaKasowa());
    EXPECT_EQ(f->GTU(), QStringLiteral("MK"));
    EXPECT_TRUE(f->VATdlaKazdejPozycji());
    EXPECT_TRUE(f->WgCenBrutto());
    EXPECT_EQ(f->StopkaFaktury(), QStringLiteral("Dziękujemy za zakupy"));
}

TEST_F(DokumentBazowyTest, TerminWDniach)
{
    auto f = nowy();
    f->SetDataWystawienia(dzien(2026, 6, 15) + 0.75);
    f->SetTerminPlatnosci(dzien(2026, 6, 10));
    EXPECT_EQ(f->TerminDni(), 0) << "a due date before the issue date";
    f->SetTerminPlatnosci(dzien(2026, 6, 22) + 0.25);
    EXPECT_EQ(f->TerminDni(), 7) << "whole days, times of day dropped";
    f->SetTerminDni(-1);
    EXPECT_EQ(f->TerminDni(), 7) << "a negative term changes nothing";
    f->SetTerminDni(30);
    EXPECT_EQ(f->TerminPlatnosci(), dzien(2026, 6, 15) + 0.75 + 30);
}

TEST_F(DokumentBazowyTest, WalutaIFormaPlatnosci)
{
    auto f = nowy();
    f->SetKurs(Kw("4.30"));
    EXPECT_EQ(f->KodWaluty(), QStringLiteral("PLN")) << "a rate alone does not make a currency document";
    EXPECT_TRUE(f->JestWaluta());
    EXPECT_FALSE(f->ToJestFakturaWalutowa());
    EXPECT_EQ(f->NazwaCeny(), QStringLiteral("cena netto<br>PLN"));
    EXPECT_EQ(f->NazwaCenyJedn(), QStringLiteral("cena<br>jedn. (PLN)"));
    f->SetWgCenBrutto(true);
    EXPECT_EQ(f->NazwaWartosci(), QStringLiteral("wartość<br>brutto<br>PLN"));
    EXPECT_EQ(f->NazwaDrugiejWartosci(), QStringLiteral("wartość<br>netto<br>PLN"));

    const struct {
        const char* forma;
        bool gotowka, przelew, karta;
    } formy[] = {{"GOTÓWKA", true, false, false}, {"Przelew 14 dni", false, true, false}, {"karta płatnicza", false, false, true}};
    for (const auto& c : formy) {
        f->SetFormaPlatnosci(QString::fromUtf8(c.forma));
        EXPECT_EQ(f->Gotowka(), c.gotowka) << c.forma;
        EXPECT_EQ(f->Przelew(), c.przelew) << c.forma;
        EXPECT_EQ(f->Karta(), c.karta) << c.forma;
    }
}

TEST_F(DokumentBazowyTest, OznaczeniaKSEF)
{
    const struct {
        TDateTime wyst, sprz;
        bool bfk, di, off;
        bool ok;
        const char* opis;
    } przypadki[] = {
        {dzien(2026, 1, 31), dzien(2026, 2, 1), false, false, false, false, "sale date in February, no marking"},
        {dzien(2026, 1, 30), dzien(2026, 1, 31), false, false, false, true, "both dates in January"},
        {dzien(2026, 3, 1), dzien(2026, 3, 1), true, true, false, false, "two markings"},
        {dzien(2026, 3, 1), dzien(2026, 3, 1), false, true, false, true, "one marking"},
        {dzien(2026, 3, 1), dzien(2026, 3, 1), false, false, true, true, "OFF alone"},
    };
    for (const auto& c : przypadki) {
        auto f = nowy();
        f->SetDataWystawienia(c.wyst);
        f->SetDataSprzedazy(c.sprz);
        f->SetBFK(c.bfk);
        f->SetDI(c.di);
        f->SetOFF(c.off);
        EXPECT_EQ(f->OznaczeniaOK(), c.ok) << c.opis;
    }
    auto f = nowy();
    f->SetBFK(true);
    f->SetDI(true);
    EXPECT_EQ(f->Oznaczenia(), QStringLiteral("BFK DI"));
    f->SetNumerFakturyKSEF(QStringLiteral("to nie numer"));
    EXPECT_FALSE(f->OznaczeniaOK()) << "with a KSeF number only its validity counts";
    EXPECT_THROW(f->SprawdzOznaczenia(), EAbort);
}

TEST_F(DokumentBazowyTest, NazwaDopisekIDataSprzedazy)
{
    auto f = nowy();
    f->SetKorekta(true);
    f->SetKorektaZbiorcza(true);
    f->SetMPP(true);
    f->SetBrudnopis(true);
    EXPECT_EQ(f->DopisekDokumentu(), QStringLiteral("korekta zbiorcza, mechanizm podzielonej płatności brudnopis"));
    f->SetZamykajacaZaliczki(true);
    EXPECT_EQ(f->NazwaDokumentu(), QStringLiteral("Faktura końcowa"));

    f->SetInnaNazwaDatySprzedazy(QStringLiteral("data wykonania usługi"));
    f->SetDataWystawienia(dzien(2013, 12, 31));
    EXPECT_EQ(f->NazwaDatySprzedazy(), QStringLiteral("data sprzedaży"));
    f->SetDataWystawienia(dzien(2014, 1, 1));
    EXPECT_EQ(f->NazwaDatySprzedazy(), QStringLiteral("data wykonania usługi"));

    f->SetDataSprzedazy(dzien(2014, 1, 1));
    EXPECT_EQ(f->OkresDataSprzedazy(), QStringLiteral("="));
    f->SetDataSprzedazy(dzien(2013, 12, 30));
    EXPECT_EQ(f->OkresDataSprzedazy(), QStringLiteral("30-12-2013"));

    EXPECT_EQ(nowy(TFaEksport::StaticClass())->NazwaDokumentu(), QStringLiteral("Faktura VAT eksport"));
    EXPECT_EQ(nowy(TFakturaWDT::StaticClass())->NazwaDokumentu(), QStringLiteral("Faktura WDT"));
    EXPECT_EQ(nowy(TRachunek::StaticClass())->NazwaDokumentu(), QStringLiteral("Faktura"));
}

TEST_F(DokumentBazowyTest, DataWStyluUstawien)
{
    auto f = nowy();
    const TDateTime d = dzien(2026, 3, 5);
    EXPECT_TRUE(f->DataWgUstawien(0).isEmpty());
    EXPECT_EQ(f->DataWgUstawien(d), QStringLiteral("5 marca 2026"));
    opcja(134, true);
    EXPECT_EQ(f->DataWgUstawien(d), QStringLiteral("5-03-2026"));
    opcja(135, true);
    EXPECT_EQ(f->DataWgUstawien(d), QStringLiteral("2026-03-05")) << "the official style is asked first";
}

TEST_F(DokumentBazowyTest, PlikEFakturyWFolderzeDnia)
{
    auto f = nowy();
    f->SetNumer(QStringLiteral("FV 1/06/2026"));
    const QString plik = f->NazwaPlikuEFaktury();
    EXPECT_TRUE(plik.startsWith(TWoxFolder::PathOf(26, f->DataWystawienia()))) << plik.toStdString();
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".woz.efaktura"))) << plik.toStdString();
    EXPECT_FALSE(plik.mid(TWoxFolder::PathOf(26, f->DataWystawienia()).size()).contains(QLatin1Char('/')))
        << "the number's slashes never make folders";
}

TEST_F(DokumentBazowyTest, RozliczonaIDataKursuPiszaObaPola)
{
    auto f = nowy();
    f->SetRozliczona(true);
    EXPECT_TRUE(f->PoleRozliczona());
    EXPECT_TRUE(f->PoleZaplacono());
    f->SetRozliczona(false);
    EXPECT_FALSE(f->Rozliczona());
    f->SetPoleDataKursu_int(46000);
    EXPECT_EQ(f->DataKursu(), 46000) << "the retired integer date is read while the new one is empty";
    f->SetDataKursu(dzien(2026, 6, 12));
    EXPECT_EQ(f->PoleDataKursu_int(), 0);
    EXPECT_EQ(f->DataKursu(), dzien(2026, 6, 12));
    f->SetPowtarzalna(true);
    EXPECT_FALSE(f->GUID_Powtorzenia().isEmpty());
}

// A document written with every part of its record and read back by its class id.
TEST_F(DokumentBazowyTest, ZapisIOdczytZPozycjamiStronamiIWplatami)
{
    auto f = nowy();
    f->SetNumer(QStringLiteral("FV 7/2026"));
    f->Nabywca()->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
    f->Nabywca()->SetNIP(QStringLiteral("5261040828"));
    f->Sprzedawca()->SetFirma(QStringLiteral("Sprzedawca S.A."));
    TDane odbiorca;
    odbiorca.SetFirma(QStringLiteral("Magazyn Gdańsk"));
    f->UstawOdbiorce(&odbiorca);
    TDane platnik;
    platnik.SetFirma(QStringLiteral("Płatnik"));
    f->UstawPlatnika(&platnik);
    f->SetGlobalnyRabatProc(Kw("5"));
    linia(*f, "2", "10.00");
    TTowar* druga = linia(*f, "1.5", "99.99", "8");
    druga->SetNazwa(QStringLiteral("Śruba M8"));
    f->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("zaliczka"), f->Numer(), Kw("50"),
                                                         f->DataWystawienia(), false, true));

    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(f.get(), true));
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    auto* g = dynamic_cast<TFaktura*>(o.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->sGUID(), f->sGUID());
    EXPECT_EQ(g->Numer(), f->Numer());
    EXPECT_EQ(g->Nabywca()->Firma(), QStringLiteral("Żółta Łódź sp. z o.o."));
    EXPECT_EQ(g->Sprzedawca()->Firma(), QStringLiteral("Sprzedawca S.A."));
    ASSERT_NE(g->OdbiorcaTowaru(), nullptr);
    EXPECT_EQ(g->OdbiorcaTowaru()->Firma(), QStringLiteral("Magazyn Gdańsk"));
    ASSERT_NE(g->Platnik(), nullptr);
    EXPECT_EQ(g->NazwaPlatnika(), QStringLiteral("Płatnik"));
    ASSERT_EQ(g->IlePozycji(), 2);
    EXPECT_EQ(g->Pozycja(1)->Nazwa(), QStringLiteral("Śruba M8"));
    EXPECT_EQ(g->Pozycja(1)->Ilosc(), Kw("1.5"));
    EXPECT_TRUE(g->PoleSaWplaty());
    ASSERT_EQ(g->ListaWplat(false)->Count(), 1);
    EXPECT_EQ(dynamic_cast<TWplata*>(g->ListaWplat(false)->GetItem(0))->Kwota(), Kw("50"));
    EXPECT_EQ(g->Netto(), f->Netto());
    EXPECT_EQ(g->Brutto(), f->Brutto());
    EXPECT_EQ(g->VAT(), f->VAT());

    // Written again, the read-back document gives the same bytes.
    TwoxStream s2;
    g->SaveObject(s2);
    TwoxStream s1;
    f->SaveObject(s1);
    EXPECT_EQ(s2.Data(), s1.Data());
}

TEST_F(DokumentBazowyTest, PustaListaWplatNieTrafiaDoRekordu)
{
    auto f = nowy();
    f->ListaWplat(true);
    f->BezZapisu = true;
    f->SetPoleSaWplaty(true);
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(f.get(), true));
    EXPECT_FALSE(f->PoleSaWplaty()) << "writing settles the flag from the list";
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    auto* g = dynamic_cast<TFaktura*>(o.get());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->ListaWplat(false), nullptr) << "a record without payments reads with an empty list";
    EXPECT_EQ(g->ListaWplat(false)->Count(), 0);
    EXPECT_EQ(g->OdbiorcaTowaru(), nullptr);
    EXPECT_EQ(g->Platnik(), nullptr);
}

TEST_F(DokumentBazowyTest, IndeksParujeOdbiorceIPlatnika)
{
    auto f = nowy();
    f->SetNumer(QStringLiteral("FV 1"));
    TIndeks* ix = f->BuildIndeks();
    ASSERT_EQ(ix->ExtraDaneNames, (QStringList{QStringLiteral("Odbiorca"), QStringLiteral("Platnik")}));
    EXPECT_EQ(ix->ExtraDane[0], f->BlokOdbiorcy());
    EXPECT_EQ(ix->ExtraDane[1], f->BlokPlatnika());
    EXPECT_EQ(ix->Numer, QStringLiteral("FV 1"));
    EXPECT_EQ(ix->Termin, f->TerminPlatnosci());
    EXPECT_TRUE(ix->ExtraListNames.contains(QStringLiteral("Podsumowanie")));
}

TEST_F(DokumentBazowyTest, IndeksNiesieNumerKSEFIMiesiac)
{
    auto f = nowy();
    f->SetNumer(QStringLiteral("FV 2"));
    f->SetNumerFakturyKSEF(QStringLiteral("5261040828-20260615-0100A0B1C2D3-4E"));
    TIndeks* ix = f->BuildIndeks();
    EXPECT_EQ(ix->NumerKSEF, f->NumerFakturyKSEF());
    EXPECT_FALSE(ix->Miesiac.isEmpty());
    EXPECT_EQ(ix->Miesiac, f->GetNazwaObiektu());
}

// The correction constructor asks first; no source or "no" cancels silently.
TEST_F(DokumentBazowyTest, KonstruktorKorektyPytaOZgode)
{
    auto zrodlo = nowy();
    EXPECT_THROW(TFaBazowa::CreateKorekta(TFaktura::StaticClass(), nullptr), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << "nothing asked without a source";

    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(TFaBazowa::CreateKorekta(TFaktura::StaticClass(), zrodlo.get()), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    const QString pytanie = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy wykonać korektę tego dokumentu?"))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Faktura korygowana:"))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Faktura korygująca:"))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(zrodlo->ClassName())) << pytanie.toStdString();

    ScriptedMessages::instance().answer({true});
    std::unique_ptr<TFaBazowa> k(TFaBazowa::CreateKorekta(TFaktura::StaticClass(), zrodlo.get()));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(&k->KlasaDokumentu(), &TFaktura::StaticClass());
    EXPECT_EQ(k->DanePlikuEFaktury().Plik, k->NazwaPlikuEFaktury());
}

TEST_F(DokumentBazowyTest, UsuwanieWystawionegoWymagaZgody)
{
    auto f = nowy();
    f->SetBrudnopis(true);
    EXPECT_NO_THROW(f->CheckCanDelete()) << "a draft goes freely";
    f->SetBrudnopis(false);
    EXPECT_THROW(f->CheckCanDelete(), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("nie jest dozwolone")));
}

TEST_F(DokumentBazowyTest, PrzepiszDaneKopiujeAtrybutyBezNumeruIPozycji)
{
    auto z = nowy();
    z->SetNumer(QStringLiteral("ZAM 1"));
    z->SetFormaPlatnosci(QStringLiteral("gotówka"));
    z->SetWaluta(978);
    z->SetKurs(Kw("4.2"));
    z->SetMPP(true);
    z->Nabywca()->SetFirma(QStringLiteral("Klient"));
    z->SetPoleGlobalnyRabatProc(Kw("3"));
    linia(*z, "1", "1");
    auto f = nowy();
    f->PrzepiszDane(z.get());
    EXPECT_TRUE(f->Numer().isEmpty());
    EXPECT_EQ(f->IlePozycji(), 0);
    EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("gotówka"));
    EXPECT_EQ(f->Waluta(), 978);
    EXPECT_EQ(f->Kurs(), Kw("4.2"));
    EXPECT_TRUE(f->MPP());
    EXPECT_EQ(f->NazwaNabywcy(), QStringLiteral("Klient"));
    EXPECT_EQ(f->GlobalnyRabatProc(), Kw("3"));
    EXPECT_EQ(f->OdbiorcaTowaru(), nullptr);
}

} // namespace
