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

#include <QFileInfo>
#include <QList>
#include <memory>

namespace {

const QString v7ImpLinia = QStringLiteral("\r\n");
constexpr int v7ImpTerminPlatnosci = 4, v7ImpDataZaplaty = 5;

QString v7ImpTekst(const TXmlNode* n, const char* nazwa) { return TekstJPK(n, QString::fromLatin1(nazwa)); }

// One record as a new row of the month; nullptr for an element that is no record, or for one
// the month already holds (counted in juzJest).
TWierszVAT* wczytajWierszJPK_V7(TMiesiacVAT* m, const TXmlNode* e, int& juzJest)
{
    const QString nazwa = NazwaLokalnaJPK(e);
    const bool sprzedaz = nazwa == QLatin1String("SprzedazWiersz");
    if (!sprzedaz && nazwa != QLatin1String("ZakupWiersz"))
        return nullptr;
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(m));
    w->Lock();
    w->SetKodKrajuISO(v7ImpTekst(e, "KodKrajuNadaniaTIN"));
    QStringList gtu;
    if (sprzedaz) {
        w->SetWierszNaleznego(true);
        w->SetNrKontrahenta(v7ImpTekst(e, "NrKontrahenta"));
        w->SetNazwaKontrahenta(v7ImpTekst(e, "NazwaKontrahenta"));
        w->SetDowodSprzedazyZakupu(v7ImpTekst(e, "DowodSprzedazy"));
        w->SetDataWystawieniaDokumentu(DataZJPK(v7ImpTekst(e, "DataWystawienia")));
        w->SetDataSprzedazyZakupu(DataZJPK(v7ImpTekst(e, "DataSprzedazy")));
        gtu << v7ImpTekst(e, "TypDokumentu");
        for (int i = 1; i <= 13; ++i)
            if (TekstJPK(e, QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0'))) == QLatin1String("1"))
                gtu << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const char* k : {"SW", "WSTO_EE", "TP", "TT_WNT", "TT_D", "MR_T", "MR_UZ", "I_42", "I_63", "B_SPV", "EE", "MPP",
                              "B_SPV_DOSTAWA", "B_MPV_PROWIZJA"})
            if (v7ImpTekst(e, k) == QLatin1String("1"))
                gtu << QString::fromLatin1(k);
        w->SetKorektaPodstawyOpodt(v7ImpTekst(e, "KorektaPodstawyOpodt") == QLatin1String("1"));
        w->SetDateTime(v7ImpTerminPlatnosci, DataZJPK(v7ImpTekst(e, "TerminPlatnosci")));
        w->SetDateTime(v7ImpDataZaplaty, DataZJPK(v7ImpTekst(e, "DataZaplaty")));
        for (int pole = 10; pole <= 36; ++pole)
            w->UstawKolumne(KolumnaPola(pole), KwotaZJPK(TekstJPK(e, QStringLiteral("K_%1").arg(pole))));
        w->UstawKolumne(kv360, KwotaZJPK(v7ImpTekst(e, "K_360")));
        w->UstawKolumne(kvMarzaSprzedaz, KwotaZJPK(v7ImpTekst(e, "SprzedazVAT_Marza")));
    } else {
        w->SetWierszNaliczonego(true);
        w->SetNrKontrahenta(v7ImpTekst(e, "NrDostawcy"));
        w->SetNazwaKontrahenta(v7ImpTekst(e, "NazwaDostawcy"));
        w->SetDowodSprzedazyZakupu(v7ImpTekst(e, "DowodZakupu"));
        w->SetDataSprzedazyZakupu(DataZJPK(v7ImpTekst(e, "DataZakupu")));
        w->SetDataWplywuDokZakupu(DataZJPK(v7ImpTekst(e, "DataWplywu")));
        gtu << v7ImpTekst(e, "DokumentZakupu");
        if (v7ImpTekst(e, "IMP") == QLatin1String("1"))
            gtu << QStringLiteral("IMP");
        if (v7ImpTekst(e, "MPP") == QLatin1String("1"))
            gtu << QStringLiteral("MPP");
        for (int pole = 40; pole <= 47; ++pole)
            w->UstawKolumne(KolumnaPola(pole), KwotaZJPK(TekstJPK(e, QStringLiteral("K_%1").arg(pole))));
        w->UstawKolumne(kvMarzaZakup, KwotaZJPK(v7ImpTekst(e, "ZakupVAT_Marza")));
    }
    gtu.removeAll(QString());
    w->SetGTU(gtu.join(QLatin1Char(' ')));
    w->Unlock();
    if (ZnajdzTakiSamWiersz(m, w.get())) {
        ++juzJest;
        return nullptr;
    }
    return w.release();
}

} // namespace

bool ImportujJPK_V7(TMiesiacVAT* Miesiac, const QString& FileName)
{
    if (!Miesiac || FileName.isEmpty() || !QFileInfo::exists(FileName))
        return false;
    if (Miesiac->Zamkniety())
        MsgErrorAbort(QStringLiteral("Miesiąc jest już zamknięty!"));
    TXmlDocument doc;
    try {
        doc.LoadFromFile(FileName);
    } catch (const std::exception& e) {
        const auto* w = dynamic_cast<const Exception*>(&e);
        MsgErrorAbortJoin({QStringLiteral("Nie mogę odczytać pliku JPK_V7."), v7ImpLinia, w ? w->Message() : QString::fromUtf8(e.what())});
    }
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
    const int sprzedaz = TekstJPK(jpk, QStringLiteral("Ewidencja/SprzedazCtrl/LiczbaWierszySprzedazy")).toInt();
    const int zakupy = TekstJPK(jpk, QStringLiteral("Ewidencja/ZakupCtrl/LiczbaWierszyZakupow")).toInt();
    int ileEwidencji = 0;
    for (int i = 0; jpk && i < jpk->ElementCount(); ++i)
        if (NazwaLokalnaJPK(jpk->Elements(i)) == QLatin1String("Ewidencja"))
            ++ileEwidencji;
    if (ileEwidencji != 1)
        MsgErrorAbort(QStringLiteral("Nie znaleziono ewidencji!"));
    if (!MsgAskJoin({QStringLiteral("Czy zaimportować dane do rejestru?"), v7ImpLinia, QStringLiteral("- sprzedaży:"), sprzedaz, v7ImpLinia,
                     QStringLiteral("- zakupów:"), zakupy}))
        return false;

    int mozliwe = 0, dodane = 0, juzJest = 0, innyMiesiac = 0, pominiete = 0;
    TWoxStrings nowe;
    std::vector<std::unique_ptr<TWierszVAT>> wiersze;
    const TXmlNode* ewidencja = DzieckoJPK(jpk, QStringLiteral("Ewidencja"));
    for (int i = 0; i < ewidencja->ElementCount(); ++i) {
        const TXmlNode* e = ewidencja->Elements(i);
        try {
            TWierszVAT* w = wczytajWierszJPK_V7(Miesiac, e, juzJest);
            if (!w) {
                if (NazwaLokalnaJPK(e) != QLatin1String("SprzedazWiersz") && NazwaLokalnaJPK(e) != QLatin1String("ZakupWiersz"))
                    ++pominiete;
                continue;
            }
            wiersze.emplace_back(w);
            nowe.AddObject(w->GetZnacznikText(), w);
            ++mozliwe;
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& ex) {
            const auto* w = dynamic_cast<const Exception*>(&ex);
            MsgInfoJoin({QString(QStringLiteral("Wpis #") + QString::number(i + 1) + QStringLiteral(" · ") + NazwaLokalnaJPK(e) +
                                     QStringLiteral(" nie dał się zaimportować.")),
                         v7ImpLinia, w ? w->Message() : QString::fromUtf8(ex.what())});
            ++pominiete;
        }
    }
    if (nowe.Count() > 0 && JPKImportHooks.Wybierz &&
        JPKImportHooks.Wybierz(QStringLiteral("Które wiersze dodać?"),
                               QStringLiteral("Wybierz, które wiersze ewidencji VAT dodać do bieżącego miesiąca"), nowe)) {
        Miesiac->Lock();
        try {
            for (int i = 0; i < nowe.Count(); ++i)
                for (auto& w : wiersze)
                    if (w.get() == nowe.Objects(i)) {
                        Miesiac->Wpisy()->AddItem(w.release());
                        ++dodane;
                    }
        } catch (...) {
            Miesiac->Unlock();
            throw;
        }
        Miesiac->Unlock();
    }
    if (mozliwe + dodane + juzJest + innyMiesiac > 0)
        MsgInfoJoin({QStringLiteral("Zakończyłem import pliku JPK"), v7ImpLinia, QFileInfo(FileName).fileName(), v7ImpLinia,
                     QStringLiteral("- Ilość wpisów możliwych do dodania:"), mozliwe, v7ImpLinia,
                     QStringLiteral("- Ilość faktycznie dodanych wpisów:"), dodane, v7ImpLinia,
                     QStringLiteral("- Wpisów, które już były w rejestrze:"), juzJest, v7ImpLinia,
                     QStringLiteral("- Wpisów do księgowania w innym miesiącu:"), innyMiesiac, v7ImpLinia,
                     QStringLiteral("- węzłów nie importowanych:"), pominiete, v7ImpLinia, QStringLiteral("Sprawdź koniecznie poprawność importu!")});
    return false;
}
