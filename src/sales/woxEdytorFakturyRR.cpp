/*
 * Holds the rules behind the RR invoice window as free functions without state of their own. The
 * payment panel lives in a TPlatnoscRR that the caller keeps: UstawDniRR and UstawZaplaconoRR keep
 * its paid mark and dates consistent, and KontoWidoczneRR derives from it whether the account
 * matters. ZakonczFaktureRR comes last, after lines and panel are filled; it asks its questions
 * first and only then changes the document, so a refusal leaves the document as it was.
 */
#include "sales/woxEdytorFakturyRR.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "shell/woxSlowniki.h"
#include "store/Wox_dm.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxZapisRazem.h"

#include <cmath>
#include <memory>

namespace {

const QString crlfRR = QStringLiteral("\r\n");

TDateTime dzisRR() { return Date(); }

} // namespace

Currency StawkaZZP() { return Currency::fromInt(7); }

// The document holds the line before the user sees it, so every way out except success or a
// flagged refusal must both remove it from Pozycje() and delete it. An empty cn or nazwa leaves
// what the TTowar constructor set.
TTowar* DodajPozycjeRR(TFakturaRR& dokument, const QString& cn, const QString& nazwa, bool* odmowiona)
{
    if (odmowiona)
        *odmowiona = false;
    auto* t = new TTowar(0, &dokument);
    t->SetStawkaVAT(StawkaZZP());
    if (!cn.isEmpty())
        t->SetCN(cn);
    if (!nazwa.isEmpty())
        t->SetNazwa(nazwa);
    dokument.DodajPozycje(t);
    bool ok = false;
    // An exception from the editor would otherwise leave a half-edited line in the document; it is
    // taken out and the same exception goes on to the caller.
    try {
        ok = t->Edytuj();
    } catch (...) {
        dokument.Pozycje()->RemoveItem(t);
        delete t;
        throw;
    }
    // With odmowiona given the refused line is still owned by the document, so the returned
    // pointer is valid until the caller removes it.
    if (!ok && odmowiona) {
        *odmowiona = true;
        dokument.Changed();
        return t;
    }
    if (!ok) {
        dokument.Pozycje()->RemoveItem(t);
        delete t;
        dokument.Changed();
        return nullptr;
    }
    dokument.Changed();
    return t;
}

QPair<QString, QString> RozdzielPlodRolny(const QString& wpis)
{
    // Only the first '=' separates: "01=a=b" gives "01" and "a=b". Without any '=' the whole text
    // is the code and the name is empty.
    const int i = wpis.indexOf(QLatin1Char('='));
    if (i < 0)
        return {wpis.trimmed(), QString()};
    return {wpis.left(i).trimmed(), wpis.mid(i + 1).trimmed()};
}

void UstawDniRR(TPlatnoscRR& p, TDateTime dataWystawienia, int dni)
{
    p.Dni = dni;
    if (dni < 0) {
        p.Termin = dzisRR();
        p.DataZaplaty = dzisRR();
        p.Zaplacono = true;
        return;
    }
    // The floor drops the time of day, so an issue moment of 45000.6 with 14 days falls due on
    // 45014, not 45014.6.
    p.Termin = (dataWystawienia != 0 ? std::floor(dataWystawienia) : dzisRR()) + dni;
    p.Zaplacono = false;
    p.DataZaplaty = 0;
}

int DniDoTerminuRR(TDateTime dataWystawienia, TDateTime termin)
{
    // Inverse of the sum in UstawDniRR: issue 45000.6 and due 45010.7 give 10. A due date before
    // the issue date gives a negative number.
    const TDateTime od = dataWystawienia != 0 ? std::floor(dataWystawienia) : dzisRR();
    return int(std::floor(termin) - od);
}

void UstawZaplaconoRR(TPlatnoscRR& p, bool zaplacono)
{
    // Termin and Dni stay as they were; only the paid mark and its date move together.
    p.Zaplacono = zaplacono;
    p.DataZaplaty = zaplacono ? dzisRR() : 0;
}

bool KontoWidoczneRR(const TPlatnoscRR& p)
{
    return !p.Zaplacono && p.Forma.contains(QStringLiteral("przelew"), Qt::CaseInsensitive);
}

bool ZakonczFaktureRR(TFakturaRR& dokument, bool nowy, bool brudnopisPrzed, bool brudnopis, const TPlatnoscRR& platnosc)
{
    // Asked only when an existing draft turns into a real invoice, because that step gives it
    // today's date and a number.
    if (brudnopisPrzed && !brudnopis &&
        !MsgAskJoin({QStringLiteral("Czy wystawić tę fakturę?"), crlfRR, QStringLiteral("Opcja brudnopisu zostanie wyłączona."), crlfRR,
                     QStringLiteral("Faktura otrzyma bieżącą datę wystawienia"),
                     QString(QStringLiteral("(") + FormatDatePL(QStringLiteral("d-mm-yyyy"), dzisRR()) + QStringLiteral(")")),
                     QStringLiteral("oraz bieżący numer "), QString(QStringLiteral("(") + dokument.KolejnyNumer() + QStringLiteral(").")),
                     crlfRR,
                     QStringLiteral("Sprawdź datę sprzedaży w tabeli po lewej stronie. Data sprzedaży nie zostanie automatycznie ustawiona.")},
                    true))
        return false;
    TSprawdzenie spr;
    spr.Ok = true;
    dokument.SprawdzPoprawnosc(spr);
    if (!spr.Ok && !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę?"), crlfRR, spr.Powod}))
        return false;
    // Must stand before the first setter: the error raised here has to leave the draft mark, date
    // and number untouched.
    if (platnosc.Pokazana && platnosc.Zaplacono && brudnopis)
        MsgErrorAbortJoin({QStringLiteral("Nie można wprowadzić płatności do faktury, która jest brudnopisem! ")});
    dokument.SetBrudnopis(brudnopis);
    if (brudnopis) {
        dokument.SetDataWystawienia(0);
        dokument.SetNumer(QString());
    } else {
        // The number about to be used goes to NumerWolny before it is set: the typed one if there
        // is one, otherwise the next in the series.
        if (nowy)
            TFaktura::NumerWolny(dokument.Numer().isEmpty() ? dokument.KolejnyNumer() : dokument.Numer(), true);
        if (dokument.Numer().isEmpty())
            dokument.SetNumer(dokument.KolejnyNumer());
        // An invoice that was no draft before keeps the issue date it already has.
        if (brudnopisPrzed)
            dokument.SetDataWystawienia(dzisRR());
    }
    if (platnosc.Pokazana) {
        if (!platnosc.Zaplacono || brudnopis) {
            dokument.SetTerminPlatnosci(platnosc.Termin);
            if (KontoWidoczneRR(platnosc)) {
                // The account is a property of the seller's record, not of the invoice, hence the
                // separate lock around that object.
                TDane* wystawca = dokument.Sprzedawca();
                wystawca->Lock();
                wystawca->SetKonto(platnosc.Konto);
                wystawca->Unlock();
            }
            dokument.SetFormaPlatnosci(platnosc.Forma);
        } else {
            // the payment is stored with the invoice, as one unit, when the editor's invoice
            // is: a payment its store refuses leaves no invoice marked paid behind it
            auto w = std::make_shared<std::unique_ptr<TWplata>>(TWplata::CreateDoDokumentu(0, nullptr, &dokument));
            (*w)->SetData(platnosc.DataZaplaty != 0 ? platnosc.DataZaplaty : dzisRR());
            dokument.SetDataZaplaty((*w)->Data());
            // The unique_ptr sits in a shared_ptr so that the closure stays copyable; if the
            // closure never runs, the payment is freed with its last copy. The document is
            // captured by address and must still exist when the closure runs.
            TZapisRazem::Dodaj(dokument, [w, d = &dokument] {
                // the store owns it from here, also when the unit takes it back
                BazaRozliczen()->AddItem(w->release());
                d->OdswiezWplaty();
            });
            if (!platnosc.Forma.isEmpty())
                DodajDoSlownika(SlownikWgNazwy(QStringLiteral("Formy platnosci")), platnosc.Forma);
        }
    }
    dokument.AktualizujStany();
    return true;
}
