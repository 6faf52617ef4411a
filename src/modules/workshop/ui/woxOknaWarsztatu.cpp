/*
 * Connects the workshop, rental and company-car records to their windows. Each group registers its
 * records first, then fills its hooks with editors and dialogs, and then registers its windows by
 * name; the tyre storage follows at the end. The dialogs share one contract: they return false on
 * cancel with the caller's variables untouched, and write the answers back after OK.
 */
#include "modules/workshop/ui/woxOknaWarsztatu.h"

#include "core/woxWspolne.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/model/ksefSchema.h"
#include "modules/workshop/ui/TePojazd.h"
#include "modules/workshop/ui/TePojazd_Historia.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/ui/woxOknaOpon.h"
#include "modules/workshop/ui/Warsztat_Klienci.h"
#include "modules/workshop/ui/Warsztat_Mechanicy.h"
#include "modules/workshop/ui/Warsztat_Raporty.h"
#include "modules/workshop/ui/TeSamochod.h"
#include "modules/workshop/ui/TeWypozyczalnia.h"
#include "modules/workshop/ui/TeWypozyczenia.h"
#include "modules/workshop/ui/TeWypozyczenie.h"
#include "modules/workshop/woxDef_Przejazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxInputBox.h"

namespace {
// The rental fleet, the rentals and the company-car records, with their windows.
void ZarejestrujOknaWypozyczalni()
{
    // The records are registered before the hooks and windows that work on them.
    ZarejestrujWypozyczalnie();
    ZarejestrujPrzejazdy();
    WypozyczalniaHooks.EdytujSamochod = [](TSamochod& s) { return TeSamochod::Edytuj(s); };
    WypozyczalniaHooks.EdytujWypozyczenie = [](TWypozyczenie& w) { return TeWypozyczenie::Edytuj(w); };
    ZarejestrujOkno(QStringLiteral("TeSamochod"), FormClassOf<TeSamochod>());
    ZarejestrujOkno(QStringLiteral("TeWypozyczenie"), FormClassOf<TeWypozyczenie>());
    ZarejestrujOkno(QStringLiteral("TeWypozyczalnia"), FormClassOf<TeWypozyczalnia>());
    ZarejestrujOkno(QStringLiteral("TeWypozyczenia"), FormClassOf<TeWypozyczenia>());
    // The vehicle list and the reports are registered in this group as well, so leaving out this
    // function would remove them from the register too.
    ZarejestrujOkno(QStringLiteral("TePojazdy"), FormClassOf<TePojazdy>());
    ZarejestrujOkno(QStringLiteral("TeMechanicy"), FormClassOf<TeMechanicy>());
    ZarejestrujOkno(QStringLiteral("TeWarsztat_Klienci"), FormClassOf<TeWarsztat_Klienci>());
    ZarejestrujOkno(QStringLiteral("TeWarsztat_Raporty"), FormClassOf<TeWarsztat_Raporty>());
}
} // namespace

void ZarejestrujOknaWarsztatu()
{
    ZarejestrujWarsztat();
    ZarejestrujOknaWypozyczalni();
    // Hooks keep the dependency one way: the record code calls them and needs no window header.
    WarsztatHooks.EdytujPojazd = [](TPojazd& p) { return TePojazd::Edytuj(p); };
    WarsztatHooks.PokazHistorie = [](TPojazd& p) { TePojazd_Historia::Pokaz(p); };
    WarsztatHooks.EdytujZlecenie = [](TWarsztat& z) { return TeZlecenie::Edytuj(z); };
    // Asks for remarks and whether the order is finished, with the waiting-for-parts box offered
    // on request. `zak`, `czeka` and `uwagi` carry the starting values in and the answers out.
    WarsztatHooks.DialogZakonczenia = [](const QString& tytul, bool& zak, bool pokazCzeka, bool& czeka, QString& uwagi) {
        TwoxFlexInputBoxResult r;
        woxInputBox(tytul, QStringLiteral("Uwagi"), uwagi, QString(), QString(), QString(), QString(), QString(), 0,
                    QString(), Currency(), QStringLiteral("Zakończone"), zak,
                    pokazCzeka ? QStringLiteral("Czeka na części") : QString(), czeka, QString(), false, r);
        // Leaving here on cancel keeps all three references as the caller set them.
        if (!r.ok)
            return false;
        zak = r.check1;
        // When the box was not offered the answer is false, even if `czeka` came in as true.
        czeka = pokazCzeka && r.check2;
        uwagi = r.text1;
        return true;
    };
    // `pu` and `pc` say whether services and parts can be cloned at all; `dane`, `u` and `c` are
    // results alone, since the boxes start from fixed values: the first ticked, the other two
    // clear.
    WarsztatHooks.DialogKlonowania = [](const QString& tytul, bool& dane, bool pu, bool& u, bool pc, bool& c) {
        const TwoxInputCheckResult r = woxInputCheck(tytul, QStringLiteral("Sklonuj dane kontrahenta"), true,
                                                     pu ? QStringLiteral("Sklonuj usługi") : QString(), false,
                                                     pc ? QStringLiteral("Sklonuj części bez ruchów magazynowych") : QString(), false);
        if (!r.ok)
            return false;
        dane = r.check1;
        // With `pu` false and `pc` true, `u` comes out false whatever the dialog reports and `c`
        // follows its box.
        u = pu && r.check2;
        c = pc && r.check3;
        return true;
    };
    // The proposed text can be edited before it is used; the remaining arguments leave the
    // dialog's other fields without content.
    WarsztatHooks.DialogSMS = [](const QString& tytul, QString& tekst) {
        TwoxFlexInputBoxResult r;
        woxInputBox(tytul, QStringLiteral("Treść SMS:"), tekst, QString(), QString(), QString(), QString(), QString(), 0,
                    QString(), Currency(), QString(), false, QString(), false, QString(), false, r);
        if (!r.ok)
            return false;
        // An emptied text is accepted too, so the caller has to deal with an empty message.
        tekst = r.text1;
        return true;
    };
    // The preview goes through a hook of the invoice window, which thus does not have to include
    // the XML window.
    TeZlecenie_Faktura::PokazXML = [](const TXMLFaktura& xml) {
        TeXML::PokazDokument(xml, QStringLiteral("Sprawdź poprawność faktury"));
    };
    ZarejestrujOkno(QStringLiteral("TeZlecenia"), FormClassOf<TeZlecenia>());
    ZarejestrujOkno(QStringLiteral("TeZlecenie"), FormClassOf<TeZlecenie>());
    ZarejestrujOkno(QStringLiteral("TeZlecenie_Faktura"), FormClassOf<TeZlecenie_Faktura>());
    ZarejestrujOkno(QStringLiteral("TePojazd"), FormClassOf<TePojazd>());
    ZarejestrujOkno(QStringLiteral("TePojazd_Wybierz"), FormClassOf<TePojazd_Wybierz>());
    ZarejestrujOkno(QStringLiteral("TePojazd_Historia"), FormClassOf<TePojazd_Historia>());
    // The tyre windows are registered from here, so a caller of this function needs no separate
    // call for them.
    ZarejestrujOknaOpon();
}
