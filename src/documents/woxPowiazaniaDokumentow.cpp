/*
 * Finds the records linked with a document: its order, workshop or service order, payment demand,
 * interest note, cloned invoice, corrections and KSeF record. A link is a GUID held either by the
 * document or by the other record. For orders the document's own link is followed first; when it
 * is empty the store is searched for a record pointing back, and the GUID found is written into
 * the document. Values of the linked workshop, service and demand records are read by property
 * name through WartoscRekordu, which notes the names a class does not publish. Corrections come
 * from an index attached to the invoice store, and the descriptive readers give an empty text,
 * zero or a null date when nothing is linked.
 */
#include "documents/woxPowiazaniaDokumentow.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaBazowa.h"

#include "core/WoxFiles.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxRtti.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxIndeksBazy.h"

#include <map>

TPowiazaniaHooks PowiazaniaHooks;

namespace {

// One list shared by the whole program: WartoscRekordu adds to it, and the two functions below it
// read and clear it. As a local static it is created on first use, whatever the order in which
// other globals are built.
QStringList& powNieopublikowane()
{
    static QStringList odczyty;
    return odczyty;
}

} // namespace

QVariant WartoscRekordu(const TObject& rekord, const QString& nazwa)
{
    // The lookup goes by the record's actual class, so a property published in a derived class is
    // found through a base reference.
    const TPropInfo* p = rekord.ClassType().FindProperty(nazwa);
    if (p && p->HasGetter())
        return p->Read(rekord);
    // The key joins class and property, so each missing reading is logged once until the list is
    // cleared. The same name missing from two classes makes two entries.
    const QString odczyt = rekord.ClassName() + QLatin1Char('.') + nazwa;
    if (!powNieopublikowane().contains(odczyt)) {
        powNieopublikowane() << odczyt;
        LogMsg(QStringLiteral("Odczyt wartości, której klasa nie publikuje: ") + odczyt);
    }
    return QVariant();
}

QStringList NieopublikowaneOdczyty() { return powNieopublikowane(); }

void WyczyscNieopublikowaneOdczyty() { powNieopublikowane().clear(); }

bool JestKlasyONazwie(const TObject& rekord, const QString& nazwa)
{
    // Walks from the record's own class up through its parents, so a derived class also matches.
    // This lets the code test for classes whose headers it does not include.
    for (const TwoxClass* c = &rekord.ClassType(); c; c = c->Parent())
        if (c->Name() == nazwa)
            return true;
    return false;
}

namespace {

const QString powKropka = QStringLiteral("·");

// The store of linked records, loaded; nullptr while the area that owns it has not opened it.
TBazaX1* powBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (b)
        b->WczytajJesliTrzeba();
    return b;
}

QString powTekst(const TObject& o, const char* nazwa) { return WartoscRekordu(o, QString::fromLatin1(nazwa)).toString(); }

TDateTime powData(const TObject& o, const char* nazwa)
{
    // An unpublished property comes back as an invalid value and turns into 0, which the callers
    // treat as no date.
    const QVariant v = WartoscRekordu(o, QString::fromLatin1(nazwa));
    return v.isValid() ? v.toDouble() : TDateTime(0);
}

Currency powKwota(const TObject& o, const char* nazwa)
{
    const QVariant v = WartoscRekordu(o, QString::fromLatin1(nazwa));
    return v.canConvert<Currency>() ? v.value<Currency>() : Currency();
}

// The document's own GUID, without making one: a document that has none yet is pointed at by
// nothing, and an empty text must never match the empty links of unrelated records.
QString powWlasnyGuid(const TFaBazowa& dok)
{
    const TZnacznik& z = const_cast<TFaBazowa&>(dok).Znacznik();
    return z.Guid.IsNull() ? QString() : z.GuidString();
}

// The record of the GUID in the store when it is of the named class, else nullptr.
T_WoxBaseObject* powWgGuid(int baza, const QString& guid, const QString& klasa)
{
    // Leaving here also spares loading the store for a document that has no link.
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = powBaza(baza);
    if (!b)
        return nullptr;
    T_WoxBaseObject* o = b->ZnajdzWgGUIDW(guid, nullptr, true);
    // A record found under the GUID but of another class counts as not found.
    return o && JestKlasyONazwie(*o, klasa) ? o : nullptr;
}

// The first live record of the named class in store order whose back-link names the document.
T_WoxBaseObject* powWskazujacy(int baza, const QString& klasa, const QString& guid,
                               const std::function<QString(T_WoxBaseObject&)>& wskazanie)
{
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = powBaza(baza);
    if (!b)
        return nullptr;
    for (int i = 0; i < b->Count(); ++i) {
        T_WoxBaseObject* o = b->GetItem(i);
        // The class is tested before the back-link is read, so records of other classes in the
        // same store are not asked for a property they may not publish, which would be logged as a
        // missing reading.
        if (o && !o->GetUsuniety() && JestKlasyONazwie(*o, klasa) && wskazanie(*o) == guid)
            return o;
    }
    return nullptr;
}

// A demand or note of the document, the last stored first: one naming the document by GUID,
// or an older one without a GUID numbered with the prefix and the document's number.
T_WoxBaseObject* powWezwanie(const TFaBazowa& dok, bool nota)
{
    TBazaX1* b = powBaza(baza_WezwaniaDoZaplaty);
    if (!b)
        return nullptr;
    const QString guid = powWlasnyGuid(dok);
    // For the number "15" a demand is looked for as "Wezw/15" and a note as "Nota/15". A document
    // without a number leaves this empty, which turns the match by number off.
    const QString numer = dok.Numer().isEmpty() ? QString()
                                                 : (nota ? QStringLiteral("Nota/") : QStringLiteral("Wezw/")) + dok.Numer();
    // Going from the end makes the last stored record win when a document has several.
    for (int i = b->Count() - 1; i >= 0; --i) {
        T_WoxBaseObject* o = b->GetItem(i);
        if (!o || o->GetUsuniety())
            continue;
        // A demand is taken only of its own class: an interest note derives from the same base.
        const bool klasa = nota ? JestKlasyONazwie(*o, QStringLiteral("TNotaOdsetkowa"))
                                : o->ClassName() == QLatin1String("TWezwanieDoZaplaty");
        if (!klasa)
            continue;
        const QString doFaktury = powTekst(*o, "GUID_Faktury");
        // The number counts only when the record has no GUID of an invoice. A record naming
        // another invoice is passed over even if its number fits, so equal numbers do not mix up
        // two documents.
        if (doFaktury.isEmpty() ? (!numer.isEmpty() && powTekst(*o, "Numer") == numer) : (!guid.isEmpty() && doFaktury == guid))
            return o;
    }
    return nullptr;
}

QString powOpisWezwania(const T_WoxBaseObject* w)
{
    if (!w)
        return QString();
    return JoinScalarValues({powTekst(*w, "Numer"), WartoscRekordu(*w, QStringLiteral("Rozliczone")).toBool() ? QStringLiteral("OK") : QString()});
}

bool powPojazd(T_WoxBaseObject* zlecenie, QString& opis, QString& numer)
{
    // Both texts are cleared before the tests, because the callers ignore the returned flag and
    // use the texts as they are.
    opis.clear();
    numer.clear();
    // Zlecenie() can also return a service order; that one is not a TWarsztat, so it gives no
    // vehicle.
    if (!zlecenie || !JestKlasyONazwie(*zlecenie, QStringLiteral("TWarsztat")) || !PowiazaniaHooks.PojazdZlecenia)
        return false;
    return PowiazaniaHooks.PojazdZlecenia(*zlecenie, opis, numer);
}

} // namespace

// ---- Order ----

TFaktura* TFaBazowa::GetZamowienie()
{
    const QString klasa = QStringLiteral("TZamowienie");
    // A filled link is final: if its record is missing or of another class the result is nullptr,
    // and no search by back-link follows.
    if (!GUID_Zamowienia().isEmpty())
        return dynamic_cast<TFaktura*>(powWgGuid(baza_Zamowienia, GUID_Zamowienia(), klasa));
    auto* z = dynamic_cast<TFaktura*>(powWskazujacy(baza_Zamowienia, klasa, powWlasnyGuid(*this), [](T_WoxBaseObject& o) {
        auto* d = dynamic_cast<TFaBazowa*>(&o);
        // A record that is not a TFaBazowa yields an empty text, which cannot match because the
        // search has already turned away an empty GUID.
        return d ? d->GUID_Faktury_do_tegoDokumentu() : QString();
    }));
    // Keeping the GUID lets the next call go straight to the order without a pass through the
    // store. This means that reading the order can change the document in memory; nothing here
    // saves it.
    if (z)
        SetGUID_Zamowienia(z->sGUID());
    return z;
}

TDateTime TFaBazowa::DataZamowienia() const
{
    // The document's own field comes before the order's date. NumerZamowienia decides the same way
    // but separately, so the number may come from the field while the date comes from the order.
    if (PoleDataZamowienia() != 0)
        return PoleDataZamowienia();
    const TFaktura* z = Zamowienie();
    return z ? z->DataWystawienia() : TDateTime(0);
}

QString TFaBazowa::NumerZamowienia() const
{
    if (!PoleNumerZamowienia().isEmpty())
        return PoleNumerZamowienia();
    const TFaktura* z = Zamowienie();
    return z ? z->Numer() : QString();
}

QString TFaBazowa::OpisZamowienia() const
{
    const TFaktura* z = Zamowienie();
    if (!z)
        return QString();
    return JoinScalarValues({z->Numer(), powKropka, DateTimeText(0, z->DataWystawienia())});
}

// ---- Workshop and service orders ----

T_WoxBaseObject* TFaBazowa::Zlecenie()
{
    const QString warsztat = QStringLiteral("TWarsztat");
    const QString serwis = QStringLiteral("TSerwis");
    if (!GUID_Zlecenia().isEmpty()) {
        // The stored GUID does not say which kind of order it names, so the workshop store is
        // tried first and the service store second.
        if (T_WoxBaseObject* z = powWgGuid(baza_ZleceniaWarsztatowe2, GUID_Zlecenia(), warsztat))
            return z;
        return powWgGuid(baza_Zleceniaserwisowe, GUID_Zlecenia(), serwis);
    }
    const QString guid = powWlasnyGuid(*this);
    const auto wskazanie = [](T_WoxBaseObject& o) { return powTekst(o, "GUID_Faktury"); };
    T_WoxBaseObject* wynik = powWskazujacy(baza_ZleceniaWarsztatowe2, warsztat, guid, wskazanie);
    if (wynik)
        SetGUID_Zlecenia(wynik->sGUID());
    // The service store is searched even when a workshop order was found. If both point at the
    // document, the service order replaces the result and also the link just written.
    if (T_WoxBaseObject* s = powWskazujacy(baza_Zleceniaserwisowe, serwis, guid, wskazanie)) {
        SetGUID_Zlecenia(s->sGUID());
        wynik = s;
    }
    return wynik;
}

QString TFaBazowa::NumerZlecenia() const
{
    // Zlecenie() may write a found link into the document, so it is not const and is reached
    // through ja().
    const T_WoxBaseObject* z = ja()->Zlecenie();
    return z ? powTekst(*z, "Numer") : QString();
}

QString TFaBazowa::OpisZlecenia() const
{
    const T_WoxBaseObject* z = ja()->Zlecenie();
    if (!z)
        return QString();
    return JoinScalarValues({powTekst(*z, "Numer"), powKropka, DateTimeText(0, powData(*z, "DataZlecenia"))});
}

QString TFaBazowa::OpisPojazdu() const
{
    QString opis, numer;
    powPojazd(ja()->Zlecenie(), opis, numer);
    return opis;
}

QString TFaBazowa::NumerPojazdu() const
{
    QString opis, numer;
    powPojazd(ja()->Zlecenie(), opis, numer);
    return numer;
}

// ---- Payment demand and interest note ----

T_WoxBaseObject* TFaBazowa::WezwanieDoZaplaty() const { return powWezwanie(*this, false); }
// The demand and the note share one store and one search; the flag selects the class and the
// number prefix.
T_WoxBaseObject* TFaBazowa::NotaOdsetkowa() const { return powWezwanie(*this, true); }

TDateTime TFaBazowa::DataWezwaniaDoZaplaty() const
{
    // The record is not remembered between calls, so asking for the date, the sum and the
    // description searches the store three times.
    const T_WoxBaseObject* w = WezwanieDoZaplaty();
    return w ? powData(*w, "Data") : TDateTime(0);
}

Currency TFaBazowa::SumaWezwaniaDoZaplaty() const
{
    const T_WoxBaseObject* w = WezwanieDoZaplaty();
    return w ? powKwota(*w, "Razem") : Currency();
}

QString TFaBazowa::OpisWezwaniaDoZaplaty() const { return powOpisWezwania(WezwanieDoZaplaty()); }

TDateTime TFaBazowa::DataNotyOdsetkowej() const
{
    const T_WoxBaseObject* n = NotaOdsetkowa();
    return n ? powData(*n, "Data") : TDateTime(0);
}

Currency TFaBazowa::SumaNotyOdsetkowej() const
{
    const T_WoxBaseObject* n = NotaOdsetkowa();
    return n ? powKwota(*n, "Razem") : Currency();
}

QString TFaBazowa::OpisNotyOdsetkowej() const { return powOpisWezwania(NotaOdsetkowa()); }

// ---- Clones and corrections ----

TFaktura* TFaBazowa::FakturaKlonowana() const
{
    if (GUID_FakturyKlonowanej().isEmpty())
        return nullptr;
    auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUIDW(GUID_FakturyKlonowanej(), &TFaktura::StaticClass(), true));
    // A document that names itself is not treated as its own clone.
    return f == this ? nullptr : f;
}

QString TFaBazowa::GetOpisFakturyKlonowanej() const
{
    const TFaktura* k = FakturaKlonowana();
    if (!k)
        return QString();
    const TDane* nabywca = k->NabywcaIfAny();
    return JoinScalarValues({k->Numer(), QStringLiteral("z dnia"), DataWgUstawien(k->DataWystawienia()),
                             QStringLiteral("dla"), k->NIPnabywcy(), SafeDaneText(nabywca, 1)});
}

QString TFaBazowa::GetOpisFakturyKorygowanej() const
{
    // FakturaKorygowana() is reached through TFaktura, so a document of another class gets an
    // empty text.
    const auto* ja = dynamic_cast<const TFaktura*>(this);
    const TFaktura* k = ja ? ja->FakturaKorygowana() : nullptr;
    if (!k)
        return QString();
    return JoinScalarValues({k->Numer(), QStringLiteral("z dnia"), DataWgUstawien(k->DataWystawienia())});
}

namespace {

// The invoices' corrections by the GUID of the invoice each one corrects (the one it names, and
// the several of a collective correction), in the store's order; deleted ones are not kept.
// Kept current as invoices are added and saved, so a copy written after each save does not read
// every invoice again.
class TIndeksKorektFaktur : public TIndeksBazy {
public:
    using TIndeksBazy::TIndeksBazy;

    QList<TFaktura*> Korekty(const QString& guid)
    {
        // Changes in the store are taken in before the lookup, otherwise an invoice saved a moment
        // ago could be missing. The result is a separate list of pointers, and the index does not
        // own the invoices.
        Aktualizuj();
        QList<TFaktura*> wynik;
        if (const auto it = korekty_.constFind(guid); it != korekty_.constEnd())
            for (const auto& [pozycja, f] : *it)
                wynik.append(f);
        return wynik;
    }

protected:
    void Wyczysc() override
    {
        wpisy_.clear();
        korekty_.clear();
    }
    void Wpisz(T_WoxBaseObject* rekord, int pozycja) override
    {
        // A record can come again after a change, so its former entries are removed first, using
        // the GUIDs and position remembered then. If the invoice at position 7 corrected A and now
        // corrects B, 7 leaves A, the emptied A is dropped, and B receives 7.
        if (const auto it = wpisy_.constFind(rekord); it != wpisy_.constEnd())
            for (const QString& g : it->guidy)
                if (auto k = korekty_.find(g); k != korekty_.end()) {
                    k->erase(it->pozycja);
                    if (k->empty())
                        korekty_.erase(k);
                }
        Wpis w{pozycja, {}};
        auto* f = dynamic_cast<TFaktura*>(rekord);
        if (f && !f->GetUsuniety()) {
            // The single link and the space-separated list are merged without repeats: "A" with "A
            // B" gives A and B.
            for (const QString& g : QStringList{f->GUID_FakturyKorygowanej()} + f->GUIDyFakturKorygowanych().split(u' ', Qt::SkipEmptyParts))
                if (!g.isEmpty() && !w.guidy.contains(g))
                    w.guidy.append(g);
            for (const QString& g : std::as_const(w.guidy))
                korekty_[g][pozycja] = f;
        }
        // Deleted records and those that are not invoices are entered too, with no GUIDs, so that
        // Wpisany() knows them as already handled.
        wpisy_.insert(rekord, w);
    }
    bool Wpisany(const T_WoxBaseObject* rekord) const override { return wpisy_.contains(rekord); }
    // An unknown record also gives 0 here, the same as the first position, so Wpisany() has to be
    // asked to tell them apart.
    int PozycjaWpisanego(const T_WoxBaseObject* rekord) const override { return wpisy_.value(rekord).pozycja; }

private:
    struct Wpis {
        int pozycja = 0;
        QStringList guidy;
    };
    // The two tables must change together: the GUIDs kept for a record are those under which
    // korekty_ holds its position. The ordered inner map keeps corrections in store order.
    QHash<const T_WoxBaseObject*, Wpis> wpisy_;
    QHash<QString, std::map<int, TFaktura*>> korekty_;
};

} // namespace

std::unique_ptr<TwoxTempList> TFaBazowa::ListaKorekt() const
{
    auto lista = std::make_unique<TwoxTempList>();
    const QString guid = powWlasnyGuid(*this);
    // A document without a GUID cannot be named by a correction. The caller still gets a list, an
    // empty one, and not a null pointer.
    if (guid.isEmpty())
        return lista;
    TBazaX1* b = BazaFaktur();
    b->WczytajJesliTrzeba();
    // what other workstations appended is read once, before the corrections are looked up
    b->Count();
    for (TFaktura* f : IndeksBazy<TIndeksKorektFaktur>(*b).Korekty(guid))
        if (f != this)
            lista->AddItem(f);
    return lista;
}

bool TFaBazowa::KorygujeDokument(const QString& Guid) const
{
    if (Guid.isEmpty())
        return false;
    // The list is split and compared by whole entries, so a fragment of a GUID does not match.
    return GUID_FakturyKorygowanej() == Guid || GUIDyFakturKorygowanych().split(u' ', Qt::SkipEmptyParts).contains(Guid);
}

TwoxTempList* TFaBazowa::ListaKorektP() const
{
    // The document keeps the list, so the returned pointer is valid only until the next call,
    // which replaces and frees it. The caller must not delete it.
    korekty_ = ListaKorekt();
    return korekty_.get();
}

bool TFaBazowa::WystawionoKorekte() const { return ListaKorekt()->Count() > 0; }

bool TFaBazowa::JestDoDokumentu() const
{
    // Only links stored in the document itself count. An order that merely points back at it is
    // not seen until GetZamowienie() has written its GUID here.
    for (const QString& g : {GUID_Abonamentu(), GUID_Paragonu(), GUID_Zamowienia(), GUID_WzPz(), GUID_ProFormy(),
                             GUID_Oferty(), GUID_Zlecenia(), GUID_Rezerwacji(), GUID_Dostawy(),
                             GUID_FakturyKorygowanej(), GUIDyFakturKorygowanych(), GUID_FakturyKlonowanej()})
        if (!g.isEmpty())
            return true;
    return false;
}

// ---- KSeF invoice record ----

T_WoxBaseObject* TFaBazowa::FakturaKSEF() const
{
    if (GUID_FakturyKSEF().isEmpty())
        return nullptr;
    TBazaX1* b = powBaza(baza_FakturyKSEF);
    // The lookup is made without a class test, unlike powWgGuid, and a store that is not open
    // gives nullptr.
    return b ? b->ZnajdzWgGUIDW(GUID_FakturyKSEF(), nullptr, true) : nullptr;
}
