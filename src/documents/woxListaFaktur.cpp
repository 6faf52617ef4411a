/*
 * Collects documents into a list by running each stored object through a chain of filters.
 * WczytajListe wraps a single store and hands over to WczytajListeZBaz, which first works out
 * which files to read, then loads them when needed, filters their objects and sorts the merged
 * result once. The kind, payment and text tests are separate functions that the loop calls for
 * each document. Problems are contained at two levels, one document or one store, while an abort
 * leaves the whole load.
 */
#include "documents/woxListaFaktur.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJednostki.h"
#include "core/woxStatus.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "platform/Clock.h"
#include "shell/woxDiagnostyka.h"
#include "shell/woxPostep.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

#include <QDate>

namespace {

const QString crlfListy = QStringLiteral("\r\n");

bool odczytujUsunieteListy()
{
    // With no hook set the answer is false, so deleted documents stay out of the lists.
    return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete();
}

// A dispatch date or a waybill number is enough on its own, so a document with a number but no
// date already counts as sent.
bool wyslanaListy(TFaktura& dok) { return dok.DataWysylkiWZ_PrzyjeciaPZ() != 0 || !dok.NrListuPrzewozowego().isEmpty(); }

// Restores the cursor and the status display whatever way the loader leaves.
struct KursorListy {
    KursorListy()
    {
        if (DiagnostykaHooks.KursorKlepsydra)
            DiagnostykaHooks.KursorKlepsydra();
    }
    ~KursorListy()
    {
        if (DiagnostykaHooks.KursorPrzywroc)
            DiagnostykaHooks.KursorPrzywroc();
        // Runs even when no cursor hook is set, so a status shown by the loader does not outlive
        // it.
        UkryjPostep();
    }
};

} // namespace

QVector<TBazaX1*> TablicaBazX1(std::initializer_list<TBazaX1*> bazy) { return QVector<TBazaX1*>(bazy); }

bool PasujeRodzajListy(TFaktura& dok, quint8 rodzaj)
{
    switch (rodzaj) {
    case rlZwykle:
        // The ordinary kind is defined by exclusion. Advance invoices are not excluded here, so
        // one can pass both this filter and rlZaliczkowe. The other kinds can overlap too: a
        // correction that is also an internal document passes rlKorekty and rlWewnetrzne.
        return !dok.PoleProForma() && !dok.Korekta() && !dok.PoleWewnetrzna() && !dok.FakturaUnijna()
               && !dok.JestKlasy("TParagon") && !dok.JestKlasy("TFaVATmarza");
    case rlKorekty:
        return dok.Korekta();
    case rlWewnetrzne:
        return dok.PoleWewnetrzna();
    case rlMarza:
        return dok.JestKlasy("TFaVATmarza");
    case rlUnijne:
        return dok.FakturaUnijna();
    case rlZaliczkowe:
        return dok.JestKlasy("TFaZaliczkowa");
    default:
        return true;
    }
}

bool PasujePlatnoscListy(TFaktura& dok, quint8 platnosc)
{
    switch (platnosc) {
    case plDoZaplaty:
        // Tests only for zero, which makes this the exact opposite of plZaplacone; between them
        // the two filters cover every document.
        return !dok.DoZaplaty().isZero();
    case plZaplacone:
        return dok.DoZaplaty().isZero();
    // Narrower than plDoZaplaty: it also needs a due date that has passed and an amount above
    // zero.
    case plPrzeterminowane:
        return dok.Przeterminowana();
    case plOplaconePoTerminie:
        return dok.OplaconaPoTerminie();
    case plWyslane:
        return wyslanaListy(dok);
    case plNiewyslane:
        return !wyslanaListy(dok);
    default:
        return true;
    }
}

bool TFaktura::PozycjeZawierajaTekst(const QString& tekst)
{
    // Stops at the first matching line; a position that yields no line is skipped.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->ZawieraTekst(tekst))
            return true;
    return false;
}

void TFaktura::WczytajListe(const TwoxClass& klasa, TBazaX1* baza, TwoxTempList& lista, const QString& formaPlatnosci,
                            quint8 rodzaj, quint8 platnosc, const QString& szukaj, TDateTime od, TDateTime do_)
{
    // The empty document number switches the number filter off.
    WczytajListeZBaz(klasa, TablicaBazX1({baza}), lista, QString(), formaPlatnosci, rodzaj, platnosc, szukaj, od, do_);
}

void TFaktura::WczytajListeZBaz(const TwoxClass& klasa, const QVector<TBazaX1*>& bazy, TwoxTempList& lista,
                                const QString& numer, const QString& formaPlatnosci, quint8 rodzaj, quint8 platnosc,
                                const QString& szukaj, TDateTime od, TDateTime do_)
{
    // Must stay a named local: its destructor restores the cursor at the end of the function, also
    // when an abort passes through.
    KursorListy kursor;
    // The list only refers to the stored documents: emptied, never freed.
    lista.Oproznij();

    // A yearly archive outside the period is never opened; untagged extra files always are.
    QVector<TBazaX1*> doCzytania;
    for (TBazaX1* baza : bazy) {
        if (!baza)
            continue;
        // The extra files of a store go in before the store itself. With a period inside 2023, a
        // file tagged 2022 is left out, one tagged 2023 is read, and one tagged 0 is read whatever
        // the period.
        for (const TBazaX1::TPlikDodatkowy& plik : baza->PlikiDodatkowe())
            if (plik.Baza && (plik.Tag == 0 || YearInRange(plik.Tag, od, do_)))
                doCzytania << plik.Baza;
        doCzytania << baza;
    }
    // Split once here, because the words are the same for each document tested below.
    const QStringList slowa = SplitQueryWords(szukaj);
    const bool usuniete = odczytujUsunieteListy();

    // The general loading message appears only if at least one of the chosen files is still
    // unread.
    bool trzebaWczytac = false;
    for (TBazaX1* baza : doCzytania)
        trzebaWczytac = trzebaWczytac || !baza->Wczytano();
    if (trzebaWczytac)
        PokazStatusJoin({QStringLiteral("Wczytuję bazy danych")});

    for (TBazaX1* baza : doCzytania) {
        try {
            if (!baza->Wczytano()) {
                PokazStatusJoin({QStringLiteral("Wczytuję bazę"), baza->GetNazwaWyswietlana(),
                                 QStringLiteral("(%1)").arg(SizeText(1, QLatin1Char(','), baza->RozmiarPliku()))});
                baza->WczytajJesliTrzeba();
            }
            // Counted after the load, since an unread store could not give its real number of
            // objects. The message below needs more than 1000 of them: 1000 stays quiet, 1001
            // shows it.
            const int ile = baza->Count();
            if (ile > 1000)
                PokazStatusJoin({QStringLiteral("Przygotowuję listę z bazy"), baza->GetNazwaWyswietlana(),
                                 QStringLiteral("(%1)").arg(ile)});
            for (int i = ile - 1; i >= 0; --i) {
                T_WoxBaseObject* obiekt = baza->GetItem(i);
                // The inner try limits a failure to one document: it is reported and the loop goes
                // on with the next one.
                try {
                    if (!obiekt || !obiekt->InheritsFrom(klasa))
                        continue;
                    // The class asked for comes from the caller and need not be a document class,
                    // so the cast is checked separately.
                    auto* dok = dynamic_cast<TFaktura*>(obiekt);
                    if (!dok)
                        continue;
                    if (dok->GetUsuniety() && !usuniete)
                        continue;
                    if (!DateInRange(false, dok->DataWystawienia(), od, do_))
                        continue;
                    // An empty number or payment form means no such filter; a given one is
                    // compared as a whole, not as a fragment.
                    if (!numer.isEmpty() && !SameTextEx(dok->Numer(), numer))
                        continue;
                    if (!PasujePlatnoscListy(*dok, platnosc) || !PasujeRodzajListy(*dok, rodzaj))
                        continue;
                    // Each word must be found, but not all in the same place: for two words, one
                    // may match a document line and the other the buyer. An empty query has no
                    // words, so the flag stays true and the document passes.
                    bool wszystkie = true;
                    for (const QString& slowo : slowa) {
                        const TDane* nabywca = dok->NabywcaIfAny();
                        if (!dok->ZawieraTekst(slowo) && !dok->PozycjeZawierajaTekst(slowo)
                            && !(nabywca && MatchesDane(slowo, *nabywca))) {
                            wszystkie = false;
                            break;
                        }
                    }
                    if (!wszystkie)
                        continue;
                    if (!formaPlatnosci.isEmpty() && !SameTextEx(dok->FormaPlatnosci(), formaPlatnosci))
                        continue;
                    lista.Add(dok);
                } catch (const EAbort&) {
                    // Caught ahead of the general handler so that an abort ends the load instead
                    // of being reported as a faulty document. The list then keeps what was added
                    // so far, unsorted.
                    throw;
                } catch (const std::exception& e) {
                    MsgInfoJoin({QString(QStringLiteral("Wystąpił problem z obiektem.") + crlfListy + QStringLiteral("obiekt:")),
                                 obiekt ? obiekt->GetClassTitle() : QString(),
                                 QString(crlfListy + QStringLiteral("baza danych:")), baza->GetNazwaWyswietlana(),
                                 QString(crlfListy + QString::fromUtf8(e.what()))});
                }
            }
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // A store that fails is reported and the remaining ones are still read; documents it
            // had already added stay in the list.
            MsgInfoJoin({QString(QStringLiteral("Wystąpił problem z bazą danych.") + crlfListy + QStringLiteral("baza danych:")),
                         baza->GetNazwaWyswietlana(), QString(crlfListy + QString::fromUtf8(e.what()))});
        }
    }
    PokazStatusJoin({QStringLiteral("Sortuję przygotowaną listę"), QStringLiteral("(%1)").arg(lista.Count())});
    // Sorting waits until the end because documents were appended store by store, so their order
    // across stores is not yet settled.
    lista.SortByKind(1, 1);
}
