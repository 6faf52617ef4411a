/*
 * Lists the cost invoices of one community in a grid and runs the commands on them. Refill walks
 * the whole cost store and keeps the costs that match the community, the period of the bar and the
 * text filter, so the commands that add or edit costs call it again at their end. Commands on an
 * existing cost take it from wybrany(), which stops them when the row holds none. New costs,
 * clones and corrections all go through DodajIPokaz into that same store. The community in w_ must
 * be set before the commands that read its GUID, name or address are used.
 */
#include "modules/housing/ui/TeWspolnota_Koszty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "documents/ui/TeNotyKorygujace.h"
#include "documents/woxNotaKorygujaca.h"
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

TeWspolnota_Koszty::TeWspolnota_Koszty(QWidget* owner) : TWspolnotaOknoListy(owner, QStringLiteral("Koszty wspólnoty"), 1200, 560)
{
    auto* pasek = new QHBoxLayout;
    WspPrzycisk(pasek, this, QStringLiteral("Nowy koszt wspólnoty"), "bNowy", [this] { bNowyClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Rozlicz"), "bRozlicz", [this] { bRozliczClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Korekta"), "bKorekta", [this] { bKorektaClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Sklonuj"), "bSklonuj", [this] { bSklonujClick(); })
        ->setToolTip(QStringLiteral("Duplikuj"));
    WspPrzycisk(pasek, this, QStringLiteral("Dokumenty kosztowe"), "bDokumenty", [this] { bDokumentyClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // The place of a heading is its column number in Refill and in the colour handler: "lp" is 0,
    // "do zapłaty" is 12, "powt." is 14. A heading put in the middle shifts those numbers, and the
    // list of widths needs an entry for it at the same place.
    UtworzSiatke(this,
               {QStringLiteral("lp"), QStringLiteral("numer nasz"), QStringLiteral("Wspólnota"), QStringLiteral("numer obcy"),
                QStringLiteral("kategoria"), QStringLiteral("data wyst."), QStringLiteral("data wpływu"),
                QStringLiteral("dostawca"), QStringLiteral("NIP"), QStringLiteral("PDF"), QStringLiteral("netto"),
                QStringLiteral("brutto"), QStringLiteral("do zapłaty"), QStringLiteral("termin"), QStringLiteral("powt.")},
               {32, 90, 130, 100, 90, 75, 75, 200, 90, 40, 75, 75, 75, 75, 45});
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    WspPozycja(pm, this, QStringLiteral("Nowy koszt..."), [this] { bNowyClick(); });
    WspPozycja(pm, this, QStringLiteral("Sklonuj..."), [this] { bSklonujClick(); });
    WspPozycja(pm, this, QStringLiteral("Dokumenty kosztowe wspólnoty..."), [this] { bDokumentyClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Zmień..."), [this] { bZmienClick(); });
    WspPozycja(pm, this, QStringLiteral("Drukuj"), [this] { bDrukujClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Płatności do faktury"), [this] { bRozliczClick(); });
    pm->addSeparator();
    QMenu* inne = pm->addMenu(QStringLiteral("Inne"));
    WspPozycja(inne, this, QStringLiteral("Wprowadź korektę..."), [this] { bKorektaClick(); });
    WspPozycja(inne, this, QStringLiteral("Nota korygująca"), [this] { bNotaClick(); });
    inne->addSeparator();
    WspPozycja(inne, this, QStringLiteral("Drukuj wykaz..."), [this] { bWykazClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // what is still to pay stands out in amber
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool, QColor& tlo, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TFaKosztowa*>(obj);
        if (kol == 12 && k && k->DoZaplaty() > Currency())
            tlo = QColor(255, 214, 74);
    };
}

void TeWspolnota_Koszty::Refill()
{
    TwoxTempList lista;
    // Without a community the list stays empty and the grid is still filled from it, so rows of an
    // earlier fill do not remain.
    if (w_) {
        const QString guid = w_->sGUID();
        const QString filtr = eFiltr->text().trimmed();
        TBazaX1* b = BazaKosztow();
        for (int i = 0; i < b->Count(); ++i) {
            auto* k = dynamic_cast<TFaKosztowa*>(b->GetItem(i));
            // a cost without a community belongs to none
            if (!k || k->GetUsuniety() || k->GUID_Wspolnoty().isEmpty() || k->GUID_Wspolnoty() != guid)
                continue;
            // The period is tested on the day of receipt, not of issue: an invoice issued on 30
            // January and received on 3 February is missing with the bar on January and listed
            // with it on February.
            if (!WOkresie(k->DataWplywu()))
                continue;
            // A cost passes the text filter when either its own data or the data of its
            // NabywcaIfAny() matches. A cost without that party can match by its own data only,
            // and an empty filter lets every cost through.
            if (!filtr.isEmpty() && !k->PasujeDoFiltra(filtr) && !(k->NabywcaIfAny() && MatchesDane(filtr, *k->NabywcaIfAny())))
                continue;
            lista.Add(k);
        }
    }
    WypelnijTabeleKlasy(&TFaKosztowa::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* k = dynamic_cast<TFaKosztowa*>(obj);
                            if (!k)
                                return;
                            g->PutText(row, 1, k->Numer());
                            g->PutText(row, 2, k->OpisWspolnoty());
                            g->PutText(row, 3, k->NrObcegoDokumentu());
                            g->PutText(row, 4, k->Kategoria());
                            g->PutDate(row, 5, k->DataWystawienia(), pfData);
                            g->PutDate(row, 6, k->DataWplywu(), pfData);
                            g->PutText(row, 7, SafeDaneText(k->NabywcaIfAny(), 1));
                            // The party may be missing, so its NIP is read behind a null check and
                            // the cell gets an empty text instead.
                            g->PutText(row, 8, k->NabywcaIfAny() ? k->NabywcaIfAny()->NIP() : QString());
                            g->PutBool(row, 9, k->JestZalacznikPDF(), pfBoolean);
                            g->PutCurrency(row, 10, k->Netto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 11, k->Brutto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 12, k->DoZaplaty(), pfKwotaBezWaluty);
                            g->PutDate(row, 13, k->TerminPlatnosci(), pfData);
                            g->PutBool(row, 14, k->Powtarzalna(), pfBoolean);
                        },
                        this);
}

// Without a cost in the row the commands say so and touch nothing.
TFaKosztowa* TeWspolnota_Koszty::wybrany()
{
    // The cast gives null for an empty row and for an object of another class alike, and
    // WspWymagajWiersza ends the command in both cases. Callers use the result without testing it
    // and depend on that.
    auto* k = dynamic_cast<TFaKosztowa*>(sg->CurrentObject());
    WspWymagajWiersza(k != nullptr, QStringLiteral("koszt"));
    return k;
}

void TeWspolnota_Koszty::bNowyClick()
{
    // The GUID given here is what Refill compares, so the new cost shows up in this window,
    // provided that its day of receipt and the text filter let it through.
    DodajIPokaz(sg, BazaKosztow(), TFaKosztowa::CreateDlaWspolnoty(w_->sGUID()), false);
    Refill();
}

void TeWspolnota_Koszty::bSklonujClick()
{
    DodajIPokaz(sg, BazaKosztow(), TFaKosztowa::CreateKlon(*wybrany()), false);
    Refill();
}

void TeWspolnota_Koszty::bKorektaClick()
{
    // The cost is fetched before the question, so without a selected row there is nothing to
    // confirm.
    TFaKosztowa* zrodlo = wybrany();
    if (!Komunikat({QStringLiteral("Zostanie przygotowana całkowita korekta faktury kosztowej."), QStringLiteral("\r\n"),
                    QStringLiteral("Zmień ją tak, aby odpowiadała faktycznie otrzymanej korekcie!")}))
        return;
    // The correction starts as a clone, and only the clone is changed. Every item has the sign of
    // its quantity turned, 3 becoming -3, which makes it cancel the whole invoice; the user then
    // cuts it down to the correction really received.
    TFaKosztowa* k = TFaKosztowa::CreateKlon(*zrodlo);
    for (int i = 0; i < k->IlePozycji(); ++i)
        if (auto* t = k->Pozycja(i))
            t->SetIlosc(-t->GetIlosc());
    DodajIPokaz(sg, BazaKosztow(), k, false);
    Refill();
}

void TeWspolnota_Koszty::bZmienClick()
{
    // Called for its check alone: the result is dropped, and EdytujWybrany takes the row from the
    // grid itself.
    wybrany();
    EdytujWybrany(sg);
    Refill();
}

void TeWspolnota_Koszty::bDrukujClick() { wybrany()->Drukuj(); }

void TeWspolnota_Koszty::bRozliczClick()
{
    wybrany();
    static_cast<TFaKosztowa*>(sg->RequireObject(&TFaKosztowa::StaticClass()))->EdytujWplaty();
    Refill();
}

void TeWspolnota_Koszty::bNotaClick()
{
    TFaKosztowa* k = wybrany();
    // The window of the notes is opened by its class name, and the note is created only once that
    // window is there. It is added to the notes' store and shown in their grid, so this list needs
    // no refill.
    auto* noty = qobject_cast<TeNotyKorygujace*>(UruchomOkno(QStringLiteral("TeNotyKorygujace")));
    if (!noty)
        return;
    DodajIPokaz(noty->sg, BazaNotKorygujacych(), TNotaKorygujaca::CreateDoDokumentu(k), false);
}

void TeWspolnota_Koszty::bWykazClick()
{
    // The printout's heading: name and address of the community, then the period of the bar after
    // a line break.
    const QString tytul = JoinScalarValues({w_->Nazwa(), QStringLiteral(" · "), w_->Dane()->AdresKodMiasto(),
                                            QStringLiteral("<BR>"), belka->GetOkresTekst()});
    DrukujTabele(sg, tytul, 1);
}

void TeWspolnota_Koszty::bDokumentyClick()
{
    // The documents window can save new costs into the same store, so the list is read again
    // whichever way that window was closed.
    TeWspolnota_Koszty_Dokumenty::Pokaz(*w_);
    Refill();
}

bool TeWspolnota_Koszty::Pokaz(TWspolnota& wspolnota) { return WspPokazOknoListy<TeWspolnota_Koszty>(wspolnota); }
