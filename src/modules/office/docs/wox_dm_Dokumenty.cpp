#include "modules/office/docs/wox_dm_Dokumenty.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxOpisDanych.h"

#include <QRegularExpression>

WOX_DEFINE_CLASS(T_Dokument,
    WOX_MIKRO_BOOL(Anulowany, 0),
    WOX_MIKRO_BOOL(Zatwierdzony, 1),
    WOX_MIKRO_STRING(Nazwa, 0),
    WOX_MIKRO_STRING(Tresc, 1),
    WOX_MIKRO_STRING(Numer, 3),
    WOX_MIKRO_STRING(_GUID_Obcy, 4),
    WOX_MIKRO_STRING(Zalaczniki, 5),
    WOX_MIKRO_STRING(QR, 5),
    WOX_MIKRO_STRING(DopisekKoloOkienka, 6),
    WOX_MIKRO_STRING(DopisekNadAdresem, 7),
    WOX_MIKRO_STRING(GUID_Wspolnoty, 8),
    WOX_MIKRO_STRING(GUID_Lokalu, 9),
    WOX_MIKRO_DATE(Data, 0))
WOX_DEFINE_CLASS(TDokument)
WOX_DEFINE_CLASS(T_ZamowienieOgolne,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Tresc, 1),
    WOX_GENERIC_STRING(Uwagi, 2),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_BOOL(Zrealizowano, 0))
WOX_DEFINE_CLASS(TZamowienieOgolne)

TDokumentyOgolneHooks DokumentyOgolneHooks;

namespace {

QString dokDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// The record with the GUID in a housing store when its class carries the name.
T_WoxBaseObject* dokRekordKlasy(int baza, const QString& guid, const char* klasa)
{
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = BazaX1WgNumeru(baza);
    if (!b)
        return nullptr;
    T_WoxBaseObject* o = b->ZnajdzWgGUID(guid);
    return o && JestKlasyONazwie(*o, QString::fromLatin1(klasa)) ? o : nullptr;
}

// The first words of a text, the text cut at a word break first.
QString dokPierwszeSlowa(const QString& tekst, int ileSlow, int ileZnakow)
{
    QString t = tekst.trimmed();
    if (t.size() > ileZnakow) {
        t = t.left(ileZnakow);
        const int spacja = t.lastIndexOf(QLatin1Char(' '));
        if (spacja > 0)
            t = t.left(spacja);
    }
    const QStringList slowa = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return slowa.mid(0, ileSlow).join(QLatin1Char(' '));
}

TBazaX1* dokBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

} // namespace

// ---- TDokument ----

TDokument::TDokument(int mode, TwoxSimpleObject* owner) : T_Dokument(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

TDokument* TDokument::CreateDlaLokalu(int mode, TwoxSimpleObject* owner, TWoxBaseObject* wspolnota, TWoxBaseObject* lokal)
{
    auto* d = new TDokument(mode, owner);
    TWoxBaseObject* zrodlo = nullptr;
    if (lokal && JestKlasyONazwie(*lokal, QStringLiteral("TLokal"))) {
        d->SetGUID_Wspolnoty(WartoscRekordu(*lokal, QStringLiteral("GUID_Wspolnoty")).toString());
        d->SetGUID_Lokalu(lokal->sGUID());
        d->Set_GUID_Obcy(lokal->sGUID());
        zrodlo = lokal;
    } else if (wspolnota && JestKlasyONazwie(*wspolnota, QStringLiteral("TWspolnota"))) {
        d->SetGUID_Wspolnoty(wspolnota->sGUID());
        d->Set_GUID_Obcy(wspolnota->sGUID());
        zrodlo = wspolnota;
    }
    if (zrodlo)
        d->SetOdbiorca(zrodlo->GetOdbiorca());
    return d;
}

TDokument* TDokument::CreateTekst(int mode, TwoxSimpleObject* owner, const QString& nazwa, const QString& tresc,
                                  TDateTime data)
{
    auto* d = new TDokument(mode, owner);
    d->SetNazwa(nazwa);
    d->SetTresc(tresc);
    d->SetData(data);
    return d;
}

TDane* TDokument::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

T_WoxBaseObject* TDokument::GetLokal() const { return dokRekordKlasy(BazaLokaliNumer, GUID_Lokalu(), "TLokal"); }

T_WoxBaseObject* TDokument::GetWspolnota() const
{
    if (GUID_Wspolnoty().isEmpty())
        return nullptr;
    if (auto* w = dokRekordKlasy(BazaWspolnotNumer, GUID_Wspolnoty(), "TWspolnota"))
        return w;
    return dokRekordKlasy(BazaWspolnotNumer, _GUID_Obcy(), "TWspolnota");
}

void TDokument::SaveToStream(TwoxStream& stream) const
{
    T_Dokument::SaveToStream(stream);
    auto* dane = dynamic_cast<TDane*>(const_cast<TDokument*>(this)->GetOdbiorca());
    stream.WriteDaneFields(*dane);
}

void TDokument::LoadFromStream(TwoxStream& stream)
{
    T_Dokument::LoadFromStream(stream);
    stream.ReadDaneFields(*Odbiorca());
}

TIndeks* TDokument::BuildIndeks()
{
    TIndeks* ix = T_Dokument::BuildIndeks();
    ix->Data = Data();
    ix->Numer = Numer();
    ix->Tytul = Nazwa();
    return ix;
}

QString TDokument::GetZnacznikText() const
{
    return JoinScalarValues({dokDzien(Data()), Numer(), Nazwa(), QStringLiteral("\r\n"), dokPierwszeSlowa(Tresc(), 10, 255)});
}

bool TDokument::EdytujProsto()
{
    if (!DokumentyOgolneHooks.OknoDokumentu)
        FunkcjaNiedostepna(QStringLiteral("Dokument"));
    return DokumentyOgolneHooks.OknoDokumentu(*this);
}

QString TDokument::TekstListu() const
{
    QStringList linie;
    linie << QStringLiteral("<titlefont>") + Nazwa() + QStringLiteral("</font><hr>");
    if (Data() != 0)
        linie << QStringLiteral("<right>") + LongDateText(Data()) + QStringLiteral("<br><left>");
    linie << QStringLiteral("\r\n") + Tresc();
    return linie.join(QStringLiteral("\r\n"));
}

bool TDokument::WybierzWzorzecWydruku()
{
    if (IsDaneEmpty(Odbiorca())) {
        if (!DokumentyOgolneHooks.DrukujTekst)
            FunkcjaNiedostepna(QStringLiteral("Drukuj"));
        return DokumentyOgolneHooks.DrukujTekst(Nazwa(), Tresc());
    }
    if (!DokumentyOgolneHooks.StronaAdresowa)
        FunkcjaNiedostepna(QStringLiteral("Drukuj"));
    return DokumentyOgolneHooks.StronaAdresowa(Odbiorca(), Numer(), QR(), DopisekNadAdresem(), DopisekKoloOkienka(),
                                               TekstListu());
}

// ---- TZamowienieOgolne ----

TDane* TZamowienieOgolne::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void TZamowienieOgolne::SaveToStream(TwoxStream& stream) const
{
    T_ZamowienieOgolne::SaveToStream(stream);
    auto* dane = dynamic_cast<TDane*>(const_cast<TZamowienieOgolne*>(this)->GetOdbiorca());
    stream.WriteDaneFields(*dane);
}

void TZamowienieOgolne::LoadFromStream(TwoxStream& stream)
{
    T_ZamowienieOgolne::LoadFromStream(stream);
    stream.ReadDaneFields(*Odbiorca());
}

TIndeks* TZamowienieOgolne::BuildIndeks()
{
    TIndeks* ix = T_ZamowienieOgolne::BuildIndeks();
    ix->Data = Data();
    ix->Numer = Numer();
    ix->Tytul = Tresc();
    return ix;
}

QString TZamowienieOgolne::GetZnacznikText() const
{
    QString tresc = Tresc();
    if (tresc.size() > 96)
        tresc = tresc.left(95) + QChar(0x2026);
    auto* dane = dynamic_cast<TDane*>(const_cast<TZamowienieOgolne*>(this)->GetOdbiorca());
    return JoinScalarValues({QStringLiteral("Zamówienie ogólne"), Numer(), QStringLiteral("z"), dokDzien(Data()),
                             QStringLiteral("\r\n"), dane ? dane->Wizytowka(0) : QString(), QStringLiteral("\r\n"), tresc});
}

bool TZamowienieOgolne::EdytujProsto()
{
    MsgErrorAbortJoin({QStringLiteral("Zamówienia ogólne nie są już obsługiwane."), QStringLiteral("\r\n"),
                       QStringLiteral("Użyj zamówienia zgodnego z JPK w module Zamówienia albo Dostawcy.")});
}

QString TZamowienieOgolne::TekstZamowienia() const
{
    TUzytkownik* uzytkownik = DomyslnyUzytkownik();
    const TDane* firma = uzytkownik ? uzytkownik->Dane() : nullptr;
    QString opisFirmy;
    OpisDanychFaktury(firma, opisFirmy);
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("<opisfont>Zamawiający:") + nl + QStringLiteral("<textfont>") + opisFirmy + nl + nl
         + QStringLiteral("<textfont>Data zamówienia: ") + dokDzien(Data()) + nl + nl
         + QStringLiteral("<titlefont>Zamówienie nr ") + Numer() + nl + nl + QStringLiteral("<opisfont>Treść zamówienia:")
         + nl + QStringLiteral("<textfont>") + Tresc() + nl + nl + QStringLiteral("<opisfont>Uwagi:") + nl
         + QStringLiteral("<textfont>") + Uwagi() + nl + nl + QStringLiteral("<textfont>Wystawił: ")
         + (firma ? ImieNazwiskoDanych(*firma) : QString());
}

bool TZamowienieOgolne::WybierzWzorzecWydruku()
{
    if (!DokumentyOgolneHooks.StronaAdresowa)
        FunkcjaNiedostepna(QStringLiteral("Drukuj"));
    return DokumentyOgolneHooks.StronaAdresowa(Odbiorca(), QStringLiteral("Zamówienie ogólne ") + Numer(), QString(),
                                               QString(), QString(), TekstZamowienia());
}

// ---- Stores and registration ----

TBazaX1* BazaDokumentow() { return dokBaza(BazaDokumentowNumer); }
TBazaX1* BazaZamowienOgolnych() { return dokBaza(BazaZamowienOgolnychNumer); }

void ZarejestrujDokumenty()
{
    if (!FindClassById(DokumentClassId)) {
        ZarejestrujKlase(TDokument::StaticClass(), DokumentClassId, BazaDokumentowNumer);
        ZarejestrujKlase(TZamowienieOgolne::StaticClass(), ZamowienieOgolneClassId, BazaZamowienOgolnychNumer);
    }
    BazaDokumentow();
    BazaZamowienOgolnych();
}
