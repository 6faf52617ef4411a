/*
 * Lists payments next to the documents they pay, with the share of the document covered and the
 * days of delay. The list mixes two classes, TWplata and TPlatnoscKarta; Refill takes the same
 * five values from either one and then writes the row in one way. The menu actions on a chosen row
 * go through dokument(), which finds the row's document or cancels the action. Adding a payment
 * starts instead from a document picked in a separate window.
 */
#include "sales/ui/TeWplaty.h"

#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "finance/woxPlatnosciKarta.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

TeWplaty::TeWplaty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWplaty"));
    setWindowTitle(QStringLiteral("Wpłaty do faktur"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bWplata = PrzyciskRozliczen(this, pasek, QStringLiteral("bWplata"), QStringLiteral("Wpłata do faktury"), [this] { bWplataClick(); });
    bKarta = PrzyciskRozliczen(this, pasek, QStringLiteral("bKarta"), QStringLiteral("Płatność kartą do faktury"), [this] { bKartaClick(); });
    cbTytulem = new QCheckBox(QStringLiteral("tytuł wpłaty"), this);
    cbTytulem->setObjectName(QStringLiteral("cbTytulem"));
    pasek->addWidget(cbTytulem);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // Thirteen headers in the order of the kw enum, from kwLp = 0 to kwOpoznienie = 12; the widths
    // below and the cells in Refill use those numbers.
    sg = SiatkaRozliczen(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("faktura"), QStringLiteral("z dnia"), QStringLiteral("nabywca"),
                      QStringLiteral("sprzedaż"), QStringLiteral("zakup"), QStringLiteral("termin"), QStringLiteral("data wpłaty"),
                      QStringLiteral("numer"), QStringLiteral("tytułem"), QStringLiteral("kwota"), QStringLiteral("%"),
                      QStringLiteral("opóźn.")});
    sg->SetColWidth(kwNabywca, 220);
    sg->SetColWidth(kwTytulem, 200);
    uklad->addWidget(sg, 1);
    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Dodaj wpłatę"), [this] { bWplataClick(); });
    PozycjaListy(this, pm, QStringLiteral("Dodaj płatność kartą"), [this] { bKartaClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Rozliczenia faktury"), [this] { RozliczeniaFakturyClick(); });
    PozycjaListy(this, pm, QStringLiteral("Podgląd faktury"), [this] { PodgladFakturyClick(); });
    PozycjaListy(this, pm, QStringLiteral("Faktura..."), [this] { FakturaClick(); });
    sg->SetMenu(pm);
    // The clicked signal comes only from the user, so setting the box from code would not reload
    // the list.
    connect(cbTytulem, &QCheckBox::clicked, this, [this] { RunHandler([this] { Refill(); }); });
}

// Drops the rows before the child widgets, the grid among them, are destroyed.
TeWplaty::~TeWplaty()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeWplaty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Opens the way for Refill, which does nothing until the window has been shown once.
    gotowe_ = true;
    RunHandler([this] { Refill(); });
}

void TeWplaty::Refill()
{
    if (!gotowe_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out of the method, an exception included. Qt keeps override
    // cursors on a stack, so each set needs exactly one restore.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    TwoxTempList lista;
    ListaWplat(lista, FiltrListy(), od, do_);
    // Read once, so that the rows and the column's visibility below follow the same state of the
    // box.
    const bool tytulem = cbTytulem->isChecked();
    sg->BeginUpdate(QStringLiteral("Refill"));
    // The class given is the common base, since the list holds both payments and card payments.
    WypelnijTabeleKlasy(&TWoxBaseObject::StaticClass(), sg, &lista, 0, false,
                        [tytulem](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // Filled from whichever class the row has, so that the code after the
                            // casts need not know which it was.
                            TFaktura* f = nullptr;
                            TDateTime data = 0;
                            QString numer, tytul;
                            Currency kwota;
                            if (auto* w = dynamic_cast<TWplata*>(obj)) {
                                f = w->Dokument();
                                data = w->Data();
                                numer = w->NumerDokumentu();
                                tytul = w->Tytulem();
                                kwota = w->Kwota();
                            } else if (auto* k = dynamic_cast<TPlatnoscKarta*>(obj)) {
                                f = k->Dokument();
                                data = k->DataOperacji();
                                numer = k->Numer();
                                tytul = k->Opis();
                                kwota = k->Kwota();
                            } else {
                                // An object of neither class gets no cell values.
                                return;
                            }
                            // A payment without a document shows "-" here and leaves the
                            // document's other columns blank.
                            g->PutText(row, kwFaktura, f ? f->Numer() : QStringLiteral("-"));
                            if (f) {
                                g->PutDate(row, kwZDnia, f->DataWystawienia());
                                g->PutObject(row, kwNabywca, f->Nabywca());
                                // The gross amount goes into at most one of the two columns: sales
                                // documents to "sprzedaż", cost purchases and RR invoices to
                                // "zakup". Any other document leaves both blank.
                                if (f->DokSprzedazy())
                                    g->PutCurrency(row, kwSprzedaz, f->Brutto(), pfZlGr);
                                else if (dynamic_cast<TFaZakupKoszt*>(f) || dynamic_cast<TFakturaRR*>(f))
                                    g->PutCurrency(row, kwZakup, f->Brutto(), pfZlGr);
                                g->PutDate(row, kwTermin, f->TerminPlatnosci());
                            }
                            g->PutDate(row, kwDataWplaty, data);
                            g->PutText(row, kwNumer, numer);
                            if (tytulem)
                                g->PutText(row, kwTytulem, tytul);
                            g->PutCurrency(row, kwKwota, kwota, pfZlGr);
                            // the share of the document and the days late sort by value but do not add up
                            if (f && !f->Brutto().isZero() && !kwota.isZero()) {
                                // Percent rounded to one decimal: 50.00 paid on 150.00 gives a
                                // ratio times 1000 of 333.33, rounded to 333, then 33.3. Both
                                // amounts are in the same units, so the scale cancels out. The
                                // test above keeps a zero gross amount from becoming the divisor.
                                const Currency procent =
                                    Currency::fromDouble(std::round(double(kwota.units()) * 1000.0 / double(f->Brutto().units())) / 10.0);
                                g->PutNumber(row, kwProcent, procent, pfCurrency);
                                // Set after PutNumber, so that the cell ends up with the
                                // one-decimal text.
                                row->SetText(kwProcent, FormatAmount(procent, 1));
                            }
                            // A date of 0 counts as not given. The difference is in days with the
                            // time as a fraction, and trunc drops the fraction: 2.5 days late
                            // shows 2, while 0.5 gives 0 and the cell stays blank.
                            if (f && f->TerminPlatnosci() != 0 && data != 0 && data > f->TerminPlatnosci())
                                if (const int dni = int(std::trunc(double(data - f->TerminPlatnosci()))); dni > 0)
                                    g->PutNumber(row, kwOpoznienie, Currency::fromInt(dni));
                        },
                        this);
    // The title cells are written only when the box is ticked, so the column is hidden in the
    // other case.
    sg->SetColumnVisible(kwTytulem, tytulem);
    sg->EndUpdate(QStringLiteral("Refill"));
}

// With no current row both casts give null, so that case ends in the same cancellation as a row
// without a document.
TFaktura* TeWplaty::dokument()
{
    TWoxBaseObject* o = sg->CurrentObject();
    TFaktura* f = nullptr;
    if (auto* w = dynamic_cast<TWplata*>(o))
        f = w->Dokument();
    else if (auto* k = dynamic_cast<TPlatnoscKarta*>(o))
        f = k->Dokument();
    // The callers use the result without testing it, so AbortMsg must not return.
    if (!f)
        AbortMsg();
    return f;
}

void TeWplaty::bWplataClick()
{
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    // Nothing has been created yet at this point, so leaving the picker without a document changes
    // nothing.
    if (!f)
        return;
    DodajDoListy(BazaRozliczen(), TWplata::CreateDoDokumentu(0, nullptr, f), false);
    // Comes after the payment is in the store, so that the document can take it into account when
    // it refreshes its payments.
    f->OdswiezWplaty();
}

// Works like bWplataClick, but creates a TPlatnoscKarta and puts it in the store of electronic
// payments.
void TeWplaty::bKartaClick()
{
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    if (!f)
        return;
    DodajDoListy(BazaPlatnosciElektronicznych(), TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr), false);
    f->OdswiezWplaty();
}

// The document's payments are edited as a whole, which may add, change or remove rows here, so the
// list is read again.
void TeWplaty::RozliczeniaFakturyClick()
{
    dokument()->EdytujWplaty();
    Refill();
}

void TeWplaty::PodgladFakturyClick() { dokument()->DrukujRoboczy(); }

// Editing the document can change its number, dates, party or gross amount, and with them the
// share and the delay in each of its rows.
void TeWplaty::FakturaClick()
{
    dokument()->Edytuj();
    Refill();
}
