/*
 * Keeps KSeF metadata rows in one store per subject and compares them with the program's sales
 * invoices. A logged query result enters through PrzetworzPaczkeMetadanych, which copies into the
 * store the rows neither finder already knows and then marks the package processed, so it is taken
 * once. The matching functions later work from a stored row and keep what they found in its
 * Pamiec(), because the list asks for the same row again on every paint. ZarejestrujWymianeKSEF
 * has to run before the client can use any of this: it registers the classes and fills the hooks
 * through which packages and row states are requested.
 */
#include "ksef/exchange/ksefMetaFakturyKSEF.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxZnacznik.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/exchange/daneKsefMetadaneFaktur.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString mfCrlf = QStringLiteral("\r\n");

// Gives nullptr for a deleted row as well as for an object of another class, so the loops below
// can walk raw positions from 0 to Count() and need one test for both.
TMetaFaktura* mfWiersz(TBazaX1* b, int i)
{
    auto* w = dynamic_cast<TMetaFaktura*>(b->GetItem(i));
    return w && !w->GetUsuniety() ? w : nullptr;
}

// A copy of a row for the store: the store owns its rows alone, the call's list keeps its own.
std::unique_ptr<TMetaFaktura> mfKopia(const TMetaFaktura& w)
{
    auto k = std::make_unique<TMetaFaktura>();
    // The copy goes slot by slot over fixed ranges: strings 0 to 14, times 0 to 4, amounts 0 to 2.
    // A field added to the row outside these ranges is lost on the way to the store unless it is
    // copied here too. The source's Pamiec() is not carried over.
    for (int i = 0; i <= 14; ++i)
        k->SetString(i, w.GetString(i));
    for (int i = 0; i <= 4; ++i)
        k->SetDateTime(i, w.GetDateTime(i));
    for (int i = 0; i <= 2; ++i)
        k->SetCurrency(i, w.GetCurrency(i));
    k->SetBoolean1(0, w.GetBoolean1(0));
    k->SetBoolean1(1, w.GetBoolean1(1));
    // Of the integers only slot 2 is copied; the new row keeps its own values in the others.
    k->SetInteger(2, w.GetInteger(2));
    return k;
}

// Widens the range od..doD to take in d, with 0 standing for "not set" in all three. Feeding 0,
// 46030, 46010 and 46050 into an empty range gives 46010..46050. The first real date sets both
// ends, so a caller needs to test only one of them for 0.
void mfPoszerz(TDateTime d, TDateTime& od, TDateTime& doD)
{
    if (d == 0)
        return;
    if (od == 0 || d < od)
        od = d;
    if (doD == 0 || d > doD)
        doD = d;
}

} // namespace

TBazaX1* BazaMetaFakturKSEF(int Podmiot)
{
    // The store number is computed from the subject, so a value outside the three subjects must
    // stop here or it would address some unrelated store.
    if (Podmiot < tpSubject1 || Podmiot > tpSubject3)
        return nullptr;
    // The three stores are numbered consecutively in subject order: the second subject gives
    // baza_MetaFaktury1KSEF + 1.
    const int numer = baza_MetaFaktury1KSEF + Podmiot - tpSubject1;
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    // Loading happens here on demand, so callers can use Count() and GetItem() on the result at
    // once.
    b->WczytajJesliTrzeba();
    return b;
}

TDateTime OstatniePobranie(int Podmiot)
{
    // Starting from 0 covers an unknown subject, an empty store and rows without a download time
    // alike: all of them leave 0.
    TDateTime najnowsze = 0;
    if (TBazaX1* b = BazaMetaFakturKSEF(Podmiot))
        for (int i = 0; i < b->Count(); ++i)
            if (TMetaFaktura* w = mfWiersz(b, i); w && w->GetDateTime(4) > najnowsze)   // dataPobraniaAPI
                najnowsze = w->GetDateTime(4);
    return najnowsze;
}

TDateTime OstatniWodowskaz(int Podmiot)
{
    TDateTime najnowszy = 0;
    if (TBazaX1* b = BazaMetaFakturKSEF(Podmiot))
        for (int i = 0; i < b->Count(); ++i)
            if (TMetaFaktura* w = mfWiersz(b, i); w && w->dataWodowskazu() > najnowszy)
                najnowszy = w->dataWodowskazu();
    return najnowszy;
}

TMetaFaktura* ZnajdzMetaWgNumeruKSEF(TBazaX1* Baza, const QString& Numer)
{
    // a malformed number matches nothing: two rows that share it are not the same invoice
    if (!Baza || !PoprawnyNumerKSEF(Numer))
        return nullptr;
    // A linear search; the first match in store order is returned, and deleted rows never match.
    for (int i = 0; i < Baza->Count(); ++i)
        if (TMetaFaktura* w = mfWiersz(Baza, i); w && w->numerKSEF() == Numer)
            return w;
    return nullptr;
}

TMetaFaktura* ZnajdzMetaWgNIPiNumeru(TBazaX1* Baza, const QString& NIP, const QString& NumerFa)
{
    // The second key of a row, used beside the KSeF number. An empty invoice number or a NIP that
    // SprawdzNIP refuses matches nothing, so such rows can be recognised only by their KSeF
    // number. The NIP is compared here as exact text, not through TenSamNIP.
    if (!Baza || NumerFa.isEmpty() || !SprawdzNIP(NIP))
        return nullptr;
    for (int i = 0; i < Baza->Count(); ++i)
        if (TMetaFaktura* w = mfWiersz(Baza, i); w && w->nipSprzedawcy() == NIP && w->numerFa() == NumerFa)
            return w;
    return nullptr;
}

// The early returns leave Zrobione false and the package unchanged: another operation and an
// unknown subject return silently, a repeated package explains itself in Bledy. Past those checks
// the package is marked processed whatever happens to its rows.
TWynikPrzetworzeniaPaczki PrzetworzPaczkeMetadanych(TNawigacjaKSEF& Paczka)
{
    TWynikPrzetworzeniaPaczki wynik;
    if (Paczka.TypNawigacji() != tkInvoicesQueryMetadata)
        return wynik;
    TBazaX1* baza = BazaMetaFakturKSEF(Paczka.TypPodmiotu());
    if (!baza)
        return wynik;
    if (Paczka.Przetworzoona()) {
        wynik.Bledy = JoinScalarValues({QStringLiteral("Ta paczka"), Paczka.opisPaczki(), QStringLiteral("została już przetworzona"),
                                        DateTimeText(1, Paczka.DataPrzetworzenia()),
                                        QString(QLatin1Char('(') + ElapsedText(0, Paczka.DataPrzetworzenia()) + QLatin1Char(')'))});
        return wynik;
    }
    TKlepsydra klepsydra;
    PokazStatusJoin({QStringLiteral("Przetwarzam paczkę"), Paczka.opisPaczki()});
    QString bledy;
    TDateTime numerOd = 0, numerDo = 0, hwmOd = 0, hwmDo = 0;
    try {
        // Must come before Wyniki() is read. A result of another class, or a list carrying its own
        // Blad, leaves through the exception before any row reaches the store.
        Paczka.PrzetworzWyniki();   // the call log keeps the package's summary
        auto* lista = dynamic_cast<TMetaFaktury*>(Paczka.Wyniki());
        if (!lista)
            throw Exception(JoinScalarValues({QStringLiteral("W tej paczce"), Paczka.opisPaczki(), QStringLiteral("nie było metafaktur. Coś dziwnego.")}));
        if (!lista->Blad.isEmpty())
            throw Exception(JoinScalarValues({QStringLiteral("Paczka"), Paczka.opisPaczki(), QStringLiteral("jest odrzucona:"), lista->Blad}));
        // Walks from the last row to the first, so new rows enter the store in the reverse of the
        // list's order. The progress still counts upwards: with 5 rows, i = 4 shows 1 and i = 0
        // shows 5.
        for (int i = lista->Ile() - 1; i >= 0; --i) {
            const TMetaFaktura* w = lista->Wiersz(i);
            PokazPostepJoin(lista->Ile() - i, lista->Ile(), {QStringLiteral("Przetwarzam faktury z paczki"), Paczka.opisPaczki()});
            ++wynik.Wierszy;
            // One matching key is enough to call a row known. The store grows during the loop, so
            // a repeat inside one package is caught as well: the same valid KSeF number twice in
            // an otherwise new package gives Wierszy 2, Nowych 1 and Znanych 1.
            if (ZnajdzMetaWgNumeruKSEF(baza, w->numerKSEF()) || ZnajdzMetaWgNIPiNumeru(baza, w->nipSprzedawcy(), w->numerFa())) {
                ++wynik.Znanych;
                continue;
            }
            ++wynik.Nowych;
            // The two ranges cover only the rows added now, not the known ones, so the summary
            // shows what this package brought.
            mfPoszerz(w->dataNumeruKSEF(), numerOd, numerDo);
            mfPoszerz(w->dataWodowskazu(), hwmOd, hwmDo);
            // release() hands the copy over to the store; the row in lista stays with the package.
            baza->DodajObiekt(mfKopia(*w).release(), true);
        }
    } catch (const Exception& e) {
        // The exception ends the loop, not the function. Rows stored before it remain, the summary
        // is built from the counts reached so far, and the result carries Zrobione true together
        // with the error text.
        bledy = e.Message();
    } catch (const std::exception& e) {
        bledy = QString::fromUtf8(e.what());
    }
    const QString nazwa = baza->GetNazwaWyswietlana() + QLatin1Char('.');
    WoxValues v{QStringLiteral("Przetworzyłem"), qint64(wynik.Wierszy),
                PluralForm(wynik.Wierszy, QStringLiteral("metadaną faktury"), QStringLiteral("metadane faktur"), QStringLiteral("metadanych faktur")),
                QStringLiteral("KSEF."), mfCrlf};
    if (wynik.Nowych == 0)
        v << QStringLiteral("Żadnych nowych");
    else
        v << qint64(wynik.Nowych) << PluralForm(wynik.Nowych, QStringLiteral("nowa, dodana"), QStringLiteral("nowe, dodane"), QStringLiteral("nowych, dodanych"));
    v << QStringLiteral("do bazy") << nazwa;
    if (wynik.Znanych > 0)
        v << mfCrlf << qint64(wynik.Znanych) << QStringLiteral("już mam w bazie") << nazwa;
    // Testing the upper end is enough, since mfPoszerz sets both ends together.
    if (numerDo != 0)
        v << mfCrlf << QStringLiteral("Faktury od") << DateTimeText(0, numerOd) << QStringLiteral("do") << DateTimeText(0, numerDo)
          << QString(QLatin1Char('(') + ElapsedText(0, numerDo) + QLatin1Char(')'));
    if (hwmDo != 0)
        v << mfCrlf << QStringLiteral("Przyrostowy HWM od") << DateTimeText(0, hwmOd) << QStringLiteral("do") << DateTimeText(1, hwmDo)
          << QString(QLatin1Char('(') + ElapsedText(1, hwmDo) + QLatin1Char(')'));
    wynik.Opis = JoinScalarValues(v);
    wynik.Bledy = bledy;
    Paczka.SetDataPrzetworzenia(Now());
    // This flag is what the check at the top and the package scan look at, so from here on the
    // package is skipped by both.
    Paczka.SetPrzetworzoona(true);
    Paczka.SetOpisPrzetwarzania(wynik.Opis);
    Paczka.SetBledyPrzetwarzania(bledy);
    wynik.Zrobione = true;
    UkryjStatus();
    return wynik;
}

// Answers from the row's memory when it can and searches the sales store otherwise. Pamiec() is
// writable through a const row, which lets the painting code call this freely.
TFaktura* ZnajdzFaktureSprzedazy(const TMetaFaktura& Wiersz)
{
    TMetaFaktura::TPamiecWiersza& pamiec = Wiersz.Pamiec();
    TBazaX1* b = BazaFaktur();
    if (!pamiec.GuidFaktury.isEmpty()) {
        // The memory holds the document's GUID and not a pointer, so a document that has gone
        // since the last call shows up as a failed lookup instead of a dangling pointer.
        if (auto* f = dynamic_cast<TFaktura*>(b->ZnajdzWgGUIDW(pamiec.GuidFaktury, nullptr, false)))
            return f;
        // deleted since it was found: dropped, and not looked for again while the row lives
        pamiec.GuidFaktury.clear();
        pamiec.FakturaUsunieta = true;
    }
    if (pamiec.FakturaUsunieta)
        return nullptr;
    const TDateTime od = EncodeDateTime(2026, 1, 1);
    // Goes backwards, so of several documents with the same number and seller the one latest in
    // the store wins.
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* f = dynamic_cast<TFaktura*>(b->GetItem(i));
        if (!f || f->GetUsuniety() || f->DataWystawienia() < od)
            continue;
        if (f->Numer() == Wiersz.numerFa() && TFakturaKSEF::TenSamNIP(f->NIPsprzedawcy(), Wiersz.nipSprzedawcy())) {
            pamiec.GuidFaktury = f->Znacznik().GuidString();
            return f;
        }
    }
    // A plain miss is not remembered, unlike a deletion: a sale entered later is found by the next
    // call, at the price of a full scan each time until then.
    return nullptr;
}

TXMLFaktura FakturaXMLWiersza(const TMetaFaktura& Wiersz)
{
    TMetaFaktura::TPamiecWiersza& pamiec = Wiersz.Pamiec();
    // Once read, the document is returned without looking at the disk, so a later change of the
    // file is not noticed here.
    if (pamiec.Dokument.Przypisany())
        return pamiec.Dokument;
    TMetadaneFaktury m;
    Wiersz.GetMetadane(m);
    // The seller is tested first: own seller gives 1, own buyer gives 2, neither gives 0 and no
    // file path. An invoice with the own company on both sides therefore counts as a sale.
    const int rodzaj = TFakturaKSEF::NIPFirmy(Wiersz.nipSprzedawcy()) ? 1 : TFakturaKSEF::NIPFirmy(Wiersz.idNabywcy()) ? 2 : 0;
    const QString plik = rodzaj > 0 ? TGotoKSEF::PlikFaktury(rodzaj, m) : QString();
    const QFileInfo fi(plik);
    if (plik.isEmpty() || !fi.exists())
        return {};
    // The list asks for the document in every paint: a file that could not be read and was
    // kept is asked about once, and read again only when it changes.
    const QString stempel = JoinValues(QStringLiteral("|"), {plik, qint64(fi.size()), qint64(fi.lastModified().toMSecsSinceEpoch())});
    if (pamiec.NieczytelnyPlik == stempel)
        return {};
    // The shared reader: a file that cannot be read is offered to be moved aside.
    TXMLFaktura d;
    if (TGotoKSEF::WczytajPlikFaktury(rodzaj, d, m))
        pamiec.Dokument = d;
    else if (QFileInfo::exists(plik))
        pamiec.NieczytelnyPlik = stempel;
    return d;
}

bool ZgodnaFaktura(const TMetaFaktura& Wiersz)
{
    TFaktura* f = ZnajdzFaktureSprzedazy(Wiersz);
    if (!f)
        return false;
    // The totals are taken in the invoice's currency, because the row's net and gross are in that
    // currency too.
    const TSumyPozycji s = f->SumaWalutowaStawek();
    // The row has no VAT in its own currency, so it is derived: gross 123 less net 100 must equal
    // the document's 23. The złoty VAT is compared separately with vatPLN. Dates are floored, so
    // the time of day does not matter, and any type other than "Vat" fails whatever the amounts.
    return s.Netto == Wiersz.nettoWaluta() && s.Brutto == Wiersz.bruttoWaluta()
           && s.VAT == Wiersz.bruttoWaluta() - Wiersz.nettoWaluta() && f->VAT() == Wiersz.vatPLN()
           && f->KodWaluty() == Wiersz.waluta() && Wiersz.typFaktury().compare(QLatin1String("Vat"), Qt::CaseInsensitive) == 0
           && std::floor(f->DataWystawienia()) == std::floor(Wiersz.dataWystawienia()) && f->Numer() == Wiersz.numerFa()
           && TFakturaKSEF::TenSamNIP(f->NIPsprzedawcy(), Wiersz.nipSprzedawcy())
           && TFakturaKSEF::TenSamNIP(f->NIPnabywcy(), Wiersz.idNabywcy());
}

bool MaPelneDaneKSEF(const TFaktura& dokument)
{
    // A single time left at 0 makes the data incomplete, even with a valid number;
    // SprawdzBrakiKSEF relies on this to pick the invoices to fill in.
    return PoprawnyNumerKSEF(dokument.NumerFakturyKSEF()) && dokument.DataGodzinaWysylkiDoKSEF() != 0 &&
           dokument.DataNumeruKSEF() != 0 && dokument.DataWodowskazuKSEF() != 0;
}

bool ZgodnaZMetadanymi(const TFaktura& dokument, const TMetadaneFaktury& m)
{
    // The times are compared exactly, not by day, so a value rounded on either side counts as a
    // difference.
    return dokument.NumerFakturyKSEF() == m.NumerKSEF && dokument.DataGodzinaWysylkiDoKSEF() == m.DataWyslania &&
           dokument.DataNumeruKSEF() == m.DataNumeruKSEF && dokument.DataWodowskazuKSEF() == m.DataWodowskazu;
}

bool UstawDaneKSEF(TFaktura& dokument, const TMetadaneFaktury& m)
{
    // The lock has to be released on both ways out: the handler unlocks before passing the
    // exception on, and the normal path unlocks below.
    dokument.Lock();
    try {
        dokument.SetNumerFakturyKSEF(m.NumerKSEF);
        dokument.SetDataGodzinaWysylkiDoKSEF(m.DataWyslania);
        dokument.SetDataNumeruKSEF(m.DataNumeruKSEF);
        dokument.SetDataWodowskazuKSEF(m.DataWodowskazu);
    } catch (...) {
        dokument.Unlock();
        throw;
    }
    dokument.Unlock();
    return true;
}

void ZarejestrujWymianeKSEF()
{
    // The class registrations are guarded, so a repeated call does not register the invoice record
    // class again.
    if (!FindClassById(FakturaKSEFClassId))
        ZarejestrujKlase(TFakturaKSEF::StaticClass(), FakturaKSEFClassId, BazaFakturKSEFNumer);
    // The metadata rows live in the three subject stores.
    if (TWoxRecObject* r = FindClassById(MetaFakturaClassId); !r || !r->Stores().test(baza_MetaFaktury1KSEF))
        ZarejestrujKlaseWBazach(TMetaFaktura::StaticClass(), MetaFakturaClassId,
                                StoreSetOf({baza_MetaFaktury1KSEF, baza_MetaFaktury2KSEF, baza_MetaFaktury3KSEF}));
    ZarejestrujMetadaneKSEF();
    ZarejestrujMetadaneFaktur();
    // The FA(3) writer writes back what a document read from an e-invoice has no field for.
    PisarzFA3Hooks.XMLZrodlowy = [](const TFaktura& d) {
        // A document without a KSeF record yields empty text.
        auto* f = dynamic_cast<TFakturaKSEF*>(d.FakturaKSEF());
        return f ? f->TekstXML() : QString();
    };
    MetadaneKSEFHooks.PrzetworzPaczke = [](TNawigacjaKSEF& p) { return PrzetworzPaczkeMetadanych(p); };
    MetadaneKSEFHooks.OpisFakturyZOdpowiedzi = [](const QString& wide, const QString& ansi, QString& opis) {
        TMetadaneFakturyRec r;
        if (!wide.isEmpty()) {
            TFakturaKSEF::MetadaneZXML(wide, r);
        } else {
            // the 8-bit body first, then the same text read as wide
            try {
                TFakturaKSEF::MetadaneZTekstuXML(ansi.toUtf8(), r);
            } catch (const std::exception&) {
                // A failed 8-bit reading may leave the record partly filled, so it is reset before
                // the second attempt. Without an exception but with OK still false, the second
                // attempt runs too.
                r = TMetadaneFakturyRec();
            }
            if (!r.OK)
                TFakturaKSEF::MetadaneZXML(ansi, r);
        }
        // The opis argument carries both outcomes: the description when the result is true, the
        // reason for the refusal when it is false.
        opis = r.OK ? TFakturaKSEF::OpisMetadanych(r.Metadane, true) : r.Blad;
        return r.OK;
    };
    MetadaneKSEFHooks.StanWiersza = [](const TMetaFaktura& w) {
        // "jest" is the program's KSeF invoice record of the number; "XML" is the row's FA(3)
        // document, from the record or from the row's own file (a fetched invoice has one
        // before it has a record).
        TStanMetaFaktury s;
        if (TFakturaKSEF* f = ZnajdzFaktureKSEFWgNumeru(w.numerKSEF())) {
            s.Zapisana = true;
            s.JestRekord = true;
            s.JestXML = f->JestXML();
            s.Dekretacja = f->Dekretacja();
            s.Powiazanie = f->OpisPowiazania();
            // the program document the record is linked to (a sale, a purchase or a cost),
            // in its own currency, as the metadata give it (its totals are in złoty)
            if (TFaktura* d = f->GetDokumentPowiazany()) {
                // Set only when the record has a linked document, so Powiazana implies JestRekord,
                // while a record may well exist without a link.
                s.WalutaPowiazanej = d->KodWaluty();
                s.Powiazana = true;
                s.NumerDokumentu = d->Numer();
                const TSumyPozycji wWalucie = d->SumaWalutowaStawek();
                s.NettoDokumentu = wWalucie.Netto;
                s.BruttoDokumentu = wWalucie.Brutto;
                s.WalutaDokumentu = d->KodWaluty();
            }
        }
        // The record's own XML settles the question first; the row's file is opened only when the
        // record has none or there is no record.
        if (!s.JestXML)
            s.JestXML = FakturaXMLWiersza(w).Przypisany();
        // Independent of the record above: it looks up the sales invoice by number and seller, so
        // it can be true for a row that has no KSeF record.
        s.Zgodna = ZgodnaFaktura(w);
        return s;
    };
}
