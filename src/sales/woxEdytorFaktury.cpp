/*
 * Changes and checks a TFaktura for the invoice editors: completion, lines, currency, payments and
 * booking texts. The functions keep no state of their own; they work on the document passed in and
 * answer by return value, or raise when a step is refused outright. The KSeF path builds one FA(3)
 * tree from the document, which serves the XML text, the preview and the check, and gives a number
 * only after that check. The classic path checks the document itself, then numbers it. In both,
 * the stock update comes last, once no question can stop the work. Booking data arrives through
 * KsiegowaniaFakturyHooks, whose entries may be unset and are tested before a direct call.
 */
#include "sales/woxEdytorFaktury.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxWspolne.h"
#include "core/woxJoin.h"
#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxOznaczeniaGTU.h"
#include "documents/woxSprawdzenieFaktury.h"
#include "documents/woxWplaty.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxZapisRazem.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString crlfEdytora = QStringLiteral("\r\n");
// Shared by the entry check, the counter and the percentage. The refusal text in SprawdzWpisOpisu
// spells out 255 by itself, so a new limit has to be written there too.
constexpr int dlugoscOpisu = 255;

QString kwotaEdytora(Currency c) { return FormatAmount(c, ExactDecimals(c)); }

// Zero stands for "no date" throughout this code, so it gives an empty text instead of the day a
// zero TDateTime would print.
QString dataEdytora(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// The text of a line's kind shared by every line: "brak pozycji", the common one or "różne".
QString wspolnyOpis(TFaktura& dokument, const std::function<QString(const TTowar&)>& opis)
{
    QString wspolny;
    // A separate flag is needed because an empty description is a valid common value: testing
    // wspolny for emptiness would take the second line for the first.
    bool pierwszy = true;
    for (int i = 0; i < dokument.IlePozycji(); ++i) {
        const TTowar* t = dokument.Pozycja(i);
        // Empty slots do not count as lines, so a document holding nothing else still reads "brak
        // pozycji".
        if (!t)
            continue;
        const QString o = opis(*t);
        if (pierwszy) {
            wspolny = o;
            pierwszy = false;
        } else if (o != wspolny) {
            // One difference settles the answer, so the remaining lines are not read: for kinds X,
            // X, Y, X the loop ends at the third.
            return QStringLiteral("różne");
        }
    }
    return pierwszy ? QStringLiteral("brak pozycji") : wspolny;
}

} // namespace

// Compares whole days. A TDateTime keeps the time as a fraction, so a document issued today at
// 18:00 stands 0.75 above Date() and would be refused without the two floors.
void SprawdzDateWystawienia(TDateTime data)
{
    if (std::floor(data) > std::floor(Date()))
        MsgErrorAbort(QStringLiteral("Data wystawienia nie może być z przyszłości."));
}

QString EtykietaNumeruKSEF(const TFaktura& dokument, bool nowy)
{
    if (!nowy)
        return QStringLiteral("Numer kolejny faktury:");
    // KolejnyNumer is only read here. The document stays without a number until it is completed,
    // so closing the window uses none up.
    return QStringLiteral("Numer faktury (") + dokument.KolejnyNumer() + u')';
}

TXMLFaktura DrzewoFA3Dokumentu(TFaktura& dokument)
{
    // The number the document will get is shown in the XML; the document itself keeps none.
    // A refusal of the builder names what is missing (the buyer's address, a NIP), so it is
    // passed on as it stands.
    QString blad;
    // An unassigned tree is the sign of refusal, with the reason left in blad; the general
    // sentence below covers a refusal that came without one.
    TXMLFaktura root = BudujXMLKSEF(dokument, blad);
    if (!root.Przypisany())
        throw Exception(blad.isEmpty() ? QStringLiteral("Nie mogę przygotować faktury KSEF. Trzeba uzupełnić braki.") : blad);
    // Only the tree receives the number, so the check and the preview see P_2 filled while the
    // document's own number stays empty. ZakonczFaktureKSEF relies on that emptiness later to tell
    // that a number must still be given.
    if (dokument.Numer().isEmpty())
        root.Fa().SetText(QStringLiteral("P_2"), dokument.KolejnyNumer());
    return root;
}

QByteArray XmlFA3Dokumentu(TFaktura& dokument) { return DrzewoFA3Dokumentu(dokument).Xml(); }

// Turns a builder's exception into an ordinary result, so callers handle one type. Wczytany false
// means there was no tree to check, while Wczytany true with Poprawny false means the tree exists
// and breaks the rules; ZakonczFaktureKSEF refuses the first and only asks about the second.
TWynikWalidatorFA3 WalidujDokumentFA3(TFaktura& dokument)
{
    TXMLFaktura root;
    try {
        root = DrzewoFA3Dokumentu(dokument);
    } catch (const Exception& e) {
        // The failure is counted as one error, with the builder's message as its text, so that the
        // caller can show it just like a validator's finding.
        TWynikWalidatorFA3 w;
        w.Wczytany = false;
        w.Poprawny = false;
        w.IloscBledow = 1;
        w.Bledy = e.Message();
        return w;
    }
    // the tree the writer built is checked as it stands, never parsed again from its text
    return TwoxWalidatorFA3::WalidujFakture(root);
}

// The order matters: question, apply step, date, split payment mark, check, number, stock. Each
// step reads what the earlier ones wrote, and the number comes after the last question so that a
// No does not leave a new document numbered.
bool ZakonczFaktureKSEF(TFaktura& dokument, bool nowy, const std::function<void()>& zastosuj)
{
    // Asked before zastosuj runs, so a No here leaves the document exactly as it was before the
    // typed values were written to it.
    if (!dokument.NumerFakturyKSEF().isEmpty() &&
        !MsgAskJoin({QStringLiteral("Na pewno chcesz kontynuować?"), crlfEdytora,
                     QStringLiteral("Ta faktura ma numer KSEF. Nie powinna być zmieniana.")}))
        return false;
    // From here on the document holds the window's values. A later False or refusal does not take
    // them back; the window stays open over the changed document.
    if (zastosuj)
        zastosuj();
    // Has to follow the apply step, which may have just written the issue date being tested.
    SprawdzDateWystawienia(dokument.DataWystawienia());
    // an invoice that must be paid by split payment is never issued without the mark
    OznaczPodzielonaPlatnosc(dokument);
    // Runs after the split payment mark is set, because the tree is built from the document as it
    // stands at this moment.
    const TWynikWalidatorFA3 w = WalidujDokumentFA3(dokument);
    // an invoice whose FA(3) cannot even be built is no invoice to keep: it is refused, saying
    // what is missing, never saved after a question
    if (!w.Wczytany)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę przygotować faktury KSEF. Trzeba uzupełnić braki."), crlfEdytora, w.Bledy});
    if (!w.Poprawny &&
        !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować? Faktura jest nieprawidłowa, nie przejdzie do KSEF."), crlfEdytora,
                     QStringLiteral("Trzeba poprawić dane, wskazane w komunikacie z walidacji."), crlfEdytora,
                     QStringLiteral("Ilość błędów:"), QString::number(w.IloscBledow), crlfEdytora, QStringLiteral("Błędne pola:"),
                     w.BledneElementy, crlfEdytora, w.Bledy},
                    true))
        return false;
    // The sending mark is set only together with a number given here, and only for an issue date
    // of today. With yesterday's date, or a number already typed, the mark keeps the value it had.
    if (nowy && dokument.Numer().isEmpty()) {
        dokument.SetNumer(dokument.KolejnyNumer());
        if (std::floor(dokument.DataWystawienia()) == std::floor(Date()))
            dokument.SetTrzebaWyslacDoKSEF(true);
    }
    // two invoices never share a number: a typed one that is taken stops here
    if (nowy)
        TFaktura::NumerWolny(dokument.Numer(), true);
    // Last on purpose: the refusals above leave by raising or returning, so stock is not updated
    // for an invoice that was not accepted.
    dokument.AktualizujStany();
    return true;
}

bool MoznaPrzerwacWystawianie(TFaktura& dokument, bool nowy)
{
    // Only a new document loses its movements when abandoned, so a stored one, or one without
    // warehouse lines, may close without a question.
    if (!nowy || !dokument.MaPozycjeMagazynowe())
        return true;
    const int ruchy = dokument.IleRuchowTegoDokumentu();
    return ruchy <= 0 ||
           MsgAskJoin({QStringLiteral("Czy przerwać wystawianie tego dokumentu?"), crlfEdytora, dokument.NazwaDokumentu(),
                       dokument.Numer(), crlfEdytora, QStringLiteral("Ruchy magazynowe"),
                       QString(QStringLiteral("(") + QString::number(ruchy) + u')'),
                       QStringLiteral("związane z tym dokumentem zostaną usunięte.")},
                      true);
}

// Uses the same serialisation as storing, so whatever SaveToStream writes takes part in the
// comparison, and a field it leaves out cannot show up as a change.
QByteArray StanDokumentu(const TFaktura& dokument)
{
    TwoxStream strumien;
    dokument.SaveToStream(strumien);
    return strumien.Data();
}

bool MoznaZamknacBezZapisu(TFaktura& dokument, bool nowy, bool zmieniony)
{
    // The stock question replaces the one about lost changes, so the user answers once. It is
    // asked even when zmieniony is false, because the movements would be removed all the same.
    if (nowy && dokument.MaPozycjeMagazynowe() && dokument.IleRuchowTegoDokumentu() > 0)
        return MoznaPrzerwacWystawianie(dokument, nowy);
    if (!zmieniony)
        return true;
    return MsgAskJoin({nowy ? QStringLiteral("Czy zamknąć okno bez zapisania tego dokumentu?")
                            : QStringLiteral("Czy zamknąć okno bez zapisania zmian w tym dokumencie?"),
                       crlfEdytora, dokument.NazwaDokumentu(), dokument.Numer(), crlfEdytora,
                       QStringLiteral("Wprowadzone dane zostaną utracone.")},
                      true);
}

// Drafts take a short path: no correctness check, no number, no test for a taken number and no
// payment. Only the split payment mark and the stock update apply to them as well.
bool ZakonczFaktureKlasyczna(TFaktura& dokument, bool nowy)
{
    OznaczPodzielonaPlatnosc(dokument);
    if (!dokument.Brudnopis()) {
        TSprawdzenie spr;
        dokument.SprawdzPoprawnosc(spr);
        if (!spr.Ok && !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę?"), crlfEdytora, crlfEdytora,
                                     spr.Powod}))
            return false;
    }
    // A document turned back into a draft loses the date and number it had, so a later completion
    // as a new invoice takes the next number again.
    if (dokument.Brudnopis()) {
        dokument.SetDataWystawienia(0);
        dokument.SetNumer(QString());
    } else if (nowy && dokument.Numer().isEmpty()) {
        dokument.SetNumer(dokument.KolejnyNumer());
    }
    // Tests typed numbers and the one just assigned alike, and comes before the payment is
    // prepared, so a taken number leaves nothing waiting to be stored.
    if (nowy && !dokument.Brudnopis())
        TFaktura::NumerWolny(dokument.Numer(), true);
    if (nowy && dokument.Rozliczona() && !dokument.Brudnopis()) {
        // the amount still to pay, read before the payment joins the store; the payment is
        // stored with the invoice, as one unit, when the editor's invoice is
        auto w = std::make_shared<std::unique_ptr<TWplata>>(TWplata::CreateDoDokumentu(0, nullptr, &dokument));
        (*w)->SetData(dokument.DataZaplaty() != 0 ? dokument.DataZaplaty() : Date());
        // The step may run after this function has returned, so it captures the document by
        // pointer and the document must outlive it. The shared pointer around the unique_ptr keeps
        // the lambda copyable; if the step never runs, the payment is freed with the last copy. It
        // can run only once with effect, since release() leaves the holder empty.
        TZapisRazem::Dodaj(dokument, [w, d = &dokument] {
            // the store owns it from here, also when the unit takes it back
            BazaRozliczen()->AddItem(w->release());
            // Follows AddItem so that the document's payment figures are refreshed with the new
            // payment already in the store.
            d->OdswiezWplaty();
        });
    }
    dokument.AktualizujStany();
    return true;
}

TTowar* DodajPozycjeZReki(TFaktura& dokument, bool klasyczny)
{
    auto* t = new TTowar(0, &dokument);
    // Only the classic editor fills in defaults; otherwise the line keeps what its constructor
    // gave it. The rate starts at 23 and the document's class then overrides it: 0 for export, the
    // code -4 for WDT, which is not a percentage.
    if (klasyczny) {
        t->SetIlosc(Currency::fromInt(1));
        t->Setjm(QStringLiteral("szt."));
        t->SetStawkaVAT(Currency::fromInt(23));
        if (dokument.InheritsFrom(TFaEksport::StaticClass()))
            t->SetStawkaVAT(Currency());
        else if (dokument.InheritsFrom(TFakturaWDT::StaticClass()))
            t->SetStawkaVAT(Currency::fromInt(-4));
    }
    UstawDomyslnaKsiazkePozycji(*t, dokument);
    dokument.DodajPozycje(t);
    bool ok = false;
    try {
        // The line already belongs to the document while it is edited, so both ways out other than
        // success must first take it off the list and then delete it. Deleting first would leave
        // the list with a dangling pointer.
        ok = t->Edytuj();
    } catch (...) {
        dokument.Pozycje()->RemoveItem(t);
        delete t;
        throw;
    }
    if (!ok) {
        // a cancelled editor leaves the list as it was
        dokument.Pozycje()->RemoveItem(t);
        delete t;
        dokument.Changed();
        return nullptr;
    }
    dokument.Changed();
    return t;
}

// Unlike a hand-made line, each one is edited before it joins the document. The unique_ptr
// therefore frees it on cancel or on an exception, and the list never needs undoing.
int DodajPozycjeZKatalogu(TFaktura& dokument, const QList<TTowar*>& towary, bool uslugi)
{
    int dodane = 0;
    for (TTowar* towar : towary) {
        if (!towar)
            continue;
        std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency(), &dokument, *towar, &dokument));
        if (uslugi || towar->Usluga())
            t->SetUsluga(true);
        UstawDomyslnaKsiazkePozycji(*t, dokument);
        if (!t->Edytuj())
            continue;
        // Ownership passes to the document here; before release() a cancelled line is simply
        // dropped. With three items chosen and the second cancelled, two lines are added and the
        // result is 2.
        dokument.DodajPozycje(t.release());
        ++dodane;
    }
    if (dodane)
        dokument.Changed();
    return dodane;
}

TTowar* DodajPozycjePoKodzie(TFaktura& dokument, const QString& kod, const TCzytnikPozycji& czytnik)
{
    // Readers and typing may add spaces around the code. A blank code skips the search altogether
    // and is treated like an unknown one.
    const QString ean = kod.trimmed();
    TTowar* towar = ean.isEmpty() ? nullptr : ZnajdzTowarPoEAN(ean);
    if (!towar) {
        if (czytnik.PokazWybor)
            czytnik.PokazWybor();
        return nullptr;
    }
    // Price and quantity are only proposals: Zapytaj takes them by reference and may change both.
    // The document is passed because the price depends on its price type.
    Currency cena = towar->CenaWgTypuCeny(&dokument);
    Currency ilosc = Currency::fromInt(1);
    const QString tytul = JoinScalarValues({towar->EANstr(), towar->Nazwa()});
    // A missing callback counts as a cancel. The line is created only after this point, so there
    // is nothing to free on the way out.
    if (!czytnik.Zapytaj || !czytnik.Zapytaj(tytul, cena, ilosc))
        return nullptr;
    TTowar* t = TTowar::CreateZMagazynu(Currency(), &dokument, *towar, &dokument);
    t->SetCena(cena);
    UstawDomyslnaKsiazkePozycji(*t, dokument);
    dokument.DodajPozycje(t);
    t->SetIlosc(ilosc);
    dokument.Changed();
    return t;
}

int PrzesunPozycje(TFaktura& dokument, int indeks, int krok)
{
    TWoxList* lista = dokument.Pozycje();
    const int cel = indeks + krok;
    // Both ends are tested, so the first line with krok -1 and an unselected index of -1 each come
    // back unchanged, without marking the document as modified.
    if (indeks < 0 || indeks >= lista->Count() || cel < 0 || cel >= lista->Count())
        return indeks;
    lista->Move(indeks, cel);
    dokument.Changed();
    dokument.SetModified(true);
    return cel;
}

bool UsunPowiazanieMagazynowe(TTowar& pozycja)
{
    // A service line is passed over silently, while a goods line without a link gets the error box
    // and raises; callers see False only for a service or a No.
    if (pozycja.Usluga())
        return false;
    if (pozycja.GUID_Magazynu().isEmpty())
        MsgErrorAbort(QStringLiteral("Ta pozycja nie jest powiązania z magazynem."));
    if (!MsgAskJoin({QStringLiteral("Czy usunąć powiązanie magazynowe tej pozycji?"), crlfEdytora,
                     QStringLiteral("Nie przywróci to stanów magazynowych."), crlfEdytora,
                     QStringLiteral("Operacja jest nieodwracalna."), crlfEdytora,
                     QStringLiteral("Pozycja będzie traktowana jako wprowadzona z ręki."), crlfEdytora, pozycja.Nazwa(),
                     crlfEdytora, pozycja.GUID_Magazynu(), crlfEdytora, pozycja.NazwaTowaruMagazynu(),
                     QStringLiteral("w magazynie"), pozycja.MagazynTowaruMagazynu()},
                    true))
        return false;
    pozycja.SetGUID_Magazynu(QString());
    return true;
}

// Keeps a price's value in the base currency while its rate changes: 100.00 at 4.00 is worth 400,
// and times 4.00 / 5.00 = 0.8 it becomes 80.00, again worth 400 at 5.00.
Currency PrzelicznikKursu(Currency stary, Currency nowy)
{
    // Avoids dividing by zero and treats a missing rate as 1, so 100.00 at 4.00 is multiplied by 4
    // and gives 400.00.
    if (nowy.isZero())
        return stary;
    return stary / nowy;
}

void ZmienWaluteDokumentu(TFaktura& dokument, int waluta, Currency kurs, TDateTime dataKursu, const QString& tabela)
{
    // Read before SetKurs overwrites it. A document without a foreign currency counts as rate 1,
    // so moving to a rate of 4.00 gives the factor 0.25 and turns 100.00 into 25.00.
    const Currency stary = dokument.ToJestFakturaWalutowa() ? dokument.Kurs() : Currency::fromInt(1);
    if (kurs != stary) {
        const Currency przelicznik = PrzelicznikKursu(stary, kurs);
        // Different rates can still give the factor 1, namely an old rate of 1 and a new one of 0;
        // then there is nothing to convert and no question.
        if (przelicznik != Currency::fromInt(1) &&
            MsgAskJoin({QStringLiteral("Uwaga, kurs waluty się zmienił. Czy przeliczyć wszystkie ceny do nowego kursu?"),
                        crlfEdytora, QStringLiteral("Jeśli nie jesteś pewien, wybierz NIE."), crlfEdytora,
                        QStringLiteral("stary kurs:"), kwotaEdytora(stary), crlfEdytora, QStringLiteral("nowy kurs:"),
                        kwotaEdytora(kurs), crlfEdytora, QStringLiteral("przelicznik:"), kwotaEdytora(przelicznik)},
                       true)) {
            for (int i = 0; i < dokument.IlePozycji(); ++i)
                if (TTowar* t = dokument.Pozycja(i))
                    t->SetCena(RoundMoney(t->Cena() * przelicznik));
        }
    }
    // Reached after a No as well: the prices then keep their figures and only the currency and
    // rate they are stated in change.
    dokument.SetKurs(kurs);
    dokument.SetWaluta(waluta);
    dokument.SetDataKursu(dataKursu);
    dokument.SetTabela(tabela);
    dokument.Changed();
}

void UstawKursReczny(TFaktura& dokument, const QString& tabela, Currency kurs, TDateTime dataKursu)
{
    // Refused before anything is written, so the document keeps its former table, rate and day.
    if (!dokument.ToJestFakturaWalutowa())
        MsgErrorAbortJoin({QStringLiteral("Najpierw wybierz walutę z tabeli NBP."), crlfEdytora,
                           QStringLiteral("Poza wyjątkowymi przypadkami, zalecamy pozostawienie oficjalnego kursu z tabeli NBP.")});
    dokument.SetTabela(tabela);
    dokument.SetKurs(kurs);
    dokument.SetDataKursu(dataKursu);
    dokument.Changed();
}

void SprawdzWpisOpisu(const QString& klucz, const QString& wartosc)
{
    // UstawWpisOpisu joins the pair with "=" and RozdzielWpisOpisu splits it at the first one, so
    // a "=" inside the key would move the border between the two.
    for (const QString& t : {klucz, wartosc})
        if (t.contains(u'='))
            MsgErrorAbortJoin({QStringLiteral("Znak"), QStringLiteral("="), QStringLiteral("nie jest dozwolony.")});
    for (const QString& t : {klucz, wartosc}) {
        // Length is measured without outer spaces, so a field of spaces alone fails as empty. The
        // texts themselves are not trimmed here.
        const qsizetype n = t.trimmed().size();
        if (n < 1 || n > dlugoscOpisu)
            MsgErrorAbort(QStringLiteral("Oba pola muszą mieć długość od 1 do 255 znaków w każdym z pól"));
    }
}

QPair<QString, QString> RozdzielWpisOpisu(const QString& linia)
{
    // "a=b=c" gives "a" and "b=c"; a line without "=" becomes a key with an empty value.
    const qsizetype p = linia.indexOf(u'=');
    if (p < 0)
        return {linia, QString()};
    return {linia.left(p), linia.mid(p + 1)};
}

void UstawWpisOpisu(QStringList& linie, const QString& klucz, const QString& wartosc)
{
    const QString wpis = klucz + u'=' + wartosc;
    // Keys are compared exactly, including case and spaces, and only the first match is replaced.
    // A bare line "kolor" matches the key "kolor" and becomes "kolor=wartość" in the same place.
    for (QString& l : linie)
        if (RozdzielWpisOpisu(l).first == klucz) {
            l = wpis;
            return;
        }
    linie << wpis;
}

QString LicznikOpisu(const QString& tekst)
{
    return QString::number(tekst.size()) + QStringLiteral(" z ") + QString::number(dlugoscOpisu);
}

// Adding half the divisor before integer division rounds to the nearest percent: 12 characters
// give (2400 + 255) / 510 = 5, and 255 give exactly 100. Longer texts go above 100, as nothing
// caps the result.
int ProcentOpisu(const QString& tekst) { return int((tekst.size() * 200 + dlugoscOpisu) / (2 * dlugoscOpisu)); }

bool RozliczPoWplatach(TFaktura& dokument)
{
    // The payments are refreshed before the amounts are read; otherwise the test below would judge
    // the document by figures from before the window was used.
    dokument.Changed();
    dokument.OdswiezWplaty();
    if (dokument.Rozliczona() || !dokument.RazemDoZaplaty().isZero())
        return false;
    // Starts at zero, meaning no payment found, and grows to the latest day: payments on the 3rd
    // and 10th with a card payment on the 7th give the 10th. Entries of other types in the list
    // are skipped.
    TDateTime data = 0;
    std::unique_ptr<TwoxTempList> wplaty(dokument.ZbierzWplaty(false));
    for (int i = 0; wplaty && i < wplaty->Count(); ++i)
        if (auto* w = dynamic_cast<T_WplataNaleznosc*>(wplaty->GetItem(i)))
            data = std::max(data, w->Data());
    if (KsiegowaniaFakturyHooks.DataPlatnosciKarta)
        data = std::max(data, KsiegowaniaFakturyHooks.DataPlatnosciKarta(dokument.sGUID()));
    if (data == 0)
        data = Date();
    // Set before the summary is put together, so the amounts and interest shown are read from the
    // document in its settled state.
    dokument.SetRozliczona(true);
    dokument.SetDataZaplaty(data);
    WoxValues tekst{QStringLiteral("Oznaczyłem fakturę"), dokument.Numer(), QStringLiteral("jako rozliczoną."), crlfEdytora,
                    QStringLiteral("Wartość brutto:"), ZlotyText(false, dokument.Brutto()), crlfEdytora,
                    QStringLiteral("- suma wpłat:"), ZlotyText(false, dokument.JuzZaplacono()), crlfEdytora,
                    QStringLiteral("= pozostaje do zapłaty:"), ZlotyText(false, dokument.RazemDoZaplaty())};
    const Currency odsetki = dokument.OdsetkiZaZwloke();
    if (!odsetki.isZero()) {
        tekst.push_back(crlfEdytora);
        tekst.push_back(QStringLiteral("UWAGA! Należne odsetki za zwłokę:"));
        tekst.push_back(ZlotyText(false, odsetki));
    }
    tekst.push_back(crlfEdytora);
    tekst.push_back(QStringLiteral("Data zapłaty:"));
    tekst.push_back(dataEdytora(data));
    MsgInfoJoin(tekst);
    return true;
}

QString EtykietaWplat(TFaktura& dokument)
{
    // Being unpaid is tested first, so an unpaid document without lines still offers settling, and
    // "Nic do zapłaty" appears only for an empty one that counts as paid.
    if (!dokument.Zaplacono())
        return QStringLiteral("Rozlicz wpłaty");
    if (dokument.IlePozycji() == 0)
        return QStringLiteral("Nic do zapłaty");
    return QStringLiteral("Zapł. ") + dataEdytora(dokument.DataZaplaty());
}

WOX_DEFINE_CLASS(TKsiegiFaktury, WOX_PROP_RO(OpisKsiazka, OpisKsiazka), WOX_PROP_RO(ZaksiegowanyPIT, ZaksiegowanyPIT),
                 WOX_PROP_RO(KwotaKsiegowaniaPIT, KwotaKsiegowaniaPIT), WOX_PROP_RO(OpisVAT, OpisVAT),
                 WOX_PROP_RO(ZaksiegowanyVAT, ZaksiegowanyVAT), WOX_PROP_RO(KwotaKsiegowaniaVAT, KwotaKsiegowaniaVAT))

QString TKsiegiFaktury::OpisKsiazka() const
{
    return dokument_ ? wspolnyOpis(*dokument_, [](const TTowar& t) { return t.OpisKsiazka(); }) : QString();
}

QString TKsiegiFaktury::OpisVAT() const
{
    return dokument_ ? wspolnyOpis(*dokument_, [](const TTowar& t) { return t.OpisVAT(); }) : QString();
}

// These four getters ask ZaksiegowanieFaktury afresh on each call and keep nothing, so a row
// follows the document's present state. Without a document they give False or zero.
bool TKsiegiFaktury::ZaksiegowanyPIT() const { return dokument_ && ZaksiegowanieFaktury(*dokument_).PIT; }

Currency TKsiegiFaktury::KwotaKsiegowaniaPIT() const { return dokument_ ? ZaksiegowanieFaktury(*dokument_).KwotaPIT : Currency(); }

bool TKsiegiFaktury::ZaksiegowanyVAT() const { return dokument_ && ZaksiegowanieFaktury(*dokument_).VAT; }

Currency TKsiegiFaktury::KwotaKsiegowaniaVAT() const { return dokument_ ? ZaksiegowanieFaktury(*dokument_).KwotaVAT : Currency(); }

QString PlanKsiegowania(TFaktura& dokument)
{
    const QString ksiazka = wspolnyOpis(dokument, [](const TTowar& t) { return t.OpisKsiazka(); });
    const QString vat = wspolnyOpis(dokument, [](const TTowar& t) { return t.OpisVAT(); });
    // the dates under which the registers will take the document, by their own rules (the sale or
    // payment date, a correction's own date); the user's dates stand in only where no register is
    TDateTime dataPIT = dokument.InnaDataKsiegowaniaKPiR() != 0 ? dokument.InnaDataKsiegowaniaKPiR() : dokument.DataWystawienia();
    TDateTime dataVAT = dokument.InnaDataKsiegowaniaVAT() != 0 ? dokument.InnaDataKsiegowaniaVAT() : dokument.DataWystawienia();
    // When the hook is present its dates replace both chosen above, even where the user entered
    // other booking dates.
    if (KsiegowaniaFakturyHooks.Zaksiegowanie) {
        const TZaksiegowanieFaktury z = ZaksiegowanieFaktury(dokument);
        dataPIT = z.PlanPIT;
        dataVAT = z.PlanVAT;
    }
    return JoinScalarValues({QStringLiteral("do Książki:"), crlfEdytora, ksiazka, crlfEdytora, QStringLiteral("Data PIT:"),
                             dataEdytora(dataPIT), crlfEdytora, QStringLiteral("do VAT:"), crlfEdytora, vat, crlfEdytora,
                             QStringLiteral("Data VAT:"), dataEdytora(dataVAT)});
}

QString FaktyczneZaksiegowanie(TFaktura& dokument)
{
    // Filled in by the hook through a reference. Without a hook it stays as constructed, and the
    // text is made from those defaults.
    TZaksiegowanieFaktury z;
    if (KsiegowaniaFakturyHooks.Zaksiegowanie)
        KsiegowaniaFakturyHooks.Zaksiegowanie(dokument, z);
    WoxValues w;
    if (z.PIT) {
        // Both branches assign the whole list, whereas the VAT part below appends to it, so the
        // PIT part has to come first.
        w = {crlfEdytora, QStringLiteral("Zaksięgowano do PIT:"), crlfEdytora, ZlotyText(false, z.KwotaPIT), QStringLiteral("pod datą"),
             dataEdytora(z.DataPIT), crlfEdytora, z.OpisPIT};
    } else {
        w = {QStringLiteral("- nie księgowano do PIT")};
    }
    if (z.VAT) {
        for (const QString& s : {crlfEdytora, QStringLiteral("Zaksięgowano do VAT:"), crlfEdytora, ZlotyText(false, z.KwotaVAT),
                                 QStringLiteral("pod datą"), dataEdytora(z.DataVAT)})
            w.push_back(s);
        // Output and input VAT are listed separately and only when not zero, so a plain sale shows
        // no empty "naliczony" row.
        if (!z.Nalezny.isZero()) {
            w.push_back(crlfEdytora);
            w.push_back(QStringLiteral("należny:"));
            w.push_back(ZlotyText(false, z.Nalezny));
        }
        if (!z.Naliczony.isZero()) {
            w.push_back(crlfEdytora);
            w.push_back(QStringLiteral("naliczony:"));
            w.push_back(ZlotyText(false, z.Naliczony));
        }
        w.push_back(crlfEdytora);
        w.push_back(z.OpisVAT);
    } else {
        w.push_back(QStringLiteral("- nie księgowano do VAT"));
    }
    return JoinScalarValues(w);
}

// Writes the description and both dates in any case, and touches the lines only when Narzuc is
// set. Each way out, including an exception, passes exactly one Unlock to match the Lock.
void ZapiszFormuleDokumentu(TFaktura& dokument, const TFormulaDokumentu& formula)
{
    dokument.Lock();
    try {
        dokument.SetOpisZdarzenia(formula.OpisZdarzenia);
        dokument.SetInnaDataKsiegowaniaKPiR(formula.InnaDataPIT);
        dokument.SetInnaDataKsiegowaniaVAT(formula.InnaDataVAT);
        if (formula.Narzuc) {
            for (int i = 0; i < dokument.IlePozycji(); ++i) {
                TTowar* t = dokument.Pozycja(i);
                if (!t)
                    continue;
                try {
                    // Zero is a valid kind, so only a negative number means "leave as it is":
                    // Ksiazka 0 with VAT -1 changes the book kind and keeps each line's VAT kind.
                    if (formula.Ksiazka >= 0)
                        t->SetRodzajKsiazka(TRodzajKsiazka(formula.Ksiazka));
                    if (formula.VAT >= 0)
                        t->SetV7(TKsiegowanieVAT7(formula.VAT));
                    if (formula.Zakup >= 0)
                        t->SetKsiegowanieZakupu(TKsiegowanieZakupu(formula.Zakup));
                } catch (const Exception& e) {
                    // The user is told here, where the cause is known; the exception then goes on
                    // to the outer handler, which releases the lock and passes it to the caller.
                    MsgErrorJoin({QStringLiteral("Formuła księgowania nie jest prawidłowa!"), crlfEdytora, e.Message()});
                    throw;
                }
            }
            dokument.Changed();
        }
    } catch (...) {
        dokument.Unlock();
        throw;
    }
    dokument.Unlock();
}
