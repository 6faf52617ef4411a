#include "jpk/woxJPK.h"

#include "core/woxCheckFolder.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxKalendarz.h"
#include "core/woxXML.h"
#include "jpk/woxJPK_V7.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString jpkObiektLinia = QStringLiteral("\r\n");

QString dzienPlikuJPK(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("yyyyMMdd")); }

} // namespace

QString T_JPK::Plik()
{
    if (!_Plik.isEmpty())
        return _Plik;
    const QString folder = TWoxFolder::GetPath(14, OkresDo);
    _Plik = QDir(folder).filePath(ID() + QLatin1Char('_') + dzienPlikuJPK(OkresOd) + QLatin1Char('_') + dzienPlikuJPK(OkresDo) +
                                  QLatin1Char('_') + platform::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                                  QStringLiteral(".xml"));
    if (QFileInfo::exists(_Plik))
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe utworzenie pliku JPK."), jpkObiektLinia, _Plik, jpkObiektLinia,
                           QStringLiteral("Taki plik już istnieje. Być może jest problem z zegarem w komputerze?")});
    return _Plik;
}

void T_JPK::SetPlik(const QString& plik)
{
    _Plik = plik;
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
    if (!eksport.Wygenerowany || _Plik.isEmpty() || !QFileInfo::exists(_Plik))
        return;
    if (MsgAskJoin({QStringLiteral("Czy chcesz teraz zwalidować, zwizualizować albo zweryfikować powstały plik JPK?"),
                    jpkObiektLinia, jpkObiektLinia, _Plik}))
        ValidateXmlFile(_Plik);
}

std::unique_ptr<TJPK_V7> TJPK_V7::CreateWersja(int kind)
{
    auto j = std::make_unique<TJPK_V7>();
    j->Wersja = kind == 1 ? 2 : kind == 2 ? 3 : 0;
    return j;
}

void TJPK_V7::PodlaczMiesiac(TMiesiacVAT* miesiac)
{
    miesiac_ = miesiac;
    if (miesiac) {
        OkresOd = StartOfMonth(miesiac->GetMiesiac());
        OkresDo = EndOfMonth(miesiac->GetMiesiac());
    }
}

QString TJPK_V7::GetID() const
{
    return miesiac_ && miesiac_->Kwartalny() ? QStringLiteral("JPK_V7K") : QStringLiteral("JPK_V7M");
}

void TJPK_V7::Przygotuj(TEksport_JPK& eksport)
{
    T_JPK::Przygotuj(eksport);
    if (Wersja != 2 && Wersja != 3)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano wersji JPK_V7")});
    QString plik = Plik();
    GenerujJPK_V7(Wersja == 2 ? jpkv7_v2 : jpkv7_v3, miesiac_, false, rpv7Pelny, plik, Silent, eksport);
}
