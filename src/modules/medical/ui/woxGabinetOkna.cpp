#include "modules/medical/ui/woxGabinetOkna.h"

#include "modules/medical/ui/TeRecepta.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyta_Umawianie.h"
#include "modules/medical/ui/woxGabinetWydruk.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxInputBox.h"
#include "ui/woxLabel.h"

void ZarejestrujGabinetOkna()
{
    ZarejestrujGabinet();
    GabinetHooks.OknoRecepty = [](TRecepta& r) { return TeRecepta::Pokaz(r); };
    GabinetHooks.OknoUmawiania = [](TPacjent* p, TWizyta* w) { return TeWizyta_Umawianie::Pokaz(p, w); };
    GabinetHooks.DrukujTekst = [](const QString& tytul, const QString& tekst) { return DrukujTekst(tytul, tekst); };
    GabinetHooks.DrukujWizyte = [](TWizyta& w) { return DrukujWizyteZObrazkami(w); };
    GabinetHooks.DrukujRecepte = [](TRecepta& r) { return DrukujRecepteNaFormularzu(r); };
    GabinetHooks.PodajTekst = [](const QString& tytul, const QString& pytanie, QString& tekst) {
        TwoxFlexInputBoxResult wynik;
        woxInputBox(tytul, pytanie, tekst, QString(), QString(), QString(), QString(), QString(), 0, QString(), Currency(),
                    QString(), false, QString(), false, QString(), false, wynik);
        if (wynik.ok)
            tekst = wynik.text1;
        return wynik.ok;
    };
    GabinetHooks.EdytujPozycje = [](const QString& tytul, const QString& etykietaDaty, QString& nazwa, QString& uwagi,
                                    QString& wykonujacy, bool& wykonane, TDateTime& data) {
        TwoxFlexInputBoxResult wynik;
        woxInputBox(tytul, QStringLiteral("Nazwa"), nazwa, QStringLiteral("Uwagi"), uwagi, QStringLiteral("Wykonujący"),
                    wykonujacy, etykietaDaty, data, QString(), Currency(), QStringLiteral("Wykonano"), wykonane, QString(),
                    false, QString(), false, wynik);
        if (!wynik.ok)
            return false;
        nazwa = wynik.text1;
        uwagi = wynik.text2;
        wykonujacy = wynik.text3;
        wykonane = wynik.check1;
        data = wynik.date1;
        return true;
    };
    ZarejestrujOkno(QStringLiteral("TeRecepty"), FormClassOf<TeRecepty>());
    ZarejestrujOkno(QStringLiteral("TeRecepta"), FormClassOf<TeRecepta>());
    ZarejestrujOkno(QStringLiteral("TeWizyta_Umawianie"), FormClassOf<TeWizyta_Umawianie>());
}

void OpisPacjentaHTML(TPacjent* pacjent, TWoxLabel* label, bool zUwagami, QString& tekst)
{
    tekst = OpisPacjentaHTML(pacjent, zUwagami);
    if (!label)
        return;
    if (!pacjent) {
        label->setVisible(false);
        return;
    }
    label->SetCaptionAndGlyph(tekst, GlyphPacjenta(pacjent));
    label->setVisible(true);
}
