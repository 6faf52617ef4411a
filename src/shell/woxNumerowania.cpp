#include "shell/woxNumerowania.h"

#include "core/woxIni.h"
#include "core/woxTypes.h"
#include "platform/Registry.h"
#include "shell/woxRejestr.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <QFileInfo>
#include <memory>

namespace {

struct WierszNumerowania {
    const char16_t* nazwa;
    const char16_t* regId;
    const char16_t* prefiks;
    const char16_t* importId;
    std::initializer_list<const char16_t*> bazy;
    int pakiet;
    bool typCeny;
};

const WierszNumerowania tabelaNumerowan[] = {
    {u"Faktura VAT (zwykła)", u"KSEF-VAT", u"KSeF/VAT/", nullptr, {u"FakturyX3.wox"}, 7, false}, // 1
    {u"Faktura KOR (zwykła)", u"KSEF-KOR", u"KSeF/KOR/", nullptr, {u"FakturyX3.wox"}, 7, false}, // 2
    {u"Faktura ZAL i KOR_ZAL (zaliczkowa)", u"KSEF-ZAL", u"KSeF/ZAL/", nullptr, {u"Zaliczki.wox", u"FakturyX3.wox"}, 7, false}, // 3
    {u"Faktura ROZ i KOR_ROZ (rozliczająca)", u"KSEF-ROZ", u"KSeF/ROZ/", nullptr, {u"Zaliczki.wox", u"FakturyX3.wox"}, 7, false}, // 4
    {u"Zamówienie KSEF do faktur ZAL i ROZ", u"KSEF-ZAM", u"KSeF/Zam/", nullptr, {u"Zaliczki.wox", u"Zamowienia.wox", u"Zamówienia KSEF.wox"}, 7, false}, // 5
    {u"Zamówienia", u"Zamówienie klasyczne", u"Zam/", u"NumerZam", {u"Zamowienia.wox", u"Zamówienia KSEF.wox"}, 21, true}, // 6
    {u"Zlecenia serwisowe (sprzęt)", u"Serwis", nullptr, u"NumerSerwis", {u"Zlecenia serwisowe.wox"}, 14, false}, // 7
    {u"Zlecenia warsztatowe", u"Warsztat", nullptr, u"NumerSerwis", {u"Zlecenia Warsztatowe 2.wox"}, 15, false}, // 8
    {u"Wypożyczenia", u"Wypożyczenie", u"Wyp/", u"NumerWypozyczenia", {u"Warsztat-Wypożyczalnia.wox"}, 17, false}, // 9
    {u"Pokwitowania na opony", u"Opona", u"OPO/", u"NumerOpona", {u"Warsztat-Opony.wox"}, 15, false}, // 10
    {u"Rezerwacje", u"Rezerwacja", u"REZ/", u"NumerHotel", {u"Hotel-Rezerwacje.wox"}, 10, false}, // 11
    {u"Faktury RR", u"Faktura RR", u"FV-RR/", u"NumerFaRR", {u"FakturyRR.wox"}, 12, true}, // 12
    {u"Faktury", u"Faktura", nullptr, u"NumerFaktury", {u"FakturyX3.wox"}, 7, true}, // 13
    {u"Faktury zaliczkowe", u"Zaliczka", u"Zal/", u"NumerZaliczki", {u"Zaliczki.wox"}, 21, true}, // 14
    {u"Oferty", u"Oferta", u"Of/", u"NumerOferta", {u"Oferty.wox"}, 21, true}, // 15
    {u"Pro-Formy", u"Pro-Forma", u"FP/", u"NumerProForma", {u"ProFormy.wox"}, 21, true}, // 16
    {u"Reklamacje", u"Reklamacja", u"ZR/", u"NumerReklamacja", {u"ZgloszeniaReklamacyjne.wox"}, 21, false}, // 17
    {u"Dokumenty WZ", u"WZ", u"WZ/", u"NumerWZ", {u"MagazynX3.wox"}, 19, true}, // 18
    {u"Dokumenty PZ", u"PZ", u"PZ/", u"NumerPZ", {u"MagazynX3.wox"}, 19, true}, // 19
    {u"Dokumenty MM", u"MM", u"MM/", u"NumerMM", {u"MagazynX3.wox"}, 19, true}, // 20
    {u"Remanent", u"Remanent", u"Rem/", u"NumerRem", {u"Remanenty.wox"}, 19, true}, // 21
    {u"Noty dotyczące opakowań", u"Opakowanie", u"OPK/", u"NumerOpakowania", {u"OpakowaniaNiebezpieczne.wox"}, 19, false}, // 22
    {u"Zakup", u"Zakup", u"ZAK/", u"NumerZakup", {u"ZakupyX3.wox"}, 19, true}, // 23
    {u"Zamówienie dostawy", u"Zamówienie dla dostawcy", u"ZamO/", u"NumerZamDostawca", {u"Dostawcy zamówienia.wox"}, 19, true}, // 24
    {u"Koszt", u"Koszt", u"K/", u"NumerKoszt", {u"Koszty.wox"}, 23, true}, // 25
    // KP and KW numbers are unique across all ten desks, not within desk 1 only.
    {u"Wpłata KP", u"KP", u"KP/", u"NumerKP", {u"Kasa1.wox", u"Kasa2.wox", u"Kasa3.wox", u"Kasa4.wox", u"Kasa5.wox", u"Kasa6.wox", u"Kasa7.wox", u"Kasa8.wox", u"Kasa9.wox", u"Kasa10.wox"}, 8, false}, // 26
    {u"Wypłata KW", u"KW", u"KW/", u"NumerKW", {u"Kasa1.wox", u"Kasa2.wox", u"Kasa3.wox", u"Kasa4.wox", u"Kasa5.wox", u"Kasa6.wox", u"Kasa7.wox", u"Kasa8.wox", u"Kasa9.wox", u"Kasa10.wox"}, 8, false}, // 27
    {u"Wezwania", u"Wezwanie do zapłaty", u"WEZW/", u"NumerWezwanie", {u"WezwaniaDoZaplaty.wox"}, 7, false}, // 28
    {u"Noty odsetkowe", u"Nota odsetkowa", u"NOTA/", u"NumerNotaOdsetkowa", {u"WezwaniaDoZaplaty.wox"}, 7, false}, // 29
    {u"Dokumenty", u"Dokument", u"Dok/", u"NumerDokumentu", {u"Dokumenty.wox"}, 22, false}, // 30
    {u"Wiadomość e-mail (opcja)", u"E-mail", u"M/", u"NumerMaila", {u"Maile.wox"}, 6, false}, // 31
    {u"Noty księgowe", u"Nota księgowa", u"NK/", u"NumerNotaKsiegowa", {u"NotyKsiegowe.wox"}, 22, false}, // 32
    {u"Noty obciążeniowe", u"Nota obciążeniowa", u"NO/", u"NumerNotaObciazeniowa", {u"NotyObciazeniowe.wox"}, 22, false}, // 33
    {u"Polecenia księgowania", u"Polecenie księgowania", u"PK/", u"NumerPK", {u"PoleceniaKsiegowania.wox"}, 22, false}, // 34
    {u"Zbiorówka pocztowa", u"Zbiorówka pocztowa", nullptr, u"NumerZbiorowki.", {u"Zbiorowki.wox"}, 22, false}, // 35
    {u"Korespondencja przychodząca", u"Korespondencja przychodząca", u"Kor-P/", u"NumerKorIn", {u"Dziennik Korespondencji.wox"}, 22, false}, // 36
    {u"Korespondencja wychodząca", u"Korespondencja wychodząca", u"Kor-W/", u"NumerKorOut", {u"Dziennik Korespondencji.wox"}, 22, false}, // 37
    {u"Sprawa", u"Sprawa", nullptr, u"NumerSprawy", {u"Sprawy.wox"}, 22, false}, // 38
    {u"Umowy", u"Umowa", u"UM/", u"NumerUM", {u"Umowy.wox"}, 27, false}, // 39
    {u"Delegacje", u"Delegacja", u"D/", u"NumerDEL", {u"Delegacje.wox"}, 27, false}, // 40
    {u"Dowody wewnętrzne", u"Dowód wewnętrzny", u"DW/", u"NumerDowoduWewnetrznego", {u"Dowody wewnętrzne.wox"}, 24, false}, // 41
    {u"Spis z natury", u"Spis z natury", u"Spis/", u"NumerSpis", {u"Spisy.wox"}, 24, true}, // 42
    {u"Umowa abonamentowa", u"Abonament", nullptr, u"NumerAbonamentu", {u"Abonamenty.wox"}, 21, false}, // 43
    {u"Faktury w procedurze marży", u"Faktura marża", u"FM/", u"NumerFaMarza", {u"FakturyX3.wox"}, 21, true}, // 44
    {u"Umowy komisowe", u"Umowa komisowa", u"KOMIS/", u"NumerKomis", {u"Komis.wox"}, 21, false}, // 45
    {u"Noty korygujące", u"Nota korygująca", u"Nota/", u"NumerNota", {u"NotyKorygujace.wox"}, 23, false}, // 46
};

QString tekstLubPusty(const char16_t* t) { return t ? QString::fromUtf16(t) : QString(); }

bool& numerowaniaUtworzone()
{
    static bool utworzone = false;
    return utworzone;
}

std::vector<std::unique_ptr<TNumerowanie>>& numerowania()
{
    static std::vector<std::unique_ptr<TNumerowanie>> lista;
    return lista;
}

TBazaX1* bazaWgPliku(const QString& plik)
{
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* b = BazyX1().GetBaza(i);
        if (b && QFileInfo(b->NazwaPliku()).fileName().compare(plik, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

} // namespace

const std::vector<TOpisNumerowania>& OpisyNumerowan()
{
    static const std::vector<TOpisNumerowania> opisy = [] {
        std::vector<TOpisNumerowania> v;
        int nr = 0;
        for (const WierszNumerowania& w : tabelaNumerowan) {
            TOpisNumerowania o;
            o.Nazwa = tekstLubPusty(w.nazwa);
            o.RegID = tekstLubPusty(w.regId);
            o.Prefiks = tekstLubPusty(w.prefiks);
            o.ImportID = tekstLubPusty(w.importId);
            for (const char16_t* b : w.bazy)
                o.Bazy << QString::fromUtf16(b);
            o.Ruviro = w.pakiet;
            o.ObslugujeTypCeny = w.typCeny;
            o.KSEF = ++nr <= 5;
            v.push_back(o);
        }
        return v;
    }();
    return opisy;
}

QString KluczNumerowania(const QString& RegID)
{
    return QStringList{KluczTozsamosciWOX, CurrentIdentityName(), QStringLiteral("Numerowanie"), RegID}.join(QLatin1Char('\\'));
}

void UtworzNumerowania()
{
    if (numerowaniaUtworzone())
        return;
    numerowaniaUtworzone() = true;
    // a first start writes every series' defaults: in one change of the settings file
    platform::Registry::Batch ustawienia;
    for (const TOpisNumerowania& o : OpisyNumerowan()) {
        QVector<TBazaX1*> bazy;
        for (const QString& plik : o.Bazy)
            bazy << bazaWgPliku(plik);
        auto n = std::make_unique<TNumerowanie>(o.Nazwa, o.RegID, o.Prefiks, bazy, o.ObslugujeTypCeny, o.ImportID);
        n->UstawPlikiBaz(o.Bazy);
        n->SetKSEF(o.KSEF);
        n->SetRuviro(o.Ruviro);
        numerowania().push_back(std::move(n));
    }
    if (TNumerowanie* email = NumerowanieWgRegID(QStringLiteral("E-mail")); email && email->WzorzecSufiksu().isEmpty())
        email->SetWzorzecSufiksu(QStringLiteral("\"/\"dd\"/\"mm\"/\"yyyy"));
    if (!ustawienia.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać ustawień numeracji w rejestrze.\r\n%1")
                            .arg(platform::Registry::currentUser().lastError()));
}

TNumerowanie* NumerowanieWgRegID(const QString& RegID)
{
    // the series are made with the settings; a lookup before that (or after they were
    // forgotten with their stores) makes them now instead of answering "no series"
    UtworzNumerowania();
    for (const auto& n : numerowania())
        if (n->RegID() == RegID)
            return n.get();
    return nullptr;
}

void ZapomnijNumerowania()
{
    numerowania().clear();
    numerowaniaUtworzone() = false;
}
