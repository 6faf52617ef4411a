#include "jpk/woxJPKNaZadanie.h"

#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxObjectList.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK.h"
#include "mail/woxChilkat.h"
#include "sales/woxParagony.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int folderJPKRodzaj = 14;

bool jpkNzPustaLista(const QString& pytanie, const QString& opisOkresu)
{
    return MsgAskJoin({pytanie, QStringLiteral("\r\n"), opisOkresu});
}

void jpkNzSprawdzOkres(TDateTime od, TDateTime do_)
{
    if (od == 0 || do_ == 0)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest wybranie okresu dat!")});
}

} // namespace

QStringList FolderyJPK()
{
    const QDir jpk(TWoxFolder::GetPath(folderJPKRodzaj));
    const QStringList nazwy = jpk.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList wynik;
    for (auto it = nazwy.crbegin(); it != nazwy.crend(); ++it)
        wynik << jpk.filePath(*it) + QLatin1Char('/');
    return wynik;
}

QList<TPlikJPK> PlikiJPK(const QString& Folder)
{
    QList<TPlikJPK> wynik;
    if (Folder.isEmpty())
        return wynik;
    const QFileInfoList pliki =
        QDir(Folder).entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : pliki)
        wynik << TPlikJPK{f.absoluteFilePath(), f.fileName(), QDateTimeToDateTime(f.lastModified()), f.size()};
    return wynik;
}

bool GenerujJPK_FAOkresu(TDateTime Od, TDateTime Do, const QString& OpisOkresu)
{
    jpkNzSprawdzOkres(Od, Do);
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), lista, QString(), 0, 0, QString(), Od, Do);
    for (int i = lista.Count() - 1; i >= 0; --i)
        if (dynamic_cast<TParagon*>(lista.GetItem(i)))
            lista.Remove(lista.GetItem(i));
    if (lista.Count() == 0 &&
        !jpkNzPustaLista(QStringLiteral("Lista faktur jest pusta. Na pewno chcesz wygenerować pusty JPK?"), OpisOkresu))
        return false;
    TJPK_FA jpk;
    jpk.SetOkresOd(Od);
    jpk.SetOkresDo(Do);
    jpk.SetItems(&lista);
    TEksport_JPK wynik;
    jpk.Generuj(wynik);
    return wynik.Wygenerowany;
}

bool GenerujJPK_MAGOkresu(TDateTime Od, TDateTime Do, const QString& OpisOkresu)
{
    jpkNzSprawdzOkres(Od, Do);
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaMagazynowa::StaticClass(), BazaMagazynu(), lista, QString(), 0, 0, QString(), Od, Do);
    if (lista.Count() == 0 &&
        !jpkNzPustaLista(QStringLiteral("Lista dokumentów magazynowych jest pusta. Na pewno chcesz wygenerować pusty JPK?"),
                         OpisOkresu))
        return false;
    TJPK_MAG jpk;
    jpk.SetOkresOd(Od);
    jpk.SetOkresDo(Do);
    jpk.SetItems(&lista);
    TEksport_JPK wynik;
    jpk.Generuj(wynik);
    return wynik.Wygenerowany;
}

bool GenerujJPK_PKPIROkresu(TDateTime Od, bool CalyRok)
{
    if (Od == 0)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest wybranie okresu dat!")});
    TMiesiacKsiazka* m = CalyRok ? TMiesiacKsiazka::Rok(DateTimeToQDate(Od).year()) : TMiesiacKsiazka::Miesiac(Od);
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest wybranie okresu dat!")});
    return m->GenerujJPK(false);
}

bool GenerujJPK_V7Archiwalny(TDateTime Od, bool JedenMiesiac, int Wersja)
{
    if (!JedenMiesiac || Od == 0)
        MsgErrorAbortJoin({QStringLiteral("JPK_VAT dostępny jest wyłącznie za pełny miesiąc!")});
    const QString n = QStringLiteral("\r\n");
    const QString fiskalny = QStringLiteral(
        "Fiskalny plik JPK_V7 nadający się do wysyłki może być wygenerowany z rejestru VAT, po zaakceptowaniu urzędowego "
        "pouczenia o odpowiedzialności karno-skarbowej.");
    const QString archiwalny = QStringLiteral("Funkcja tutaj została zachowana wyłącznie do celów archiwalnych.");
    const bool tak =
        Wersja == 2
            ? MsgAskJoin({QStringLiteral("Czy wygenerować JPK_V7 w wersji 2 z tego miejsca?"), n,
                          QStringLiteral("Wygeneruję niefiskalny plik JPK_V7 (2), który nie jest już aktualny."), n, fiskalny,
                          archiwalny})
            : MsgAskJoin({QStringLiteral("Czy wygenerować JPK_V7 w wersji 3 z tego miejsca?"), n,
                          QStringLiteral("Wygeneruję niefiskalny plik JPK_V7 (3), który nie jest kompletny."), n,
                          QStringLiteral("Ten plik nie nadaje się do wysyłki i nie przenosi pełnych danych niezbędnych do "
                                         "księgowania."),
                          n, fiskalny, n, archiwalny});
    if (!tak)
        return false;
    TMiesiacVAT* m = TMiesiacVAT::Miesiac(Od);
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("JPK_VAT dostępny jest wyłącznie za pełny miesiąc!")});
    TZlecenieJPK_V7 z;
    z.Wersja = Wersja == 2 ? jpkv7_v2 : jpkv7_v3;
    z.Fiskalny = false;
    z.Rodzaj = 0;
    z.Cichy = false;
    TWynikJPK_V7 w;
    GenerujJPK_V7(*m, z, w);
    return w.Wygenerowany;
}

void SprawdzPlikJPKDoMaila(const QString& Plik)
{
    if (Plik.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Musisz wybrać plik XML.")});
    if (!Plik.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        MsgErrorAbortJoin({QStringLiteral("Ten rodzaj pliku nie może być wysłany mailem."), QStringLiteral("\r\n"), Plik});
}

TMailJPK SpakujJPKDoMaila(const QString& Plik, const QString& Haslo, const QString& Powtorzone, const QString& DodatkowaTresc)
{
    SprawdzPlikJPKDoMaila(Plik);
    if (Haslo != Powtorzone)
        MsgErrorAbortJoin({QStringLiteral("Podane hasła muszą być identyczne!")});
    // the prompt promises 6 to 60 characters: a shorter password would protect nothing
    if (!Haslo.isEmpty() && (Haslo.size() < 6 || Haslo.size() > 60))
        MsgErrorAbortJoin({QStringLiteral("Hasło musi mieć od 6 do 60 znaków.")});
    if (!QFileInfo(Plik).isFile())
        MsgErrorAbortJoin({QStringLiteral("Nie ma takiego pliku:"), Plik});
    TMailJPK m;
    const QFileInfo fi(Plik);
    m.Archiwum = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".zip");
    m.ZHaslem = !Haslo.isEmpty();
    // an archive left from an earlier mail is replaced, never added to
    QFile::remove(m.Archiwum);
    TChilkatZipResult z;
    TWoxChilkat::SpakujPliki({fi.absoluteFilePath()}, m.Archiwum, z, {}, {}, {}, Haslo, fi.absolutePath());
    if (!z.Ok || z.Ile != 1)
        MsgErrorAbortJoin({QStringLiteral("Nie udało się spakować pliku:"), Plik, QStringLiteral("\r\n"), z.Komunikaty});
    QStringList tresc;
    if (!DodatkowaTresc.trimmed().isEmpty())
        tresc << DodatkowaTresc;
    if (m.ZHaslem)
        tresc << QStringLiteral("Archiwum ZIP zostało zabezpieczone hasłem.");
    tresc << JoinScalarValues({QStringLiteral("Wygenerowano z programu"), WoxApplication()->NazwaProgramu(),
                               WoxApplication()->WersjaProgramu()});
    m.Tresc = tresc.join(QStringLiteral("\r\n"));
    m.Temat = JoinScalarValues({QStringLiteral("Plik JPK"), QStringLiteral("-"), fi.fileName()});
    return m;
}

TMailJPK WyslijJPKMailem(const QString& Plik, const QString& Haslo, const QString& Powtorzone, const QString& DodatkowaTresc)
{
    const TMailJPK m = SpakujJPKDoMaila(Plik, Haslo, Powtorzone, DodatkowaTresc);
    NowyMail(QString(), QString(), m.Temat, nullptr, m.Archiwum, m.Tresc);
    return m;
}
