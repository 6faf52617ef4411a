#include "jpk/woxJPK.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxObjectList.h"
#include "core/woxUtils.h"
#include "core/woxXML.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_MAG.h"
#include "jpk/woxJPK_PKPIR.h"
#include "jpk/woxJPK_V7.h"
#include "jpk/woxJPK_V7Import.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieVAT.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString jpkObiektLinia = QStringLiteral("\r\n");

QString dzienPlikuJPK(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("yyyyMMdd")); }

} // namespace

WOX_DEFINE_CLASS(T_JPKbazowy,
    WOX_GENERIC_BOOL(Fiskalny, 0),
    WOX_GENERIC_BOOL(Silent, 1),
    WOX_GENERIC_BOOL(korektaEwidencji, 2),
    WOX_GENERIC_BOOL(korektaDeklaracji, 3),
    WOX_GENERIC_DATE(OkresOd, 0),
    WOX_GENERIC_DATE(OkresDo, 1),
    WOX_GENERIC_STRING(_Plik, 0),
    WOX_GENERIC_STRING(Tresc, 1),
    WOX_GENERIC_INTEGER(Wersja, 0))

WOX_DEFINE_CLASS(T_JPK,
    WOX_PROP(Items, Items, SetItems),
    WOX_PROP_RO(ID, GetID),
    WOX_PROP(Plik, GetPlik, SetPlik))

WOX_DEFINE_CLASS(TJPK_V7)
WOX_DEFINE_CLASS(TJPK_FA)
WOX_DEFINE_CLASS(TJPK_MAG)
WOX_DEFINE_CLASS(TJPK_PKPIR)

QString T_JPK::GetID() const { return ClassType().Name().mid(1); }

QString T_JPK::GetPlik() const
{
    const QString ustalony = PlikUstalony();
    if (!ustalony.isEmpty())
        return ustalony;
    const QString folder = TWoxFolder::GetPath(14, OkresDo());
    const QString plik = QDir(folder).filePath(ID() + QLatin1Char('_') + dzienPlikuJPK(OkresOd()) + QLatin1Char('_') +
                                               dzienPlikuJPK(OkresDo()) + QLatin1Char('_') +
                                               platform::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                                               QStringLiteral(".xml"));
    // The name is kept from the first read, also when it stops below.
    const_cast<T_JPK*>(this)->SetPlikUstalony(plik);
    if (QFileInfo::exists(plik))
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe utworzenie pliku JPK."), jpkObiektLinia, plik, jpkObiektLinia,
                           QStringLiteral("Taki plik już istnieje. Być może jest problem z zegarem w komputerze?")});
    return plik;
}

void T_JPK::SetPlik(const QString& plik)
{
    SetPlikUstalony(plik);
    if (!plik.isEmpty())
        CheckFolder(QFileInfo(plik).absolutePath(), cfoShowFailure | cfoAbort);
}

void T_JPK::Przygotuj(TEksport_JPK& eksport)
{
    eksport = TEksport_JPK();
    SprawdzDane();
}

void T_JPK::SprawdzDane()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    const TDane* d = u ? u->Dane() : nullptr;
    if (d && !d->NIP().isEmpty() && !d->Firma().isEmpty() && !d->KodUrzedu_VAT().isEmpty() &&
        !d->KontaktDlaUrzedu().isEmpty() && !d->EmailDlaUrzedu().isEmpty())
        return;
    if (MsgAskJoin({QStringLiteral("Brakuje danych do wygenerowania JPK. Czy chcesz teraz uzupełnić dane?"), jpkObiektLinia,
                    QStringLiteral("Trzeba podać NIP, nazwę firmy, miejscowość, kod urzędu skarbowego oraz kontakt dla urzędu."),
                    jpkObiektLinia, QStringLiteral("Uzupełnij dane użytkownika do JPK i spróbuj ponownie.")}) &&
        u)
        u->Edytuj();
    // The user starts the generation again once the data are complete.
    AbortMsg();
}

void T_JPK::Generuj(TEksport_JPK& eksport)
{
    Przygotuj(eksport);
    const QString plik = PlikUstalony();
    if (!eksport.Wygenerowany || plik.isEmpty() || !QFileInfo::exists(plik))
        return;
    if (MsgAskJoin({QStringLiteral("Czy chcesz teraz zwalidować, zwizualizować albo zweryfikować powstały plik JPK?"),
                    jpkObiektLinia, jpkObiektLinia, plik}))
        ValidateXmlFile(plik);
}

std::unique_ptr<TJPK_V7> TJPK_V7::CreateWersja(int kind)
{
    auto j = std::make_unique<TJPK_V7>();
    j->SetWersja(kind == 1 ? 2 : kind == 2 ? 3 : 0);
    return j;
}

void TJPK_V7::PodlaczMiesiac(TMiesiacVAT* miesiac)
{
    miesiac_ = miesiac;
    if (miesiac) {
        SetOkresOd(StartOfMonth(miesiac->GetMiesiac()));
        SetOkresDo(EndOfMonth(miesiac->GetMiesiac()));
    }
}

QString TJPK_V7::GetID() const
{
    return miesiac_ && miesiac_->Kwartalny() ? QStringLiteral("JPK_V7K") : QStringLiteral("JPK_V7M");
}

void TJPK_V7::Przygotuj(TEksport_JPK& eksport)
{
    T_JPK::Przygotuj(eksport);
    if (Wersja() != 2 && Wersja() != 3)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano wersji JPK_V7")});
    QString plik = GetPlik();
    GenerujJPK_V7(Wersja() == 2 ? jpkv7_v2 : jpkv7_v3, miesiac_, false, rpv7Pelny, plik, Silent(), eksport);
}

void TJPK_FA::Przygotuj(TEksport_JPK& eksport)
{
    T_JPK::Przygotuj(eksport);
    TwoxTempList pusta;
    GenerujJPK_FA(Items() ? *Items() : pusta, GetPlik(), Silent(), OkresOd(), OkresDo(), eksport);
}

void TJPK_MAG::Przygotuj(TEksport_JPK& eksport)
{
    T_JPK::Przygotuj(eksport);
    TwoxTempList pusta;
    GenerujJPK_MAG(Items() ? *Items() : pusta, GetPlik(), eksport, OkresOd(), OkresDo());
}

void TJPK_PKPIR::PodlaczMiesiac(TMiesiacKsiazka* miesiac)
{
    miesiac_ = miesiac;
    if (!miesiac)
        return;
    if (miesiac->GetRoczny()) {
        const int rok = DateTimeToQDate(miesiac->GetMiesiac()).year();
        SetOkresOd(EncodeDateTime(rok, 1, 1));
        SetOkresDo(EncodeDateTime(rok, 12, 31));
    } else {
        SetOkresOd(StartOfMonth(miesiac->GetMiesiac()));
        SetOkresDo(EndOfMonth(miesiac->GetMiesiac()));
    }
}

void TJPK_PKPIR::SprawdzDane()
{
    T_JPK::SprawdzDane();
    if (miesiac_ && !miesiac_->Zamkniety() &&
        !MsgAskJoin({QStringLiteral("Miesiąc"), miesiac_->NazwaMiesiaca(),
                     QStringLiteral("nie jest jeszcze zamknięty! Czy zapisać JPK_PKPIR?"), jpkObiektLinia,
                     QStringLiteral("Nie zalecamy generowania pliku JPK_PKPiR, jeśli nie zaksięgowałeś do końca."), jpkObiektLinia,
                     miesiac_->GetZnacznikText()}))
        AbortMsg();
}

void TJPK_PKPIR::Przygotuj(TEksport_JPK& eksport)
{
    if (!miesiac_)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano miesiąca książki.")});
    T_JPK::Przygotuj(eksport);
    GenerujJPK_PKPIR(*miesiac_, GetPlik(), eksport);
}

void TJPK_V7::EksportujEwidencje(TwoxObjectList& dokumenty, TEksport_JPK& eksport, TDateTime od, TDateTime do_)
{
    if (Wersja() != 2 && Wersja() != 3)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano wersji JPK!")});
    if (!MsgAskJoin({QStringLiteral("Czy na pewno chcesz przygotować JPK_V7 zawierający wyłącznie część ewidencyjną?"), jpkObiektLinia,
                     QStringLiteral("Dla dokumentów, dla których nie określono formuły księgowania, dekretacja zostanie określona automatycznie."),
                     QStringLiteral("Jest możliwe, że dekretacja będzie niepełna lub nieprawidłowa."),
                     QStringLiteral("Faktury KSEF nie mogą być przekazywane w taki sposób."), jpkObiektLinia,
                     QStringLiteral("Do przekazania danych o sprzedaży dla księgowej można wygenerować JPK_FA w przypadku faktur poza KSEF. "
                                    "Faktury KSEF księgowa powinna pobrać bezpośrednio z KSEF..")}))
        return;
    if (od == 0 || do_ == 0 || !IsSameMonth(od, do_)) {
        MsgInfoJoin({QStringLiteral("Nie można wygenerować części ewidencyjnej JPK_V7 z tych danych!"), jpkObiektLinia,
                     QStringLiteral("Eksport jest możliwy tylko za pojedynczy miesiąc.")});
        return;
    }
    // The month lives only for the export and goes with it, also after an error.
    auto tymczasowy = std::make_unique<TMiesiacVAT>(0, nullptr);
    tymczasowy->SetMiesiac(StartOfMonth(od));
    PodlaczMiesiac(tymczasowy.get());
    struct Odlacz {
        TJPK_V7* j;
        ~Odlacz() { j->PodlaczMiesiac(nullptr); }
    } odlacz{this};
    const QDate d = DateTimeToQDate(StartOfMonth(od));
    const QString nazwa = QDir(TWoxFolder::GetPath(14)).filePath(
        QStringLiteral("JPK_V7M (%1) %2 %3_%4_ewidencja.xml")
            .arg(Wersja())
            .arg(d.toString(QStringLiteral("yyyyMMdd")), DateTimeToQDate(EndOfMonth(od)).toString(QStringLiteral("yyyyMMdd")),
                 Fiskalny() ? QString() : NewGUIDString()));
    QString wybrany;
    SaveAsDialog(QStringLiteral("Część ewidencyjna JPK_V7 (JPK_VAT)"), nazwa,
                 QStringLiteral("Pliki JPK XML|*.xml|Pliki JPK|*.jpk|Pliki JPK TXT|*.txt"), false, true, wybrany);
    SetPlik(wybrany);
    TWynikZasysaniaVAT wynik;
    for (int i = 0; i < dokumenty.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(dokumenty.GetItem(i)); f && f->DokSprzedazy())
            ZassijFaktureVAT(*tymczasowy, *f, wynik);
    QString plik = PlikUstalony();
    GenerujJPK_V7(Wersja() == 2 ? jpkv7_v2 : jpkv7_v3, tymczasowy.get(), false, rpv7TylkoEwidencja, plik, true, eksport);
    if (eksport.Wygenerowany &&
        MsgAskJoin({QStringLiteral("Wygenerowałem część ewidencyjną JPK_V7 (JPK_VAT)."), jpkObiektLinia, jpkObiektLinia,
                    tymczasowy->NazwaMiesiaca(), jpkObiektLinia, QStringLiteral("VAT naliczony:"),
                    MoneyText(true, eksport.PodatekNaliczony), jpkObiektLinia, QStringLiteral("VAT należny:"),
                    MoneyText(true, eksport.PodatekNalezny), jpkObiektLinia, jpkObiektLinia,
                    QStringLiteral("Czy chcesz teraz zwalidować, zwizualizować albo zweryfikować powstały plik JPK?"), jpkObiektLinia,
                    plik}))
        ValidateXmlFile(plik);
}

bool TJPK_FA::Importuj()
{
    if (PlikUstalony().isEmpty()) {
        QString wybrany;
        OpenFileDialog(QStringLiteral("Plik JPK_FA do importu"), QDir(TWoxFolder::GetPath(14)).filePath(QStringLiteral("JPK_FA*.xml")),
                       QStringLiteral("Pliki JPK XML|*.xml|Pliki JPK|*.jpk|Pliki JPK TXT|*.txt"), wybrany);
        SetPlik(wybrany);
    }
    return ImportujJPK_FA(PlikUstalony()) > 0;
}

bool TJPK_V7::Importuj()
{
    if (PlikUstalony().isEmpty()) {
        QString wybrany;
        OpenFileDialog(QStringLiteral("Plik JPK_V7"), QDir(ShellFolderPath(0)).filePath(QStringLiteral("jpk_v7*.xml")),
                       QStringLiteral("Pliki XML|*.xml"), wybrany);
        SetPlik(wybrany);
    }
    return ImportujJPK_V7(miesiac_, PlikUstalony());
}
