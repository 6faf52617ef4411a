#include "registers/woxFirmaTozsamosci.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "registers/woxBanki.h"
#include "registers/woxRegon.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosc.h"
#include "store/woxBazaX1.h"

#include <memory>

namespace {

// A store of its own, bound to the new identity's file and written whole: the open identity's
// stores of the same number stay as they are.
void firmaZapiszSklep(const QString& plik, TKontrahent* rekord)
{
    std::unique_ptr<TBazaX1> sklep(TBazaX1::CreateNumer(0));
    sklep->SetPlik(plik);
    sklep->Wstaw(0, rekord);
    if (!sklep->ZapiszPlik(false, false))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + plik);
}

template <class T> T* firmaZDanych(const TDane* dane)
{
    auto* rekord = new T(0, nullptr);
    if (dane)
        rekord->SetOdbiorca(dane);
    // The copy belongs to the new record, not to the party it came from.
    rekord->Dane()->SetDaneGUID(rekord->sGUID());
    return rekord;
}

} // namespace

void ZapiszUzytkownikaNowejTozsamosci(const QString& Plik, const TDane* Dane)
{
    auto* user = firmaZDanych<TUzytkownik>(Dane);
    // Only the flag: making it the default through the setter would reach the users and the
    // identity file of the identity that is open now.
    user->SetUzytkownikDomyslny(true);
    firmaZapiszSklep(Plik, user);
}

void ZapiszKontrahentaNowejTozsamosci(const QString& Plik, const TDane* Dane)
{
    firmaZapiszSklep(Plik, firmaZDanych<TKontrahent>(Dane));
}

bool SzukajFirmyWRegon(const QString& NIP, TDane& Dane)
{
    TRegonResult r;
    PobierzDaneRegon(NIP, rfWybor | rfOstrzezenie, r);
    // A failed search (no key, no connection, the register's error) is not "not found": its
    // reason goes to the window, which tells the user.
    if (!r.OK && !r.Blad.isEmpty() && r.OdpowiedzStatus != 246)
        throw Exception(r.Blad);
    if (!r.OK)
        return false;
    Dane.WczytajZRegon(r.Dane);
    return true;
}

TDaneUzytkownika DaneUzytkownikaPowloki()
{
    TDaneUzytkownika wynik;
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u)
        return wynik;
    const TDane* d = u->Dane();
    wynik.Jest = true;
    wynik.PusteDane = d->Puste();
    wynik.OsobaFizyczna = d->OsobaFizyczna();
    wynik.NIP = d->NIP();
    wynik.Nazwa = d->Nazwa();
    wynik.Adres = d->Adres();
    return wynik;
}

void ZainstalujFirmeWPowloce()
{
    TozsamoscHooks.ZapiszUzytkownika = ZapiszUzytkownikaNowejTozsamosci;
    TozsamoscHooks.ZapiszKontrahenta = ZapiszKontrahentaNowejTozsamosci;
    TozsamoscHooks.SzukajWRegon = SzukajFirmyWRegon;
    GlowneOknoHooks.DomyslnyUzytkownik = DaneUzytkownikaPowloki;
    GlowneOknoHooks.DaneFirmyKompletne = DaneFirmyKompletne;
    GlowneOknoHooks.WygenerujBazeBankow = [] { WygenerujBazeBankow(); };
    GlowneOknoHooks.EdytujUzytkownika = [] {
        if (TUzytkownik* u = DomyslnyUzytkownik())
            u->Edytuj();
    };
    GlowneOknoHooks.PoOtwarciuTozsamosci = [] {
        // An old store that cannot be converted must not stop the start; the user is told.
        try {
            KonwertujBazeUzytkownikow();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("Nie udało się przekształcić bazy użytkowników.") + QStringLiteral("\r\n")
                       + QString::fromUtf8(e.what()),
                   mkError, &e);
        }
    };
}
