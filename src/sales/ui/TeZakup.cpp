/*
 * Edits one purchase document in a modal window: header fields, party panel, flags and a grid of
 * lines. Edytuj binds the document through Ustaw and runs the window; FormShow then copies the
 * fields to the widgets once. Header fields return to the document in ZapiszPola, when "Gotowe" is
 * pressed, while lines, price mode and currency change the document at once. reject compares a
 * snapshot of the window with the one taken at the end of FormShow to learn whether anything has
 * changed. The last function registers the window in the hooks through which other modules open
 * it.
 */
#include "sales/ui/TeZakup.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "finance/woxPlatnosciKarta.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "registers/algo.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "ui/woxOdswiezPoWyjsciu.h"
#include "sales/ui/woxPozycjeEdytora.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxEdytorZakupu.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxZakupyWybor.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is given as a plain char literal and read as Latin-1, so it has to stay ASCII
// like the names used here. With algo left at 0 the edit is created with no particular algorithm
// number.
TwoxEdit* tekstZakupu(QWidget* parent, const QString& caption, const char* nazwa, int algo = 0)
{
    TwoxEdit* e = TwoxEdit::Opisany(parent, caption, algo);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

} // namespace

// Only builds and connects the widgets; no document is known yet. The lambdas that use dok_ read
// it when they run, so Ustaw has to be called before the user can reach them.
TeZakup::TeZakup(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZakup"));
    setWindowTitle(QStringLiteral("Zakup towarów handlowych"));
    setMinimumSize(1100, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(150);
    frame->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneKonto, daneEmail, daneKSEF}));
    gora->addWidget(frame, 1);

    auto* pola = new QGridLayout;
    eNumer = tekstZakupu(this, QStringLiteral("Nasz numer:"), "eNumer", algoNumerDok);
    eData = DataEdytora(this, QStringLiteral("z dnia:"), "eData");
    eNumerDokumentu = tekstZakupu(this, QStringLiteral("Numer dokumentu:"), "eNumerDokumentu", algoNumerDok);
    eDataDok = DataEdytora(this, QStringLiteral("z dnia:"), "eDataDok");
    eNumerKSEF = tekstZakupu(this, QStringLiteral("Numer KSEF:"), "eNumerKSEF", algoFakturaKSEF);
    // The button in this edit leads to NumerKSEFClick, connected further down.
    eNumerKSEF->SetButton(true);
    eDataKSEF = DataEdytora(this, QStringLiteral("Data nadania:"), "eDataKSEF");
    eDataWplywu = DataEdytora(this, QStringLiteral("Data wpływu:"), "eDataWplywu");
    eDataSprzedazy = DataEdytora(this, QStringLiteral("Data sprzedaży:"), "eDataSprzedazy");
    eTerminPlatnosci = DataEdytora(this, QStringLiteral("Termin płatności:"), "eTerminPlatnosci");
    eDataZaplaty = DataEdytora(this, QStringLiteral("Data zapłaty:"), "eDataZaplaty");
    eFormaPlatnosci = tekstZakupu(this, QStringLiteral("Forma płatności:"), "eFormaPlatnosci");
    eNumerUmowy = tekstZakupu(this, QStringLiteral("Do umowy nr:"), "eNumerUmowy", algoNumerDok);
    eDataUmowy = DataEdytora(this, QStringLiteral("z dnia:"), "eDataUmowy");
    eNumerZam = tekstZakupu(this, QStringLiteral("Do zamówienia nr:"), "eNumerZam", algoNumerDok);
    eDataZam = DataEdytora(this, QStringLiteral("z dnia:"), "eDataZam");
    eKategoria = tekstZakupu(this, QStringLiteral("Kategoria"), "eKategoria");
    eUwagi = tekstZakupu(this, QStringLiteral("Uwagi:"), "eUwagi");
    // These are the fields that SprawdzWymagane is to find filled before bGotoweClick saves
    // anything. The list uses the base class T_woxEdit, so that edits of different classes can
    // stand in it.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eData, eNumerDokumentu, eDataDok, eDataWplywu, eDataSprzedazy})
        e->SetRequired(true);
    // Each pair makes one row of the form, the first widget on the left and the second on the
    // right. The eight pairs take rows 0 to 7, the notes then span both columns in row 8 and the
    // flags in row 9.
    const QList<QPair<QWidget*, QWidget*>> pary{{eNumer, eData},           {eNumerDokumentu, eDataDok}, {eNumerKSEF, eDataKSEF},
                                               {eDataWplywu, eDataSprzedazy}, {eTerminPlatnosci, eDataZaplaty},
                                               {eFormaPlatnosci, eKategoria}, {eNumerUmowy, eDataUmowy},  {eNumerZam, eDataZam}};
    int wiersz = 0;
    for (const auto& [a, b] : pary) {
        pola->addWidget(a, wiersz, 0);
        pola->addWidget(b, wiersz, 1);
        ++wiersz;
    }
    pola->addWidget(eUwagi, wiersz++, 0, 1, 2);
    auto* znaczniki = new QHBoxLayout;
    cbMPP = ZnacznikEdytora(this, QStringLiteral("MPP"), "cbMPP");
    cbMK = ZnacznikEdytora(this, QStringLiteral("MK"), "cbMK");
    cbTP = ZnacznikEdytora(this, QStringLiteral("TP"), "cbTP");
    cbBFK = ZnacznikEdytora(this, QStringLiteral("BFK"), "cbBFK");
    cbOFF = ZnacznikEdytora(this, QStringLiteral("OFF"), "cbOFF");
    cbDI = ZnacznikEdytora(this, QStringLiteral("DI"), "cbDI");
    for (QCheckBox* c : {cbMPP, cbMK, cbTP, cbBFK, cbOFF, cbDI})
        znaczniki->addWidget(c);
    znaczniki->addStretch(1);
    pola->addLayout(znaczniki, wiersz, 0, 1, 2);
    gora->addLayout(pola, 2);
    uklad->addLayout(gora);

    auto* pasek = new QHBoxLayout;
    bMagazyn = PrzyciskEdytora(this, QStringLiteral("Z magazynu"), "bMagazyn");
    bDodaj = PrzyciskEdytora(this, QStringLiteral("Dodaj"), "bDodaj");
    bZmien = PrzyciskEdytora(this, QStringLiteral("Zmień"), "bZmien");
    bUsun = PrzyciskEdytora(this, QStringLiteral("Usuń"), "bUsun");
    bOdswiez = PrzyciskEdytora(this, QStringLiteral("↻"), "bOdswiez");
    bOdswiez->setToolTip(QStringLiteral("Odśwież"));
    cbBrutto = ZnacznikEdytora(this, QStringLiteral("ceny brutto"), "cbBrutto");
    cbVATdlaPozycji = ZnacznikEdytora(this, QStringLiteral("VAT dla pozycji"), "cbVATdlaPozycji");
    lbWaluta = LinkEdytora(this, QStringLiteral("złoty polski"), "lbWaluta");
    lbKursZReki = LinkEdytora(this, QStringLiteral("Kurs z ręki"), "lbKursZReki");
    for (QWidget* w : std::initializer_list<QWidget*>{bMagazyn, bDodaj, bZmien, bUsun, bOdswiez, cbBrutto, cbVATdlaPozycji, lbWaluta,
                                                      lbKursZReki})
        pasek->addWidget(w);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),      QStringLiteral("mag"),   QStringLiteral("indeks"),     QStringLiteral("nazwa"),
                               QStringLiteral("ilość"),   QStringLiteral("jm"),    QStringLiteral("cena jedn."), QStringLiteral("rabat"),
                               QStringLiteral("netto"),   QStringLiteral("brutto"), QStringLiteral("zakup"),     QStringLiteral("książka"),
                               QStringLiteral("VAT")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // The test i >= kzZakup covers every column from kzZakup to the end, so a column added there
    // gets the width of 110 as well. The order of the conditions counts: the first that fits
    // decides.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == kzNazwa ? 240 : i == kzLp ? 32 : i >= kzZakup ? 110 : 70);
    sg->Loaded();
    BezSumyCenJednostkowych(sg, {kzCenaJedn});
    IloscSumowanaWJednejMierze(sg, kzIlosc);
    uklad->addWidget(sg, 1);

    auto* dol = new QHBoxLayout;
    bRuchy = LinkEdytora(this, QStringLiteral("Ruchy magazynowe"), "bRuchy");
    lbPanelObrazkow = LinkEdytora(this, QStringLiteral("Załączniki"), "lbPanelObrazkow");
    bFormulaKsiegowania = LinkEdytora(this, QStringLiteral("Formuła księgowania"), "bFormulaKsiegowania");
    for (QWidget* w : std::initializer_list<QWidget*>{bRuchy, lbPanelObrazkow, bFormulaKsiegowania})
        dol->addWidget(w);
    dol->addStretch(1);
    bGotowe = PrzyciskEdytora(this, QStringLiteral("Gotowe"), "bGotowe");
    // Enter then presses this button, unless the focused widget handles the key itself.
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // Makes a menu action with an optional shortcut. It is added to the grid, whose context menu
    // is made of its actions, and to the window too. The handler is captured by value because the
    // parameter is gone long before the action is triggered.
    auto akcja = [this](const QString& caption, QKeySequence klawisz, std::function<void()> handler) {
        auto* a = new QAction(caption, this);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        connect(a, &QAction::triggered, this, [handler] { RunHandler(handler); });
        sg->addAction(a);
        addAction(a);
    };
    // With this policy Qt builds the menu from the grid's own actions, so the order of the calls
    // below is the order of the entries.
    sg->setContextMenuPolicy(Qt::ActionsContextMenu);
    akcja(QStringLiteral("Dodaj pozycję z magazynu"), QKeySequence(Qt::Key_F3), [this] { bMagazynClick(); });
    akcja(QStringLiteral("Dodaj pozycję z ręki"), QKeySequence(Qt::Key_Insert), [this] { bDodajClick(); });
    akcja(QStringLiteral("Zmień"), QKeySequence(), [this] { bZmienClick(); });
    akcja(QStringLiteral("Formuła księgowania tej pozycji"), QKeySequence(), [this] {
        TTowar* t = wybrana();
        if (!t)
            return;
        // The hook is called right after this test, so FunkcjaNiedostepna has to leave the
        // handler.
        if (!PozycjeHooks.EdytujFormuleKsiegowania)
            FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
        PozycjeHooks.EdytujFormuleKsiegowania(*t);
        OdswiezPozycje();
    });
    akcja(QStringLiteral("Waluta..."), QKeySequence(), [this] { WalutaClick(); });

    // Captures the handler by copy for the same reason as akcja: the label keeps it after this
    // call has ended.
    auto klik = [](T_woxLabel* lb, std::function<void()> handler) { lb->OnClick = [handler](T_woxLabel*) { RunHandler(handler); }; };
    klik(lbWaluta, [this] { WalutaClick(); });
    klik(lbKursZReki, [this] { KursZRekiClick(); });
    klik(bRuchy, [this] { dok_->PokazRuchy(); });
    klik(lbPanelObrazkow, [this] { dok_->PokazZalaczniki(); });
    klik(bFormulaKsiegowania, [this] { dok_->EdytujFormulyKsiegowania(); });
    auto przycisk = [this](QPushButton* b, std::function<void()> handler) {
        connect(b, &QPushButton::clicked, this, [handler] { RunHandler(handler); });
    };
    przycisk(bMagazyn, [this] { bMagazynClick(); });
    przycisk(bDodaj, [this] { bDodajClick(); });
    przycisk(bZmien, [this] { bZmienClick(); });
    przycisk(bUsun, [this] { bUsunClick(); });
    przycisk(bOdswiez, [this] { OdswiezPozycje(); });
    przycisk(bGotowe, [this] { bGotoweClick(); });
    // The clicked signal does not fire on setChecked, so filling the boxes in FormShow does not
    // call CenyClick. The other flags need no handler, since ZapiszPola reads them at the end.
    for (QCheckBox* c : {cbBrutto, cbVATdlaPozycji})
        connect(c, &QCheckBox::clicked, this, [this] { RunHandler([this] { CenyClick(); }); });
    eNumerKSEF->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { NumerKSEFClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // a service is pale green only in a cell drawn without a state of its own
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (const auto* t = dynamic_cast<const TTowar*>(obj); t && t->Usluga() && !sel)
            brush = KolorUslugiEdytora;
    };
    OdswiezPoWyjsciu(sg, [this] { OdswiezPozycje(); });
    // Loading waits for the show, when Ustaw has already set the document.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeZakup::~TeZakup()
{
    TwoxObjectList pusta;
    // Takes the document's lines out of the grid before the window goes; the lines themselves
    // belong with the document, which lives on.
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    // The document comes from the caller and outlives this window, so it must not keep a pointer
    // to the frame, which is about to be destroyed.
    if (dok_)
        dok_->AttachOdbiorcaPanel(nullptr);
}

// Gives true only when bGotoweClick has reached accept(); closing the window in another way gives
// false. The document has to be set before exec, because FormShow runs inside it.
bool TeZakup::Edytuj(TFaZakupowa& dokument)
{
    TeZakup okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

void TeZakup::Ustaw(TFaZakupowa* dokument)
{
    dok_ = dokument;
    // Decided once, before any editing, and kept: it controls which settings may change and is
    // passed on when saving and closing. A null document counts as not new.
    nowy_ = dok_ && dok_->HasNoStore();
}

// Gives null both when no row is current and when the row's object is not a TTowar, so callers
// have to test it.
TTowar* TeZakup::wybrana() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

void TeZakup::FormShow()
{
    // Runs in full only once; a second pass would overwrite what the user has typed with the
    // document's older values.
    if (!dok_ || pokazany_)
        return;
    TFaZakupowa* d = dok_;
    d->AttachOdbiorcaPanel(frame);
    // The two boxes are set before OdswiezPozycje is called below, because that method chooses the
    // visible columns from them and not from the document.
    cbVATdlaPozycji->setChecked(d->VATdlaKazdejPozycji());
    cbBrutto->setChecked(d->WgCenBrutto());
    // a stored document keeps its price mode and its currency
    cbVATdlaPozycji->setEnabled(nowy_);
    cbBrutto->setEnabled(nowy_);
    lbWaluta->setEnabled(nowy_);
    lbKursZReki->setEnabled(nowy_);
    pokazWalute();
    eNumer->setText(d->Numer());
    eData->SetDate(d->DataWystawienia());
    eNumerDokumentu->setText(d->NrObcegoDokumentu());
    eDataDok->SetDate(d->DataOryginalnejFaktury());
    eNumerKSEF->setText(d->NumerFakturyKSEF());
    eDataKSEF->SetDate(d->DataNumeruKSEF());
    eDataWplywu->SetDate(d->DataWplywu());
    eDataSprzedazy->SetDate(d->DataSprzedazy());
    eTerminPlatnosci->SetDate(d->TerminPlatnosci());
    eDataZaplaty->SetDate(d->DataZaplaty());
    eFormaPlatnosci->setText(d->FormaPlatnosci());
    eNumerUmowy->setText(d->NumerUmowy());
    eDataUmowy->SetDate(d->DataUmowy());
    eNumerZam->setText(d->NumerZamowienia());
    eDataZam->SetDate(d->DataZamowienia());
    eKategoria->setText(d->Kategoria());
    eUwagi->setText(d->Uwagi());
    cbMPP->setChecked(d->MPP());
    cbMK->setChecked(d->MetodaKasowa());
    cbTP->setChecked(d->TP_TransakcjaPowiazana());
    cbBFK->setChecked(d->BFK());
    cbOFF->setChecked(d->OFF());
    cbDI->setChecked(d->DI());
    OdswiezPozycje();
    // From here on CenyClick may write to the document and reject may ask about changes.
    pokazany_ = true;
    // Taken last, when all fields and lines are in place. A snapshot taken earlier would differ
    // from the later one even if the user had touched nothing.
    stanPoczatkowy_ = stanOkna();
}

// The result is only compared for equality, never read back. Both snapshots have to walk the same
// widgets in the same order, so edits or boxes created after FormShow would look like a change.
QByteArray TeZakup::stanOkna() const
{
    // what the edits and boxes show, and the document's own state (lines, party, currency)
    QByteArray stan = StanDokumentu(*dok_);
    // The separator keeps neighbouring fields apart: without it "ab" and "c" would give the same
    // bytes as "a" and "bc".
    for (const QLineEdit* e : findChildren<QLineEdit*>())
        stan += e->text().toUtf8() + '\x1f';
    for (const QCheckBox* c : findChildren<QCheckBox*>())
        stan += c->isChecked() ? '1' : '0';
    return stan;
}

// Stands in the way of closing without saving; accept() does not pass through here. The conditions
// run from left to right, so stanOkna, which dereferences dok_, is not called without a document,
// and an unfilled window closes without a question.
void TeZakup::reject()
{
    if (dok_ && pokazany_ && !MoznaZamknacBezZapisu(*dok_, nowy_, stanOkna() != stanPoczatkowy_))
        return;
    TwoxForm::reject();
}

// An empty currency name is shown as "złoty polski". The flag is "PL" for currency 0, otherwise
// the first two letters of the code: "EUR" gives "EU" and "USD" gives "US". Call it after each
// change of currency, as the label does not follow the document by itself.
void TeZakup::pokazWalute()
{
    const QString nazwa = dok_->NazwaWaluty();
    lbWaluta->SetCaption(nazwa.isEmpty() ? QStringLiteral("złoty polski") : nazwa);
    lbWaluta->SetGlyph(CountryFlagGlyph(dok_->Waluta() == 0 ? QStringLiteral("PL") : dok_->KodWaluty().left(2)));
}

// Rebuilds the grid from the document's own list of lines, then shows or hides the amount columns
// by the two price boxes. Handlers that change lines, prices or currency call it, because the grid
// does not learn of such changes otherwise.
void TeZakup::OdswiezPozycje()
{
    if (!dok_)
        return;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            // The warehouse is asked for only when the line has a warehouse GUID;
                            // a line entered by hand without one leaves the cell empty.
                            g->PutText(row, kzMag, t->GUID_Magazynu().isEmpty() ? QString() : t->MagazynTowaruMagazynu());
                            g->PutText(row, kzIndeks, t->Indeks());
                            g->PutText(row, kzNazwa, t->Nazwa());
                            g->PutCurrency(row, kzIlosc, t->Ilosc(), pfCurrency);
                            g->PutText(row, kzJm, t->jm());
                            g->PutCurrency(row, kzCenaJedn, t->CenaPoRabacie(), pfKwotaBezWaluty);
                            g->PutCurrency(row, kzRabat, t->RabatKwotowy(), pfKwotaBezWaluty);
                            g->PutCurrency(row, kzNetto, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, kzBrutto, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                            g->PutText(row, kzZakup, ShortenText(16, t->OpisZakup()));
                            g->PutText(row, kzKsiazka, ShortenText(16, t->OpisKsiazka()));
                            g->PutText(row, kzVAT, ShortenText(16, t->OpisVAT()));
                        },
                        this);
    // The boxes and the document agree at this point: FormShow sets the boxes from the document,
    // and CenyClick writes them back before it calls this method.
    const TKolumnyKwotZakupu k = KolumnyKwotZakupu(cbBrutto->isChecked(), cbVATdlaPozycji->isChecked());
    sg->ShowColumns(k.VAT, {kzVAT});
    sg->ShowColumns(k.Netto, {kzNetto});
    sg->ShowColumns(k.Brutto, {kzBrutto});
}

// Both settings are written whichever box was clicked, and before the refresh, because the grid
// takes the net and gross amounts from the lines of this document.
void TeZakup::CenyClick()
{
    if (!pokazany_)
        return;
    dok_->SetWgCenBrutto(cbBrutto->isChecked());
    dok_->SetVATdlaKazdejPozycji(cbVATdlaPozycji->isChecked());
    OdswiezPozycje();
}

void TeZakup::bMagazynClick()
{
    DodajZKataloguOkno(*dok_, 0, false);
    OdswiezPozycje();
}

// The new line has no row until the grid is rebuilt, so it can be selected only after the refresh.
// A null result means there is no line to select, but the grid is refreshed all the same.
void TeZakup::bDodajClick()
{
    TTowar* t = DodajPozycjeZReki(*dok_, false);
    OdswiezPozycje();
    if (t)
        sg->SelectObject(t);
}

// Serves the button, the menu entry and the double click; the refresh shows the amounts as they
// are after the edit.
void TeZakup::bZmienClick()
{
    sg->EditSelected();
    OdswiezPozycje();
}

void TeZakup::bUsunClick()
{
    sg->DeleteSelected(true);
    OdswiezPozycje();
}

// The label is disabled for a stored document, but the "Waluta..." entry of the context menu is
// not, so nowy_ is tested here too. It stands first, so the picker does not even open in that
// case.
void TeZakup::WalutaClick()
{
    if (!nowy_ || !WybierzWaluteOkno(*dok_))
        return;
    OdswiezPozycje();
    pokazWalute();
}

void TeZakup::KursZRekiClick()
{
    if (!nowy_)
        return;
    // the rate date is proposed from the dates as typed, before "Gotowe" writes them
    dok_->SetDataWystawienia(eData->GetDate());
    dok_->SetDataSprzedazy(eDataSprzedazy->GetDate());
    // When no rate is agreed, the lines and the currency label need no redrawing.
    if (!KursUmownyOkno(*dok_))
        return;
    OdswiezPozycje();
    pokazWalute();
}

// Searches by the number as typed, which may not be in the document yet. When nothing is found,
// the click does nothing.
void TeZakup::NumerKSEFClick()
{
    if (TFakturaKSEF* f = SzukajFakturyKSEF(eNumerKSEF->text()))
        f->PokazWizualizacje();
}

// The counterpart of FormShow: a field loaded there has to be written here, or the user's change
// to it is lost. The document's own number, the foreign number and the KSEF number are trimmed,
// while the other texts go in as typed. Price mode and currency are missing because their handlers
// have already written them.
void TeZakup::ZapiszPola()
{
    TFaZakupowa* d = dok_;
    // The party's data are held by the panel attached in FormShow, not by an edit of this window,
    // so they need a separate call.
    d->ApplyDanePanels();
    d->SetNumer(eNumer->text().trimmed());
    d->SetDataWystawienia(eData->GetDate());
    d->SetNrObcegoDokumentu(eNumerDokumentu->text().trimmed());
    d->SetDataOryginalnejFaktury(eDataDok->GetDate());
    d->SetNumerFakturyKSEF(eNumerKSEF->text().trimmed());
    d->SetDataNumeruKSEF(eDataKSEF->GetDate());
    d->SetDataWplywu(eDataWplywu->GetDate());
    d->SetDataSprzedazy(eDataSprzedazy->GetDate());
    d->SetTerminPlatnosci(eTerminPlatnosci->GetDate());
    d->SetDataZaplaty(eDataZaplaty->GetDate());
    d->SetFormaPlatnosci(eFormaPlatnosci->text());
    d->SetNumerUmowy(eNumerUmowy->text());
    d->SetDataUmowy(eDataUmowy->GetDate());
    d->SetNumerZamowienia(eNumerZam->text());
    d->SetDataZamowienia(eDataZam->GetDate());
    d->SetKategoria(eKategoria->text());
    d->SetUwagi(eUwagi->text());
    d->SetMPP(cbMPP->isChecked());
    d->SetMetodaKasowa(cbMK->isChecked());
    d->SetTP_TransakcjaPowiazana(cbTP->isChecked());
    d->SetBFK(cbBFK->isChecked());
    d->SetOFF(cbOFF->isChecked());
    d->SetDI(cbDI->isChecked());
}

// The order matters: nothing is written while a required field is empty, and ZakonczZakup needs
// the fields already in the document. If it returns false, the window stays open for corrections
// and Edytuj is still waiting.
void TeZakup::bGotoweClick()
{
    if (!SprawdzWymagane(nullptr))
        return;
    ZapiszPola();
    if (!ZakonczZakup(*dok_, nowy_))
        return;
    accept();
}

// Lets other modules open this window and the purchase picker without including its header. It has
// to run before either hook is used.
void ZarejestrujEdytorZakupu()
{
    ZakupyKosztyHooks.OknoZakupu = [](TFaZakupowa& d) { return TeZakup::Edytuj(d); };
    PlatnosciKartaHooks.WybierzZakup = []() -> TFaktura* { return WybierzFaktureZakupowa(wfzZKosztami); };
}
