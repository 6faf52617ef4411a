/*
 * Backs table commands on records: synchronizing one, deleting a selection, and building the
 * Polish texts shown around them. Deletion runs in three steps that share no state but the result:
 * PytanieUsuwania builds the question, UsunObiekty does the work and counts successes and errors,
 * and RaportUsuwania turns those counts into a message. Nothing here displays a message itself;
 * the functions return values or text to the caller.
 */
#include "store/woxOperacjeTabel.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxNazwyKlas.h"
#include "core/woxObjectList.h"
#include "core/woxOdmiana.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"

namespace {
const QString tabeleCrlf = QStringLiteral("\r\n");
}

// An object that is not a TWoxCommonObject, or a null pointer, has nothing to synchronize and is
// reported as up to date. Otherwise the record fills wynik and its fields are copied over.
TStanSynchronizacji SynchronizujRekord(TWoxBaseObject* obj)
{
    TStanSynchronizacji stan;
    auto* record = dynamic_cast<TWoxCommonObject*>(obj);
    if (!record) {
        stan.Aktualny = true;
        return stan;
    }
    TSynchronizujMnie wynik;
    record->Synchronizuj(wynik);
    stan.Aktualny = wynik.Aktualny;
    stan.NowyObiekt = wynik.NowyObiekt;
    stan.Zmieniony = wynik.Zmieniony;
    stan.Bledy = wynik.Bledy;
    stan.Komunikat = wynik.Komunikat;
    return stan;
}

WoxValues PytanieUsuwania(int count, bool storeNote)
{
    WoxValues question{QStringLiteral("Czy jesteś pewien, że chcesz usunąć"),
                       PluralText(count, QStringLiteral("pozycję"), QStringLiteral("pozycji"), QStringLiteral("pozycji")),
                       QStringLiteral("z tej tabeli?")};
    // The note fits only records that stay in the store marked as deleted, so the caller decides
    // whether it applies.
    if (storeNote)
        question << tabeleCrlf
                 << QStringLiteral("Obiekty oznaczono jako usunięte pozostają w bazie danych. W razie potrzeby można je "
                                   "odtworzyć za pomocą narzędzi administracyjnych.");
    return question;
}

// Every object adds exactly one to Usuniete or Bledy, so the two always sum to the selection size:
// five objects with one refused give 4 and 1. A failure does not stop the loop.
TWynikUsuwania UsunObiekty(const QList<TWoxBaseObject*>& objects)
{
    TWynikUsuwania result;
    for (TWoxBaseObject* obj : objects) {
        auto* record = dynamic_cast<TWoxCommonObject*>(obj);
        if (!record) {
            ++result.Bledy;
            continue;
        }
        try {
            // Refusal comes as an exception, before anything in the record has changed, so nothing
            // needs undoing.
            record->CheckCanDelete();
        } catch (const std::exception&) {
            ++result.Bledy;
            continue;
        }
        if (record->GetBazaX1()) {
            // One report for the whole selection instead of a box per record.
            const bool quiet = record->Quiet;
            record->Quiet = true;
            const bool locked = record->IsLocked();
            // Must be copied before SetUsuniety, because it is the state restored if the save is
            // refused.
            const TZnacznik przed = record->Znacznik();
            try {
                record->SetUsuniety(true);
                // A modified flag still set means a refused save only if the record was unlocked
                // on entry. Under a lock already held, the change counts as done and is not rolled
                // back.
                if (locked || !record->IsModified()) {
                    ++result.Usuniete;
                } else {
                    // The file refused the deleted version (its box said why), so the change is
                    // still pending: the record goes back to what the file holds.
                    record->Lock();
                    record->Znacznik() = przed;
                    record->SetModified(false);
                    record->Unlock();
                    ++result.Bledy;
                }
            } catch (const std::exception&) {
                ++result.Bledy;
            }
            record->Quiet = quiet;
        } else if (TwoxObjectList* list = record->ParentList()) {
            try {
                // Wyjete lists only records taken out of a list; those marked as deleted in a
                // store are not in it.
                result.Wyjete << record;
                list->RemoveItem(record);
                ++result.Usuniete;
            } catch (const std::exception&) {
                ++result.Bledy;
            }
        } else {
            ++result.Bledy;
        }
    }
    return result;
}

QString RaportUsuwania(const TWynikUsuwania& result, bool asked)
{
    // An unprompted report stays empty unless something failed.
    if (!asked && result.Bledy == 0)
        return QString();
    WoxValues info{QStringLiteral("Ilość obiektów usuniętych:"), result.Usuniete};
    if (result.Bledy > 0)
        info << tabeleCrlf << QStringLiteral("Ilość błędów:") << result.Bledy;
    if (result.Usuniete > 0)
        info << tabeleCrlf << QStringLiteral("Naciśnij F5, aby odświeżyć tabelę i ukryć elementy usunięte.");
    return JoinValues(QStringLiteral(" "), info);
}

QString OpisZalacznikow(int count)
{
    // A negative count means attachments are unsupported, while zero means supported but none yet.
    if (count < 0)
        return QStringLiteral("Obiekt nie obsługuje załączników");
    if (count == 0)
        return QStringLiteral("Załączniki...");
    return PluralText(count, QStringLiteral("załącznik"), QStringLiteral("załączniki"), QStringLiteral("załączników"));
}

QString OpisFunkcjiObiektu(TWoxBaseObject* obj)
{
    TIndeks* ix = obj ? obj->GetIndeks() : nullptr;
    // A non-null index also proves obj is non-null, which the dereference below relies on.
    if (!ix)
        return QStringLiteral("Funkcje standardowe");
    return JoinValues(QStringLiteral(" · "), {QStringLiteral("Funkcje standardowe"), ix->Numer,
                                              QString(DateTextNZ(ix->Data) + QStringLiteral("...\t") + NazwaKlasyPolska(*obj))});
}

QString OpisTabeli(int dataRows)
{
    return QStringLiteral("Tabela (") +
           PluralText(dataRows, QStringLiteral("wiersz"), QStringLiteral("wiersze"), QStringLiteral("wierszy")) +
           QStringLiteral(")") + QChar(0x2026);
}
