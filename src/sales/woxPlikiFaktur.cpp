/*
 * Finds, writes and checks the local PDF and XML copies of sales invoices, and prepares the texts,
 * preview pages and rows shown around them. Writing and checking build the copy path with the same
 * function, so both look at the same file. A verification sorts the invoices into missing and
 * stale copies, writes them in that order and returns counts, which the text functions turn into
 * messages. Data from the tax books comes in through hook structures, and each hook is tested
 * before it is called. The list loaders add objects that stay owned by their stores.
 */
#include "sales/woxPlikiFaktur.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "documents/woxFaZaliczkowa.h"
#include "sales/woxEdytorFaktury.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

#include <QFileInfo>

TKsiegowanieFakturHooks KsiegowanieFakturHooks;

namespace {

const QString crlfPliki = QStringLiteral("\r\n");

// The Polish noun after a number: 1, 2-4 (not 12-14), and the rest.
QString formaLiczby(int n, const QString& jeden, const QString& kilka, const QString& wiele)
{
    // The last digit picks the form unless the last two digits are 12 to 14: 122 gives d = 2, s =
    // 22 and takes kilka, 112 gives s = 12 and takes wiele. 21 has d = 1 and also takes wiele,
    // because only n == 1 is singular.
    if (n == 1)
        return jeden;
    const int d = n % 10, s = n % 100;
    if (d >= 2 && d <= 4 && (s < 12 || s > 14))
        return kilka;
    return wiele;
}

QString liczbaZForma(int n, const QString& jeden, const QString& kilka, const QString& wiele)
{
    // Zero is written as a word, and "żadnych" needs the same genitive plural that wiele already
    // holds.
    if (n == 0)
        return QStringLiteral("żadnych ") + wiele;
    return QString::number(n) + u' ' + formaLiczby(n, jeden, kilka, wiele);
}

// A zero date means no date and gives an empty text.
QString dataWiersza(TDateTime d) { return d == 0 ? QString() : DateTimeToQDate(d).toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

TPlikFaktury CzytajPlikFaktury(const QString& sciezka)
{
    TPlikFaktury p;
    const QFileInfo fi(sciezka);
    // isFile also turns away a folder of that name, so Jest is true only for a real file and the
    // other fields keep their defaults otherwise.
    if (sciezka.isEmpty() || !fi.isFile())
        return p;
    p.Jest = true;
    p.Zapis = FileWriteTime(sciezka);
    p.Rozmiar = fi.size();
    return p;
}

QString DataPlikuTekst(const TPlikFaktury& p) { return p.Jest ? dataWiersza(p.Zapis) : QString(); }

QString RozmiarPlikuTekst(const TPlikFaktury& p) { return p.Jest ? SizeTextOrEmpty(true, p.Rozmiar) : QString(); }

void WczytajFakturyOkresu(TwoxTempList& lista, TDateTime od, TDateTime do_, const QString& szukaj)
{
    QVector<TBazaX1*> bazy;
    // Either store may be null, so only the existing ones are passed on.
    for (TBazaX1* b : {BazaFaktur(), BazaZaliczek()})
        if (b)
            bazy << b;
    TFaktura::WczytajListeZBaz(TFaktura::StaticClass(), bazy, lista, QString(), QString(), 0, 0, szukaj, od, do_);
}

QString NazwaPlikuKopiiFaktury(TFaktura& f, const QString& rozszerzenie)
{
    constexpr quint8 folderKopii = 28;
    // Only the file name of the export path is used; its folder is replaced by the dated copy
    // folder. A name such as "FV7.a.woz" is reduced to "FV7".
    QString nazwa = QFileInfo(f.GetExportFileName(0, QStringLiteral(".woz"))).fileName();
    const int kropka = nazwa.indexOf(u'.');
    if (kropka >= 0)
        nazwa.truncate(kropka);
    QString ext = rozszerzenie;
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    // The name is appended directly, so the folder path has to end with a separator.
    return TWoxFolder::GetPath(folderKopii, f.DataWystawienia()) + nazwa + ext;
}

bool ZapiszKopieFaktury(TFaktura& f)
{
    // A KSeF invoice's only valid form is the one in KSeF; a local copy would be a second one.
    if (f.MaBycKSEF() || !f.NumerFakturyKSEF().isEmpty())
        return false;
    // The variable is reused for both files, so the error box below shows the path that was being
    // written when the failure came.
    QString sciezka = NazwaPlikuKopiiFaktury(f, QStringLiteral(".xml"));
    try {
        // A false result is raised as an error, so it ends in the same message as a failure thrown
        // from inside.
        if (!f.ZapiszXML(sciezka))
            RaiseIf(true, QStringLiteral("Nie zapisano pliku XML."));
        sciezka = NazwaPlikuKopiiFaktury(f, QStringLiteral(".pdf"));
        // Success also requires the file to be on disk. When this step fails the XML already
        // written stays, and if no PDF is there the next verification counts the copy as missing.
        if (!f.MakePdf(sciezka) || !QFileInfo::exists(sciezka))
            RaiseIf(true, QStringLiteral("Nie wykonano pliku PDF."));
        return true;
    } catch (const EAbort&) {
        // A cancel passes on to the caller without a message, so this handler must stand before
        // the general one.
        throw;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać kopii elektronicznej faktury!"), crlfPliki, f.Numer(), crlfPliki,
                      sciezka, crlfPliki, e.Message()},
                     &e);
        return false;
    }
}

bool KopiaAktualna(const QString& plik, TDateTime zmianaFaktury)
{
    if (!QFileInfo(plik).isFile())
        return false;
    // TDateTime counts days, so five seconds are 5/86400. A file written at 12:00:00 is still
    // current for a change at 12:00:04, but stale for one at 12:00:06.
    constexpr double piecSekund = 5.0 / 86400.0;
    return FileWriteTime(plik) + piecSekund >= zmianaFaktury;
}

QString LiczbaBrakujacychKopii(int n)
{
    return liczbaZForma(n, QStringLiteral("brakująca kopia"), QStringLiteral("brakujące kopie"), QStringLiteral("brakujących kopii"));
}

QString LiczbaKopii(int n) { return liczbaZForma(n, QStringLiteral("kopia"), QStringLiteral("kopie"), QStringLiteral("kopii")); }

QString LiczbaFakturWeryfikacji(int n)
{
    // The verb changes with the number too, so both words go through formaLiczby together: 1
    // "faktura podległała", 3 "faktury podległały", 5 "faktur podległało".
    if (n == 0)
        return QStringLiteral("żadnych faktur do weryfikacji");
    return QString::number(n) + u' ' +
           formaLiczby(n, QStringLiteral("faktura podległała"), QStringLiteral("faktury podległały"),
                       QStringLiteral("faktur podległało")) +
           QStringLiteral(" weryfikacji");
}

QString PytanieWeryfikacjiKopii(const TWeryfikacjaKopii& w)
{
    // WeryfikujKopieFaktur asks this only when nothing is missing, so there the first count reads
    // "żadnych brakujących kopii".
    return JoinValues(QStringLiteral(" "), WoxValues{QStringLiteral("Czy uzupełnić kopie?"), crlfPliki,
                                                     QString(LiczbaBrakujacychKopii(w.Brakujace) + QStringLiteral(" do uzupełnienia")),
                                                     crlfPliki, QString(LiczbaKopii(w.Nieaktualne) + QStringLiteral(" do odświeżenia"))});
}

TWeryfikacjaKopii WeryfikujKopieFaktur(const QList<TFaktura*>& faktury, const TUslugiWeryfikacji& uslugi)
{
    TWeryfikacjaKopii w;
    // These lists borrow the caller's pointers, so the invoices must live until both writing loops
    // are done.
    QList<TFaktura*> brakujace, nieaktualne;
    for (int i = 0; i < faktury.size(); ++i) {
        TFaktura* f = faktury[i];
        // A null entry is left out of Sprawdzone, though the progress total still includes it.
        if (!f)
            continue;
        PokazPostepTekst(i + 1, faktury.size(), QStringLiteral("Weryfikuję kopię elektroniczną"));
        ++w.Sprawdzone;
        const QString pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
        // A missing PDF alone makes the copy missing, whatever the state of the XML. With the PDF
        // present, an absent XML makes KopiaAktualna false and the copy counts as stale.
        if (!QFileInfo(pdf).isFile())
            brakujace << f;
        else if (!KopiaAktualna(pdf, f->Znacznik_Stamp()) ||
                 !KopiaAktualna(NazwaPlikuKopiiFaktury(*f, QStringLiteral(".xml")), f->Znacznik_Stamp()))
            nieaktualne << f;
    }
    PokazPostepTekst(0, 0, QString());
    w.Brakujace = brakujace.size();
    w.Nieaktualne = nieaktualne.size();
    // The question guards only the case of stale copies alone. With 3 missing and 2 stale, all 5
    // are written without asking; with 0 missing and 2 stale, a no or an absent Pytanie returns
    // the counts with nothing written.
    if (brakujace.isEmpty()) {
        if (nieaktualne.isEmpty() || !uslugi.Pytanie || !uslugi.Pytanie(PytanieWeryfikacjiKopii(w)))
            return w;
    }
    auto zapisz = [&](const QList<TFaktura*>& lista, const QString& postep, const QString& naglowek) {
        for (int i = 0; i < lista.size(); ++i) {
            PokazPostepTekst(i + 1, lista.size(), postep);
            TFaktura& f = *lista[i];
            try {
                // One failing invoice does not stop the loop. A false result or a cancel only
                // raises the error count, while other exceptions are also reported with the
                // invoice number.
                const bool ok = uslugi.Zapisz ? uslugi.Zapisz(f) : ZapiszKopieFaktury(f);
                ok ? ++w.Zapisane : ++w.Bledy;
            } catch (const EAbort&) {
                ++w.Bledy;
            } catch (const Exception& e) {
                ++w.Bledy;
                const QString tekst = naglowek + crlfPliki + f.Numer() + crlfPliki + e.Message();
                if (uslugi.Blad)
                    uslugi.Blad(tekst);
                else
                    MsgBox(tekst, mkError, &e);
            }
        }
        PokazPostepTekst(0, 0, QString());
    };
    zapisz(brakujace, QStringLiteral("Zapisuję brakujące kopie elektroniczne"),
           QStringLiteral("Nie udało się zapisać kopii elektronicznej."));
    zapisz(nieaktualne, QStringLiteral("Odświeżam nieaktualne kopie elektroniczne"),
           QStringLiteral("Nie udało się odświeżyć kopii elektronicznej."));
    return w;
}

QString OpisWeryfikacjiKopii(const TWeryfikacjaKopii& w)
{
    // The missing and stale counts are those found before writing, not what is left. Zapisane adds
    // up both loops, so refreshed copies are in it as well.
    return QStringLiteral("Zakończyłem weryfikację kopii elektronicznej.") + crlfPliki + LiczbaFakturWeryfikacji(w.Sprawdzone) +
           crlfPliki + LiczbaBrakujacychKopii(w.Brakujace) + QStringLiteral(" do uzupełnienia") + crlfPliki +
           LiczbaKopii(w.Nieaktualne) + QStringLiteral(" do odświeżenia") + crlfPliki + crlfPliki +
           QStringLiteral("Ilość wygenerowanych nowych kopii elektronicznych: ") + QString::number(w.Zapisane) + crlfPliki +
           QStringLiteral("Błędów: ") + QString::number(w.Bledy);
}

QString StronaPodgladuFaktury(TPodgladFaktury rodzaj)
{
    QString naglowek, tresc;
    switch (rodzaj) {
    case TPodgladFaktury::BrakWydruku:
    case TPodgladFaktury::BrakWydrukuZLinkiem:
        naglowek = QStringLiteral("Brak wydruku");
        // The second variant carries a link that AdresWox recognises as the print command, so the
        // two texts must change together.
        tresc = JoinValues(QStringLiteral(" "),
                           {QStringLiteral("Dla tej faktury nie wykonano wydruku cyfrowego. "), QStringLiteral("<p>"),
                            rodzaj == TPodgladFaktury::BrakWydruku
                                ? QStringLiteral("Użyj przycisku Drukuj, aby wykonać wydruk cyfrowy.")
                                : QStringLiteral("Wykonaj wydruk teraz. <a href=wox:drukuj>» drukuj</a>")});
        break;
    case TPodgladFaktury::BrakFaktury:
        naglowek = QStringLiteral("Cyfrowe wydruki faktur");
        tresc = QStringLiteral("Cyfrowe wydruki faktur umieszczane są w folderze PDF automatycznie. Kopia elektroniczna "
                               "umieszczana jest automatycznie w folderze EJ.");
        break;
    }
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h2>") + naglowek + QStringLiteral("</h2>") + tresc +
           QStringLiteral("</body></html>");
}

bool AdresWox(const QString& adres, bool& drukuj)
{
    // Cleared first, so drukuj is never left over from an earlier call when the address is
    // rejected.
    drukuj = false;
    if (!adres.startsWith(QStringLiteral("wox:"), Qt::CaseInsensitive))
        return false;
    // "WOX:Drukuj" sets drukuj, while "wox:inne" leaves it false; both return true.
    drukuj = adres.mid(adres.indexOf(u':') + 1).compare(QStringLiteral("drukuj"), Qt::CaseInsensitive) == 0;
    return true;
}

void WczytajBrudnopisy(TwoxTempList& lista)
{
    // Objects of the draft store are taken without looking at their type or deletion mark, unlike
    // those from the invoice store below.
    if (TBazaX1* b = BazaBrudnopisow())
        for (int i = 0; i < b->Count(); ++i)
            if (T_WoxBaseObject* o = b->GetItem(i))
                lista.DodajObiekt(o, false);
    if (TBazaX1* b = BazaFaktur())
        for (int i = 0; i < b->Count(); ++i) {
            // The cast gives null for an empty slot or an object of another type, and the test
            // below drops both.
            auto* f = dynamic_cast<TFaktura*>(b->GetItem(i));
            if (f && f->Brudnopis() && !f->GetUsuniety())
                lista.DodajObiekt(f, false);
        }
}

TDoRejestrowFaktury DoRejestrowFaktury(const TFaktura& f)
{
    TDoRejestrowFaktury d;
    for (int i = 0; i < f.IlePozycji(); ++i)
        if (const TTowar* t = f.Pozycja(i)) {
            d.Ksiazka += t->DoKsiazki();
            d.Ryczalt += t->DoRyczaltu();
            d.VAT += t->DoVAT();
        }
    return d;
}

TWierszKsiegowaniaFaktury WierszKsiegowaniaFaktury(TFaktura& f)
{
    // Two hook structures with nearly the same name serve this row: this one gives the postings
    // found per register, KsiegowaniaFakturyHooks the entries made from the document. Without a
    // hook its structure keeps the defaults, and the row shows no posting or entry.
    const TKsiegowanieFakturHooks& h = KsiegowanieFakturHooks;
    TKsiegowaniaFaktury k;
    if (h.KsiegowaniaDokumentu)
        h.KsiegowaniaDokumentu(f, k);
    TZaksiegowanieFaktury z;
    if (KsiegowaniaFakturyHooks.Zaksiegowanie)
        KsiegowaniaFakturyHooks.Zaksiegowanie(f, z);
    TWierszKsiegowaniaFaktury w;
    w.Numer = f.Numer();
    w.Data = f.DataWystawienia();
    w.OpisZdarzenia = f.OpisZdarzenia();
    w.GTU = f.GTU();
    w.Netto = f.Netto();
    w.VAT = f.VAT();
    w.Brutto = f.Brutto();
    w.DataPIT = z.DataPIT;
    w.OpisPIT = z.OpisPIT.left(24);
    w.JestPIT = z.PIT;
    w.KwotaPIT = z.KwotaPIT;
    w.DataVAT = z.DataVAT;
    w.OpisVAT = z.OpisVAT;
    w.JestVAT = z.VAT;
    w.KwotaVAT = z.KwotaVAT;
    // The flag lets the list tell an unknown amount from an amount of zero.
    if (h.KwotaNieKsiegowana) {
        w.JestNieKsiegowana = true;
        w.KwotaNieKsiegowana = h.KwotaNieKsiegowana(f);
    }
    auto rejestr = [](const TKsiegowanieWRejestrze& r, Currency doRejestru) {
        TWierszKsiegowaniaFaktury::TRejestr out;
        out.Miesiac = r.Miesiac;
        // A found month is required before the amounts count. Lines giving 100 agree with a marked
        // posting of 80 + 20; without a posting OK stays false even when the lines give zero.
        out.OK = !r.Miesiac.isEmpty() && r.Zgodne(doRejestru);
        out.Suma = r.Suma();
        return out;
    };
    const TDoRejestrowFaktury doRejestrow = DoRejestrowFaktury(f);
    w.Ksiazka = rejestr(k.Ksiazka, doRejestrow.Ksiazka);
    w.Ryczalt = rejestr(k.Ryczalt, doRejestrow.Ryczalt);
    w.RejestrVAT = rejestr(k.VAT, doRejestrow.VAT);
    return w;
}
