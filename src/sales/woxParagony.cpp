#include "sales/woxParagony.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxDane.h"
#include "core/woxZnaki.h"
#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxKorektyFaktur.h"
#include "core/woxNazwyKlas.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxLaczeFiskalne.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

TParagonyHooks ParagonyHooks;

WOX_DEFINE_CLASS(TParagon)
WOX_DEFINE_CLASS(TParFiskalny)

WOX_DEFINE_CLASS(T_RaportFiskalny,
    WOX_GENERIC_BOOL(Automatyczny, 0),
    WOX_GENERIC_BOOL(Miesieczny, 1),
    WOX_GENERIC_BOOL(Zwrot, 3),
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Uwagi, 1),
    WOX_GENERIC_STRING(NazwaTowaru, 2),
    WOX_GENERIC_STRING(OpisTowaru, 3),
    WOX_GENERIC_STRING(NumerOryginalny, 4),
    WOX_GENERIC_STRING(NumerProtokolu, 5),
    WOX_GENERIC_STRING(GTU, 6),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataZwrotu, 7),
    WOX_GENERIC_CURRENCY(Netto22_23, 0),
    WOX_GENERIC_CURRENCY(Netto7_8, 1),
    WOX_GENERIC_CURRENCY(Netto3_5, 2),
    WOX_GENERIC_CURRENCY(Netto0, 3),
    WOX_GENERIC_CURRENCY(NettoZW, 4),
    WOX_GENERIC_CURRENCY(NettoNP, 5),
    WOX_GENERIC_CURRENCY(VAT22_23, 6),
    WOX_GENERIC_CURRENCY(VAT7_8, 7),
    WOX_GENERIC_CURRENCY(VAT3_5, 8))

WOX_DEFINE_CLASS(TRaportFiskalny,
    WOX_PROP_RO(RazemNetto, RazemNetto),
    WOX_PROP_RO(RazemVAT, RazemVAT),
    WOX_PROP_RO(RazemBrutto, RazemBrutto),
    WOX_PROP_RO(Oznaczenie, Oznaczenie),
    WOX_PROP_RO(Rodzaj, Rodzaj))

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// ---- Receipts ----

TParagon::TParagon(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner)
{
    BezZmian([&] {
        SetTerminPlatnosci(Date());
        SetWgCenBrutto(true);
        SetVATdlaKazdejPozycji(true);
    });
}

bool TParagon::EdytujProsto() { return ParagonyHooks.OknoParagonu && ParagonyHooks.OknoParagonu(*this); }

bool TParagon::Fiskalizuj() { return FiskalizujFakture(*this); }

TFaktura* TParagon::WystawFaktureDoParagonu()
{
    if (Numer().isEmpty() || !Zafiskalizowana())
        MsgErrorAbortJoin({QStringLiteral("Nie ma danych o fiskalizacji i numerze paragonu fiskalnego!"), kCrLf,
                           QStringLiteral("Uzupełnij te dane.")});
    if (WystawionoFaktureDoTegoParagonu() || !GUID_Faktury_do_tegoDokumentu().isEmpty())
        MsgErrorAbort(QStringLiteral("Do tego paragonu już była wystawiona faktura!"));
    const int dni = int(Date() - int(DataWystawienia()));
    switch (SchematFiskalny(*this)) {
    case schemat_A_Paragon_bezNIP:
        if (dni > 90)
            MsgErrorAbort(QStringLiteral("Wystawienie faktury do paragonu dla osoby fizycznej możliwe jest wyłącznie w "
                                         "ciągu 90 dni od daty wystawienia paragonu!"));
        if (!MsgAskJoin({QStringLiteral("Czy wystawić fakturę do tego paragonu?"), kCrLf,
                         QStringLiteral("Faktura może być wyłącznie dla osoby fizycznej.")}))
            return nullptr;
        break;
    case schemat_C_Paragon_NIP_ponad450:
        if (dni > 7)
            MsgErrorAbort(QStringLiteral("Wystawienie faktury do paragonu z NIP dla firmy możliwe jest wyłącznie w ciągu "
                                         "7 dni od daty wystawienia paragonu!"));
        if (!MsgAskJoin({QStringLiteral("Czy wystawić fakturę do tego paragonu?"), kCrLf,
                         QString(QStringLiteral("Faktura może być wyłącznie dla firmy z numerem NIP ") + NIPnabywcy() + u'.')}))
            return nullptr;
        break;
    default:
        MsgErrorAbortJoin({QStringLiteral("Do tego rodzaju paragonu nie jest możliwe wystawienie faktury!"), kCrLf,
                           GetZnacznikText()});
    }

    std::unique_ptr<TFaktura> faktura;
    try {
        faktura.reset(TFaktura::CreateZParagonu(this));
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        const bool anulowano = dynamic_cast<const EAbort*>(&e) != nullptr;
        MsgInfoJoin({QStringLiteral("Nie wystawiłem faktury do tego paragonu."),
                     anulowano ? QString() : (ex ? ex->Message() : QString::fromUtf8(e.what()))});
        return nullptr;
    }
    TFaktura* f = faktura.release();
    const bool edytor = static_cast<bool>(ParagonyHooks.EdytorFaktury);
    if (edytor && !ParagonyHooks.EdytorFaktury(*f)) {
        delete f;
        AbortMsg();
    }
    // The invoice, the receipt's link to it and the payment are one unit: a file that refuses
    // any of them keeps none (the store says why), so the receipt can be invoiced again.
    {
        TTransakcjaBaz zapis;
        if (!BazaFaktur()->AddEdited(f, true))
            AbortMsg();
        // the receipt's link to its invoice is one version of the receipt
        Lock();
        SetWystawionoFaktureDoTegoParagonu(true);
        SetGUID_Faktury_do_tegoDokumentu(f->sGUID());
        SetDoDokumentu(f->Numer());
        Unlock();
        // a receipt is always paid: the invoice is settled at once
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, f);
        w->SetTytulem(JoinScalarValues({QStringLiteral("- rozliczenie paragonu fiskalnego"), f->Numer()}));
        w->SetNumerDokumentu(f->Numer());
        w->SetKwota(f->Brutto());
        w->SetData(f->DataWystawienia());
        BazaRozliczen()->AddEdited(w, true);
        if (!zapis.Zatwierdz())
            AbortMsg();
    }
    MsgInfoJoin({QStringLiteral("Do paragonu"), Numer(), QStringLiteral("wystawiłem fakturę o numerze"), QString(f->Numer() + u'.'), kCrLf,
                 QStringLiteral("Nabywca:"), f->NazwaNabywcy(), kCrLf,
                 QStringLiteral("Wystawioną fakturę znajdziesz w module Faktury."), kCrLf,
                 QStringLiteral("Ponieważ paragon jest zawsze opłacony, dodałem także rozliczenie do tej faktury.")});
    return f;
}

TFaktura* TParagon::KorektaFakturyUproszczonej()
{
    if (SchematFiskalny(*this) != schemat_B_Paragon_NIP_do450_FaUpr)
        MsgErrorAbortJoin({QStringLiteral("Korektę można wystawić wyłącznie do paragonofaktury."), kCrLf,
                           QStringLiteral("W przypadku paragonu dla osoby fizycznej korekty nie wystawia się."), kCrLf,
                           QStringLiteral("W przypadku paragonu z NIP na kwotę powyżej 450 zł należy najpierw wystawić fakturę, "
                                          "a dopiero potem możliwa jest korekta.")});
    TPytanieDokumentu pytanie;
    pytanie.Tytul = QStringLiteral("Wystaw korektę");
    pytanie.EtykietaTekstu = QStringLiteral("Powód korekty (zwrot towaru, obniżka ceny itp.)");
    pytanie.Tekst = QStringLiteral("zwrot towaru");
    pytanie.EtykietaZnacznika = QStringLiteral("Korekta do zera");
    pytanie.EtykietaDaty = QStringLiteral("Termin płatności");
    if (!RegulyDokumentowHooks.Zapytaj || !RegulyDokumentowHooks.Zapytaj(pytanie))
        return nullptr;
    auto k = std::make_unique<TFaktura>();
    k->PrzepiszDane(this);
    if (pytanie.Data != 0)
        k->SetTerminPlatnosci(pytanie.Data);
    k->SetDataOryginalnejFaktury(DataWystawienia());
    k->SetDataZamowienia(DataZamowienia());
    k->SetDataWysylkiWZ_PrzyjeciaPZ(DataWysylkiWZ_PrzyjeciaPZ());
    k->SetSprzedazOd(SprzedazOd());
    k->SetZamykajacaZaliczki(ZamykajacaZaliczki());
    k->SetFormaPlatnosci(FormaPlatnosci());
    k->SetDoDokumentu(DoDokumentu());
    k->SetNumerZamowienia(NumerZamowienia());
    k->SetNrParagonuFiskalnego(NrParagonuFiskalnego());
    k->SetNrObcegoDokumentu(NrObcegoDokumentu());
    k->SetGUID_Abonamentu(GUID_Abonamentu());
    k->SetGUID_Paragonu(GUID_Paragonu());
    k->SetGUID_Zamowienia(GUID_Zamowienia());
    k->SetNumer(QString());
    k->SetDataWystawienia(Date());
    k->SetOpisZdarzenia(pytanie.Tekst);
    k->SetKorekta(true);
    k->SetWgCenBrutto(WgCenBrutto());
    k->SetVATdlaKazdejPozycji(VATdlaKazdejPozycji());
    k->SetTekstPrzed(JoinScalarValues({QStringLiteral(" Korekta dokumentu: "), NazwaDokumentu(), Numer(), QStringLiteral(" z dnia "),
                                       DateTimeText(0, DataWystawienia()), TekstPrzed()}));
    for (int i = 0; i < IlePozycji(); ++i) {
        const TTowar* z = Pozycja(i);
        if (!z)
            continue;
        // each line keeps the receipt line's warehouse item, so the goods given back are known
        // to the warehouse
        TTowar* t = NowaLiniaJak(*z, *k, true, false);
        t->SetIlosc(pytanie.Znacznik ? Currency() : z->Ilosc());
        t->SetRabatPrzedKorektaProc(z->RabatProcent());
        t->SetCenaPrzedKorekta(z->Cena());
        t->SetStawkaVATPrzedKorekta(z->StawkaVAT());
        t->SetIloscPrzedKorekta(z->Ilosc());
    }
    TFaktura* f = k.release();
    bool dodano = false;
    if (!ParagonyHooks.EdytorFaktury || ParagonyHooks.EdytorFaktury(*f))
        dodano = BazaFaktur()->AddEdited(f, true);
    else
        delete f;
    // told only of a correction that was stored: a refused one has been reported by its store
    if (dodano)
        MsgInfo(QStringLiteral("Korekta tej paragonofaktury będzie widoczna w module Faktury."));
    return dodano ? f : nullptr;
}

TParFiskalny::TParFiskalny(int mode, TwoxSimpleObject* owner) : TParagon(mode, owner) {}

TParFiskalny* TParFiskalny::CreateZNIP(const QString& nip)
{
    auto* p = new TParFiskalny();
    p->BezZmian([&] { p->Nabywca()->SetNIP(nip); });
    return p;
}

bool TParFiskalny::Fiskalizuj()
{
    if (Zafiskalizowana())
        MsgErrorAbortJoin({QStringLiteral("Ten paragon został już zafiskalizowany."), kCrLf, NrParagonuFiskalnego(),
                           DateTimeText(1, DataGodzinaFiskalizacji()), kCrLf,
                           QStringLiteral("Jeśli fiskalizacja się nie powiodła:"), kCrLf,
                           QStringLiteral("1. Przejdź do edycji tego dokumentu"), kCrLf,
                           QStringLiteral("2. Usuń opcję Zafiskalizowana"), kCrLf,
                           QStringLiteral("3. Spróbuj ponownie zafiskalizować")});
    const TFiskalizowalny f = SprawdzFiskalizowalnosc(*this);
    if (!f.Mozna)
        MsgErrorAbortJoin({QStringLiteral("Nie można zafiskalizować tego dokumentu."), kCrLf, NazwaKlasyPolska(*this), Numer(), kCrLf,
                           f.Powod});
    FiskalizujDokument(*this, true, true);
    if (Numer().isEmpty() && Zafiskalizowana())
        SetNumer(NrParagonuFiskalnego());
    return Zafiskalizowana();
}

TParFiskalny* WystawNowyParagon(const QString* nip)
{
    if (nip) {
        const bool poprawny = UslugiIdentyfikatorow.SprawdzNIP ? UslugiIdentyfikatorow.SprawdzNIP(*nip, false)
                                                                : !OnlyDigits(*nip).isEmpty();
        if (!poprawny)
            MsgErrorAbortJoin({QStringLiteral("Nie można wystawić paragonu!"), kCrLf,
                               QString(u'\'' + *nip + u'\'' + QStringLiteral(" nie jest prawidłowym numerem NIP."))});
    }
    std::unique_ptr<TParFiskalny> p(nip ? TParFiskalny::CreateZNIP(*nip) : new TParFiskalny());
    p->SetDataWystawienia(Date());
    p->SetDataSprzedazy(Date());
    p->SetWgCenBrutto(true);
    p->SetVATdlaKazdejPozycji(true);
    p->SetFormaPlatnosci(QStringLiteral("gotówką"));
    TParFiskalny* wynik = nullptr;
    try {
        if (!p->EdytujProsto())
            AbortMsg();
        if (!p->NrParagonuFiskalnego().isEmpty())
            p->SetNumer(p->NrParagonuFiskalnego());
        if (BazaParagonow()->AddItem(p.get()) < 0)
            AbortMsg(QStringLiteral("Nie zapisałem paragonu."));
        wynik = p.release();
        // A receipt kept after a failed fiscalisation is no fiscal receipt: no daily report carries
        // it, so the registers take it with the sales documents, and the user is told so.
        if (wynik->Zafiskalizowana())
            MsgInfoJoin({QStringLiteral("Wystawiłem paragon fiskalny."), kCrLf, QStringLiteral("NIP nabywcy:"), wynik->NIPnabywcy(),
                         kCrLf, wynik->Numer(), wynik->NrParagonuFiskalnego(), kCrLf,
                         DateTimeText(1, wynik->DataGodzinaFiskalizacji())});
        else
            MsgInfoJoin({QStringLiteral("Zapisałem paragon bez fiskalizacji."), kCrLf, QStringLiteral("NIP nabywcy:"),
                         wynik->NIPnabywcy(), kCrLf,
                         QStringLiteral("Rejestr VAT i książka zassą tę sprzedaż ze sprzedażą z faktur, jako sprzedaż poza kasą fiskalną."),
                         kCrLf,
                         QStringLiteral("Jeśli zafiskalizujesz go przed zassaniem miesiąca, trafi do nich z raportem dobowym drukarki.")});
    } catch (const std::exception& e) {
        // a receipt stored already stays as it is; one not stored takes its stock movements back
        if (wynik)
            throw;
        for (int i = 0; i < p->IlePozycji(); ++i)
            if (TTowar* t = p->Pozycja(i))
                t->SetIlosc(Currency());
        p.reset();
        MsgErrorJoin({QStringLiteral("Paragon fiskalny został anulowany.")}, &e);
        return nullptr;
    }
    // the stock update runs once the receipt is stored, so its correcting movements never belong
    // to a receipt that was taken back; without the warehouse the receipt is issued alone
    if (WspolneUslugi().AktualizujStany)
        wynik->AktualizujStany();
    return wynik;
}

bool WystawIFiskalizuj(TParagon& p)
{
    if (p.Brutto() <= Currency())
        MsgErrorAbort(QStringLiteral(" Paragon fiskalny musi mieć wartość dodatnią!"));
    if (!p.Zafiskalizowana()) {
        try {
            p.Fiskalizuj();
        } catch (const Exception& e) {
            if (!MsgAskJoin({QStringLiteral("Nie udała się fiskalizacja. Czy zapisać paragon?"), kCrLf,
                             QStringLiteral("Rekomendujemy porzucenie tego paragonu."), kCrLf, e.Message()}))
                return false;
        }
    }
    return true;
}

TTowar* DodajPozycjeZWyboru(TParagon& p, TTowar& towar, const TWpisPozycjiParagonu& wpis, bool zUslug)
{
    std::unique_ptr<TTowar> t(zUslug ? new TUsluga(0, &p) : new TTowar(0, &p));
    t->SetNazwa(wpis.Nazwa);
    t->Setjm(wpis.Jm);
    t->SetCena(wpis.Cena);
    t->Set_Ilosc_Startowa(wpis.Ilosc);
    t->SetEAN(towar.EAN());
    t->SetStawkaVAT(towar.StawkaVAT());
    if (zUslug) {
        t->SetUsluga(true);
    } else {
        t->SetGUID_Magazynu(towar.sGUID());
        t->SetUsluga(wpis.Usluga);
    }
    p.DodajPozycje(t.get());
    p.Changed();
    return t.release();
}

TTowar* DodajPozycjeZEAN(TParagon& p, TTowar& towar, Currency cena, Currency ilosc)
{
    std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency(), &p, towar, &p));
    t->SetCena(cena);
    // set before the line joins the receipt: joining moves the whole quantity in one movement
    t->SetIlosc(ilosc);
    p.DodajPozycje(t.get());
    p.Changed();
    return t.release();
}

// ---- Fiscal reports ----

TRaportFiskalny::TRaportFiskalny(int mode, TwoxSimpleObject* owner) : T_RaportFiskalny(mode, owner)
{
    BezZmian([&] {
        SetGTU(QStringLiteral("RO"));
        SetData(Date());
    });
}

Currency TRaportFiskalny::RazemNetto() const
{
    return Netto22_23() + Netto7_8() + Netto3_5() + Netto0() + NettoZW() + NettoNP();
}

Currency TRaportFiskalny::RazemVAT() const { return VAT22_23() + VAT7_8() + VAT3_5(); }

QString TRaportFiskalny::Oznaczenie() const
{
    return JoinValues(QStringLiteral(" · "),
                      {Numer(), Zwrot() ? QStringLiteral("zwrot ") + DateTextNZ(DataZwrotu()) : QString(), NumerOryginalny(),
                       NazwaTowaru(), NumerProtokolu()});
}

QString TRaportFiskalny::Rodzaj() const
{
    if (Zwrot())
        return QStringLiteral("zwrotny");
    return Miesieczny() ? QStringLiteral("miesięczny") : QStringLiteral("dobowy");
}

QString TRaportFiskalny::NazwaObiektu() const
{
    if (Miesieczny())
        return JoinScalarValues({QStringLiteral("miesięczny"), QStringLiteral("za"), MonthYearText(Data())});
    return JoinScalarValues({QStringLiteral("dobowy"), DateTextNZ(Data())});
}

void TRaportFiskalny::Sumy(TSumy& totals)
{
    totals.Netto = RazemNetto();
    totals.Vat = RazemVAT();
    totals.Brutto = RazemBrutto();
}

TIndeks* TRaportFiskalny::BuildIndeks()
{
    TIndeks* ix = T_RaportFiskalny::BuildIndeks();
    ix->Kwota = RazemBrutto();
    ix->Data = Data();
    ix->Tytul = JoinScalarValues({NazwaKlasyPolska(*this), NazwaObiektu(), Numer()});
    ix->SetDataDoPIT(Data());
    ix->SetDataDoVAT(Data());
    return ix;
}

bool TRaportFiskalny::EdytujProsto() { return ParagonyHooks.OknoRaportu && ParagonyHooks.OknoRaportu(*this); }

// ---- Stores ----

TBazaX1* BazaParagonow()
{
    TBazaX1* b = BazaX1WgNumeru(baza_ParagonyFiskalne);
    if (!b)
        b = TBazaX1::Create(baza_ParagonyFiskalne, nullptr, false, NazwaPlikuBazy(baza_ParagonyFiskalne));
    return b;
}

TParFiskalny* WybierzParagonFiskalny()
{
    TWoxStrings linie;
    WypelnijListeNajnowszych(linie, BazaParagonow(), TParFiskalny::StaticClass());
    return dynamic_cast<TParFiskalny*>(WybierzZLinii(linie, QStringLiteral("Wybierz paragon fiskalny")));
}

TBazaX1* BazaRaportowFiskalnych()
{
    TBazaX1* b = BazaX1WgNumeru(baza_KasaFiskalna);
    if (!b)
        b = TBazaX1::Create(baza_KasaFiskalna, nullptr, false, NazwaPlikuBazy(baza_KasaFiskalna));
    return b;
}

void ZarejestrujParagony()
{
    if (!FindClassById(ParagonClassId)) {
        ZarejestrujKlase(TParagon::StaticClass(), ParagonClassId, baza_ParagonyFiskalne);
        ZarejestrujKlase(TParFiskalny::StaticClass(), ParFiskalnyClassId, baza_ParagonyFiskalne);
        ZarejestrujKlase(TRaportFiskalny::StaticClass(), RaportFiskalnyClassId, baza_KasaFiskalna);
    }
    BazaParagonow();
    BazaRaportowFiskalnych();
}
