#include "jpk/woxJPK_V7Import.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStrings.h"
#include "core/woxXmlDoc.h"
#include "core/woxZnaki.h"
#include "jpk/woxJPK_Import.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxDef_WierszVAT.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QStringList>
#include <exception>
#include <memory>
#include <unordered_map>

namespace {

const QString v7ImpLinia = QStringLiteral("\r\n");
constexpr int v7ImpTerminPlatnosci = 4, v7ImpDataZaplaty = 5;

bool v7ImpRekord(const QString& nazwa)
{
    return nazwa == QLatin1String("SprzedazWiersz") || nazwa == QLatin1String("ZakupWiersz");
}

// One record as a new row of the month; miejsce names it in a refusal.
std::unique_ptr<TWierszVAT> wczytajWierszJPK_V7(TMiesiacVAT* m, const TXmlNode* e, bool sprzedaz, const QString& miejsce)
{
    const TPolaJPK p(e);
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(m));
    w->Lock();
    try {
        w->SetKodKrajuISO(p.Tekst(QStringLiteral("KodKrajuNadaniaTIN")));
        QStringList gtu;
        if (sprzedaz) {
            w->SetWierszNaleznego(true);
            w->SetNrKontrahenta(p.Tekst(QStringLiteral("NrKontrahenta")));
            w->SetNazwaKontrahenta(p.Tekst(QStringLiteral("NazwaKontrahenta")));
            w->SetDowodSprzedazyZakupu(p.Tekst(QStringLiteral("DowodSprzedazy")));
            w->SetDataWystawieniaDokumentu(DataZJPK(p.Tekst(QStringLiteral("DataWystawienia"))));
            // an empty date of sale is the issue date (the field stands only where they differ)
            const TDateTime dataSprzedazy = DataZJPK(p.Tekst(QStringLiteral("DataSprzedazy")));
            w->SetDataSprzedazyZakupu(dataSprzedazy != 0 ? dataSprzedazy : w->DataWystawieniaDokumentu());
            gtu << p.Tekst(QStringLiteral("TypDokumentu"));
            for (int i = 1; i <= 13; ++i)
                if (p.Tekst(QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0'))) == QLatin1String("1"))
                    gtu << QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0'));
            for (const char* k : {"SW", "WSTO_EE", "TP", "TT_WNT", "TT_D", "MR_T", "MR_UZ", "I_42", "I_63", "B_SPV", "EE", "MPP",
                                  "B_SPV_DOSTAWA", "B_MPV_PROWIZJA"})
                if (p.Tekst(QString::fromLatin1(k)) == QLatin1String("1"))
                    gtu << QString::fromLatin1(k);
            w->SetKorektaPodstawyOpodt(p.Tekst(QStringLiteral("KorektaPodstawyOpodt")) == QLatin1String("1"));
            w->SetDateTime(v7ImpTerminPlatnosci, DataZJPK(p.Tekst(QStringLiteral("TerminPlatnosci"))));
            w->SetDateTime(v7ImpDataZaplaty, DataZJPK(p.Tekst(QStringLiteral("DataZaplaty"))));
            for (int pole = 10; pole <= 36; ++pole)
                w->UstawKolumne(KolumnaPola(pole), p.Kwota(QStringLiteral("K_%1").arg(pole), miejsce));
            w->UstawKolumne(kv360, p.Kwota(QStringLiteral("K_360"), miejsce));
            w->UstawKolumne(kvMarzaSprzedaz, p.Kwota(QStringLiteral("SprzedazVAT_Marza"), miejsce));
        } else {
            w->SetWierszNaliczonego(true);
            w->SetNrKontrahenta(p.Tekst(QStringLiteral("NrDostawcy")));
            w->SetNazwaKontrahenta(p.Tekst(QStringLiteral("NazwaDostawcy")));
            w->SetDowodSprzedazyZakupu(p.Tekst(QStringLiteral("DowodZakupu")));
            w->SetDataSprzedazyZakupu(DataZJPK(p.Tekst(QStringLiteral("DataZakupu"))));
            w->SetDataWplywuDokZakupu(DataZJPK(p.Tekst(QStringLiteral("DataWplywu"))));
            gtu << p.Tekst(QStringLiteral("DokumentZakupu"));
            if (p.Tekst(QStringLiteral("IMP")) == QLatin1String("1"))
                gtu << QStringLiteral("IMP");
            if (p.Tekst(QStringLiteral("MPP")) == QLatin1String("1"))
                gtu << QStringLiteral("MPP");
            for (int pole = 40; pole <= 47; ++pole)
                w->UstawKolumne(KolumnaPola(pole), p.Kwota(QStringLiteral("K_%1").arg(pole), miejsce));
            w->UstawKolumne(kvMarzaZakup, p.Kwota(QStringLiteral("ZakupVAT_Marza"), miejsce));
        }
        gtu.removeAll(QString());
        w->SetGTU(gtu.join(QLatin1Char(' ')));
    } catch (...) {
        w->Unlock();
        throw;
    }
    w->Unlock();
    return w;
}

// A hash of what makes two rows the same evidence line (TWierszVAT::TakiSamWiersz).
size_t v7ImpSkrot(const TWierszVAT& w)
{
    return qHashMulti(0, w.NrKontrahenta(), w.KodKrajuISO(), w.DowodSprzedazyZakupu(), w.DataSprzedazyZakupu(), w.WierszNaleznego(),
                      w.WierszNaliczonego());
}

// Everything the import reads into a row: a second record of the file with the same text is
// the same record written twice.
QString v7ImpTresc(const TWierszVAT& w)
{
    const QChar sep(0x1f);
    QString t = w.NrKontrahenta() + sep + w.KodKrajuISO() + sep + w.DowodSprzedazyZakupu() + sep +
                QString::number(w.DataSprzedazyZakupu(), 'g', 17) + sep + QLatin1Char(w.WierszNaleznego() ? '1' : '0') +
                QLatin1Char(w.WierszNaliczonego() ? '1' : '0') + sep + w.NazwaKontrahenta() + sep + w.GTU() + sep +
                QString::number(w.DataWystawieniaDokumentu(), 'g', 17) + sep + QString::number(w.DataWplywuDokZakupu(), 'g', 17) +
                sep + QLatin1Char(w.KorektaPodstawyOpodt() ? '1' : '0') + sep +
                QString::number(w.GetDateTime(v7ImpTerminPlatnosci), 'g', 17) + sep +
                QString::number(w.GetDateTime(v7ImpDataZaplaty), 'g', 17);
    for (int k : KolumnyDeklaracji())
        t += sep + QString::number(w.Kolumna(k).units());
    for (int k : {kv360, kvMarzaSprzedaz, kvMarzaZakup})
        t += sep + QString::number(w.Kolumna(k).units());
    return t;
}

// The live rows of the month by evidence line, made once per import (ZnajdzTakiSamWiersz
// walked the month for every record of the file).
class TWierszeMiesiaca {
public:
    explicit TWierszeMiesiaca(TMiesiacVAT* m)
    {
        for (int i = 0; i < m->Wpisy()->Count(); ++i) {
            auto* w = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i));
            if (w && !w->GetUsuniety() && w->GetStornoDo().isEmpty() && w->GetGUID_Storna().isEmpty())
                wiersze_.insert(v7ImpSkrot(*w), w);
        }
    }
    bool Zawiera(const TWierszVAT& w) const
    {
        const auto [od, do_] = wiersze_.equal_range(v7ImpSkrot(w));
        for (auto it = od; it != do_; ++it)
            if (it.value()->TakiSamWiersz(w))
                return true;
        return false;
    }

private:
    QMultiHash<size_t, const TWierszVAT*> wiersze_;
};

} // namespace

bool ImportujJPK_V7(TMiesiacVAT* Miesiac, const QString& FileName)
{
    if (!Miesiac || FileName.isEmpty() || !QFileInfo::exists(FileName))
        return false;
    if (Miesiac->Zamkniety())
        MsgErrorAbort(QStringLiteral("Miesiąc jest już zamknięty!"));
    TXmlDocument doc;
    WczytajPlikJPK(doc, FileName, QStringLiteral("Nie mogę odczytać pliku JPK_V7."));
    const TXmlNode* jpk = doc.Root();
    QString nip = TekstJPK(jpk, QStringLiteral("Podmiot1/OsobaNiefizyczna/NIP"));
    if (nip.isEmpty())
        nip = TekstJPK(jpk, QStringLiteral("Podmiot1/OsobaFizyczna/NIP"));
    if (nip.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się odczytać numeru NIP!"), v7ImpLinia,
                           QStringLiteral("Być może XML ma nieprawidłową strukturę albo jest w innej wersji, niż oczekiwana."), v7ImpLinia,
                           QStringLiteral("Jeśli wysyłałeś XML mailem bezpośrednio, mogł zostać uszkodzony. Zawsze używaj ZIP.")});
    TUzytkownik* u = DomyslnyUzytkownik();
    const QString wlasny = u && u->Dane() ? u->Dane()->NIP() : QString();
    if (OnlyDigits(wlasny).compare(nip, Qt::CaseInsensitive) != 0)
        MsgErrorAbortJoin({QStringLiteral("Dokument został przygotowany dla podmiotu o innym numerze NIP!"), v7ImpLinia,
                           QString(QStringLiteral("Twój numer NIP \"") + wlasny + QStringLiteral("\", plik JPK dotyczy numeru \"") + nip +
                                       QStringLiteral("\"."))});
    const QString kod = TekstJPK(jpk, QStringLiteral("Naglowek/KodFormularza"));
    if (kod != QLatin1String("JPK_VAT"))
        MsgErrorAbortJoin({QStringLiteral("Nierozpoznany kod formularza!"), v7ImpLinia, kod, QStringLiteral(" · "),
                           TekstJPK(jpk, QStringLiteral("Naglowek/WariantFormularza"))});
    const int rok = TekstJPK(jpk, QStringLiteral("Naglowek/Rok")).toInt();
    const int mm = TekstJPK(jpk, QStringLiteral("Naglowek/Miesiac")).toInt();
    const QDate okres = DateTimeToQDate(Miesiac->GetMiesiac());
    if (rok != okres.year() || mm != okres.month())
        MsgErrorAbortJoin({QStringLiteral("Importowany JPK dotyczy innego okresu!"), v7ImpLinia, rok, mm, v7ImpLinia,
                           okres.toString(QStringLiteral("yyyy-MM-dd"))});
    int ileEwidencji = 0;
    for (int i = 0; jpk && i < jpk->ElementCount(); ++i)
        if (NazwaLokalnaJPK(jpk->Elements(i)) == QLatin1String("Ewidencja"))
            ++ileEwidencji;
    if (ileEwidencji != 1)
        MsgErrorAbort(QStringLiteral("Nie znaleziono ewidencji!"));
    const TXmlNode* ewidencja = DzieckoJPK(jpk, QStringLiteral("Ewidencja"));
    // A refusal of what the file holds: shown with its place, and nothing is added.
    auto odrzuc = [](const EPlikJPKOdrzucony& e) {
        MsgErrorAbortJoin({QStringLiteral("Nie zaimportowano pliku JPK_V7."), v7ImpLinia, e.Message(), v7ImpLinia,
                           QStringLiteral("Nic nie zostało dodane do rejestru.")});
    };
    int sprzedaz = 0, zakupy = 0;
    Currency nalezny, naliczony;
    try {
        sprzedaz = LiczbaWezlaJPK(ewidencja, QStringLiteral("SprzedazCtrl/LiczbaWierszySprzedazy"));
        zakupy = LiczbaWezlaJPK(ewidencja, QStringLiteral("ZakupCtrl/LiczbaWierszyZakupow"));
        nalezny = KwotaWezlaJPK(ewidencja, QStringLiteral("SprzedazCtrl/PodatekNalezny"), QStringLiteral("Sumy kontrolne"));
        naliczony = KwotaWezlaJPK(ewidencja, QStringLiteral("ZakupCtrl/PodatekNaliczony"), QStringLiteral("Sumy kontrolne"));
        for (const char* pole : {"SprzedazCtrl/PodatekNalezny", "ZakupCtrl/PodatekNaliczony"})
            if (!WezelJPK(ewidencja, QString::fromLatin1(pole)))
                throw EPlikJPKOdrzucony(QStringLiteral("Brakuje sumy kontrolnej %1.").arg(QString::fromLatin1(pole)));
    } catch (const EPlikJPKOdrzucony& e) {
        odrzuc(e);
    }
    if (!MsgAskJoin({QStringLiteral("Czy zaimportować dane do rejestru?"), v7ImpLinia, QStringLiteral("- sprzedaży:"), sprzedaz, v7ImpLinia,
                     QStringLiteral("- zakupów:"), zakupy}))
        return false;

    int mozliwe = 0, dodane = 0, juzJest = 0, innyMiesiac = 0, pominiete = 0, powtorzone = 0;
    int ileSprzedazy = 0, ileZakupow = 0;
    Currency sumaNaleznego, sumaNaliczonego;
    TWoxStrings nowe;
    std::unordered_map<const TObject*, std::unique_ptr<TWierszVAT>> wiersze;
    QStringList opisyPowtorzen;
    const TWierszeMiesiaca wMiesiacu(Miesiac);
    QHash<QString, QString> wPliku;   // the text of each record read, with its place
    TPostepImportuJPK postep;
    postep.Etap(QStringLiteral("Analizuję plik JPK_V7"), ewidencja->ElementCount());
    try {
        for (int i = 0; i < ewidencja->ElementCount(); ++i) {
            if (!postep.Krok(i)) {
                postep.Zamknij();
                MsgInfoJoin({QStringLiteral("Przerwano import pliku JPK_V7."), v7ImpLinia, QStringLiteral("Nie dodano żadnych wpisów.")});
                return false;
            }
            const TXmlNode* e = ewidencja->Elements(i);
            const QString nazwa = NazwaLokalnaJPK(e);
            if (!v7ImpRekord(nazwa)) {
                ++pominiete;
                continue;
            }
            const bool jestSprzedaza = nazwa == QLatin1String("SprzedazWiersz");
            const QString miejsce = jestSprzedaza ? QStringLiteral("Wiersz sprzedaży nr %1").arg(++ileSprzedazy)
                                                  : QStringLiteral("Wiersz zakupu nr %1").arg(++ileZakupow);
            std::unique_ptr<TWierszVAT> w;
            try {
                w = wczytajWierszJPK_V7(Miesiac, e, jestSprzedaza, miejsce);
                if (jestSprzedaza)
                    sumaNaleznego += w->RazemNalezny();
                else
                    sumaNaliczonego += w->RazemNaliczony();
            } catch (const EPlikJPKOdrzucony&) {
                throw;
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception& ex) {
                const auto* x = dynamic_cast<const Exception*>(&ex);
                throw EPlikJPKOdrzucony(QStringLiteral("Wpis #%1 · %2 (%3) nie dał się odczytać: %4")
                                            .arg(i + 1)
                                            .arg(nazwa, miejsce.toLower(), x ? x->Message() : QString::fromUtf8(ex.what())));
            }
            const QString tresc = v7ImpTresc(*w);
            if (const auto jest = wPliku.constFind(tresc); jest != wPliku.cend()) {
                ++powtorzone;
                opisyPowtorzen << QStringLiteral("%1 (%2) powtarza %3.").arg(miejsce, w->DowodSprzedazyZakupu(), jest.value().toLower());
                continue;
            }
            wPliku.insert(tresc, miejsce);
            if (wMiesiacu.Zawiera(*w)) {
                ++juzJest;
                continue;
            }
            nowe.AddObject(w->GetZnacznikText(), w.get());
            const TObject* klucz = w.get();
            wiersze.emplace(klucz, std::move(w));
            ++mozliwe;
        }
        postep.Zamknij();
        SprawdzLiczbeJPK(QStringLiteral("Liczba wierszy sprzedaży"), QStringLiteral("LiczbaWierszySprzedazy"), sprzedaz, ileSprzedazy);
        SprawdzLiczbeJPK(QStringLiteral("Liczba wierszy zakupu"), QStringLiteral("LiczbaWierszyZakupow"), zakupy, ileZakupow);
        SprawdzSumeJPK(QStringLiteral("Suma podatku należnego"), QStringLiteral("PodatekNalezny"), nalezny, sumaNaleznego);
        SprawdzSumeJPK(QStringLiteral("Suma podatku naliczonego"), QStringLiteral("PodatekNaliczony"), naliczony, sumaNaliczonego);
    } catch (const EPlikJPKOdrzucony& e) {
        postep.Zamknij();
        odrzuc(e);
    }
    if (powtorzone > 0) {
        // Named up to a screenful; the summary gives the count.
        constexpr int pokazane = 20;
        QStringList tekst{QStringLiteral("Plik zawiera powtórzone wiersze. Każdy z nich dodaję tylko raz:")};
        tekst << opisyPowtorzen.mid(0, pokazane);
        if (opisyPowtorzen.size() > pokazane)
            tekst << QStringLiteral("… i %1 innych.").arg(opisyPowtorzen.size() - pokazane);
        MsgInfoJoin({tekst.join(v7ImpLinia)});
    }
    if (nowe.Count() > 0 && JPKImportHooks.Wybierz &&
        JPKImportHooks.Wybierz(QStringLiteral("Które wiersze dodać?"),
                               QStringLiteral("Wybierz, które wiersze ewidencji VAT dodać do bieżącego miesiąca"), nowe)) {
        Miesiac->Lock();
        postep.Etap(QStringLiteral("Dodaję kolejne wpisy i wiersze"), nowe.Count());
        try {
            for (int i = 0; i < nowe.Count(); ++i) {
                postep.Krok(i);
                auto it = wiersze.find(nowe.Objects(i));
                if (it == wiersze.end() || !it->second)
                    continue;
                Miesiac->Wpisy()->AddItem(it->second.release());
                ++dodane;
            }
        } catch (...) {
            postep.Zamknij();
            Miesiac->Unlock();
            throw;
        }
        postep.Zamknij();
        Miesiac->Unlock();
    }
    if (mozliwe + dodane + juzJest + innyMiesiac + powtorzone > 0)
        MsgInfoJoin({QStringLiteral("Zakończyłem import pliku JPK"), v7ImpLinia, QFileInfo(FileName).fileName(), v7ImpLinia,
                     QStringLiteral("- Ilość wpisów możliwych do dodania:"), mozliwe, v7ImpLinia,
                     QStringLiteral("- Ilość faktycznie dodanych wpisów:"), dodane, v7ImpLinia,
                     QStringLiteral("- Wpisów, które już były w rejestrze:"), juzJest, v7ImpLinia,
                     QStringLiteral("- Wpisów do księgowania w innym miesiącu:"), innyMiesiac, v7ImpLinia,
                     QStringLiteral("- Wpisów powtórzonych w pliku (dodanych raz):"), powtorzone, v7ImpLinia,
                     QStringLiteral("- węzłów nie importowanych:"), pominiete, v7ImpLinia, QStringLiteral("Sprawdź koniecznie poprawność importu!")});
    return false;
}
