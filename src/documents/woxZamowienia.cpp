/*
 * Carries trade documents forward towards an invoice: an offer becomes an order or a pro-forma, an
 * order a pro-forma or an invoice, a pro-forma an invoice. Each step copies the header, then the
 * lines, and links the new document to its source by GUID; status, invoice number and advances are
 * worked out from those links when asked for. Stores are made on first use and must exist before
 * their numbering series is sought. Windows and questions come through ZamowieniaHooks, and a
 * refusal ends the operation with AbortMsg. After a document is added to a store, PoDodaniuDoBazy
 * moves an advance invoice's waiting payments to the settlements and has the electronic copy
 * written.
 */
#include "documents/woxZamowienia.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxKorektyFaktur.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxWplaty.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <QDate>
#include <cmath>
#include <memory>

WOX_DEFINE_CLASS(TFaZamowieniowa)
WOX_DEFINE_CLASS(TZamowienie,
    WOX_PROP_RO(IleZaliczek, IleZaliczek),
    WOX_PROP_RO(SumaZaliczek, SumaZaliczek),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_PROP_RO(PozostajeDoFakturyKoncowej, PozostajeDoFakturyKoncowej),
    WOX_PROP_RO(MoznaWystawicFaktureKoncowa, MoznaWystawicFaktureKoncowa))
WOX_DEFINE_CLASS(TOferta,
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(TypStatusu, TypStatusu),
    WOX_PROP_RO(Wazna, Wazna),
    WOX_PROP_RO(Oczekuje, Oczekuje),
    WOX_PROP_RO(NumerFaktury, NumerFaktury))
WOX_DEFINE_CLASS(TProForma,
    WOX_PROP_RO(TypStatusu, TypStatusu))
WOX_DEFINE_CLASS(TZamDostawy)

TZamowieniaHooks ZamowieniaHooks;

namespace {

const QString zamCrlf = QStringLiteral("\r\n");

// Dates are compared as whole days: a due date is valid through its whole day.
int zamDzien(TDateTime d) { return int(std::floor(d)); }
// With a due date of 45000.75 the document is not late on day 45000 and is late from day 45001. A
// date of 0 would count as long past, so the offer's methods test for 0 before they call this.
bool zamPoTerminie(TDateTime termin) { return zamDzien(Date()) > zamDzien(termin); }

// Looks for an existing store under the number before making one, so asking again does not open a
// second store on the same file.
TBazaX1* zamBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

// Callers touch their store first, because a series binds to its store by file name and the store
// has to exist by then.
TNumerowanie* zamSeria(const QString& regId)
{
    return NumerowanieWgRegID(regId);
}

// The invoice of a link, looked up in the invoices store; nullptr when absent.
TFaktura* zamFakturaWgGUID(const QString& guid)
{
    // An empty GUID means no link, which is answered without opening the invoices store.
    if (guid.isEmpty())
        return nullptr;
    // A failed lookup reads the same as a missing invoice, so showing an order's or offer's
    // invoice number does not fail with the store. The cast also gives nullptr for an object that
    // is not an invoice.
    try {
        return dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUIDW(guid, nullptr, false));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

// ---- Common base ----

bool TFaZamowieniowa::EdytujProsto() { return ZamowieniaHooks.OknoZamowienia && ZamowieniaHooks.OknoZamowienia(*this); }

// A kind that does not override this cannot be invoiced through it: AbortMsg ends the operation,
// which is why no value is returned.
TFaktura* TFaZamowieniowa::WystawFakture() { AbortMsg(); }

// Selects by the class of this very instance, so one method serves each kind of document with its
// own store. The matches within the dates go to wynik; without a store the answer is 0 and wynik
// is left as it was.
int TFaZamowieniowa::WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const
{
    TBazaX1* baza = WlasnaBaza();
    if (!baza) {
        return 0;
    }
    // The store's file is read on first use, so without this a store not yet touched would look
    // empty.
    baza->WczytajJesliTrzeba();
    return WybierzZListy(ClassType(), *baza, &wynik, od, do_);
}

// PrzepiszDane goes first so that the explicit settings win over whatever it brought. The source's
// number lives on as NumerZamowienia, while the document's own number is emptied to be given later
// and its issue date becomes today. Lines are not copied here; callers add them afterwards with
// KopiujPozycjeZamowienia.
void TFaZamowieniowa::PrzejmijZrodlo(TFaktura& zrodlo, const QString& doDokumentu)
{
    PrzepiszDane(&zrodlo);
    SetWgCenBrutto(zrodlo.WgCenBrutto());
    SetDoDokumentu(doDokumentu);
    SetTerminPlatnosci(zrodlo.TerminPlatnosci());
    SetFormaPlatnosci(zrodlo.FormaPlatnosci());
    SetNumerZamowienia(zrodlo.Numer());
    SetNrObcegoDokumentu(zrodlo.NrObcegoDokumentu());
    SetNumer(QString());
    SetDataWystawienia(Date());
}

// Appends to the lines dokument already has, in the source's order, so a second call would double
// them. The new lines belong to dokument, hence the unused result. Callers set WgCenBrutto on the
// header before calling.
void KopiujPozycjeZamowienia(TFaktura& zrodlo, TFaktura& dokument)
{
    // Only goods lines carry what a line copy needs; any other item has nothing to give.
    for (int i = 0; i < zrodlo.IlePozycji(); ++i)
        if (TTowar* z = zrodlo.Pozycja(i))
            NowaLiniaJak(*z, dokument, true, true);
}

// ---- Order ----

TZamowienie::TZamowienie(int mode, TwoxSimpleObject* owner) : TFaZamowieniowa(mode, owner)
{
    // A new order waits for completion and is priced gross with VAT per line, the scheme the
    // closing invoice in FakturaZZamowienia also uses.
    BezZmian([&] {
        SetPoleOczekujaca(true);
        SetWgCenBrutto(true);
        SetVATdlaKazdejPozycji(true);
    });
}

// The list only borrows the advances, which belong to their store. They are taken out before the
// list is deleted, so that they outlive the order; going backwards keeps the remaining indexes
// valid as the list shrinks.
TZamowienie::~TZamowienie()
{
    if (zaliczki_) {
        for (int i = zaliczki_->Count() - 1; i >= 0; --i)
            zaliczki_->ForgetItem(zaliczki_->GetItem(i));
        delete zaliczki_;
    }
}

// The caller owns the new order, which is in no store yet. The offer is left unmarked: its status
// shows an order once its own GUID_Zamowienia is set.
TZamowienie* TZamowienie::CreateZOferty(TOferta& oferta)
{
    auto z = std::make_unique<TZamowienie>();
    z->PrzejmijZrodlo(oferta, JoinScalarValues({oferta.NazwaDokumentu(), oferta.Numer()}));
    z->SetGUID_Oferty(oferta.sGUID());
    KopiujPozycjeZamowienia(oferta, *z);
    return z.release();
}

TNumerowanie* TZamowienie::GetNumerowanie()
{
    BazaZamowien();
    return zamSeria(SeriaZamowien);
}

TBazaX1* TZamowienie::WlasnaBaza() const { return BazaZamowien(); }

// A gross of 1000.00 with advances of 300.00 leaves 700.00 to pay. Advances above the gross give a
// negative amount.
Currency TZamowienie::GetDoZaplaty() { return Brutto() - RoundMoney(SumaZaliczek()); }

// Rebuilt from the advances' store on each call, so advances added or deleted since the last call
// are taken into account. The order keeps the one list object and refills it: callers must not
// delete it, nor rely on its earlier content after another call. Since the whole store is walked
// each time, keep the result when it is needed more than once.
TwoxTempList* TZamowienie::ListaZaliczek() const
{
    if (!zaliczki_)
        zaliczki_ = new TwoxTempList();
    for (int i = zaliczki_->Count() - 1; i >= 0; --i)
        zaliczki_->ForgetItem(zaliczki_->GetItem(i));
    TBazaX1* baza = BazaZaliczek();
    baza->WczytajJesliTrzeba();
    const QString guid = const_cast<TZamowienie*>(this)->sGUID();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* z = dynamic_cast<TFaZaliczkowa*>(baza->GetItem(i));
        // The link is held by the advance, not by the order, so an advance belongs here when it
        // names this order's GUID and is not deleted.
        if (z && !z->GetUsuniety() && z->GUID_Zamowienia() == guid)
            zaliczki_->Add(z);
    }
    return zaliczki_;
}

int TZamowienie::IleZaliczek() const { return ListaZaliczek()->Count(); }

// Rounds after each addition, so no fraction builds up over many advances. Without advances the
// sum is a default Currency.
Currency TZamowienie::GetSumaZaliczek() const
{
    TwoxTempList* lista = ListaZaliczek();
    Currency suma;
    for (int i = 0; i < lista->Count(); ++i)
        if (auto* z = dynamic_cast<TFaZaliczkowa*>(lista->GetItem(i)))
            suma = RoundMoney(suma + z->Brutto());
    return suma;
}

Currency TZamowienie::PozostajeDoFakturyKoncowej() const { return Brutto() - RoundMoney(SumaZaliczek()); }

// Both conditions are needed: with a gross of 1000.00, advances of 300.00 allow the closing
// invoice, while none (nothing to close) or 1000.00 (nothing left) do not.
bool TZamowienie::MoznaWystawicFaktureKoncowa() const
{
    return SumaZaliczek() > Currency() && PozostajeDoFakturyKoncowej() > Currency();
}

TFaktura* TZamowienie::ZnajdzFakture() const { return zamFakturaWgGUID(GUID_Faktury_do_tegoDokumentu()); }

// Answers 0 both when the order has no invoice link and when the linked invoice cannot be found;
// NumerFaktury gives an empty string in the same cases.
TDateTime TZamowienie::DataFaktury() const
{
    TFaktura* f = ZnajdzFakture();
    return f ? f->DataWystawienia() : 0;
}

QString TZamowienie::NumerFaktury() const
{
    TFaktura* f = ZnajdzFakture();
    return f ? f->Numer() : QString();
}

// Asks first, then builds the invoice, lets the user edit it and adds it to the store. Answers
// nullptr when the editor is cancelled or the store refuses the invoice; otherwise the pointer
// belongs to the store and must not be deleted.
TFaktura* TZamowienie::WystawFaktureDoZamowienia()
{
    if (!MsgAskJoin({QStringLiteral("Na pewno wystawić fakturę niezgodną z KSEF?"), zamCrlf,
                     QStringLiteral("Wystawienie faktury ROZ lub VAT zgodnej z KSEF wymaga zamówienia typu KSEF."), zamCrlf,
                     QStringLiteral("Przeczytaj instrukcję, aby dowiedzieć się więcej.")},
                    true))
        AbortMsg();
    // An order that already has an invoice can be invoiced again after this second question; the
    // link then moves to the newer invoice.
    if (!GUID_Faktury_do_tegoDokumentu().isEmpty() &&
        !MsgAskJoin({QStringLiteral("Czy wystawić fakturę?"), zamCrlf, QStringLiteral("Zamówienie"), Numer(),
                     QStringLiteral("zostało już zafakturowane!"), zamCrlf, GUID_Faktury_do_tegoDokumentu()}))
        AbortMsg();
    // Taken after the questions, so a refusal there leaves nothing locked. From here each way out
    // has to pass an Unlock, including the exception path below.
    Lock();
    TFaktura* faktura = nullptr;
    try {
        std::unique_ptr<TFaktura> f(FakturaZZamowienia(*this));
        if (f->Edytuj()) {
            if (WspolneUslugi().AktualizujStany)
                f->AktualizujStany();
            // Kept as a plain pointer because release() empties f before the result of adding is
            // known. When the store refuses, the pointer is dropped, as the invoice is no longer
            // ours to touch.
            faktura = f.get();
            // The store owns the invoice from here, also when it refuses it.
            if (!DodajDoListy(BazaFaktur(), f.release(), true))
                faktura = nullptr;
        }
        if (faktura) {
            // The order is linked and stops waiting only once the invoice is in its store, so a
            // cancelled or refused invoice leaves it open.
            SetGUID_Faktury_do_tegoDokumentu(faktura->sGUID());
            SetPoleOczekujaca(false);
            MsgInfoJoin({QStringLiteral("Wystawiono fakturę do zamówienia."), zamCrlf, QStringLiteral("Numer zamówienia:"),
                         Numer(), zamCrlf, QStringLiteral("Numer faktury:"), faktura->Numer(), zamCrlf,
                         QStringLiteral("Fakturę znajdziesz w module Faktury.")});
        }
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return faktura;
}

// Builds an invoice that is in no store yet and belongs to the caller; the order is not changed.
// Without advances it repeats the order's lines and pricing scheme. With advances it becomes a
// closing invoice: the order's lines followed by a negative line for each advance line. An order
// line of 1230.00 and an advance line of 369.00, one piece each, leave a gross of 861.00.
TFaktura* FakturaZZamowienia(TZamowienie& zamowienie)
{
    auto f = std::make_unique<TFaktura>();
    f->PrzepiszDane(&zamowienie);
    f->SetGUID_Zamowienia(zamowienie.sGUID());
    f->SetDoDokumentu(JoinScalarValues({zamowienie.NazwaDokumentu(), zamowienie.Numer()}));
    f->SetNumerZamowienia(zamowienie.Numer());
    f->SetDataZamowienia(zamowienie.DataWystawienia());
    f->SetTerminPlatnosci(zamowienie.TerminPlatnosci());
    f->SetFormaPlatnosci(zamowienie.FormaPlatnosci());
    f->SetNrObcegoDokumentu(zamowienie.NrObcegoDokumentu());
    f->SetWgCenBrutto(zamowienie.WgCenBrutto());
    f->SetVATdlaKazdejPozycji(zamowienie.VATdlaKazdejPozycji());
    f->SetNumer(QString());
    f->SetDataWystawienia(Date());
    TwoxTempList* zaliczki = zamowienie.ListaZaliczek();
    const bool zZaliczkami = zaliczki->Count() > 0;
    KopiujPozycjeZamowienia(zamowienie, *f);
    // Has to run before the deductions are added, while f holds the order's lines alone: a net
    // price of 100.00 at 23% becomes 123.00. The advances' prices are already gross and would have
    // the tax added a second time.
    if (zZaliczkami && !zamowienie.WgCenBrutto())
        // the closing invoice is priced gross (below): a net order's prices become gross ones
        for (int i = 0; i < f->IlePozycji(); ++i)
            if (TTowar* t = f->Pozycja(i))
                t->SetCena(GrossFromNet(true, t->StawkaVAT(), t->Cena()));
    if (zZaliczkami) {
        // The advances were computed from gross amounts with VAT per line; the closing
        // invoice keeps the same scheme so that the deductions match them to the grosz.
        f->SetWgCenBrutto(true);
        f->SetVATdlaKazdejPozycji(true);
        f->SetZamykajacaZaliczki(true);
        for (int i = 0; i < zaliczki->Count(); ++i) {
            auto* z = dynamic_cast<TFaZaliczkowa*>(zaliczki->GetItem(i));
            if (!z)
                continue;
            for (int j = 0; j < z->IlePozycji(); ++j)
                if (TTowar* l = z->Pozycja(j)) {
                    TTowar* t = NowaLiniaJak(*l, *f, true, true);
                    // the deduction names the advance it takes back
                    t->SetNazwa(JoinValues(QStringLiteral(" · "), {l->Nazwa(), z->NazwaDokumentu(), z->Numer(),
                                                                   DateTimeText(0, z->DataWystawienia())}));
                    // The price alone changes sign, not the quantity, so one piece at 369.00
                    // enters as one piece at -369.00 and lowers the total. The Zaliczka mark tells
                    // such a line from the goods being sold.
                    t->SetCena(-l->Cena());
                    t->SetZaliczka(true);
                }
        }
    }
    return f.release();
}

// ---- Offer ----

TOferta::TOferta(int mode, TwoxSimpleObject* owner) : TFaZamowieniowa(mode, owner)
{
    BezZmian([&] { SetPoleOczekujaca(true); });
}

TNumerowanie* TOferta::GetNumerowanie()
{
    BazaOfert();
    return zamSeria(SeriaOfert);
}

TBazaX1* TOferta::WlasnaBaza() const { return BazaOfert(); }

bool TOferta::EdytujProsto() { return ZamowieniaHooks.OknoOferty && ZamowieniaHooks.OknoOferty(*this); }

// A due date of 0 means no limit, so such an offer stays valid until it is deleted. Otherwise it
// is valid through the whole due day.
bool TOferta::Wazna() const
{
    return !GetUsuniety() && (TerminPlatnosci() == 0 || !zamPoTerminie(TerminPlatnosci()));
}

bool TOferta::Oczekuje() const { return !GetUsuniety() && PoleOczekujaca(); }

// One value for the furthest stage reached: an invoice link outranks an order link, and the due
// date matters only to an offer that has neither and still waits. Changing the order of the tests
// changes the answer for an offer with both links.
TOfertaTypStatusu TOferta::TypStatusu() const
{
    if (!GUID_Faktury_do_tegoDokumentu().isEmpty())
        return ofFaktura;
    if (!GUID_Zamowienia().isEmpty())
        return ofZamowienie;
    if (Oczekuje())
        return Wazna() ? ofOczekujaca : ofPoTerminie;
    return ofZaakceptowana;
}

// Unlike TypStatusu it shows the offer's state and its links together: an accepted offer with both
// links reads "zaakceptowana, zamówienie, faktura". Deletion outranks the other states, and a due
// date of 0 is never late.
QString TOferta::Status() const
{
    QString s;
    if (GetUsuniety())
        s = QStringLiteral("usunięta");
    else if (!PoleOczekujaca())
        s = QStringLiteral("zaakceptowana");
    else if (TerminPlatnosci() > 0 && zamPoTerminie(TerminPlatnosci()))
        s = QStringLiteral("po terminie");
    else
        s = QStringLiteral("do akceptacji");
    if (!GUID_Zamowienia().isEmpty())
        s += QStringLiteral(", zamówienie");
    if (!GUID_Faktury_do_tegoDokumentu().isEmpty())
        s += QStringLiteral(", faktura");
    return s;
}

TFaktura* TOferta::ZnajdzFakture() const { return zamFakturaWgGUID(GUID_Faktury_do_tegoDokumentu()); }

QString TOferta::NumerFaktury() const
{
    TFaktura* f = ZnajdzFakture();
    return f ? f->Numer() : QString();
}

// Confirms with the user, asks for the new terms in one question, then fills a fresh offer field
// by field. A refusal at either point aborts before anything is created. The source is not
// changed, and the clone belongs to the caller, in no store yet.
TOferta* TOferta::Sklonuj(TOferta& zrodlo)
{
    QStringList nazwy;
    for (int i = 0; i < zrodlo.IlePozycji(); ++i)
        if (TTowar* t = zrodlo.Pozycja(i))
            nazwy << t->Nazwa();
    if (!MsgAskJoin({QStringLiteral("Czy chcesz sklonować tę ofertę?"), zamCrlf, zrodlo.NazwaDokumentu(),
                     QStringLiteral("numer"), zrodlo.Numer(), QStringLiteral("z"), WoxValue::Date(zrodlo.DataWystawienia()),
                     zamCrlf, nazwy.join(zamCrlf), zamCrlf, zrodlo.TekstPrzed(), zamCrlf, zrodlo.TekstPO()}))
        AbortMsg();

    // Carries the labels and proposed values to the window and the user's answers back, so after
    // Zapytaj its fields hold what the user chose.
    TPytanieZamowien p;
    p.Tytul = JoinScalarValues({QStringLiteral("Sklonuj"), zrodlo.ClassName(), zrodlo.Numer()});
    p.EtykietaTekstu1 = QStringLiteral("Nowy numer (puste = automatyczny)");
    p.EtykietaZnacznika1 = QStringLiteral("Zaktualizuj dane wystawcy");
    p.Znacznik1 = true;
    p.EtykietaZnacznika2 = QStringLiteral("Dla tego samego kontrahenta");
    p.Znacznik2 = false;
    p.EtykietaKwoty = QStringLiteral("#Korekta cen +- %");
    p.EtykietaDaty = QStringLiteral("Termin płatności");
    const TDateTime dzis = Date();
    const int wystawiona = zamDzien(zrodlo.DataWystawienia());
    const int termin = zamDzien(zrodlo.TerminPlatnosci());
    // The payment term keeps its length: issued on day 45000 and due on 45014, the clone is due 14
    // days from today. A due date that is cleared or not later than the issue date proposes today.
    p.Data = wystawiona >= termin ? dzis : dzis + (termin - wystawiona);
    p.EtykietaTekstu2 = QStringLiteral("Forma płatności");
    p.Tekst2 = zrodlo.FormaPlatnosci();
    // Without an installed window there is nobody to ask, which is treated like a refusal.
    if (!ZamowieniaHooks.Zapytaj || !ZamowieniaHooks.Zapytaj(p))
        AbortMsg();

    auto k = std::make_unique<TOferta>();
    k->SetNumer(p.Tekst1.trimmed());
    k->SetTerminPlatnosci(p.Data);
    k->SetFormaPlatnosci(p.Tekst2);
    k->SetRozliczona(false);
    k->SetDataWystawienia(dzis);
    // the expected date keeps its distance from the issue date; a cleared one stays cleared
    k->SetDataSprzedazy(zrodlo.DataSprzedazy() == 0 ? TDateTime(0) : dzis + (zamDzien(zrodlo.DataSprzedazy()) - wystawiona));
    // Unless the user asks for the same customer, the buyer is not copied and is left to be filled
    // in.
    if (p.Znacznik2)
        k->SetOdbiorca(zrodlo.Nabywca());
    // Marked, the seller comes from the company's present data, and when the service gives none
    // the seller stays as the new offer had it. Unmarked, the source's seller is repeated, even if
    // the data has changed since.
    if (p.Znacznik1) {
        if (StoreServices().WlasnaFirma)
            if (const TWoxBaseObject* own = StoreServices().WlasnaFirma())
                k->SetNadawca(own);
    } else {
        k->SetNadawca(zrodlo.Sprzedawca());
    }
    k->SetWgCenBrutto(zrodlo.WgCenBrutto());
    k->SetVATdlaKazdejPozycji(zrodlo.VATdlaKazdejPozycji());
    k->SetKaucjaOpakowania(zrodlo.KaucjaOpakowania());
    k->SetTekstPO(zrodlo.TekstPO());
    k->SetTabela(zrodlo.Tabela());
    // The payer block is passed on only when the source really has a payer; nullptr says there is
    // none.
    k->UstawPlatnika(zrodlo.PoleJestPlatnik() ? zrodlo.BlokPlatnika() : nullptr);
    k->UstawOdbiorce(zrodlo.OdbiorcaTowaru());
    k->SetTekstPrzed(zrodlo.TekstPrzed());
    k->SetStopkaFaktury(zrodlo.StopkaFaktury());
    k->SetHandlowiec(zrodlo.Handlowiec());
    k->SetFormaDostawy(zrodlo.FormaDostawy());
    k->SetNrObcegoDokumentu(zrodlo.NrObcegoDokumentu());
    k->SetInnaNazwaDatySprzedazy(zrodlo.InnaNazwaDatySprzedazy());
    k->SetGTU(zrodlo.GTU());
    k->SetTara(zrodlo.Tara());
    const Currency korekta = p.Kwota;
    for (int i = 0; i < zrodlo.IlePozycji(); ++i) {
        TTowar* z = zrodlo.Pozycja(i);
        if (!z)
            continue;
        TTowar* t = NowaLiniaJak(*z, *k, true, true);
        // LessPercent takes a percentage off, so the sign is turned to make a positive correction
        // raise the price: 10 turns 100.00 into 110.00, and -10 gives 90.00. It counts from the
        // source line's price; a zero correction keeps the copied one.
        if (!korekta.isZero())
            t->SetCena(LessPercent(true, -korekta, z->Cena()));
    }
    return k.release();
}

// ---- Pro-forma ----

TProForma::TProForma(int mode, TwoxSimpleObject* owner) : TFaZamowieniowa(mode, owner)
{
    BezZmian([&] {
        SetPoleOczekujaca(true);
        SetPoleProForma(true);
    });
}

TProForma* TProForma::CreateZOferty(TOferta& oferta) { return CreateZDokumentu(oferta); }

TProForma* TProForma::CreateZZamowienia(TZamowienie& zamowienie) { return CreateZDokumentu(zamowienie); }

// Shared by offers and orders: GUID_Zamowienia receives the source's GUID in both cases, so for a
// pro-forma made from an offer it points to that offer. The caller owns the result.
TProForma* TProForma::CreateZDokumentu(TFaZamowieniowa& zrodlo)
{
    auto p = std::make_unique<TProForma>();
    p->PrzejmijZrodlo(zrodlo, JoinScalarValues({zrodlo.NazwaDokumentu(), zrodlo.Numer()}));
    p->SetGUID_Zamowienia(zrodlo.sGUID());
    KopiujPozycjeZamowienia(zrodlo, *p);
    return p.release();
}

TNumerowanie* TProForma::GetNumerowanie()
{
    BazaProForm();
    return zamSeria(SeriaProForm);
}

TBazaX1* TProForma::WlasnaBaza() const { return BazaProForm(); }

// Answers an invoice that is in no store yet and belongs to the caller. It carries two links, to
// this pro-forma and to the document the pro-forma came from. The pro-forma is not marked as
// invoiced here, so TypStatusu changes only once its own invoice link is set.
TFaktura* TProForma::WystawFakture()
{
    auto f = std::make_unique<TFaktura>();
    f->PrzepiszDane(this);
    f->SetWgCenBrutto(WgCenBrutto());
    f->SetGUID_ProFormy(sGUID());
    f->SetGUID_Zamowienia(GUID_Zamowienia());
    f->SetDoDokumentu(QStringLiteral("PF:") + Numer());
    f->SetFormaPlatnosci(FormaPlatnosci());
    f->SetTerminPlatnosci(TerminPlatnosci());
    f->SetNrObcegoDokumentu(NrObcegoDokumentu());
    f->SetNumerZamowienia(Numer());
    f->SetNumer(QString());
    f->SetDataWystawienia(Date());
    KopiujPozycjeZamowienia(*this, *f);
    return f.release();
}

// The links are tested first, invoice before order, so the due date decides only for a pro-forma
// that has neither link and still waits.
TProFormaTypStatusu TProForma::TypStatusu() const
{
    if (!GUID_Faktury_do_tegoDokumentu().isEmpty())
        return pfFaktura;
    if (!GUID_Zamowienia().isEmpty())
        return pfZamowienie;
    if (PoleOczekujaca())
        return zamPoTerminie(TerminPlatnosci()) ? pfPoTerminie : pfOczekujaca;
    return pfZrealizowana;
}

// ---- Supplier order ----

TNumerowanie* TZamDostawy::GetNumerowanie()
{
    BazaZamowienDostawcow();
    return zamSeria(SeriaZamowienDostawcow);
}

TBazaX1* TZamDostawy::WlasnaBaza() const { return BazaZamowienDostawcow(); }

// ---- Accept of the order windows ----

void AkceptujZamowienie(TFaZamowieniowa& dokument, const QString& stopka, const TPlatnoscOkna& platnosc)
{
    dokument.SetStopkaFaktury(stopka);
    // A document already in a store is not numbered here, and a number typed by the user is kept.
    // The number is set before the check below so that the check sees the document as it will be
    // saved.
    if (dokument.Numer().isEmpty() && dokument.HasNoStore())
        dokument.SetNumer(dokument.KolejnyNumer());
    TSprawdzenie sprawdzenie;
    dokument.SprawdzPoprawnosc(sprawdzenie);
    // A failed check can be overridden by the user. On a refusal the footer and number are already
    // set, but the payment fields have not been touched.
    if (!sprawdzenie.Ok &&
        !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować ten dokument?"), zamCrlf, sprawdzenie.Powod}))
        AbortMsg();
    // Values are taken only from controls the window showed; hidden ones would overwrite the
    // document's payment terms with content the user never saw. The account has its own condition
    // for the same reason.
    if (platnosc.Widoczny) {
        dokument.SetTerminPlatnosci(platnosc.TerminPlatnosci);
        if (platnosc.KontoWidoczne)
            dokument.Sprzedawca()->SetKonto(platnosc.Konto);
        dokument.SetFormaPlatnosci(platnosc.FormaPlatnosci);
    }
}

// ---- The state of a document under its window ----

TStanDokumentu::TStanDokumentu(TFaBazowa& dokument) : dokument_(dokument), zmieniony_(dokument.IsModified())
{
    // The snapshot is the document's stream form, so Przywroc brings back what SaveToStream
    // writes. The modified mark was taken separately, before this. Only a reference to the
    // document is held, so the document must outlive this object.
    TwoxStream s;
    dokument.SaveToStream(s);
    stan_ = s.Data();
}

void TStanDokumentu::Przywroc()
{
    TwoxStream s(stan_);
    dokument_.LoadFromStream(s);
    // the totals and the line features were computed from what is now gone
    dokument_.Changed();
    // Goes last, so that the mark ends as it was when the snapshot was taken, whatever loading and
    // Changed() did to it.
    dokument_.SetModified(zmieniony_);
}

// ---- What the order windows show and compute ----

TDateTime TerminZDni(TDateTime dataWystawienia, int dni)
{
    // Issued on 45000.6 with 14 days gives 45014, the time of day being dropped. Without an issue
    // date the days count from today, and a negative number of days answers today.
    const TDateTime dzis = Date();
    if (dni < 0)
        return dzis;
    return (dataWystawienia != 0 ? TDateTime(zamDzien(dataWystawienia)) : dzis) + dni;
}

// The reverse of TerminZDni: from 45000 to 45014 is 14 days, and a due date before the issue date
// gives a negative number. Without an issue date it counts from now on today's date.
int DniDoTerminu(TDateTime dataWystawienia, TDateTime termin)
{
    const TDateTime od = dataWystawienia != 0 ? dataWystawienia : Date();
    return int(termin - od);
}

// Matches fragments regardless of case, so inflected forms such as "kartą" are found too. The
// first match wins: a text naming both a transfer and a card gets the transfer's glyph. 0 stands
// for no match.
int GlifFormyPlatnosci(const QString& forma)
{
    if (forma.contains(QStringLiteral("przelew"), Qt::CaseInsensitive))
        return 132;
    if (forma.contains(QStringLiteral("kart"), Qt::CaseInsensitive))
        return 71;
    if (forma.contains(QStringLiteral("got"), Qt::CaseInsensitive))
        return 78;
    return 0;
}

QString TekstWalutyDokumentu(const TFaktura& dokument)
{
    // Currency 0 is the złoty, which needs no rate or rate date.
    if (dokument.Waluta() == 0)
        return QStringLiteral("PLN · złoty");
    static const char* const miesiace[] = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};
    const QDate d = DateTimeToQDate(dokument.DataKursu());
    // The validity test also guards the table: months run from 1 to 12 and the table from 0 to 11,
    // so March reads entry 2, "mar". An invalid date gives an empty day text.
    const QString dzien = d.isValid() ? QString::number(d.day()) + QLatin1Char(' ') + QString::fromUtf8(miesiace[d.month() - 1])
                                      : QString();
    return JoinScalarValues({dokument.KodWaluty(), FormatAmount(dokument.Kurs(), 2, false), dzien}, QStringLiteral(" · "));
}

// Quantity, net, VAT and gross in that order; a document without lines shows nothing rather than a
// row of zeros.
QString TekstSumyDokumentu(const TFaktura& dokument)
{
    if (dokument.IlePozycji() == 0)
        return QString();
    return QStringList{QtyText(dokument.Ilosc()), ZlotyText(false, dokument.Netto()), ZlotyText(false, dokument.VAT()),
                       ZlotyText(false, dokument.Brutto())}
        .join(QStringLiteral(" · "));
}

// For a document without a number this shows the next one without assigning it; AkceptujZamowienie
// sets it, so the number finally given may differ if another document takes it first. The text
// contains HTML for the bold number.
QString TekstNumeruDokumentu(TFaktura& dokument)
{
    if (!dokument.Numer().isEmpty())
        return JoinScalarValues({QStringLiteral("Narzucony numer:"), HtmlBoldIf(dokument.Numer(), true)});
    return JoinScalarValues({QStringLiteral("Przewidywany numer:"), HtmlBoldIf(dokument.KolejnyNumer(), true),
                             QStringLiteral("Numer zostanie nadany przy akceptacji.")});
}

// ---- Stores and registration ----

TBazaX1* BazaZamowien() { return zamBaza(BazaZamowienNumer); }
TBazaX1* BazaOfert() { return zamBaza(BazaOfertNumer); }
TBazaX1* BazaProForm() { return zamBaza(BazaProFormNumer); }
TBazaX1* BazaZamowienDostawcow() { return zamBaza(BazaZamowienDostawcowNumer); }

void ZarejestrujZamowienia()
{
    // Also on a repeated call: the follow-up must stay joined after a test resets the services.
    StoreServices().PoDodaniu = &PoDodaniuDoBazy;
    // The stores exist before the numbering series are made, which bind to them by file name;
    // their files are read on first use.
    BazaZaliczek();
    BazaOfert();
    BazaProForm();
    BazaZamowien();
    BazaZamowienDostawcow();
    // The order's class stands for the whole group: once it is registered the others are too, so a
    // repeated call stops here and does not register them twice.
    if (FindClassById(ZamowienieClassId))
        return;
    ZarejestrujKlase(TFaZaliczkowa::StaticClass(), FaZaliczkowaClassId, BazaZaliczekNumer);
    ZarejestrujKlase(TOferta::StaticClass(), OfertaClassId, BazaOfertNumer);
    ZarejestrujKlase(TProForma::StaticClass(), ProFormaClassId, BazaProFormNumer);
    ZarejestrujKlase(TZamowienie::StaticClass(), ZamowienieClassId, BazaZamowienNumer);
    ZarejestrujKlase(TZamDostawy::StaticClass(), ZamDostawyClassId, BazaZamowienDostawcowNumer);
}

// Runs as the stores' follow-up to adding an object and ignores anything that is not an invoice
// type. ListaWplat may give no list at all, which means the same as an empty one: no payments to
// move.
void PoDodaniuDoBazy(TBazaX1& baza, TWoxObject& obiekt)
{
    auto* faktura = dynamic_cast<TFaktura*>(&obiekt);
    if (!faktura)
        return;
    auto* zaliczka = dynamic_cast<TFaZaliczkowa*>(faktura);
    TWoxList* czekajace = zaliczka ? zaliczka->ListaWplat(false) : nullptr;
    if (czekajace && czekajace->Count() > 0) {
        // The version just written still carries the payments; the next one no longer does, so a
        // later read does not count them twice. The payments in their store and that version are
        // one unit: undone, the document keeps its payments as its first version holds them.
        TTransakcjaBaz zapis;
        // The payments leave the document first, so that the version written next is the one
        // without them.
        zaliczka->PrzeniesWplatyDoBazy();
        baza.ZapiszObiekt(zaliczka);
        if (zaliczka->IsInRegisteredStore())
            zaliczka->ZapiszDoSQL(0, true, true);
        // Memory and store now agree, so the move must not leave the document looking as if it had
        // unsaved changes.
        zaliczka->SetModified(false);
        // Undone, the store holds the document as its first version: the copy is made of that.
        if (!zapis.Zatwierdz()) {
            // The object is fetched anew by GUID instead of using the old pointer, which may no
            // longer be the one the store holds. If it is not found, there is nothing to copy.
            faktura = dynamic_cast<TFaktura*>(baza.ZnajdzWgGUID(faktura->sGUID()));
            if (!faktura)
                return;
        }
    }
    // A new sales document has its electronic copy at once, not at its first change.
    faktura->ZapiszKopiePoZapisie();
}
