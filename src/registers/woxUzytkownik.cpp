#include "registers/woxUzytkownik.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxOdmiana.h"
#include "core/woxXML.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QFile>

WOX_DEFINE_CLASS(TUzytkownik,
    WOX_PROP(Domyslny, Domyslny, SetDomyslny),
    WOX_PROP_RO(KontoPodatkowe, KontoPodatkowe),
    WOX_PROP_RO(KontoZUS, KontoZUS))

std::function<bool(TUzytkownik& user)> EdytujUzytkownikaProc;

namespace {

TUzytkownik* uzytkDomyslny = nullptr;
// The stores' generation the default user was found in: once the identity's stores are
// released the user went with them.
int uzytkDomyslnyPokolenie = -1;

QString uzytkFolder()
{
    return StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString();
}

template <class F> void uzytkKazdy(TBazaX1* store, F&& f)
{
    if (!store)
        return;
    store->WczytajJesliTrzeba();
    for (int i = 0; i < store->Count(); ++i)
        if (auto* u = dynamic_cast<TUzytkownik*>(store->GetItem(i)))
            f(u);
}

void uzytkZapiszTozsamosc(TUzytkownik& user)
{
    const QString folder = uzytkFolder();
    if (folder.isEmpty())
        return;
    try {
        TwoxXML xml(folder + QStringLiteral("tozsamosc.xml"));
        xml.WriteValue(QStringLiteral("/Firma/Nazwa"), user.Nazwa());
        xml.WriteValue(QStringLiteral("/Firma/NIP"), user.Dane()->NIP());
        // the address of the identity file follows the company too, street line included
        xml.WriteValue(QStringLiteral("/Firma/Adres"), UlicaFirmyTozsamosci(*user.Dane()));
        xml.WriteValue(QStringLiteral("/Firma/Kod"), user.Dane()->Kod());
        xml.WriteValue(QStringLiteral("/Firma/Miasto"), user.Dane()->Miasto());
        xml.WriteValue(QStringLiteral("/Firma/GUID"), user.sGUID());
        xml.WriteValue(QStringLiteral("/Firma/Dane"), DaneXmlText(user.Dane()));
        xml.WriteValue(QStringLiteral("/Firma/Zmieniono"), DateTimeToISO(1, Now()));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Nie udało się zapisać."), mkError, &e);
    }
}

void uzytkZapiszRejestr(TUzytkownik& user)
{
    const QString name = StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString();
    if (name.isEmpty())
        return;
    QStringList parts;
    for (const QString& p : {user.Dane()->NIP(), user.Nazwa()})
        if (!p.isEmpty())
            parts << p;
    RejestrZapiszTekst(KluczTozsamosciWOX, name, parts.join(QLatin1Char('|')));
}

} // namespace

TUzytkownik::TUzytkownik(int mode, TwoxSimpleObject* owner) : TKontrahent(mode, owner) {}

void TUzytkownik::SetDomyslny(bool value)
{
    if (!value)
        return;
    if (!GetUsuniety())
        uzytkKazdy(BazaUzytkownikow(), [this](TUzytkownik* u) {
            if (u != this && u->UzytkownikDomyslny())
                u->SetUzytkownikDomyslny(false);
        });
    SetUzytkownikDomyslny(true);
    uzytkDomyslny = this;
    uzytkDomyslnyPokolenie = PokolenieBazX1();
    uzytkZapiszTozsamosc(*this);
}

QString TUzytkownik::KontoPodatkowe() const
{
    const QString nip = Dane()->NIP();
    return SprawdzNIP(nip) ? MikrorachunekPodatkowy(nip, false) : QString();
}

QString TUzytkownik::KontoZUS() const
{
    const QString nip = Dane()->NIP();
    return SprawdzNIP(nip) ? ::KontoZUS(nip, QStringLiteral("001")) : QString();
}

bool TUzytkownik::EdytujProsto()
{
    if (!EdytujUzytkownikaProc || !EdytujUzytkownikaProc(*this))
        return false;
    SetModified(true);
    return true;
}

TUzytkownik* DomyslnyUzytkownik()
{
    if (uzytkDomyslny && uzytkDomyslnyPokolenie != PokolenieBazX1())
        uzytkDomyslny = nullptr;
    if (uzytkDomyslny)
        return uzytkDomyslny;
    TBazaX1* store = BazaUzytkownikow();
    TUzytkownik* first = nullptr;
    TUzytkownik* flagged = nullptr;
    uzytkKazdy(store, [&](TUzytkownik* u) {
        if (u->GetUsuniety())
            return;
        if (!first)
            first = u;
        if (u->UzytkownikDomyslny())
            flagged = u;
    });
    if (flagged) {
        uzytkDomyslny = flagged;
        uzytkDomyslnyPokolenie = PokolenieBazX1();
    } else if (first) {
        first->SetDomyslny(true);
        MsgInfo(QStringLiteral("Nie było użytkownika domyślnego. Ustawiłem jako domyślnego tego użytkownika:\n%1 %2")
                    .arg(first->Dane()->NIP(), first->Nazwa())
                    .trimmed());
    } else {
        MsgInfo(QStringLiteral("Nie było żadnego użytkownika. Przygotowałem nowe, puste dane.\n"
                               "Przejdź teraz do modułu Użytkownicy i uzupełnij dane."));
        auto* user = new TUzytkownik(0, nullptr);
        user->Dane()->SetDaneGUID(user->sGUID());
        store->AddItem(user);
        user->SetDomyslny(true);
        user->Edytuj();
    }
    if (uzytkDomyslny)
        uzytkZapiszRejestr(*uzytkDomyslny);
    return uzytkDomyslny;
}

void ZapomnijDomyslnegoUzytkownika() { uzytkDomyslny = nullptr; }

void KonwertujBazeUzytkownikow()
{
    const QString folder = uzytkFolder();
    if (QFile::exists(folder + NazwaPlikuBazy(BazaUzytkownikowNumer)))
        return;
    TBazaX1* stara = BazaX1WgNumeru(StaraBazaUzytkownikowNumer);
    if (!stara)
        stara = TBazaX1::Create(StaraBazaUzytkownikowNumer, nullptr, false, NazwaPlikuBazy(StaraBazaUzytkownikowNumer));
    QStringList lines;
    int count = 0;
    if (QFile::exists(folder + NazwaPlikuBazy(StaraBazaUzytkownikowNumer))) {
        stara->WczytajJesliTrzeba();
        TBazaX1* nowa = BazaUzytkownikow();
        QList<TKontrahent*> old;
        for (int i = 0; i < stara->Count(); ++i)
            if (auto* k = dynamic_cast<TKontrahent*>(stara->GetItem(i)); k && !k->GetUsuniety())
                old << k;
        for (TKontrahent* k : old) {
            // The old store keeps its objects and its file; each user goes over as a copy
            // under the same GUID, so documents that point to it still find it.
            auto* user = new TUzytkownik(0, nullptr);
            user->SetsGUID(k->sGUID());
            user->CopyDaneFrom(k);
            if (user->Dane()->DaneGUID().isEmpty())
                user->Dane()->SetDaneGUID(user->sGUID());
            nowa->AddItem(user);
            lines << QStringLiteral("%1 %2").arg(user->Dane()->NIP(), user->Nazwa()).trimmed();
            ++count;
        }
    }
    MsgInfo(QStringLiteral("Utworzyłem bazę użytkowników w nowym formacie.\n"
                           "W bazie jest teraz %1 %2.\n\n"
                           "Baza użytkowników działa teraz nieco inaczej.\n"
                           "Uruchom moduł Użytkownicy z menu Kontrahenci, aby sprawdzić zmiany. Uzupełnij dane "
                           "rejestrowanie i dane o księgowaniu dla każdego użytkownika.\n\n%3")
                .arg(count)
                .arg(count == 1 ? QStringLiteral("użytkownik") : QStringLiteral("użytkowników"), lines.join(QLatin1Char('\n'))));
}

bool DaneFirmyKompletne()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u)
        return false;
    const TDane* d = u->Dane();
    if (d->Puste())
        return false;
    if (!SprawdzNIP(d->NIP()) && !d->OsobaFizyczna())
        return false;
    return !d->Nazwa().trimmed().isEmpty() && !d->Adres().trimmed().isEmpty();
}

TBazaX1* BazaUzytkownikow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaUzytkownikowNumer);
    if (!b)
        b = TBazaX1::Create(BazaUzytkownikowNumer, nullptr, false, NazwaPlikuBazy(BazaUzytkownikowNumer));
    // Read before anything joins it, so that a new record never meets its file unread.
    b->WczytajJesliTrzeba();
    return b;
}

void ZarejestrujKlaseUzytkownika()
{
    ZarejestrujKlaseKontrahenta();
    if (!FindClassById(UzytkownikClassId))
        ZarejestrujKlase(TUzytkownik::StaticClass(), UzytkownikClassId, BazaUzytkownikowNumer);
}

void ZainstalujKontrahentow()
{
    ZarejestrujKlaseUzytkownika();
    ZainstalujBanki();
    StoreServices().WlasnaFirma = []() -> const TWoxBaseObject* {
        TUzytkownik* u = DomyslnyUzytkownik();
        return u ? u->Dane() : nullptr;
    };
}
