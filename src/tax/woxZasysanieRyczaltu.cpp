#include "tax/woxZasysanieRyczaltu.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxdef_Podatki.h"

#include <memory>

namespace {

const QString zrLinia = QStringLiteral("\r\n");

Currency zrDoRyczaltu(const TFaktura& f) { return SumaPozycjiDokumentu(f, &TTowar::DoRyczaltu); }

// The month's entry of that deduction from the record (one record gives one social and one
// health deduction).
bool zrMaOdliczenie(const TMiesiacRyczalt& m, const QString& guid, bool zdrowotne)
{
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TWpisRyczalt*>(m.Wpisy()->GetItem(i));
        if (w && !w->GetUsuniety() && !w->Anulowany() && w->GUID_Dokumentu() == guid &&
            (zdrowotne ? w->ZUS_zdrowotne() : w->ZUS_spoleczne()))
            return true;
    }
    return false;
}

} // namespace

QList<int> RodzajeZasysaniaRyczaltu() { return {0, 8, 11, 12}; }

TKandydaciZasysania KandydaciRyczaltu(TMiesiacRyczalt& m, int rodzaj, const QList<TWoxCommonObject*>* rekordy)
{
    TRegulaKandydatow r;
    r.Pomijany = [rodzaj](TWoxCommonObject& d) {
        const char* klasa = TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(rodzaj);
        if (!klasa || !JestKlasyONazwieTax(&d, klasa))
            return true;
        auto* f = dynamic_cast<TFaktura*>(&d);
        return f && (f->Brudnopis() || f->Duplikat());
    };
    // The same date that lists a document for the month books it there (DodajFaktureRyczalt);
    // a document gives its lump-sum amount. Reports and contributions are read as the book
    // reads them.
    r.Data = [rodzaj](TWoxCommonObject& d) -> TDateTime {
        if (auto* f = dynamic_cast<TFaktura*>(&d))
            return DataKsiegowaniaRyczalt(*f);
        return DataZrodlaKsiazki(rodzaj, d);
    };
    r.Kwota = [rodzaj](TWoxCommonObject& d) -> Currency {
        if (auto* f = dynamic_cast<TFaktura*>(&d))
            return zrDoRyczaltu(*f);
        return KwotaZrodlaKsiazki(rodzaj, d);
    };
    r.Nazwa = [rodzaj](TWoxCommonObject& d) { return NumerZrodlaKsiazki(rodzaj, d); };
    r.WOkresie = [&m](TDateTime data) { return data != 0 && IsSameMonth(data, m.GetMiesiac()); };
    r.Wczesniejszy = [&m, rodzaj](TWoxCommonObject& d) {
        return rodzaj == 11 || rodzaj == 12 ? zrMaOdliczenie(m, d.sGUID(), rodzaj == 12) : m.ZnajdzWpis(d.sGUID()) != nullptr;
    };
    return ZbierzKandydatow(rodzaj, rekordy ? *rekordy : RekordyRodzaju(rodzaj), r);
}

bool MaZrodloRyczalt(const TMiesiacRyczalt& m, TWoxCommonObject& zrodlo)
{
    const QString numer = PoleRekorduTax(zrodlo, "Numer").toString();
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TWpisRyczalt*>(m.Wpisy()->GetItem(i));
        if (!w || !w->Automatyczny())
            continue;
        if (!w->GUID_Dokumentu().isEmpty() ? w->GUID_Dokumentu() == zrodlo.sGUID()
                                            : !w->NumerDokumentu().isEmpty() && w->NumerDokumentu() == numer)
            return true;
    }
    return false;
}

TWpisRyczalt* DodajFaktureRyczalt(TMiesiacRyczalt& m, TFaktura& d)
{
    if (d.JestProForma() || d.Duplikat() || d.Brudnopis() || d.GetUsuniety() || d.JestKlasy("TFaZaliczkowa") ||
        !d.GetBazaX1() || (d.FakturaUnijna() && d.PoleWewnetrzna()))
        return nullptr;
    // The same date that made the document a candidate of this month decides its entry.
    const TDateTime data = DataKsiegowaniaRyczalt(d);
    if (!IsSameMonth(data, m.GetMiesiac()) || MaZrodloRyczalt(m, d))
        return nullptr;
    std::unique_ptr<TWpisRyczalt> w(TWpisRyczalt::CreateZFaktury(&d, &m));
    w->Lock();
    w->SetDataWpisu(data);
    w->Unlock();
    m.Wpisy()->AddItem(w.get());
    return w.release();
}

TWpisRyczalt* DodajRaportRyczalt(TMiesiacRyczalt& m, TWoxCommonObject& raport)
{
    if (raport.GetUsuniety() || !raport.GetBazaX1() || !IsSameMonth(PoleRekorduTax(raport, "Data").toDouble(), m.GetMiesiac()) ||
        MaZrodloRyczalt(m, raport))
        return nullptr;
    std::unique_ptr<TWpisRyczalt> w(TWpisRyczalt::CreateZRaportu(&raport, &m));
    m.Wpisy()->AddItem(w.get());
    return w.release();
}

void ZassijFakturyRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista)
{
    try {
        for (TWoxCommonObject* o : lista)
            if (auto* f = dynamic_cast<TFaktura*>(o))
                if (TWpisRyczalt* w = DodajFaktureRyczalt(m, *f)) {
                    ++s.IleFaktur;
                    s.SumaFaktur += w->RazemPrzychod();
                    s.Zassano = true;
                }
    } catch (...) {
        m.SetDataZassania(Now());
        throw;
    }
    m.SetDataZassania(Now());
}

void ZassijRaportyRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista)
{
    try {
        for (TWoxCommonObject* o : lista)
            if (o && JestKlasyONazwieTax(o, "TRaportFiskalny"))
                if (TWpisRyczalt* w = DodajRaportRyczalt(m, *o)) {
                    ++s.IleRaportow;
                    s.SumaRaportow += w->RazemPrzychod();
                    s.Zassano = true;
                }
    } catch (...) {
        m.SetDataZassania(Now());
        throw;
    }
    m.SetDataZassania(Now());
}

namespace {

void zrZassijZUS(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista, bool zdrowotne)
{
    for (TWoxCommonObject* o : lista) {
        auto* z = dynamic_cast<TSkladkiZUS*>(o);
        if (!z || z->GetUsuniety())
            continue;
        // The constructor's refusals (no amount, already deducted) are checked here, so that
        // a record that cannot give an entry is skipped without a box.
        if ((zdrowotne ? z->Zdrowotne() : z->RazemSpoleczneBezFP()).isZero() || zrMaOdliczenie(m, z->sGUID(), zdrowotne))
            continue;
        TWpisRyczalt* w = nullptr;
        try {
            w = TWpisRyczalt::CreateZeSkladek(zdrowotne, z, &m, &m);
        } catch (const Exception&) {
            continue;
        }
        m.Wpisy()->AddItem(w);
        (zdrowotne ? s.IleZdrowotnych : s.IleSpolecznych) += 1;
        (zdrowotne ? s.SumaZdrowotnych : s.SumaSpolecznych) += w->SumaOdliczenia();
        s.Zassano = true;
    }
}

} // namespace

void ZassijZUSSpoleczneRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista)
{
    m.SetZUSspoleczne(Currency());
    zrZassijZUS(m, s, lista, false);
}

void ZassijZUSZdrowotneRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista)
{
    m.SetZdrowotne(Currency());
    m.SetOdliczZdrowotneOdPodatku(Currency());
    zrZassijZUS(m, s, lista, true);
}

int UsunAutomatyczneRyczalt(TMiesiacRyczalt& m) { return UsunWpisyAutomatyczne(m.Wpisy()); }

QString PodsumowanieZasysaniaRyczaltu(const TZassijRyczalt& s)
{
    if (!s.Zassano)
        return QStringLiteral("Niczego nie zassano.");
    WoxValues czesci {QStringLiteral("Zakończyłem zasysanie."), zrLinia, QStringLiteral("Sprawdź poprawność księgowania.")};
    const std::tuple<const char*, int, Currency> linie[] = {{"+ faktury:", s.IleFaktur, s.SumaFaktur},
                                                           {"+ ZUS społeczne:", s.IleSpolecznych, s.SumaSpolecznych},
                                                           {"+ ZUS zdrowotne:", s.IleZdrowotnych, s.SumaZdrowotnych},
                                                           {"+ kasa fiskalna:", s.IleRaportow, s.SumaRaportow}};
    for (const auto& [etykieta, ile, suma] : linie)
        if (ile > 0)
            czesci << zrLinia << QString::fromUtf8(etykieta) << ile << QStringLiteral("na kwotę") << ZlotyText(false, suma);
    return JoinValues(QStringLiteral(" "), czesci);
}
