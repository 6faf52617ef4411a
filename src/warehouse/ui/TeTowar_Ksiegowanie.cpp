/*
 * Shows and saves the four booking choices of one subject: an item or document line, a list of
 * invoices, or a contractor. The constructor fills the lists and leaves them without a selection.
 * One of the Ustaw methods must then run before the window is shown, because it sets the subject
 * and Tryb, which FormShow and Zapisz both read. List entries carry the ordinal of their kind as
 * item data, and Wybrany and Wybierz translate between that ordinal and the selection. A list
 * without a selection means "leave this value as it is" all the way through saving. The subject is
 * held by plain pointer, so it must outlive the window.
 */
#include "warehouse/ui/TeTowar_Ksiegowanie.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxSlowniki.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each entry keeps the Info number of its line as item data, so a kind is found by its ordinal and
// not by its position in the list.
void fkWypelnij(QComboBox* cb, const TCustomWoxStrings& linie)
{
    cb->clear();
    for (int i = 0; i < linie.Count(); ++i)
        cb->addItem(linie.Strings(i), linie.Info(i));
}

// Lists every VAT kind from 0 to LiczbaKsiegowanVAT7 - 1. Position and ordinal agree here, but not
// in the shorter purchase list that UstawTowar may put in its place, so callers still have to read
// the item data.
void fkWszystkieVAT(QComboBox* cb)
{
    cb->clear();
    for (int k = 0; k < LiczbaKsiegowanVAT7; ++k)
        cb->addItem(NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(k)), k);
}

// A line of a purchase, cost or RR document books only to the purchase columns and kinds.
bool fkPozycjaZakupu(const TTowar& t)
{
    // An item that belongs to no invoice document has a null document and counts as not being a
    // purchase line, so it keeps the full lists.
    const TFaktura* d = t.DokumentFaktura();
    return d && (d->JestKlasy("TFaZakupKoszt") || d->JestKlasy("TFakturaRR"));
}

} // namespace

TeTowar_Ksiegowanie::TeTowar_Ksiegowanie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeTowar_Ksiegowanie"));
    setWindowTitle(QStringLiteral("Formuła księgowania"));
    auto* uklad = new QVBoxLayout(this);
    mLista = new QPlainTextEdit(this);
    mLista->setObjectName(QStringLiteral("mLista"));
    mLista->setReadOnly(true);
    mLista->setMaximumHeight(90);
    uklad->addWidget(mLista);
    auto* formularz = new QFormLayout;
    auto lista = [&](const char* nazwa, const QString& etykieta) {
        auto* cb = new QComboBox(this);
        cb->setObjectName(QString::fromLatin1(nazwa));
        formularz->addRow(etykieta, cb);
        return cb;
    };
    cbKsiegowanieZakupu = lista("cbKsiegowanieZakupu", QStringLiteral("Zakupy:"));
    cbKsiegowanieKsiazki = lista("cbKsiegowanieKsiazki", QStringLiteral("Książka:"));
    cbV7 = lista("cbV7", QStringLiteral("VAT:"));
    cbRyczalt = lista("cbRyczalt", QStringLiteral("Ryczałt:"));
    lbRyczalt = new QLabel(this);
    lbRyczalt->setObjectName(QStringLiteral("lbRyczalt"));
    lbRyczalt->setWordWrap(true);
    formularz->addRow(QString(), lbRyczalt);
    uklad->addLayout(formularz);
    cbOpisZdarzenia = new QCheckBox(QStringLiteral("jednolity opis zdarzenia gospodarczego:"), this);
    cbOpisZdarzenia->setObjectName(QStringLiteral("cbOpisZdarzenia"));
    uklad->addWidget(cbOpisZdarzenia);
    eOpisZdarzenia = new TwoxEdit(this);
    eOpisZdarzenia->setObjectName(QStringLiteral("eOpisZdarzenia"));
    eOpisZdarzenia->SetSlownik(SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")));
    uklad->addWidget(eOpisZdarzenia);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    uklad->addWidget(bGotowe, 0, Qt::AlignRight);

    // One string list serves three fills in turn, so it is emptied between them to keep the
    // entries of one box out of the next.
    TWoxStrings linie;
    ListaKsiegowanZakupu(linie);
    fkWypelnij(cbKsiegowanieZakupu, linie);
    linie.Clear();
    FillRyczaltList(linie);
    fkWypelnij(cbRyczalt, linie);
    linie.Clear();
    FillRodzajKsiazkaList(linie);
    fkWypelnij(cbKsiegowanieKsiazki, linie);
    fkWszystkieVAT(cbV7);
    // A combo box selects its first entry by itself when it is filled. Without this reset an
    // untouched box would count as a choice and Zapisz would write its first kind into the
    // subject.
    for (QComboBox* cb : {cbKsiegowanieZakupu, cbKsiegowanieKsiazki, cbV7, cbRyczalt})
        cb->setCurrentIndex(-1);

    // Connected only after the lists are filled, so filling them does not run the handler. Later
    // changes made by Wybierz do run it.
    connect(cbRyczalt, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { PokazOpisRyczaltu(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (Zapisz())
                accept();
        });
    });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Reads the item data, not the row. The test of the index is needed because missing data would
// turn into 0, which is a valid ordinal.
int TeTowar_Ksiegowanie::Wybrany(const QComboBox* lista)
{
    return lista->currentIndex() < 0 ? -1 : lista->currentData().toInt();
}

// findData gives -1 for an ordinal the list does not hold, which clears the selection. Such a
// value is then shown as blank and stays unchanged on saving unless the user picks another.
void TeTowar_Ksiegowanie::Wybierz(QComboBox* lista, int ordinal) { lista->setCurrentIndex(lista->findData(ordinal)); }

void TeTowar_Ksiegowanie::UstawTowar(TTowar& towar)
{
    Tryb = tTowar;
    towar_ = &towar;
    // For a purchase line the book and VAT lists are rebuilt with purchase kinds only; the
    // deduction and lump-sum lists stay whole. This has to come before the Wybierz calls below,
    // since clearing a list loses its selection.
    if (fkPozycjaZakupu(towar)) {
        cbKsiegowanieKsiazki->clear();
        cbKsiegowanieKsiazki->addItem(QStringLiteral("- nie księguj"), int(rkNieKsieguj));
        for (int k : {rkZakupTowarow, rkKosztUboczny, _rkReprezentacjaiReklama, rkWynagrodzenia, rkPozostaleWydatki, rkInne, rkBR})
            cbKsiegowanieKsiazki->addItem(RodzajKsiazkaText(k), k);
        const struct {
            const char16_t* napis;
            TKsiegowanieVAT7 rodzaj;
        } zakupowe[] = {
            {u"23 24 42 43 WNT nabycie UE", v7_WNT},
            {u"25 26 Import proc.upr.", v7_p25_p26_Import_towarow_art_33a},
            {u"27 28 Import usług", v7_Import_uslug_bez_art28b},
            {u"29 Import usług art. 28b", v7_Import_uslug_od_podatnikow_VAT_art28b},
            {u"27 28 42 43 Import usług + VAT należny", v7_import_uslug_naliczony_nalezny},
            {u"40 41 Zakupy środki trwałe", v7_nabycie_srodkow_trwalych},
            {u"42 43 Zakupy towary pozostałe", v7_nabycie_pozostale},
            {u"34 Kasy fiskalne", v7_kasy_rejestrujace},
            {u"35 Środki transportu", v7_srodki_transportu},
            {u"36 Paliwa silnikowe", v7_paliwa_silnikowe},
            {u"27 28 40 41 Import usług spoza UE, jako ŚT (WNiP)", v7_Import_uslug_bez_art28b_jakoST},
            {u"29 30 Import usług jako ŚT od podatników VAT", v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST},
            {u"23 24 40 41 WNT nabycie UE jako ŚT", v7_WNT_jakoST},
        };
        cbV7->clear();
        for (const auto& z : zakupowe)
            cbV7->addItem(QString::fromUtf16(z.napis), int(z.rodzaj));
    }
    // Adding to an emptied list selected its first entry. These calls replace that with the item's
    // own kinds, or with no selection where the kind is not listed.
    Wybierz(cbKsiegowanieZakupu, towar.KsiegowanieZakupu());
    Wybierz(cbKsiegowanieKsiazki, towar.RodzajKsiazka());
    Wybierz(cbV7, towar.V7());
    Wybierz(cbRyczalt, towar.RodzajRyczalt());
    mLista->setPlainText(towar.GetClassTitle());
}

void TeTowar_Ksiegowanie::UstawKontrahenta(TKontrahent& kontrahent)
{
    kontrahent_ = &kontrahent;
    // The own company is recognised by its run-time class. The two modes differ in the window
    // title only, as Zapisz handles both in its default branch.
    const bool uzytkownik = dynamic_cast<TUzytkownik*>(&kontrahent) != nullptr;
    Tryb = uzytkownik ? tUzytkownik : tKontrahent;
    setWindowTitle(uzytkownik ? QStringLiteral("Formuła księgowania dla użytkownika")
                              : QStringLiteral("Formuła księgowania dla kontrahenta"));
    Wybierz(cbKsiegowanieZakupu, kontrahent.KsiegowanieZakupu());
    Wybierz(cbKsiegowanieKsiazki, kontrahent.KsiegowanieKsiazka());
    Wybierz(cbV7, kontrahent.KsiegowanieV7());
    Wybierz(cbRyczalt, kontrahent.KsiegowanieRyczalt());
    mLista->setPlainText(kontrahent.GetClassTitle());
}

void TeTowar_Ksiegowanie::UstawFaktury(TwoxObjectList& lista)
{
    // No Wybierz call is made here, so the four lists stay blank. Only the kinds the user then
    // picks are imposed on the invoices.
    Tryb = tFaktury;
    lista_ = &lista;
    setWindowTitle(QStringLiteral("Formuła księgowania dla listy faktur"));
    QStringList linie;
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(lista.GetItem(i)))
            linie << JoinValues(QStringLiteral(" · "), {f->Numer(), DateTextNZ(f->DataWystawienia()),
                                                       f->NabywcaIfAny() ? f->NabywcaIfAny()->Nazwa() : QString()});
    mLista->setPlainText(linie.join(QLatin1Char('\n')));
}

void TeTowar_Ksiegowanie::FormShow()
{
    cbOpisZdarzenia->setVisible(Tryb == tFaktury);
    eOpisZdarzenia->setVisible(Tryb == tFaktury);
    // Needed although the list has its own handler: if the selection never left -1, no change
    // signal came and the label would not have been set.
    PokazOpisRyczaltu();
}

void TeTowar_Ksiegowanie::PokazOpisRyczaltu()
{
    const int r = Wybrany(cbRyczalt);
    lbRyczalt->setText(r < 0 ? QString() : RyczaltName(r));
}

void TeTowar_Ksiegowanie::zapiszPozycje(TTowar& t)
{
    // The kinds are set one after another, each only if chosen. When a setter throws, the later
    // ones are not tried and the earlier ones keep their new values.
    try {
        if (const int k = Wybrany(cbKsiegowanieKsiazki); k >= 0)
            t.SetRodzajKsiazka(TRodzajKsiazka(k));
        if (const int v = Wybrany(cbV7); v >= 0)
            t.SetV7(TKsiegowanieVAT7(v));
        if (const int r = Wybrany(cbRyczalt); r >= 0)
            t.SetRodzajRyczalt(r);
        if (const int z = Wybrany(cbKsiegowanieZakupu); z >= 0)
            t.SetKsiegowanieZakupu(TKsiegowanieZakupu(z));
    } catch (const std::exception& e) {
        MsgInfoJoin({QStringLiteral("Formuła księgowania nie jest prawidłowa!"), QStringLiteral("\r\n"), QString::fromUtf8(e.what())});
        // Thrown on after the message so that Zapisz does not return True and the window is not
        // accepted. For invoices it also reaches the handler that unlocks the current one.
        throw;
    }
}

// Writes by mode and returns False only when the question about the invoices is declined. A
// missing subject counts as done and returns True.
bool TeTowar_Ksiegowanie::Zapisz()
{
    switch (Tryb) {
    case tTowar:
        if (towar_)
            zapiszPozycje(*towar_);
        return true;
    case tFaktury: {
        if (!lista_)
            return true;
        const bool zOpisem = cbOpisZdarzenia->isChecked();
        WoxValues pytanie{QStringLiteral("Czy narzucić jednolite formuły księgowania dla"), lista_->Count(), QStringLiteral("faktur?"),
                          QStringLiteral("\r\n")};
        if (zOpisem)
            pytanie << QStringLiteral("Opis zdarzenia gospodarczego:") << eOpisZdarzenia->text();
        if (!MsgAskJoin(pytanie))
            return false;
        const QString opis = eOpisZdarzenia->text();
        for (int i = 0; i < lista_->Count(); ++i) {
            auto* f = dynamic_cast<TFaktura*>(lista_->GetItem(i));
            if (!f)
                continue;
            // Each invoice is locked and unlocked on its own. If a line of the third one fails,
            // the first two keep their changes, the third is unlocked and the rest are not
            // touched.
            f->Lock();
            try {
                for (int p = 0; p < f->IlePozycji(); ++p)
                    if (TTowar* t = f->Pozycja(p))
                        zapiszPozycje(*t);
                // A ticked box with an empty text leaves the existing descriptions alone instead
                // of clearing them.
                if (zOpisem && !opis.isEmpty())
                    f->SetOpisZdarzenia(opis);
            } catch (...) {
                f->Unlock();
                throw;
            }
            f->Unlock();
        }
        return true;
    }
    default:
        if (!kontrahent_)
            return true;
        kontrahent_->Lock();
        try {
            // Without a selection the contractor's current value is written back, so all four
            // setters run but only chosen kinds change.
            kontrahent_->SetKsiegowanieZakupu(Wybrany(cbKsiegowanieZakupu) < 0 ? kontrahent_->KsiegowanieZakupu() : Wybrany(cbKsiegowanieZakupu));
            kontrahent_->SetKsiegowanieKsiazka(Wybrany(cbKsiegowanieKsiazki) < 0 ? kontrahent_->KsiegowanieKsiazka() : Wybrany(cbKsiegowanieKsiazki));
            kontrahent_->SetKsiegowanieV7(Wybrany(cbV7) < 0 ? kontrahent_->KsiegowanieV7() : Wybrany(cbV7));
            kontrahent_->SetKsiegowanieRyczalt(Wybrany(cbRyczalt) < 0 ? kontrahent_->KsiegowanieRyczalt() : Wybrany(cbRyczalt));
        } catch (...) {
            kontrahent_->Unlock();
            throw;
        }
        kontrahent_->Unlock();
        return true;
    }
}

bool EdytujFormuleKsiegowania(TTowar& towar)
{
    TeTowar_Ksiegowanie okno;
    // The subject is set before exec, because FormShow decides by Tryb which fields are visible.
    okno.UstawTowar(towar);
    return okno.exec() == QDialog::Accepted;
}

bool EdytujFormuleKsiegowaniaKontrahenta(TKontrahent& kontrahent)
{
    TeTowar_Ksiegowanie okno;
    okno.UstawKontrahenta(kontrahent);
    return okno.exec() == QDialog::Accepted;
}

bool EdytujFormuleKsiegowaniaFaktur(TwoxObjectList& faktury)
{
    TeTowar_Ksiegowanie okno;
    okno.UstawFaktury(faktury);
    return okno.exec() == QDialog::Accepted;
}

void ZarejestrujOknoFormulyKsiegowania()
{
    // Until this has run, the hook used by the line editors does not lead to this window.
    PozycjeHooks.EdytujFormuleKsiegowania = [](TTowar& t) { return EdytujFormuleKsiegowania(t); };
}
