/*
 * Builds the window that lists advance invoices beside the orders they belong to, and starts
 * further invoices from a selected row. Refill() reads the invoices for the current period and
 * text filter and writes one grid row for each, looking up the order as it goes. The buttons and
 * the menu share the same click methods. Those that work on a row go through wybrana() or
 * zamowienie(), which end the action when there is nothing to work on, and the methods that issue
 * an advance or show an order call Refill() afterwards.
 */
#include "sales/ui/TeZaliczki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxZamowienia.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// Shared reply of the two KSeF buttons and the two KSeF menu items. It needs nothing from the
// window, so it is passed as a plain function and not as a lambda that captures this.
void zalKolejnaAktualizacja() { MsgInfo(QStringLiteral("Funkcja będzie dostępna w kolejnej aktualizacji.")); }
} // namespace

TeZaliczki::TeZaliczki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZaliczki"));
    setWindowTitle(QStringLiteral("Zaliczki"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bKlasycznaFakturaZaliczkowa = PrzyciskRozliczen(this, pasek, QStringLiteral("bKlasycznaFakturaZaliczkowa"),
                                                QStringLiteral("Klasyczna faktura zaliczkowa"), [this] { bKlasycznaFakturaZaliczkowaClick(); });
    bKlasycznaFakturaKoncowa = PrzyciskRozliczen(this, pasek, QStringLiteral("bKlasycznaFakturaKoncowa"), QStringLiteral("Klasyczna faktura końcowa"),
                                             [this] { Fakturakocowa1Click(); });
    bFakturaKSEF_ZAL = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF_ZAL"), QStringLiteral("Faktura ZAL"), zalKolejnaAktualizacja);
    bFakturaKSEF_ROZ = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF_ROZ"), QStringLiteral("Faktura ROZ"), zalKolejnaAktualizacja);
    bJakToDziala = PrzyciskRozliczen(this, pasek, QStringLiteral("bJakToDziala"), QStringLiteral("Jak to działa?"), [] { PokazPomocZamowienKSEF(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // The captions must stay in the order of the kz enum in the header, because Refill() writes
    // cells by those numbers: kzKlient is 4 and "klient" is the fifth caption, counting from 0. A
    // column added or moved here has to be added or moved there too.
    sg = SiatkaRozliczen(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("dokument"), QStringLiteral("numer"), QStringLiteral("data wyst."),
                      QStringLiteral("klient"), QStringLiteral("NIP"), QStringLiteral("data zapłaty"), QStringLiteral("brutto"),
                      QStringLiteral("VAT"), QStringLiteral("netto"), QStringLiteral("numer zam."), QStringLiteral("data zam."),
                      QStringLiteral("zamówienie na"), QStringLiteral("na kwotę"), QStringLiteral("% zam."), QStringLiteral("końcowa")});
    sg->SetColWidth(kzKlient, 220);
    sg->SetColWidth(kzZamowienieNa, 220);
    uklad->addWidget(sg, 1);
    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Klasyczna faktura zaliczkowa..."), [this] { bKlasycznaFakturaZaliczkowaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Klasyczna faktura końcowa"), [this] { Fakturakocowa1Click(); });
    PozycjaListy(this, pm, QStringLiteral("Utwórz zamówienie i zaliczkę do niego"), [this] { ZamowienieIZaliczkaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Kolejna zaliczka do tego samego zamówienia"), [this] { KolejnaZaliczkaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Pokaż zamówienie"), [this] { PokazZamowienieClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF ZAL (zaliczkowa)"), zalKolejnaAktualizacja);
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF ROZ (rozliczeniowa)"), zalKolejnaAktualizacja);
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj"), [this] { wybrana()->Drukuj(); });
    PozycjaListy(this, pm, QStringLiteral("Wyślij mailem"), [this] { wybrana()->EnsurePdf(); });
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz"), [this] { wykazClick(); });
    sg->SetMenu(pm);
    // wybrana() can cancel the action, so the double click runs inside RunHandler, as the refill
    // in showEvent() does.
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { wybrana()->Drukuj(); }); };
}

// The grid is a child widget that Qt deletes only after this body has run, so sg still exists when
// it is cleared here.
TeZaliczki::~TeZaliczki() { WyczyscTabele(sg, this); }

void TeZaliczki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Must be set before Refill(), which returns at once while the flag is false. The flag is
    // never reset, so each later show event reads the list again.
    gotowe_ = true;
    RunHandler([this] { Refill(); });
}

void TeZaliczki::Refill()
{
    // Refill() is public and invokable, so it can be called before the window has been shown. Such
    // a call does nothing, and the first show event fills the grid.
    if (!gotowe_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaZaliczkowa::StaticClass(), BazaZaliczek(), lista, QString(), rlWszystkie, plWszystkie, FiltrListy(),
                           od, do_);
    WypelnijTabeleKlasy(&TFaZaliczkowa::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFaZaliczkowa*>(obj);
                            if (!f)
                                return;
                            g->PutText(row, kzDokument, QString(f->NazwaDokumentu() + u' ' + f->DopisekDokumentu()).trimmed());
                            g->PutText(row, kzNumer, f->Numer());
                            g->PutDate(row, kzDataWyst, f->DataWystawienia());
                            // An invoice without a buyer gets an empty cell; the check keeps the
                            // row from dereferencing null.
                            g->PutText(row, kzKlient, f->Nabywca() ? f->Nabywca()->OpisKrotki() : QString());
                            g->PutText(row, kzNIP, f->NIPnabywcy());
                            g->PutCurrency(row, kzBrutto, f->Brutto(), pfZlGr);
                            g->PutCurrency(row, kzVAT, f->VAT(), pfZlGr);
                            g->PutCurrency(row, kzNetto, f->Netto(), pfZlGr);
                            // The order is looked up for each invoice. When there is none, the
                            // columns from kzNumerZam to kzKoncowa are not written and the row
                            // shows only the invoice's own data.
                            if (TZamowienie* z = ZamowienieZaliczki(*f)) {
                                g->PutText(row, kzNumerZam, z->Numer());
                                g->PutDate(row, kzDataZam, z->DataWystawienia());
                                g->PutText(row, kzZamowienieNa, z->ListaPozycji());
                                g->PutCurrency(row, kzNaKwote, z->Brutto(), pfZlGr);
                                g->PutText(row, kzProcent, ProcentZamowienia(*f, *z));
                                g->PutText(row, kzKoncowa, z->NumerFaktury());
                            }
                        },
                        this);
}

TFaZaliczkowa* TeZaliczki::wybrana()
{
    // The cast relies on WybranyWiersz() being asked for TFaZaliczkowa rows only. Callers
    // dereference the result without a check.
    return static_cast<TFaZaliczkowa*>(WybranyWiersz(sg, &TFaZaliczkowa::StaticClass()));
}

TZamowienie* TeZaliczki::zamowienie()
{
    // An action with no selected invoice ends inside wybrana(), before the order is looked up.
    TZamowienie* z = ZamowienieZaliczki(*wybrana());
    // An invoice without an order ends the action here, so callers can dereference the result
    // without testing it.
    if (!z)
        AbortMsg();
    return z;
}

void TeZaliczki::bKlasycznaFakturaZaliczkowaClick()
{
    // without an open order the picker would close at once: the user hears why
    TWoxStrings otwarte;
    // The list serves only to count the open orders; the choice itself is made in
    // WybierzZamowienie().
    WypelnijListeNajnowszych(otwarte, BazaZamowien(), TZamowienie::StaticClass(), ZamowienieOtwarte);
    if (otwarte.Count() == 0)
        MsgErrorAbort(QStringLiteral("Nie ma otwartych zamówień."));
    // Null means that no order was chosen. Nothing has changed then, so the grid is not read
    // again.
    TZamowienie* z = WybierzZamowienie(true);
    if (!z)
        return;
    z->WystawZaliczke();
    Refill();
}

void TeZaliczki::Fakturakocowa1Click() { FakturaKoncowaZamowienia(*zamowienie()); }

void TeZaliczki::ZamowienieIZaliczkaClick()
{
    auto* z = new TZamowienie();
    // The advance is issued only if the new order was accepted into the list. The refill below
    // runs in both cases.
    if (DodajDoListy(BazaZamowien(), z, false))
        z->WystawZaliczke();
    Refill();
}

void TeZaliczki::KolejnaZaliczkaClick()
{
    // The selected invoice serves only to find its order; the next advance is issued from that
    // order.
    zamowienie()->WystawZaliczke();
    Refill();
}

void TeZaliczki::PokazZamowienieClick()
{
    zamowienie()->PokazObiekt();
    Refill();
}

void TeZaliczki::wykazClick() { DrukujWykazListy(sg, OkresListyTekst()); }
