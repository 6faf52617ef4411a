/*
 * Fills the global hook table UslugiIdentyfikatorow and the hook OpisBankuKonta in a constructor,
 * and the destructor resets them to a default table and nullptr. Earlier hooks are not saved, so
 * scopes must not overlap: the first to end clears the hooks for both. NIP and PESEL are checked
 * by weighted sums; the REGON and NRB checks look at length alone.
 */
#pragma once
// Stand-ins for the identifier services the party record reaches through hooks: the NIP and
// PESEL checks done by their weights, a short EU prefix list, phones by digit count and a
// bank directory of one bank. Installed for the life of the object.
#include "core/woxDane.h"

#include <QDate>

struct DaneHooksScope {
    DaneHooksScope()
    {
        TUslugiIdentyfikatorow& u = UslugiIdentyfikatorow;
        u.SprawdzNIP = [](const QString& text, bool raw) {
            QString s = text;
            // With raw set, the text must already be ten bare digits; otherwise "PL 526-025-02-74"
            // is reduced to them first.
            if (!raw) {
                s = s.trimmed();
                if (s.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
                    s.remove(0, 2);
                s.remove(QLatin1Char('-'));
                s.remove(QLatin1Char(' '));
            }
            if (s.size() != 10)
                return false;
            static const int w[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
            int sum = 0;
            for (int i = 0; i < 10; ++i)
                if (!s.at(i).isDigit())
                    return false;
            for (int i = 0; i < 9; ++i)
                sum += s.at(i).digitValue() * w[i];
            // Digits 526025027 weigh 169, and 169 % 11 = 4, so the tenth must be 4. A remainder of
            // 10 fits no single digit and is refused.
            return sum % 11 != 10 && sum % 11 == s.at(9).digitValue();
        };
        u.SprawdzPESEL = [](const QString& text, bool) {
            const QString s = text.trimmed();
            if (s.size() != 11)
                return false;
            static const int w[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
            int sum = 0;
            for (int i = 0; i < 11; ++i)
                if (!s.at(i).isDigit())
                    return false;
            for (int i = 0; i < 10; ++i)
                sum += s.at(i).digitValue() * w[i];
            // The outer % 10 covers a sum ending in 0: 120 gives 10 - 0 = 10, then 0. A sum of 101
            // gives 9.
            return (10 - sum % 10) % 10 == s.at(10).digitValue();
        };
        u.RozdzielNIPUE = [](const QString& text, QString& prefix, QString& number) {
            prefix = text.left(2);
            number = text.mid(2);
            return !prefix.isEmpty() && !number.isEmpty();
        };
        u.SprawdzNIPUE = [](const QString& text) {
            return text.startsWith(QLatin1String("DE")) && text.size() == 11;
        };
        u.JestPrefiksemUE = [](const QString& prefix) {
            return QStringList{QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("EL"), QStringLiteral("PL")}
                .contains(prefix, Qt::CaseInsensitive);
        };
        u.SprawdzREGON = [](const QString& text) { return text.size() == 9; };
        u.SprawdzNRB = [](const QString& text, bool) {
            QString d = text;
            d.remove(QLatin1Char(' '));
            return d.size() == 26;
        };
        auto digits = [](const QString& t) {
            int n = 0;
            for (QChar c : t)
                n += c.isDigit() ? 1 : 0;
            return n;
        };
        // digits is captured by copy because the hooks outlive the constructor's locals.
        u.JestNumeremTelefonu = [digits](const QString& text) { return digits(text) >= 7; };
        u.JestNumeremKomorkowym = [digits](const QString& text) { return digits(text) >= 9; };
        u.DataUrodzeniaZPESEL = [](const QString& pesel) {
            const int yy = pesel.mid(0, 2).toInt(), mm = pesel.mid(2, 2).toInt(), dd = pesel.mid(4, 2).toInt();
            // A month above 20 marks the 2000s: 0227 reads as July 2002, 0207 as July 1902.
            const int year = mm > 20 ? 2000 + yy : 1900 + yy;
            return QDateToDateTime(QDate(year, mm % 20, dd));
        };
        // Reads the tenth digit, so the caller must pass at least ten characters.
        u.PeselMezczyzna = [](const QString& pesel) { return pesel.at(9).digitValue() % 2 == 1; };
        OpisBankuKonta = [](const QString& account) {
            return account.contains(QLatin1String("1020")) ? QStringLiteral("PKO BP") : QString();
        };
    }
    ~DaneHooksScope()
    {
        UslugiIdentyfikatorow = TUslugiIdentyfikatorow();
        OpisBankuKonta = nullptr;
    }
    // A copy's destructor would clear the hooks while the first object still lives.
    DaneHooksScope(const DaneHooksScope&) = delete;
    DaneHooksScope& operator=(const DaneHooksScope&) = delete;
};
