/*
 * Lists the invoices of one metadata answer in a read-only window, with the request's subject and
 * dates above the grid. The constructor reads those from the logged call, builds the controls,
 * installs the colouring callback and ends with Wypelnij, which asks Stan about each invoice and
 * caches the result. The colouring callback and the row filler both read that cache, so file
 * checks happen at the fill and not on each repaint. The confirmation button hands the chosen
 * row's metadata to a hook that other code supplies.
 */
#include "ksef/client/ui/TeApi_Faktury.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "ksef/client/goToKSEF.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// When set, Pokaz shows the form without blocking and passes it here instead of running exec().
std::function<void(TeApi_Faktury*)> TeApi_Faktury::ModalnyTest;

namespace {

// A date of 0 means "not set" and gives an empty text, so a missing range limit shows as a blank
// field.
QString fakturyData(TDateTime d, bool zCzasem)
{
    return d == 0 ? QString() : FormatDatePL(zCzasem ? QStringLiteral("dd-mm-yyyy hh:nn:ss") : QStringLiteral("dd-mm-yyyy"), d);
}

// Qt owns the field through its parent; the returned pointer is only for access and must not be
// deleted.
QLineEdit* fakturyPole(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta, const QString& tekst)
{
    auto* e = new QLineEdit(tekst, owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

// The order must match the captions given to SetColumnHeaders. kKolumn stays last because it
// serves as the column count: kLp is 0, kWalDok is 16, so kKolumn is 17.
enum FakturyKolumna { kLp, kNIP, kKontrahent, kNumerKSEF, kTyp, kNumer, kDnia, kNetto, kBrutto, kWaluta, kJest, kXML, kDekretacja,
                      kPowiazanie, kNettoDok, kBruttoDok, kWalDok, kKolumn };

} // namespace

// Lista is kept by reference and must outlive the form, while Wpis is read only during
// construction and may be null.
TeApi_Faktury::TeApi_Faktury(TMetaFaktury& Lista_, TNawigacjaKSEF* Wpis, QWidget* owner) : TwoxForm(owner), Lista(Lista_)
{
    setObjectName(QStringLiteral("TeApi_Faktury"));
    setWindowTitle(QStringLiteral("Paczka API KSEF: Faktury"));
    // Subject and date range are those of the request the list answers.
    TDateTime od = 0, doDaty = 0;
    if (Wpis) {
        // Text that is not valid JSON yields an empty object, so the subject stays 0 and the
        // lookups below return empty strings.
        const QJsonObject z = QJsonDocument::fromJson(Wpis->ApiPars_postReq().toUtf8()).object();
        const QString podmiot = z.value(QStringLiteral("subjectType")).toString();
        // Translates the API's subject name back to its number by comparing it with each known
        // one; without a match Podmiot keeps 0.
        for (int p = tpSubject1; p <= tpSubject3; ++p)
            if (podmiot == TMetaFaktury::PodmiotAPI(p))
                Podmiot = p;
        const QJsonObject zakres = z.value(QStringLiteral("dateRange")).toObject();
        od = ISOToLocal(zakres.value(QStringLiteral("from")).toString());
        doDaty = ISOToLocal(zakres.value(QStringLiteral("to")).toString());
    }
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    auto* f1 = new QFormLayout;
    auto* f2 = new QFormLayout;
    eSrodowisko = fakturyPole(this, f1, "eSrodowisko", QStringLiteral("Środowisko:"), Lista.IdSrodowiska);
    eKontekst = fakturyPole(this, f1, "eKontekst", QStringLiteral("Kontekst"), Lista.NIP);
    ePobrano = fakturyPole(this, f1, "ePobrano", QStringLiteral("Pobrano:"), fakturyData(Lista.DataCzas, true));
    ePodmiot = fakturyPole(this, f2, "ePodmiot", QStringLiteral("Podmiot"), TMetaFaktury::OpisPodmiotu(Podmiot));
    eDataOd = fakturyPole(this, f2, "eDataOd", QStringLiteral("Data od:"), fakturyData(od, false));
    eDataDo = fakturyPole(this, f2, "eDataDo", QStringLiteral("...do:"), fakturyData(doDaty, false));
    gora->addLayout(f1);
    gora->addLayout(f2);
    auto* flagi = new QVBoxLayout;
    cbNiepelne = new QCheckBox(QStringLiteral("niepełne"), this);
    cbNiepelne->setObjectName(QStringLiteral("cbNiepelne"));
    cbNiepelne->setChecked(Lista.HasMore);
    cbNiepelne->setEnabled(false);
    QFont gruba = cbNiepelne->font();
    gruba.setBold(Lista.HasMore);
    cbNiepelne->setFont(gruba);
    cbObciete = new QCheckBox(QStringLiteral("obcięte"), this);
    cbObciete->setObjectName(QStringLiteral("cbObciete"));
    cbObciete->setChecked(Lista.IsTruncated);
    cbObciete->setEnabled(false);
    flagi->addWidget(cbNiepelne);
    flagi->addWidget(cbObciete);
    bPotwierdzenieTransakcji = new QPushButton(QStringLiteral("Potwierdzenie transakcji"), this);
    bPotwierdzenieTransakcji->setObjectName(QStringLiteral("bPotwierdzenieTransakcji"));
    flagi->addWidget(bPotwierdzenieTransakcji);
    gora->addLayout(flagi);
    lay->addLayout(gora);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(kKolumn);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("NIP"), QStringLiteral("Kontrahent"), QStringLiteral("Numer KSEF"),
                          QStringLiteral("Typ"), QStringLiteral("Numer faktury"), QStringLiteral("z dnia"), QStringLiteral("Netto"),
                          QStringLiteral("Brutto"), QStringLiteral("Waluta"), QStringLiteral("jest"), QStringLiteral("XML"),
                          QStringLiteral("dekretacja"), QStringLiteral("powiązanie"), QStringLiteral("netto"), QStringLiteral("brutto"),
                          QStringLiteral("wal")});
    sg->Loaded();
    lay->addWidget(sg, 1);
    // How a row stands: the decree colours the font; amber marks what needs a look.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int c, bool sel, QColor& tlo, QColor& pismo, bool&, QFont& styl) {
        auto* w = dynamic_cast<TMetaFaktura*>(obj);
        if (!w || sel || !stany_.contains(w))
            return;
        // The contains() test above matters: operator[] on this non-const hash would insert a
        // default entry for an unknown row.
        const TStanMetaFaktury& s = stany_[w];
        const QColor bursztyn = ToQColor(KolorBurszynowyFaktury);
        // A row without a record gets amber in two cells only; its remaining fields are not
        // consulted, as they would describe a record that does not exist.
        if (!s.JestRekord) {
            if (c == kJest || c == kDekretacja)
                tlo = bursztyn;
            return;
        }
        if (s.Dekretacja == 1)
            pismo = ToQColor(KolorZielonyFaktury);
        else if (s.Dekretacja == 4)
            pismo = ToQColor(KolorSzaryFaktury);
        else if (s.Dekretacja == 0)
            styl.setBold(true);
        // Net and gross are compared separately: an invoice of 100.00 net and 123.00 gross linked
        // to a document of 99.00 and 123.00 turns only the net cell amber. An unlinked row gets
        // amber in the link column instead, unless its decree is 4.
        if (s.Powiazana) {
            if ((c == kNettoDok && s.NettoDokumentu != w->nettoWaluta()) || (c == kBruttoDok && s.BruttoDokumentu != w->bruttoWaluta()))
                tlo = bursztyn;
        } else if (s.Dekretacja != 4 && c == kPowiazanie) {
            tlo = bursztyn;
        }
    };
    // EAbort is how the handler stops after its message. It is caught here because an exception
    // must not travel out of a slot into Qt's event loop.
    connect(bPotwierdzenieTransakcji, &QPushButton::clicked, this, [this] {
        try {
            bPotwierdzenieTransakcjiClick();
        } catch (const EAbort&) {
        }
    });
    resize(1180, 520);
    // Comes last because the fill needs sg, and Stan needs the Podmiot found above.
    Wypelnij();
}

// An installed hook decides the whole standing. Without it only JestXML is worked out, from the
// path PlikFaktury gives for this subject, and the other fields keep their defaults.
TStanMetaFaktury TeApi_Faktury::Stan(const TMetaFaktura& Wiersz) const
{
    if (MetadaneKSEFHooks.StanWiersza)
        return MetadaneKSEFHooks.StanWiersza(Wiersz);
    TStanMetaFaktury s;
    TMetadaneFaktury m;
    Wiersz.GetMetadane(m);
    const QString plik = TGotoKSEF::PlikFaktury(Podmiot, m);
    // An empty path means no file, and a directory of the same name does not count.
    s.JestXML = !plik.isEmpty() && QFileInfo(plik).isFile();
    return s;
}

TeApi_Faktury::~TeApi_Faktury() = default;

void TeApi_Faktury::Wypelnij()
{
    // The new list is built aside while wiersze_ still holds the one the grid is showing.
    auto lista = std::make_unique<TwoxTempList>();
    // The keys are row addresses, so entries from an earlier fill have to go before the rows are
    // entered again.
    stany_.clear();
    for (int r = 0; r < Lista.Ile(); ++r) {
        TMetaFaktura* w = Lista.Wiersz(r);
        stany_.insert(w, Stan(*w));
        lista->DodajObiekt(w, false);
    }
    const TwoxGridRowProc wiersz = [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* w = dynamic_cast<TMetaFaktura*>(obj);
        if (!w)
            return;
        const TStanMetaFaktury s = stany_.value(w);
        QString nip, kontrahent;
        // The counterparty is the side that is not the queried NIP. The seller is tested first, so
        // an invoice with the same NIP on both sides shows its buyer; with neither side matching,
        // the name stays blank.
        if (w->nipSprzedawcy() == Lista.NIP) {
            nip = w->idNabywcy();
            kontrahent = w->Nabywca();
        } else if (w->idNabywcy() == Lista.NIP) {
            nip = w->nipSprzedawcy();
            kontrahent = w->Sprzedawca();
        } else {
            nip = QStringLiteral("obcy");
        }
        g->PutText(row, kNIP, nip);
        g->PutText(row, kKontrahent, kontrahent);
        // the moment the number was given sorts as a date and reads to the second
        g->PutDate(row, kNumerKSEF, w->dataNumeruKSEF(), pfDataCzas);
        row->SetText(kNumerKSEF, fakturyData(w->dataNumeruKSEF(), true));
        g->PutText(row, kTyp, w->typFaktury());
        g->PutText(row, kNumer, w->numerFa());
        g->PutDate(row, kDnia, w->dataWystawienia());
        g->PutCurrency(row, kNetto, w->nettoWaluta(), pfCurrZero);
        g->PutCurrency(row, kBrutto, w->bruttoWaluta(), pfCurrZero);
        g->PutText(row, kWaluta, w->waluta());
        g->PutBool(row, kJest, s.Zapisana, pfCheck);
        g->PutBool(row, kXML, s.JestXML, pfCheck);
        g->PutText(row, kDekretacja, QString::number(s.Dekretacja));
        // Without a link the four document columns stay empty rather than showing zero amounts.
        if (s.Powiazana) {
            g->PutText(row, kPowiazanie, s.NumerDokumentu);
            g->PutCurrency(row, kNettoDok, s.NettoDokumentu, pfCurrZero);
            g->PutCurrency(row, kBruttoDok, s.BruttoDokumentu, pfCurrZero);
            g->PutText(row, kWalDok, s.WalutaDokumentu);
        }
    };
    sg->BeginUpdate(QStringLiteral("Refill"));
    WypelnijTabeleKlasy(&TMetaFaktura::StaticClass(), sg, lista.get(), 0, false, wiersz, this);
    sg->EndUpdate(QStringLiteral("Refill"));
    // Replacing the member releases the previous list, so it waits until the grid has been
    // refilled from the new one.
    wiersze_ = std::move(lista);
}

// Gives null when there is no current row or when its object is of another type.
TMetaFaktura* TeApi_Faktury::Wybrana() const { return dynamic_cast<TMetaFaktura*>(sg->CurrentObject()); }

void TeApi_Faktury::bPotwierdzenieTransakcjiClick()
{
    // Both checks rely on MsgErrorAbortJoin not returning: the code below uses the row and calls
    // the hook without testing them again.
    if (!Wybrana())
        MsgErrorAbortJoin({QStringLiteral("Wybierz fakturę z listy.")});
    auto* w = dynamic_cast<TMetaFaktura*>(sg->RequireObject(&TMetaFaktura::StaticClass()));
    if (!MetadaneKSEFHooks.PotwierdzenieTransakcji)
        MsgErrorAbortJoin({QStringLiteral("Potwierdzenie transakcji nie jest jeszcze dostępne w tej wersji programu.")});
    TMetadaneFaktury m;
    w->GetMetadane(m);
    MetadaneKSEFHooks.PotwierdzenieTransakcji(m);
}

bool TeApi_Faktury::Pokaz(TMetaFaktury& Lista, TNawigacjaKSEF* Wpis)
{
    // The form lives on the stack, so a ModalnyTest callback must not keep the pointer after it
    // returns.
    TeApi_Faktury f(Lista, Wpis);
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}
