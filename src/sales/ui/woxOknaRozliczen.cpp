/*
 * Holds the parts that the sales list windows share, as free functions working on the window, grid
 * or menu passed in. The period and the text filter are read from the main window's controls at
 * each call, with a neutral answer when a control does not exist. The grid made by
 * SiatkaPozycjiZamowien is filled by PokazPozycjeZamowien; the two are tied only by column
 * numbers, so they have to change together. ZarejestrujOknaRozliczen enters the window classes
 * under their names.
 */
#include "sales/ui/woxOknaRozliczen.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "sales/ui/TeFaktury_Nierozliczone.h"
#include "sales/ui/TeNoty.h"
#include "sales/ui/TeOferty.h"
#include "sales/ui/TeProFormy.h"
#include "sales/ui/TeRozliczenia.h"
#include "sales/ui/TeWezwania.h"
#include "sales/ui/TeWplaty.h"
#include "sales/ui/TeZaliczki.h"
#include "sales/ui/TeZamowienia.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>

// Starts with its functions empty, and calling an empty std::function throws, so a caller has to
// test a hook before using it.
TListaZamowienKSEFHooks ListaZamowienKSEFHooks;

void OkresListy(TDateTime& od, TDateTime& do_)
{
    // Both dates are cleared first, so the caller's old values never survive when there is no bar.
    od = do_ = 0;
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
}

// Trimming makes a filter of spaces only count as no filter.
QString FiltrListy() { return GlownyFiltr ? GlownyFiltr->text().trimmed() : QString(); }

// The fallback text matches the 0 and 0 that OkresListy gives without the bar: no limit on the
// period.
QString OkresListyTekst() { return GlownaBelka ? GlownaBelka->GetOkresTekst() : QStringLiteral("wszystko"); }

TwoxGrid* SiatkaRozliczen(QWidget* okno, const QString& nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(okno, nazwa, naglowki, 90);
}

TwoxClickableLabel* PrzyciskRozliczen(QWidget* okno, QBoxLayout* pasek, const QString& nazwa, const QString& napis,
                                  const std::function<void()>& akcja)
{
    auto* b = new TwoxClickableLabel(okno);
    b->setObjectName(nazwa);
    b->SetCaption(napis);
    // Eight pixels a character, but at least 80: a 6-letter caption gets 80 (48 is too little), a
    // 15-letter one gets 120.
    b->setMinimumWidth(std::max(80, int(napis.size()) * 8));
    pasek->addWidget(b);
    // The handler is captured by value, so the caller's std::function may go out of scope before
    // the click.
    b->OnClick = [akcja](T_woxLabel*) { RunHandler(akcja); };
    return b;
}

QAction* PozycjaListy(QWidget* okno, QMenu* menu, const QString& napis, const std::function<void()>& akcja,
                      const QKeySequence& klawisz)
{
    QAction* a = menu->addAction(napis);
    // A shortcut works only through a widget that holds the action, so the action is added to the
    // window as well as to the menu. With this context the key acts while the focus is in the
    // window or one of its children, and the same key can serve another list window.
    if (!klawisz.isEmpty()) {
        a->setShortcut(klawisz);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        okno->addAction(a);
    }
    // A disabled action ignores its shortcut too. For a live one the window is the connection's
    // context, so the handler is disconnected when the window is destroyed.
    if (!akcja)
        a->setEnabled(false);
    else
        QObject::connect(a, &QAction::triggered, okno, [akcja] { RunHandler(akcja); });
    return a;
}

TwoxGrid* SiatkaPozycjiZamowien(QWidget* okno)
{
    TwoxGrid* sg = SiatkaRozliczen(okno, QStringLiteral("sgDolny"),
                               {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("ilość"),
                                QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("rabat"), QStringLiteral("netto"),
                                QStringLiteral("brutto")});
    // Columns count from 0, so 2 is "nazwa", the same number PokazPozycjeZamowien writes the name
    // to.
    sg->SetColWidth(2, 260);
    return sg;
}

void PokazPozycjeZamowien(TwoxGrid* sgDolny, TFaktura* dokument, bool proForma, QWidget* okno)
{
    if (!dokument) {
        WyczyscTabele(sgDolny, okno);
        return;
    }
    // The callback writes columns 1 to 8 in the order of the headers in SiatkaPozycjiZamowien;
    // column 0, "lp", is not written here.
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sgDolny, dokument->Pozycje(), 0, false,
                        [proForma](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            // An object that is not a TTowar leaves its row without these values
                            // instead of stopping the fill.
                            if (!t)
                                return;
                            g->PutText(row, 1, t->EANstr());
                            g->PutText(row, 2, t->Nazwa());
                            // a pro forma shows the quantity with its unit, still as a quantity
                            g->PutCurrency(row, 3, t->Ilosc(), pfCurrency);
                            // Has to follow PutCurrency on the same cell, so that the text with
                            // the unit is the one left showing.
                            if (proForma)
                                row->SetText(3, t->IloscStr());
                            g->PutText(row, 4, t->jm());
                            g->PutCurrency(row, 5, t->Cena(), pfZlGr);
                            if (proForma)
                                g->PutText(row, 6, t->RabatStr());
                            else
                                g->PutCurrency(row, 6, t->RabatProcent(), pfProcent);
                            g->PutCurrency(row, 7, t->NettoNaFakturze(), pfZlGr);
                            g->PutCurrency(row, 8, t->BruttoNaFakturze(), pfZlGr);
                        },
                        okno);
}

void WyczyscTabele(TwoxGrid* sg, QWidget* okno)
{
    // Filling from an empty list goes the same way as a normal fill; no row callback is given
    // because there are no rows to write.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, okno);
}

TWoxBaseObject* WybranyWiersz(TwoxGrid* sg, const TwoxClass* klasa)
{
    TWoxBaseObject* o = sg->CurrentObject();
    // Without klasa a record of any class is accepted. Callers use the result unchecked only
    // because MsgErrorAbort does not come back here; if it did, a null or a record of the wrong
    // class would be returned.
    if (!o || (klasa && !o->InheritsFrom(*klasa)))
        MsgErrorAbort(QStringLiteral("Zaznacz najpierw w tabeli wiersz, którego dotyczy ta funkcja."));
    return o;
}

void DrukujWykazListy(TwoxGrid* sg, const QString& tytul) { DrukujTabele(sg, tytul, 1); }

QString DzisiajSlownie() { return LongDateText(Date()); }

void PokazPomocZamowienKSEF() { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-zamowienia-ksef.pdf")); }

void ZarejestrujOknaRozliczen()
{
    // The compiler does not compare the text with the class, so renaming a window means changing
    // both by hand.
    ZarejestrujOkno(QStringLiteral("TeFaktury_Nierozliczone"), FormClassOf<TeFaktury_Nierozliczone>());
    ZarejestrujOkno(QStringLiteral("TeWplaty"), FormClassOf<TeWplaty>());
    ZarejestrujOkno(QStringLiteral("TeRozliczenia"), FormClassOf<TeRozliczenia>());
    ZarejestrujOkno(QStringLiteral("TeOferty"), FormClassOf<TeOferty>());
    ZarejestrujOkno(QStringLiteral("TeProFormy"), FormClassOf<TeProFormy>());
    ZarejestrujOkno(QStringLiteral("TeZamowienia"), FormClassOf<TeZamowienia>());
    ZarejestrujOkno(QStringLiteral("TeNoty"), FormClassOf<TeNoty>());
    ZarejestrujOkno(QStringLiteral("TeWezwania"), FormClassOf<TeWezwania>());
    ZarejestrujOkno(QStringLiteral("TeZaliczki"), FormClassOf<TeZaliczki>());
}
