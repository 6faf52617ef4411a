/*
 * Issues advance invoices for orders and keeps them in a store of their own. The order starts the
 * process: it has an invoice with a single line built from itself and the user's answers, opens it
 * for editing, then stores it in a transaction. Accepting the advance's window is a separate step
 * that checks the document, gives it a number and turns the payment panel into either payment
 * terms or a waiting payment. Refusals and cancelled questions leave through aborting message
 * calls, so the code after them relies on those calls not returning.
 */
#include "documents/woxFaZaliczkowa.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxWplaty.h"
#include "shell/woxNumerowania.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <memory>

WOX_DEFINE_CLASS(TFaZaliczkowa,
    WOX_PROP_RO(NumeryPoprzednichZaliczek, NumeryPoprzednichZaliczek))

namespace {

const QString zalCrlf = QStringLiteral("\r\n");
const QString zalNieMozna = QStringLiteral("Nie jest możliwe wystawienie faktury zaliczkowej!");
// The first two refusals have always been worded so; users search the manual by these texts.
const QString zalNieMoznaLiterowka = QStringLiteral("Nie jest możliwe wustawienie faktury zaliczkowej!");

} // namespace

TFaZaliczkowa::TFaZaliczkowa(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner)
{
    // An advance documents money already received, so the issue and payment dates both start as
    // today. Gross pricing lets the received amount be entered as it stands.
    BezZmian([&] {
        SetPoleFaZaliczkowa(true);
        const TDateTime dzis = Date();
        SetDataWystawienia(dzis);
        SetDataZaplaty(dzis);
        SetWgCenBrutto(true);
    });
}

TNumerowanie* TFaZaliczkowa::GetNumerowanie()
{
    // The result is ignored on purpose: the call makes sure the advances store exists before its
    // numbering is looked up.
    BazaZaliczek();
    return NumerowanieWgRegID(QStringLiteral("Zaliczka"));
}

// Without a registered window the answer is false and nothing is opened.
bool TFaZaliczkowa::EdytujProsto() { return ZamowieniaHooks.OknoZaliczki && ZamowieniaHooks.OknoZaliczki(*this); }

QString TFaZaliczkowa::GetNazwaDokumentu() const
{
    return ZamykajacaZaliczki() ? QStringLiteral("Faktura (zaliczka - końcowa)") : QStringLiteral("Faktura (zaliczka)");
}

int TFaZaliczkowa::WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const
{
    // The store may not have been read yet, so it is loaded before the selection by class and date
    // range.
    TBazaX1* baza = BazaZaliczek();
    baza->WczytajJesliTrzeba();
    return WybierzZListy(ClassType(), *baza, &wynik, od, do_);
}

// Returns a new invoice that belongs to the caller and is in no store yet. The order itself is
// only read here.
TFaZaliczkowa* TFaZaliczkowa::CreateZZamowienia(TZamowienie* zamowienie)
{
    if (!zamowienie)
        MsgErrorAbortJoin({zalNieMoznaLiterowka, zalCrlf,
                           QStringLiteral("Nie wskazano zamówienia. Fakturę zaliczkową wolno i należy wystawić wyłącznie do "
                                          "otwartego zamówienia, jeśli zamawiający opłacił część zamówienia przed jego "
                                          "realizacją. ")});
    TZamowienie& z = *zamowienie;
    // The advance has one line and therefore one VAT rate, so an order with no rate or with
    // several cannot be mapped onto it.
    if (z.IleStopki() != 1)
        MsgErrorAbortJoin({zalNieMoznaLiterowka, zalCrlf, QStringLiteral("Zamówienie"), z.Numer(),
                           QStringLiteral("musi mieć wskazaną wartość, wyłącznie w jednej stawce podatku VAT.")});
    // The order must use the same scheme as the advance, whose constructor switches to gross
    // prices; a net order would give its amounts another meaning.
    if (!z.WgCenBrutto() || !z.VATdlaKazdejPozycji())
        MsgErrorAbortJoin({zalNieMozna, zalCrlf,
                           QStringLiteral("Faktura zaliczkowa zawsze obliczana jest od kwot brutto, z VAT dla każdej pozycji."),
                           zalCrlf, QStringLiteral("Zamówienie"), z.Numer(),
                           QStringLiteral("powinno być wystawione w kwotach brutto, z VAT dla każdej pozycji. Faktura "
                                          "zaliczkowa oraz faktura końcowa będą wystawione w tym samym schemacie.")});
    if (!z.PoleOczekujaca())
        MsgErrorAbortJoin({zalNieMozna, zalCrlf, QStringLiteral("Zamówienie"), z.Numer(),
                           QStringLiteral("zostało oznaczone jako zrealizowane.")});
    const Currency brutto = z.Brutto();
    const Currency suma = z.SumaZaliczek();
    const Currency doZaplaty = z.DoZaplaty();
    if (doZaplaty > brutto)
        MsgErrorAbortJoin({QStringLiteral("Fakturę zaliczkową wystawia się wyłącznie do zamówienia, które nie zostało jeszcze "
                                          "zrealizowane, a otrzymano wpłatę na część lub całość należności. "),
                           zalCrlf, QStringLiteral("Wartość zamówienia "), z.Numer(), QStringLiteral(": "),
                           MoneyText(true, brutto), zalCrlf, QStringLiteral("Dotychczasowa suma faktur zaliczkowych: "),
                           MoneyText(true, suma), zalCrlf, QStringLiteral("Zaliczki możliwe do zapłaty: "),
                           MoneyText(true, doZaplaty)});

    // The question record works both ways: it carries the captions and suggested values in, and
    // the amount, date and payment form are read back from it below.
    TPytanieZamowien p;
    p.Tytul = QStringLiteral("Faktura zaliczkowa do zamówienia ") + z.Numer();
    p.EtykietaTekstu1 = QStringLiteral("Forma wpłaty (opcjonalnie)");
    p.EtykietaKwoty = QStringLiteral("Kwota otrzymanej wpłaty (max. ") + MoneyText(true, doZaplaty) + QLatin1Char(')');
    p.Kwota = doZaplaty;
    p.EtykietaDaty = QStringLiteral("Data otrzymania wpłaty");
    p.Data = Date();
    // A missing question hook counts as a refusal. Nothing has been created at this point, so
    // there is nothing to undo.
    if (!ZamowieniaHooks.Zapytaj || !ZamowieniaHooks.Zapytaj(p))
        AbortMsg();

    // Index 0 is valid because the order was checked to have exactly one rate row.
    const Currency stawka = z.Stawka(0)->StawkaVAT;
    auto zal = std::make_unique<TFaZaliczkowa>();
    // Nadawca and Odbiorca are the base object's sender and recipient, meaning seller and buyer;
    // the separate goods recipient block is not touched.
    zal->SetNadawca(z.Sprzedawca());
    zal->SetOdbiorca(z.Nabywca());
    // The order's date and number are kept on the advance itself, so they can be read without the
    // order; the GUID is the actual link to it.
    zal->SetDataZamowienia(z.DataWystawienia());
    zal->SetNumerZamowienia(z.Numer());
    zal->SetGUID_Zamowienia(z.sGUID());
    const QString forma = p.Tekst1.trimmed();
    zal->SetFormaPlatnosci(forma);
    zal->SetGTU(z.GTU());
    // The day the money came is the advance's sale date, which such an invoice calls "Data
    // zaliczki"; without it the asked date would be lost.
    if (p.Data != 0)
        zal->SetDataSprzedazy(p.Data);
    // The received sum becomes the price of a quantity of one: 500.00 received gives 1 x 500.00
    // gross at the order's rate. The line is created with the invoice as its owner.
    auto* linia = new TTowar(0, zal.get());
    // The payment form is added in brackets only when one was given, for example "(przelew)".
    linia->SetNazwa(JoinScalarValues({QStringLiteral("Zaliczka do zamówienia "), z.Numer(),
                                      forma.isEmpty() ? QString() : QLatin1Char('(') + forma + QLatin1Char(')')}));
    linia->SetIlosc(Currency::fromInt(1));
    linia->Setjm(QStringLiteral("-"));
    linia->SetCena(p.Kwota);
    linia->SetStawkaVAT(stawka);
    linia->SetUsluga(false);
    zal->DodajPozycje(linia);
    // Until this point the smart pointer frees the unfinished invoice if a step throws; from here
    // the caller must store or delete it.
    return zal.release();
}

void TZamowienie::WystawZaliczke()
{
    if (!MsgAskJoin({QStringLiteral("Na pewno wystawić fakturę niezgodną z KSEF?"), zalCrlf,
                     QStringLiteral("Wystawienie faktury ZAL zgodnej z KSEF wymaga zamówienia typu KSEF."), zalCrlf,
                     QStringLiteral("Przeczytaj instrukcję, aby dowiedzieć się więcej.")},
                    true))
        AbortMsg();
    // No null check is needed, since a refusal aborts instead of returning.
    TFaZaliczkowa* zal = TFaZaliczkowa::CreateZZamowienia(this);
    // The store takes the advance after its window, or it is freed when the window was cancelled.
    // The advance and the payment its window recorded are one unit: a file that refuses either
    // keeps neither (the store says why) and no message of success follows.
    if (!zal->Edytuj()) {
        delete zal;
        return;
    }
    {
        // The inner block ends the transaction object before the message box opens, so it does not
        // last while the user reads.
        TTransakcjaBaz zapis;
        if (!DodajDoListy(BazaZaliczek(), zal, true))
            return;
        if (!zapis.Zatwierdz())
            return;
    }
    MsgInfoJoin({QStringLiteral("Wystawiono fakturę zaliczkową."), zalCrlf, QStringLiteral("Numer faktury:"), zal->Numer(),
                 zalCrlf, QStringLiteral("Tę fakturę znajdziesz w module Zaliczki.")});
}

TBazaX1* BazaZaliczek()
{
    // Looking up by number first avoids creating a second store object over the same file.
    TBazaX1* b = BazaX1WgNumeru(BazaZaliczekNumer);
    if (!b)
        b = TBazaX1::Create(BazaZaliczekNumer, nullptr, false, NazwaPlikuBazy(BazaZaliczekNumer));
    return b;
}

void AkceptujZaliczke(TFaZaliczkowa& zaliczka, const QString& stopka, const TPlatnoscOkna& platnosc)
{
    // The footer is set before the checks, so it stays on the document even when one of them
    // aborts.
    zaliczka.SetStopkaFaktury(stopka);
    // Paid counts only while the payment panel is visible; a leftover tick in a hidden panel is
    // ignored.
    const bool zaplacono = platnosc.Widoczny && platnosc.Zaplacono;
    if (zaplacono && zaliczka.Brudnopis())
        MsgErrorAbortJoin({QStringLiteral("Nie można wprowadzić płatności do faktury, która jest brudnopisem! ")});
    TSprawdzenie sprawdzenie;
    zaliczka.SprawdzPoprawnosc(sprawdzenie);
    // A failed check is not final: the reason is shown and the user may accept the invoice anyway.
    if (!sprawdzenie.Ok && !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę?"), zalCrlf, zalCrlf,
                                        sprawdzenie.Powod}))
        AbortMsg();
    // A number typed by the user is kept, and only an empty one is filled in. The free-number
    // check is limited to new documents, because a stored advance already occupies its own number.
    const bool nowa = zaliczka.HasNoStore();
    if (nowa && zaliczka.Numer().isEmpty())
        zaliczka.SetNumer(zaliczka.KolejnyNumer());
    if (nowa)
        TFaktura::NumerWolny(zaliczka.Numer(), true);
    // With the panel hidden, the document's existing terms and payments stay as they are.
    if (!platnosc.Widoczny)
        return;
    if (!zaplacono) {
        zaliczka.SetTerminPlatnosci(platnosc.TerminPlatnosci);
        // The account is written only if its field was shown, so a hidden field cannot overwrite
        // the seller's account.
        if (platnosc.KontoWidoczne)
            zaliczka.Sprzedawca()->SetKonto(platnosc.Konto);
        zaliczka.SetFormaPlatnosci(platnosc.FormaPlatnosci);
        return;
    }
    // A second accept of the same window must not pay twice: an earlier waiting payment goes.
    if (TWoxList* czekajace = zaliczka.ListaWplat(false))
        czekajace->FreeAll();
    // Refreshed after the old payment is dropped and before the new one is made from the document,
    // then again once the new one is in the list.
    zaliczka.OdswiezWplaty();
    TWplata* wplata = TWplata::CreateDoDokumentu(0, nullptr, &zaliczka);
    wplata->SetData(platnosc.DataZaplaty);
    // The payment only waits on the document here; it is not written to a store by this function.
    zaliczka.ListaWplat(true)->AddItem(wplata);
    zaliczka.OdswiezWplaty();
    zaliczka.SetDataZaplaty(platnosc.DataZaplaty);
    DodajDoSlownika(SlownikWgNazwy(QStringLiteral("Formy platnosci")), platnosc.FormaPlatnosci);
}
