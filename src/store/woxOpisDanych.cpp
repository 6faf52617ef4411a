#include "store/woxOpisDanych.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"

#include <cmath>

std::function<bool()> OpcjaPelneDaneSprzedawcy;
std::function<bool()> DrukujeFakture;

namespace {

// En dash (0x96 in Windows-1250) with two blanks on each side.
const QString opisSep = QStringLiteral("  \u2013  ");
const QChar opisNbsp(0xA0);

bool opisInvoice() { return DrukujeFakture && DrukujeFakture(); }

QString opisBankInParens(const QString& account)
{
    const QString bank = OpisBankuKonta ? OpisBankuKonta(account) : QString();
    return bank.isEmpty() ? QString() : QStringLiteral(" (") + bank + QLatin1Char(')');
}

// Trim as the stored texts know it: blanks and control characters only.
QString opisTrimControl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) <= QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) <= QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

class UwagiBuilder {
public:
    explicit UwagiBuilder(TSprawdzDane& w) : w_(w) {}
    // Recorded only for a value that is there; a line break inside it would split the line.
    void Add(const QString& value, const QString& message)
    {
        if (value.isEmpty())
            return;
        QString shown = value;
        shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!w_.Uwagi.isEmpty())
            w_.Uwagi += QStringLiteral("\r\n");
        w_.Uwagi += shown + QStringLiteral(": ") + message;
        w_.OK = false;
    }

private:
    TSprawdzDane& w_;
};

// False only when the service is there and says no.
bool opisFails(const std::function<bool(const QString&)>& check, const QString& value)
{
    return !value.isEmpty() && check && !check(value);
}

bool opisFailsRaw(const std::function<bool(const QString&, bool)>& check, const QString& value)
{
    return !value.isEmpty() && check && !check(value, false);
}

} // namespace

void OpisDanych(bool Pelne, const TDane* Dane, bool Skrocone, QString& Text)
{
    Text.clear();
    if (!Dane || Dane->Puste())
        return;
    const TDane& d = *Dane;
    const bool invoice = opisInvoice();
    QString t = (invoice ? QStringLiteral("<fakturatextfont>") : QStringLiteral("<textfont>")) + QStringLiteral("</I>");

    const QString name = !d.Firma().isEmpty() ? d.Firma() : JoinValues(QStringLiteral(" "), {d.Imie(), d.Nazwisko()});
    if (!name.isEmpty())
        t += QStringLiteral("<B>") + name + QStringLiteral("</B><br>");
    if (!d.Adres().isEmpty())
        t += d.Adres() + QStringLiteral(", ");
    if (!d.Kod().isEmpty() || !d.Miasto().isEmpty()) {
        t += JoinValues(QStringLiteral(" "), {d.Kod(), d.Miasto()});
        if (!d.Kraj().isEmpty() && d.Kraj().compare(QLatin1String("Polska"), Qt::CaseInsensitive) != 0)
            t += QStringLiteral(", ") + d.Kraj();
        t += QStringLiteral("<br>");
    }
    if (!d.DopisekAdresu().isEmpty())
        t += d.DopisekAdresu() + QStringLiteral("<br>");

    QStringList ids;
    auto addId = [&ids](const QString& label, const QString& value) {
        if (!value.isEmpty())
            ids << label + value;
    };
    addId(QStringLiteral("NIP "), d.NIP());
    addId(QStringLiteral("REGON "), d.Regon());
    if (Pelne && !Skrocone) {
        addId(QStringLiteral("PESEL "), d.PESEL());
        addId(QStringLiteral("Dowód osobisty "),
              JoinValues(QStringLiteral(" "), {d.Dowod(), d.DowodDataW(), d.DowodWaznyDo(), d.DowodWystawca()}));
    }
    if (Pelne) {
        addId(QStringLiteral("BDO "), d.BDO());
        addId(QStringLiteral("KRS "), d.KRS());
    }
    if (!ids.isEmpty())
        t += ids.join(opisSep) + QStringLiteral("<br>");

    if (Pelne) {
        t += invoice ? QStringLiteral("<fakturaopisfont>") : QStringLiteral("<opisfont>");
        if (!d.telefon().isEmpty())
            t += QStringLiteral("tel.: ") + d.telefon();
        if (!d.komorka().isEmpty())
            t += (d.telefon().isEmpty() ? QString() : opisSep) + QStringLiteral("kom.: ") + d.komorka();
        if (!d.telefon().isEmpty() || !d.faks().isEmpty() || !d.komorka().isEmpty())
            t += QStringLiteral("<br>");
        if (!d.email().isEmpty())
            t += QStringLiteral("e-mail:") + opisNbsp + d.email();
        if (!d.email().isEmpty() && !d.www().isEmpty())
            t += opisSep;
        if (!d.www().isEmpty())
            t += opisNbsp + d.www();
        if (!d.email().isEmpty() || !d.www().isEmpty())
            t += QStringLiteral("<br>");

        if (!d.Konto().isEmpty()) {
            t += QStringLiteral("konto: ") + d.Konto() + opisBankInParens(d.Konto());
            if (!d.DrugieKonto().isEmpty() && d.DrugieKonto() != d.Konto())
                t += QStringLiteral("<br>konto 2: ") + d.DrugieKonto() + opisBankInParens(d.DrugieKonto());
            if (!d.TrzecieKonto().isEmpty() && d.TrzecieKonto() != d.Konto())
                t += QStringLiteral("<br>konto 3: ") + d.TrzecieKonto() + opisBankInParens(d.TrzecieKonto());
        }
        if (!d.SWIFT().isEmpty())
            t += QStringLiteral("<br>SWIFT: ") + d.SWIFT();
        if (invoice && !Skrocone && !d.Samochod().isEmpty())
            t += QStringLiteral("<br>") +
                 SafeFormat(QStringLiteral("<br>numer rejestracyjny pojazdu: %s"), {d.Samochod()});
    }
    Text = t;
}

void OpisDanychFaktury(const TDane* Dane, QString& Text)
{
    OpisDanych(OpcjaPelneDaneSprzedawcy && OpcjaPelneDaneSprzedawcy(), Dane, true, Text);
}

void OpisDanychHTML(const TDane* Dane, bool Pogrubiona, QString& Text)
{
    Text.clear();
    if (!Dane)
        return;
    const TDane& d = *Dane;
    QString name = d.Nazwa();
    if (Pogrubiona && !name.isEmpty())
        name = QStringLiteral("<B>") + name + QStringLiteral("</B>");
    QString address = AdresWLiniach(d, 0);
    address.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    Text = JoinValues(QStringLiteral("<br>"), {name, address, TelefonyDanych(d), IdentyfikatoryDanych(d, false, false)});
}

void SprawdzDane(const TDane* Dane, bool SprawdzKonta, TSprawdzDane& Wynik)
{
    Wynik = TSprawdzDane();
    if (!Dane)
        return;
    const TDane& d = *Dane;
    const TUslugiIdentyfikatorow& u = UslugiIdentyfikatorow;
    UwagiBuilder add(Wynik);

    const bool polishNip = u.SprawdzNIP && u.SprawdzNIP(d.NIP(), false);
    const bool foreign = !d.Kraj().isEmpty() && d.Kraj().compare(QLatin1String("PL"), Qt::CaseInsensitive) != 0 &&
                         d.Kraj().compare(QLatin1String("Polska"), Qt::CaseInsensitive) != 0 && !polishNip;
    if (foreign) {
        // a number that carries the code of a country outside the EU is no EU VAT number: that
        // TIN is not checked against the EU rules
        const QString nip = d.NIP().trimmed(), kraj = d.Kraj().trimmed();
        auto kodSpozaUE = [&u](const QString& kod) {
            return kod.size() == 2 && kod[0].isLetter() && kod[1].isLetter() && !u.JestPrefiksemUE(kod.toUpper());
        };
        const bool spozaUE = u.JestPrefiksemUE && ((nip.size() > 2 && kodSpozaUE(nip.left(2))) || kodSpozaUE(kraj));
        if (!spozaUE && opisFails(u.SprawdzNIPUE, d.NIP()))
            add.Add(d.NIP(), QStringLiteral("Numer TIN (NIP UE) nie wygląda na prawidłowy. Kontrahent jest zza granicy."));
    } else {
        if (opisFailsRaw(u.SprawdzNIP, d.NIP()))
            add.Add(d.NIP(), QStringLiteral("NIP powinien składać się wyłącznie z 10 cyfr."));
        if (opisFails(u.JestNumeremTelefonu, d.telefon()))
            add.Add(d.telefon(), QStringLiteral("Numer telefonu musi mieć przynajmniej 7 cyfr."));
        if (opisFails(u.JestNumeremTelefonu, d.faks()))
            add.Add(d.faks(), QStringLiteral("Numer faksu musi mieć przynajmniej 7 cyfr."));
        if (opisFails(u.JestNumeremKomorkowym, d.komorka()))
            add.Add(d.komorka(), QStringLiteral("Numer telefonu komórkowego musi mieć przynajmniej 9 cyfr."));
        if (SprawdzKonta) {
            const QString tail =
                QStringLiteral(" musi być zapisany w nowym 26-cyfrowym formacie IBAN (NRB), z poprawnie wpisaną liczbą kontrolną.");
            if (opisFailsRaw(u.SprawdzNRB, d.Konto()))
                add.Add(d.Konto(), QStringLiteral("Numer konta") + tail);
            if (opisFailsRaw(u.SprawdzNRB, d.DrugieKonto()))
                add.Add(d.DrugieKonto(), QStringLiteral("Numer drugiego konta") + tail);
            if (opisFailsRaw(u.SprawdzNRB, d.TrzecieKonto()))
                add.Add(d.TrzecieKonto(), QStringLiteral("Numer trzeciego konta") + tail);
        }
    }

    if (opisFails(u.SprawdzREGON, d.Regon()))
        add.Add(d.Regon(), QStringLiteral("Nieprawidłowo zapisany numer Regon."));
    if (opisFailsRaw(u.SprawdzPESEL, d.PESEL()))
        add.Add(d.PESEL(), QStringLiteral("Nieprawidłowo zapisany numer PESEL."));
    if (d.Nazwisko().isEmpty())
        add.Add(d.PESEL(), QStringLiteral("podano numer PESEL, musi być podane nazwisko."));
    if (!d.email().isEmpty() && !IsValidEmail(d.email()))
        add.Add(d.email(), QStringLiteral("Nieprawidłowo zapisany adres email."));
    if (!d.PESEL().isEmpty() && d.DataUrodzenia() != 0 && u.DataUrodzeniaZPESEL &&
        std::trunc(u.DataUrodzeniaZPESEL(d.PESEL())) != std::trunc(d.DataUrodzenia()))
        add.Add(DateTextNZ(d.DataUrodzenia()),
                QStringLiteral("Jeśli podano numer PESEL, data urodzenia musi być z nim zgodna."));

    const QString forbidden = QStringLiteral("`*$<>\r\n\t");
    auto checkChars = [&](const QString& value, const QString& message) {
        QString found;
        if (FindChars(value, &found, forbidden))
            add.Add(value, message + WrapInParentheses(found) + QLatin1Char('.'));
    };
    checkChars(d.Firma(), QStringLiteral("Firma zawiera niedopuszczalne znaki albo białe znaki "));
    checkChars(d.Imie(), QStringLiteral("Imię zawiera niedopuszczalne znaki albo białe znaki "));
    checkChars(d.Nazwisko(), QStringLiteral("Nazwisko zawiera niedopuszczalne znaki albo białe znaki "));
    if (d.Firma() != opisTrimControl(d.Firma()))
        add.Add(d.Firma(), QStringLiteral("Firma zawiera zbędne białe znaki na początku lub końcu tekstu."));
}
