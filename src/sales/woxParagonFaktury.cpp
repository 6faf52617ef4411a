#include "sales/woxParagonFaktury.h"

#include "core/Ustawienia.h"
#include "core/woxLiczby.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxOdpowiedziFiskalne.h"
#include "shell/woxAplikacja.h"

namespace {

// Option numbers of the receipt settings.
constexpr int opcjaDlugoscNazwy = 200;
constexpr int opcjaMazovia = 207;
constexpr int opcjaDodatkowyTekst = 221;

} // namespace

TDaneParagonu DaneParagonu(const TFaktura& Faktura, bool ParagonFiskalny)
{
    TDaneParagonu d;
    d.Numer = Faktura.Numer();
    d.FormaPlatnosci = Faktura.FormaPlatnosci();
    d.NIP = Faktura.NIPnabywcy();
    d.ParagonFiskalny = ParagonFiskalny;
    d.WgCenBrutto = Faktura.WgCenBrutto();
    d.VATdlaKazdejPozycji = Faktura.VATdlaKazdejPozycji();
    d.Brutto = Faktura.Brutto();
    for (int i = 0; i < Faktura.IlePozycji(); ++i) {
        const TTowar* t = Faktura.Pozycja(i);
        if (!t)
            continue;
        d.Pozycje.append(TPozycjaParagonu{t->Nazwa(), t->jm(), t->Ilosc(), t->CenaPoRabacie(), t->StawkaVAT()});
    }
    return d;
}

TUstawieniaParagonu UstawieniaParagonu()
{
    TUstawieniaParagonu u;
    TUstawieniaBase* ust = Ustawienia();
    u.DlugoscNazwy = ust->GetInt(opcjaDlugoscNazwy);
    u.Mazovia = ust->GetBool(opcjaMazovia);
    u.DodatkowyTekst = ust->GetStr(opcjaDodatkowyTekst);
    u.NazwaProgramu = WoxApplication()->NazwaProgramu();
    u.OpisProgramu = WoxApplication()->ProgInfo();
    // the rates the printer last reported, where it did; a rate not read keeps its default
    const TDaneDrukarki& drukarka = DaneDrukarkiFiskalnej();
    for (int i = 0; i < u.StawkiDrukarki.size(); ++i) {
        const QString stawka = drukarka.Wartosc(QStringLiteral("stawka_") + QChar(u'A' + i)).trimmed();
        if (!stawka.isEmpty())
            u.StawkiDrukarki[i] = VatRateText(DotTextToCurr(stawka, Currency()));
    }
    return u;
}

QList<QByteArray> RamkiPosnet(const TFaktura& Faktura, bool ParagonFiskalny)
{
    return RamkiPosnet(DaneParagonu(Faktura, ParagonFiskalny), UstawieniaParagonu());
}

QStringList PakietyNovitus(const TFaktura& Faktura, bool ParagonFiskalny)
{
    return PakietyNovitus(DaneParagonu(Faktura, ParagonFiskalny), UstawieniaParagonu());
}
