#include "modules/workshop/woxPozycjeZlecenia.h"

#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/woxDef_Towary.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace PozycjeZlecenia {

TTowar* Linia(TWoxList* lista, int i) { return lista ? dynamic_cast<TTowar*>(lista->GetItem(i)) : nullptr; }
int Ile(TWoxList* lista) { return lista ? lista->Count() : 0; }

int Listy::Ile() const
{
    int n = 0;
    for (TWoxList* l : listy)
        n += PozycjeZlecenia::Ile(l);
    return n;
}

TTowar* Listy::Pozycja(int index, const QString& numer) const
{
    int i = index;
    for (TWoxList* l : listy) {
        if (i >= 0 && i < PozycjeZlecenia::Ile(l))
            return Linia(l, i);
        i -= PozycjeZlecenia::Ile(l);
    }
    MsgErrorAbortJoin({QStringLiteral("Nieprawidłowy indeks pozycji zlecenia."), QStringLiteral("\r\n"),
                       QString::number(index), numer});
}

Currency Listy::Netto(const TTowar& t) const
{
    const Currency w = t.Wartosc();
    return cenyBrutto ? w - VatFromGross(true, t.StawkaVAT(), w) : w;
}

Currency Listy::Brutto(const TTowar& t) const
{
    const Currency w = t.Wartosc();
    return cenyBrutto ? w : w + PercentOf(true, t.StawkaVAT(), w);
}

bool Listy::ktoras(const std::function<bool(const TTowar&)>& warunek) const
{
    for (TWoxList* l : listy)
        for (int i = 0; i < PozycjeZlecenia::Ile(l); ++i)
            if (TTowar* t = Linia(l, i); t && warunek(*t))
                return true;
    return false;
}

Currency Listy::suma(const std::function<Currency(const TTowar&)>& kwota) const
{
    Currency s;
    // no line stops the walk: each adds its amount
    ktoras([&s, &kwota](const TTowar& t) {
        s += kwota(t);
        return false;
    });
    return LessPercent(true, rabatProcent, s);
}

Currency Listy::SumaNetto() const { return suma([this](const TTowar& t) { return Netto(t); }); }
Currency Listy::SumaBrutto() const { return suma([this](const TTowar& t) { return Brutto(t); }); }

bool Listy::ZRabatem() const
{
    return ktoras([](const TTowar& t) { return t.RabatProcent() > Currency() || t.CenaPoRabacie() != t.Cena(); });
}

bool Listy::ZGTU() const
{
    return ktoras([](const TTowar& t) { return !t.GTU().isEmpty(); });
}

Currency SumaListy(TWoxList* lista, Currency rabatProcent)
{
    Currency s;
    for (int i = 0; i < Ile(lista); ++i)
        if (TTowar* t = Linia(lista, i))
            s += t->Wartosc();
    return LessPercent(true, rabatProcent, s);
}

bool MaMagazynowe(TWoxList* czesci)
{
    for (int i = 0; i < Ile(czesci); ++i)
        if (TTowar* t = Linia(czesci, i); t && !t->GUID_Magazynu().isEmpty())
            return true;
    return false;
}

QString Ilosc(Currency ilosc)
{
    QString s = FormatAmount(ilosc, 4, false);
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString OpisLinii(const TTowar& t)
{
    return t.Ilosc() == Currency::fromInt(1) ? t.Nazwa() : Ilosc(t.Ilosc()) + QStringLiteral("× ") + t.Nazwa();
}

void WypelnijWiersze(QString& tekst, TWoxList* uslugi, TWoxList* czesci)
{
    auto lista = [](TWoxList* l) {
        QList<TWoxBaseObject*> wynik;
        for (int i = 0; i < Ile(l); ++i)
            if (auto* o = dynamic_cast<TWoxBaseObject*>(l->GetItem(i)))
                wynik << o;
        return wynik;
    };
    TwoxWzorce::WypelnijWierszeListy(QStringLiteral("CZYNNOŚĆ"), tekst, lista(uslugi));
    TwoxWzorce::WypelnijWierszeListy(QStringLiteral("CZĘŚĆ"), tekst, lista(czesci));
}

void ZapewnijWzorzec(const QString& nazwa)
{
    for (const QString& folder : FolderyWzorcow())
        if (QFileInfo::exists(QDir(folder).filePath(nazwa)))
            return;
    QFile zrodlo(QStringLiteral(":/workshop/wzorce/") + nazwa);
    const QString cel = FolderWzorcowUzytkownika() + nazwa;
    if (zrodlo.open(QIODevice::ReadOnly)) {
        QFile plik(cel);
        if (plik.open(QIODevice::WriteOnly))
            plik.write(zrodlo.readAll());
    }
}

TBazaX1* Baza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

TBazaX1* BazaZRocznikami(int numer, const QString& przedrostek)
{
    if (TBazaX1* b = BazaX1WgNumeru(numer))
        return b;
    TBazaX1* b = Baza(numer);
    const int rok = DateTimeToQDate(Date()).year();
    for (int r = rok - 10; r <= rok; ++r)
        DodajPlikBazyZ(b, r, {przedrostek, QString::number(r), QStringLiteral(".wox")});
    return b;
}

} // namespace PozycjeZlecenia
