/*
 * Backs the dialogs that correct a KSeF invoice and edit its sending marks. A correction passes
 * through three steps: SprawdzDoKorektyKSEF decides whether the invoice may be corrected,
 * UstalTrybKorekty turns the dialog's boxes into a mode and reason, and ZapiszKorekteKSEF
 * validates, numbers and stores the finished document. A user's "no" comes back as false, while
 * refusals raise. The sending marks travel separately, as a TStatusWysylkiKSEF read from the
 * invoice and written back whole.
 */
#include "sales/woxKorektaKSEF.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxKorektyFaktur.h"
#include "core/woxNazwyKlas.h"
#include "documents/woxZamowienia.h"
#include "sales/woxEdytorFaktury.h"
#include "store/woxBazaX1.h"

#include <cmath>

namespace {

const QString crlfKorekty = QStringLiteral("\r\n");

QString roznicaKorekty(Currency po, Currency przed, bool ilosc)
{
    // The sign shows the direction of the change: 8 after and 10 before gives minus 2. Quantities
    // and money differ only in the formatter used.
    if (po == przed)
        return QStringLiteral("=");
    return ilosc ? QtyText(po - przed) : FormatAmount(po - przed, 2);
}

} // namespace

bool SprawdzDoKorektyKSEF(TFaktura& faktura)
{
    if (faktura.BylaKorygowana() &&
        !MsgAskJoin({QStringLiteral("Na pewno chcesz wystawić kolejną korektę?"), crlfKorekty, QStringLiteral("Faktura"), faktura.Numer(),
                     QStringLiteral("była już korygowana."),
                     QStringLiteral("Korekta zmienia stan faktury pierwotnej, ale nie samą fakturę pierwotną."),
                     QStringLiteral("Stan przed korektą jest stanem po poprzedniej korekcie, czego nie da się ustalić automatycznie."),
                     crlfKorekty,
                     QStringLiteral("Sprawdź historię korekt tej faktury. Lepszym rozwiązaniem może być ręczne wystawienie korekty w Aplikacji Podatnika.")},
                    true))
        return false;
    // The casts also match classes derived from these three, so a new subclass of any of them is
    // refused without a change here.
    if (dynamic_cast<TKorekta*>(&faktura) || dynamic_cast<TFaZaliczkowa*>(&faktura) || dynamic_cast<TFaZamowieniowa*>(&faktura))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę korygować tej faktury, są pewne ograniczenia."), QStringLiteral("Faktura"),
                           faktura.Numer(), QStringLiteral("typ"), NazwaKlasyPolska(faktura)});
    return true;
}

void UstalTrybKorekty(const QString& powod, bool typ1, bool typ2, bool bezTypu, TTrybKorektyRes& wynik)
{
    // The result is reset before anything can raise, so a refused call never leaves the mode of an
    // earlier one behind.
    wynik = TTrybKorektyRes();
    if (powod.trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Trzeba wypełnić pole: Przyczyna korekty."));
    wynik.Powod = powod.trimmed();
    // The first ticked box wins: typ1 together with bezTypu gives 1. Zero means nothing was ticked
    // and is refused just below.
    wynik.Tryb = typ1 ? 1 : typ2 ? 2 : bezTypu ? 3 : 0;
    if (wynik.Tryb == 0)
        MsgErrorAbort(QStringLiteral("Trzeba wybrać jeden z możliwych trybów korekty."));
}

TRoznicaPozycjiKorekty RoznicaPozycjiKorekty(const TTowar& pozycja)
{
    return {roznicaKorekty(pozycja.Ilosc(), pozycja.IloscPrzedKorekta(), true),
            roznicaKorekty(pozycja.Cena(), pozycja.CenaPrzedKorekta(), false),
            roznicaKorekty(pozycja.RabatKwotowy(), pozycja.RabatPrzedKorektaKwotowy(), false)};
}

bool ZapiszKorekteKSEF(TKorekta& korekta)
{
    // Validation comes before numbering, so a correction abandoned at the question takes no
    // number. Accepting the question stores it in spite of the errors.
    const TWynikWalidatorFA3 w = WalidujDokumentFA3(korekta);
    if (!w.Poprawny &&
        !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować? Korekta jest nieprawidłowa, nie przejdzie do KSEF."), crlfKorekty,
                     QStringLiteral("Trzeba poprawić dane, wskazane w komunikacie z walidacji."), crlfKorekty,
                     QStringLiteral("Ilość błędów:"), qint64(w.IloscBledow), crlfKorekty, QStringLiteral("Błędne pola:"), w.BledneElementy,
                     crlfKorekty, w.Bledy},
                    true))
        return false;
    // Only a correction without a number gets one, and only then can the sending mark be set here;
    // storing a numbered one again leaves its mark alone. The floors compare whole days, so
    // 45000.0 and 45000.7 count as the same date.
    if (korekta.Numer().isEmpty()) {
        korekta.SetNumer(korekta.KolejnyNumer());
        if (std::floor(korekta.DataWystawienia()) == std::floor(Date()))
            korekta.SetTrzebaWyslacDoKSEF(true);
    }
    BazaFaktur()->DodajObiekt(&korekta, true);
    return true;
}

TStatusWysylkiKSEF CzytajStatusWysylki(const TFaktura& faktura)
{
    TStatusWysylkiKSEF s;
    s.Zablokowana = faktura.Zablokowana();
    s.TrzebaWyslac = faktura.TrzebaWyslacDoKSEF();
    s.WyslanaRecznie = faktura.WyslanaRecznie();
    s.Wysylka = faktura.DataGodzinaWysylkiDoKSEF();
    s.NumerRefSesji = faktura.NumerRefSesji();
    s.NumerKSEF = faktura.NumerFakturyKSEF();
    s.NadanieNumeru = faktura.DataNumeruKSEF();
    return s;
}

// Every field is overwritten, so the status should start from CzytajStatusWysylki; a default-made
// one would clear the invoice's marks, numbers and times. A field added to the struct needs a line
// in both functions.
void ZapiszStatusWysylki(TFaktura& faktura, const TStatusWysylkiKSEF& status)
{
    faktura.SetZablokowana(status.Zablokowana);
    faktura.SetTrzebaWyslacDoKSEF(status.TrzebaWyslac);
    faktura.SetWyslanaRecznie(status.WyslanaRecznie);
    faktura.SetDataGodzinaWysylkiDoKSEF(status.Wysylka);
    // the session reference typed with the other sending data is kept with them
    faktura.SetNumerRefSesji(status.NumerRefSesji.trimmed());
    faktura.SetNumerFakturyKSEF(status.NumerKSEF.trimmed());
    faktura.SetDataNumeruKSEF(status.NadanieNumeru);
}
