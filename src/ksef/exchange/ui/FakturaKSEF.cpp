/*
 * A modal window in which the user accepts an invoice from KSeF and decides how it is booked.
 * Pokaz makes sure the invoice has readable XML, Wczytaj copies the invoice into the controls, and
 * bGotoweClick checks the choices and writes them back. Until then they live only in the controls
 * and in guidSrodka_, whereas the buttons for the linked document act on the invoice at once.
 * FRefilled keeps the change handlers quiet while the controls are being filled.
 * ZarejestrujOknoFakturyKSEF makes the window available to the rest of the program through a hook.
 */
#include "ksef/exchange/ui/FakturaKSEF.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algo.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefSchema.h"
#include "shell/woxSlowniki.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString dkCrlf = QStringLiteral("\r\n");

// A zero date means "none" and must give an empty field, not a formatted day zero.
QString dkData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy"), d); }

// The date the control holds, 0 when empty; a text that is no date is refused rather than
// taken for "standard".
TDateTime dkZPola(const TwoxDateEdit* e)
{
    const TDateTime d = e->GetDate();
    if (d == 0 && !e->text().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa data:"), e->text(), dkCrlf, QStringLiteral("Wpisz datę jako dd-mm-rrrr.")});
    return d;
}

TwoxDateEdit* dkPoleDaty(QWidget* rodzic, const char* nazwa)
{
    auto* e = new TwoxDateEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetEmptyText(QStringLiteral("standard"));
    e->SetButton(true);
    return e;
}

// The number stored with the chosen entry, not its row; -1 when nothing is chosen.
int dkWybrany(QComboBox* c) { return c->currentIndex() < 0 ? -1 : c->currentData().toInt(); }

// A value the list does not have makes findData return -1, which clears the choice instead of
// keeping the earlier one.
void dkWybierz(QComboBox* c, int v) { c->setCurrentIndex(c->findData(v)); }

// The fixed assets that are cars, as the cost windows list them.
QString dkWybierzSamochod(const QString& biezacy)
{
    // The cars and their captions are built in the same order, so the row picked in the dialog is
    // also the index of the car. An unset hook leaves the list empty and ends in the same message
    // as having no cars.
    QList<TSrodekTrwalyKosztu> auta;
    if (ZakupyKosztyHooks.ListaSrodkowTrwalych)
        for (const TSrodekTrwalyKosztu& s : ZakupyKosztyHooks.ListaSrodkowTrwalych())
            if (s.SamochodOsobowy)
                auta << s;
    if (auta.isEmpty())
        MsgErrorAbort(QStringLiteral("Nie znalazłem żadnych pasujących środków trwałych."));
    QStringList nazwy;
    int start = 0;
    for (const TSrodekTrwalyKosztu& s : auta) {
        // The size before the append is the row this car is about to get: if the current car is
        // the third, the dialog starts at row 2. An unknown or empty GUID starts at row 0.
        if (s.GUID == biezacy)
            start = int(nazwy.size());
        nazwy << JoinScalarValues({s.NumerInwentarzowy, s.NumerKST, s.Nazwa});
    }
    TPickResult r;
    WybierzZTablicy(nazwy, QStringLiteral("Wybierz samochód ze ŚT"), QString(), start, QString(), r);
    // Closing the dialog without a choice raises, so ZmienAkceptacje goes no further and neither
    // the asset nor the formulas are changed.
    if (!r.Chosen || r.Index < 0 || r.Index >= auta.size())
        throw EAbort();
    return auta.at(r.Index).GUID;
}

} // namespace

// Only builds the controls; the invoice comes with Wczytaj, and the handlers look faktura_ up when
// they run. Widgets belong to their Qt parents and are deleted with them, so nothing is freed by
// hand.
TeFakturaKSEF::TeFakturaKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFakturaKSEF"));
    setWindowTitle(QStringLiteral("Faktura KSEF"));
    auto* uklad = new QHBoxLayout(this);

    auto* gbMeta = new QGroupBox(QStringLiteral("Podstawowe metadane"), this);
    auto* fm = new QFormLayout(gbMeta);
    // Makes one read-only row of the metadata form and returns its field, to be filled by Wczytaj.
    const auto pole = [this, fm, gbMeta](const QString& etykieta, const char* nazwa) {
        auto* e = new QLineEdit(gbMeta);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        e->setMinimumWidth(260);
        fm->addRow(etykieta, e);
        return e;
    };
    eNumerKSEF = pole(QStringLiteral("Numer KSEF:"), "eNumerKSEF");
    eNumerFaktury = pole(QStringLiteral("Numer faktury:"), "eNumerFaktury");
    eDataWyst = pole(QStringLiteral("Data wystawienia:"), "eDataWyst");
    eDataNumeruKSEF = pole(QStringLiteral("Data numeru:"), "eDataNumeruKSEF");
    eNIPsprzedawcy = pole(QStringLiteral("NIP wystawcy:"), "eNIPsprzedawcy");
    eSprzedawca = pole(QStringLiteral("Wystawca:"), "eSprzedawca");
    eKwotaNetto = pole(QStringLiteral("Razem netto:"), "eKwotaNetto");
    eKwotaBrutto = pole(QStringLiteral("Razem brutto:"), "eKwotaBrutto");
    eKwotaVatPLN = pole(QStringLiteral("VAT w PLN:"), "eKwotaVatPLN");
    eTypFaktury = pole(QStringLiteral("Typ faktury:"), "eTypFaktury");
    auto* kodWaluty = new TwoxEdit(gbMeta);
    kodWaluty->setObjectName(QStringLiteral("eKodWaluty"));
    kodWaluty->SetAlgo(algoWalutaISO);
    kodWaluty->setReadOnly(true);
    kodWaluty->setMinimumWidth(260);
    fm->addRow(QStringLiteral("Kod waluty:"), kodWaluty);
    eKodWaluty = kodWaluty;
    eWalutaKwotaVAT = pole(QStringLiteral("Razem VAT:"), "eWalutaKwotaVAT");
    auto* linki = new QHBoxLayout;
    auto* bDaneXML = new QPushButton(QStringLiteral("Faktura"), gbMeta);
    bDaneXML->setObjectName(QStringLiteral("bDaneXML"));
    auto* bWizualizacja = new QPushButton(QStringLiteral("Wizualizacja"), gbMeta);
    bWizualizacja->setObjectName(QStringLiteral("bWizualizacja"));
    linki->addWidget(bDaneXML);
    linki->addWidget(bWizualizacja);
    linki->addStretch(1);
    fm->addRow(linki);
    connect(bDaneXML, &QPushButton::clicked, this, [this] { RunHandler([this] { faktura_->PokazXML(); }); });
    connect(bWizualizacja, &QPushButton::clicked, this, [this] { RunHandler([this] { faktura_->PokazWizualizacje(); }); });
    uklad->addWidget(gbMeta);

    gbDekretacja = new QGroupBox(QStringLiteral("Akceptacja i dekretacja"), this);
    auto* vd = new QVBoxLayout(gbDekretacja);
    auto* fd = new QFormLayout;
    mAkcept = new QComboBox(gbDekretacja);
    mAkcept->setObjectName(QStringLiteral("mAkcept"));
    // The order of these entries is fixed: Wczytaj, the table in ZmienAkceptacje and bGotoweClick
    // all use their positions 0 to 5 as numbers. A new or moved entry must be changed in all of
    // them.
    mAkcept->addItems({QStringLiteral("- jeszcze bez dekretacji"), QStringLiteral("zIGNORuj tę fakturę"), QStringLiteral("Zaakceptuj jako KOSZT ogólny"),
                       QStringLiteral("Zaakceptuj jako KOSZT samochodu w ŚT"), QStringLiteral("Zaakceptuj jako ZAKUP towaru handlowego"),
                       QStringLiteral("Zaakceptuj jako ZAKUP środka trwałego")});
    fd->addRow(QStringLiteral("Akceptacja:"), mAkcept);
    cbKsiegZakupy = new QComboBox(gbDekretacja);
    cbKsiegZakupy->setObjectName(QStringLiteral("cbKsiegZakupy"));
    fd->addRow(QStringLiteral("Rozksięgowanie zakupu"), cbKsiegZakupy);
    cbKsiegPIT = new QComboBox(gbDekretacja);
    cbKsiegPIT->setObjectName(QStringLiteral("cbKsiegPIT"));
    fd->addRow(QStringLiteral("PIT:"), cbKsiegPIT);
    cbKsiegVAT = new QComboBox(gbDekretacja);
    cbKsiegVAT->setObjectName(QStringLiteral("cbKsiegVAT"));
    fd->addRow(QStringLiteral("VAT:"), cbKsiegVAT);
    eDataPIT = dkPoleDaty(gbDekretacja, "eDataPIT");
    fd->addRow(QStringLiteral("data do PIT:"), eDataPIT);
    eDataVAT = dkPoleDaty(gbDekretacja, "eDataVAT");
    fd->addRow(QStringLiteral("data do VAT:"), eDataVAT);
    eOpisZdarzenia = new TwoxEdit(gbDekretacja);
    eOpisZdarzenia->setObjectName(QStringLiteral("eOpisZdarzenia"));
    eOpisZdarzenia->setPlaceholderText(QStringLiteral("zwięzły, wymagany do Książki"));
    eOpisZdarzenia->SetSlownik(SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")));
    fd->addRow(QStringLiteral("Opis zdarzenia gospodarczego:"), eOpisZdarzenia);
    cbKsiegujBezposrednio = new QCheckBox(QStringLiteral("księgowanie bezpośrednie"), gbDekretacja);
    cbKsiegujBezposrednio->setObjectName(QStringLiteral("cbKsiegujBezposrednio"));
    fd->addRow(cbKsiegujBezposrednio);
    eSrodekTrwaly = new QLineEdit(gbDekretacja);
    eSrodekTrwaly->setObjectName(QStringLiteral("eSrodekTrwaly"));
    eSrodekTrwaly->setReadOnly(true);
    lSrodekTrwaly = new QLabel(QStringLiteral("Powiązany środek trwały:"), gbDekretacja);
    fd->addRow(lSrodekTrwaly, eSrodekTrwaly);
    vd->addLayout(fd);
    // The three amounts share one parent so that OdswiezDekretacje can show or hide them together.
    pKwoty = new QWidget(gbDekretacja);
    auto* fk = new QFormLayout(pKwoty);
    fk->setContentsMargins(0, 0, 0, 0);
    // A member cannot be captured by its name alone, so its pointer is copied into a capture of
    // the same name.
    const auto kwota = [pKwoty = pKwoty, fk](const QString& etykieta, const char* nazwa) {
        auto* e = new QLineEdit(pKwoty);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        fk->addRow(etykieta, e);
        return e;
    };
    eKwotaDoPIT = kwota(QStringLiteral("Kwota do PIT:"), "eKwotaDoPIT");
    eKwotaDoVAT = kwota(QStringLiteral("Kwota do VAT:"), "eKwotaDoVAT");
    eKwotaNKUP = kwota(QStringLiteral("Kwota NKUP:"), "eKwotaNKUP");
    vd->addWidget(pKwoty);
    lOpisPowiazania = new QLabel(gbDekretacja);
    lOpisPowiazania->setObjectName(QStringLiteral("lOpisPowiazania"));
    lOpisPowiazania->setWordWrap(true);
    vd->addWidget(lOpisPowiazania);
    auto* przyciski = new QHBoxLayout;
    // The action is copied into the connection, as it has to outlive this constructor.
    const auto przycisk = [this, przyciski, gb = gbDekretacja](const QString& napis, const char* nazwa, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, gb);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        przyciski->addWidget(b);
        return b;
    };
    bZapiszPowiaz = przycisk(QStringLiteral("Utwórz dokument powiązany"), "bZapiszPowiaz", [this] { bZapiszPowiazClick(); });
    bPowiazIstniejacy = przycisk(QStringLiteral("Powiąż z istniejącym"), "bPowiazIstniejacy", [this] { bPowiazIstniejacyClick(); });
    bPokazPowiazanie = przycisk(QStringLiteral("Pokaż powiązanie"), "bPokazPowiazanie", [this] { bPokazPowiazanieClick(); });
    vd->addLayout(przyciski);
    vd->addStretch(1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), gbDekretacja);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    auto* bAnuluj = new QPushButton(QStringLiteral("Anuluj"), gbDekretacja);
    bAnuluj->setObjectName(QStringLiteral("bAnuluj"));
    // Closes without writing the controls back. A document linked meanwhile through the buttons
    // above is not unlinked by this.
    connect(bAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    dol->addWidget(bAnuluj);
    vd->addLayout(dol);
    uklad->addWidget(gbDekretacja, 1);

    // currentIndexChanged also fires when code sets the entry, so the two handlers of the lists
    // check FRefilled; clicked on the check box comes from the user only. The PIT and VAT lists
    // need no handler, because the amounts shown depend on the purchase formula alone.
    connect(mAkcept, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { ZmienAkceptacje(); }); });
    connect(cbKsiegZakupy, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { cbKsiegChange(); }); });
    connect(cbKsiegujBezposrednio, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbKsiegChange(); }); });
    resize(980, 560);
}

TeFakturaKSEF::~TeFakturaKSEF() = default;

// Returns true only when the window was closed with "Gotowe" and the choices were written to the
// invoice.
bool TeFakturaKSEF::Pokaz(TFakturaKSEF& Faktura)
{
    bool laduje = false;
    // The XML is read here only as a test and the result is dropped. Any exception simply counts
    // as unreadable and leads to the one message below.
    if (Faktura.JestXML()) {
        try {
            LoadFakturaXML(Faktura.TekstXML());
            laduje = true;
        } catch (const std::exception&) {
        }
    }
    if (!laduje)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę dekretować tej faktury."), dkCrlf, Faktura.NumerKSEF(), dkCrlf,
                           QStringLiteral("Trzeba pobrać pełny XML.")});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TeFakturaKSEF w(TwoxForm::MainForm);
    w.Wczytaj(&Faktura);
    QApplication::restoreOverrideCursor();
    // exec() blocks until the window closes, so the pointer to the caller's invoice stays valid
    // for as long as the window uses it.
    return w.exec() == QDialog::Accepted;
}

void TeFakturaKSEF::Wczytaj(TFakturaKSEF* Faktura)
{
    // Stays false until everything is filled. Otherwise setting the acceptance entry below would
    // run ZmienAkceptacje, which replaces the invoice's dates and formulas with defaults and, for
    // entry 3, opens the car dialog.
    FRefilled = false;
    faktura_ = Faktura;
    TCustomWoxStrings l;
    cbKsiegZakupy->clear();
    ListaKsiegowanZakupu(l);
    // The caption is what the user sees; the Info value is stored as the entry's data, which
    // dkWybrany and dkWybierz work with.
    for (int i = 0; i < l.Count(); ++i)
        cbKsiegZakupy->addItem(l.Strings(i), l.Info(i));
    cbKsiegPIT->clear();
    FillRodzajKsiazkaList(l);
    for (int i = 0; i < l.Count(); ++i)
        cbKsiegPIT->addItem(l.Strings(i), l.Info(i));
    cbKsiegVAT->clear();
    // Here the entry's data is the number of the VAT formula itself, counted from 0.
    for (int k = 0; k < LiczbaKsiegowanVAT7; ++k)
        cbKsiegVAT->addItem(NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(k)), k);
    // Works the acceptance entry out from the invoice's flags and purchase formula, the reverse of
    // what bGotoweClick stores. A purchase with kzZakupSrodkaTrwalego gives 5, with another
    // formula 4; a cost gives 3 for the car formula and 2 otherwise. With no flag set it stays 0.
    int wybor = 0;
    if (Faktura->KOSZT())
        wybor = Faktura->KsiegZakupu() == kzZakup75procSamochodST ? 3 : 2;
    else if (Faktura->ZAKUP())
        wybor = Faktura->KsiegZakupu() == kzZakupSrodkaTrwalego ? 5 : 4;
    else if (Faktura->IGNOR())
        wybor = 1;
    mAkcept->setCurrentIndex(wybor);
    guidSrodka_ = Faktura->GUID_srodkaTrwalego();
    eNumerKSEF->setText(Faktura->NumerKSEF());
    eNumerFaktury->setText(Faktura->NumerFaktury());
    eDataWyst->setText(dkData(Faktura->DataWystawienia()));
    eDataNumeruKSEF->setText(dkData(Faktura->DataNadaniaNumeru()));
    eNIPsprzedawcy->setText(Faktura->Podmiot1nip());
    eSprzedawca->setText(Faktura->Podmiot1nazwa());
    eKwotaNetto->setText(FormatAmount(Faktura->Netto(), 2));
    eKwotaBrutto->setText(FormatAmount(Faktura->Brutto(), 2));
    eKwotaVatPLN->setText(FormatAmount(Faktura->VATPLN(), 2));
    eTypFaktury->setText(Faktura->typFaktury());
    eKodWaluty->setText(Faktura->kodWaluty());
    eWalutaKwotaVAT->setText(FormatAmount(Faktura->VATwal(), 2));
    eOpisZdarzenia->setText(Faktura->OpisZdarzenia());
    // The lists must be filled before this. A stored formula that is not among the entries leaves
    // its list without a choice.
    dkWybierz(cbKsiegZakupy, Faktura->KsiegZakupu());
    dkWybierz(cbKsiegPIT, Faktura->KsiegKsiazka());
    dkWybierz(cbKsiegVAT, Faktura->KsiegVAT());
    UstawDatePIT(Faktura->InnaDataDoPIT());
    UstawDateVAT(Faktura->InnaDataDoVAT());
    cbKsiegujBezposrednio->setChecked(Faktura->KsiegujBezposrednio());
    // An invoice that already has a linked document cannot be switched to or from direct booking.
    cbKsiegujBezposrednio->setEnabled(!Faktura->GetDokumentPowiazany());
    PokazSrodekTrwaly();
    // Called directly, because cbKsiegChange does nothing while FRefilled is false.
    OdswiezDekretacje();
    FRefilled = true;
}

// Both readers raise when the field holds a text that is no date, and give 0 for an empty one.
TDateTime TeFakturaKSEF::DataPIT() const { return dkZPola(eDataPIT); }
TDateTime TeFakturaKSEF::DataVAT() const { return dkZPola(eDataVAT); }
// The whole part of a TDateTime is the day and the fraction the time, so 45000.75 is set as 45000;
// 0 stays 0, meaning no date.
void TeFakturaKSEF::UstawDatePIT(TDateTime d) { eDataPIT->SetDate(std::floor(d)); }
void TeFakturaKSEF::UstawDateVAT(TDateTime d) { eDataVAT->SetDate(std::floor(d)); }

// Proposes dates, an asset and formulas for the newly chosen kind of acceptance. What the user had
// set in those fields before is replaced.
void TeFakturaKSEF::ZmienAkceptacje()
{
    if (!FRefilled || !faktura_)
        return;
    // Both dates go back to the day the KSeF number was given, whichever entry was chosen.
    const TDateTime dzien = std::floor(faktura_->DataNadaniaNumeru());
    UstawDatePIT(dzien);
    UstawDateVAT(dzien);
    struct Ustawienie {
        int zakup, pit, vat;
    };
    // Indexed by the position in mAkcept. Row 0 only keeps the numbering in step and is not
    // applied: the check below returns first. Entry 5, for example, gives kzZakupSrodkaTrwalego,
    // rkPozostaleWydatki and v7_nabycie_srodkow_trwalych.
    static const Ustawienie ustawienia[] = {
        {-1, -1, -1},
        {kzNieKsieguj, rkNieKsieguj, v7_nieznane},
        {kzZwyklyZakup, rkPozostaleWydatki, v7_nabycie_pozostale},
        {kzZakup75procSamochodST, rkPozostaleWydatki, v7_nabycie_pozostale},
        {kzZwyklyZakup, rkZakupTowarow, v7_nabycie_pozostale},
        {kzZakupSrodkaTrwalego, rkPozostaleWydatki, v7_nabycie_srodkow_trwalych},
    };
    const int wybor = mAkcept->currentIndex();
    // "No decision yet" leaves the formulas and the linked asset as they are.
    if (wybor <= 0 || wybor > 5)
        return;
    // Only a car cost needs an asset. It is asked for before any formula is changed, and each
    // other kind drops the asset chosen earlier.
    if (wybor == 3) {
        const QString guid = dkWybierzSamochod(guidSrodka_);
        if (guid.isEmpty())
            throw EAbort();
        UstawSrodekTrwaly(guid);
    } else {
        UstawSrodekTrwaly(QString());
    }
    const Ustawienie& u = ustawienia[wybor];
    // A change of this list also runs cbKsiegChange, which works the displayed amounts out anew
    // for the new formula.
    dkWybierz(cbKsiegZakupy, u.zakup);
    dkWybierz(cbKsiegPIT, u.pit);
    dkWybierz(cbKsiegVAT, u.vat);
    PokazSrodekTrwaly();
}

void TeFakturaKSEF::UstawSrodekTrwaly(const QString& GUID)
{
    // Kept in the window only; the invoice gets it in bGotoweClick. An empty GUID means no asset.
    guidSrodka_ = GUID;
    PokazSrodekTrwaly();
}

void TeFakturaKSEF::PokazSrodekTrwaly()
{
    TSrodekTrwalyKosztu s;
    // The row is hidden when there is no asset, no hook to ask, or no asset found under the GUID.
    // guidSrodka_ itself is not touched, so an asset that cannot be shown is still written back.
    const bool jest = !guidSrodka_.isEmpty() && ZakupyKosztyHooks.SrodekTrwaly && ZakupyKosztyHooks.SrodekTrwaly(guidSrodka_, s);
    eSrodekTrwaly->setText(jest ? JoinScalarValues({s.NumerInwentarzowy, s.NumerKST, s.Nazwa}) : QString());
    eSrodekTrwaly->setVisible(jest);
    lSrodekTrwaly->setVisible(jest);
}

// Brings the controls in line with two conditions: the direct booking box decides between amounts
// and link buttons, and an existing linked document locks the booking fields. It has to be called
// after anything that may change either of them.
void TeFakturaKSEF::OdswiezDekretacje()
{
    if (!faktura_)
        return;
    const bool bezposrednio = cbKsiegujBezposrednio->isChecked();
    bZapiszPowiaz->setEnabled(!bezposrednio);
    bPowiazIstniejacy->setEnabled(!bezposrednio);
    bPokazPowiazanie->setEnabled(!bezposrednio);
    pKwoty->setVisible(bezposrednio);
    if (bezposrednio) {
        // With nothing chosen dkWybrany gives -1, which is no valid formula, so qMax raises it to
        // 0. The amounts are those for the formula on screen, which the invoice may not hold yet.
        const auto rodzaj = TKsiegowanieZakupu(qMax(0, dkWybrany(cbKsiegZakupy)));
        eKwotaDoPIT->setText(FormatAmount(faktura_->KwotaPITDla(rodzaj), 2));
        eKwotaDoVAT->setText(FormatAmount(faktura_->KwotaVATDla(rodzaj), 2));
        eKwotaNKUP->setText(FormatAmount(faktura_->KwotaNKUPDla(rodzaj), 2));
        lOpisPowiazania->clear();
    } else {
        lOpisPowiazania->setText(JoinScalarValues({faktura_->OpisPowiazania(), faktura_->UwagiPowiazania()}));
    }
    // Once a document is linked, the formulas, dates and description can only be read here.
    const bool wolne = !faktura_->GetDokumentPowiazany();
    // The controls are of different classes, so the list's type is spelled out; it could not be
    // deduced from the pointers.
    for (QWidget* w : std::initializer_list<QWidget*>{cbKsiegZakupy, cbKsiegPIT, cbKsiegVAT, eDataPIT, eDataVAT, eOpisZdarzenia})
        w->setEnabled(wolne);
}

// Shared by the purchase list and the direct booking box. Wczytaj does its own refresh at the end,
// so calls during filling are skipped.
void TeFakturaKSEF::cbKsiegChange()
{
    if (FRefilled)
        OdswiezDekretacje();
}

// All checks come before the first setter, so a refusal leaves the invoice unchanged and the
// window open.
void TeFakturaKSEF::bGotoweClick()
{
    // A missing formula is allowed if the user confirms it; declining raises and returns to the
    // window.
    if ((cbKsiegZakupy->currentIndex() < 0 || cbKsiegPIT->currentIndex() < 0 || cbKsiegVAT->currentIndex() < 0) &&
        !MsgAsk(QStringLiteral("Nie ustawiłeś formuł księgowania. Na pewno chcesz tak zostawić?")))
        throw EAbort();
    // Read before anything is written, since an invalid date raises here.
    const TDateTime dataPIT = DataPIT(), dataVAT = DataVAT();
    const bool bezposrednio = cbKsiegujBezposrednio->isChecked();
    if (bezposrednio) {
        // An empty date means "standard" and is accepted otherwise, but direct booking needs both
        // days given.
        if (dataPIT == 0 || dataVAT == 0)
            MsgErrorAbortJoin({QStringLiteral("Do zaksięgowania bezpośredniego niezbędne jest jawne określenie dat księgowania."), dkCrlf,
                               faktura_->NumerKSEF()});
        QString powod;
        if (!faktura_->KsiegowanieBezposrednieMozliwe(powod))
            MsgErrorAbortJoin({QStringLiteral("Księgowanie bezpośrednie tej faktury nie jest możliwe."), dkCrlf, faktura_->NumerKSEF(), dkCrlf,
                               powod});
        if (dkWybrany(cbKsiegZakupy) == kzProporcja)
            MsgErrorAbortJoin({QStringLiteral("Do księgowania bezpośredniego nie można użyć proporcji."), dkCrlf, faktura_->NumerKSEF()});
    }
    const int wybor = mAkcept->currentIndex();
    // The three flags come from one entry, so at most one of them is set: 2 and 3 are costs, 4 and
    // 5 purchases, 1 is ignored, and 0 clears all three.
    faktura_->SetKOSZT(wybor == 2 || wybor == 3);
    faktura_->SetZAKUP(wybor == 4 || wybor == 5);
    faktura_->SetIGNOR(wybor == 1);
    // A list without a choice has no value to store, so the invoice keeps the formula it had. The
    // same goes for the two lists below.
    if (cbKsiegZakupy->currentIndex() >= 0)
        faktura_->SetKsiegZakupu(TKsiegowanieZakupu(dkWybrany(cbKsiegZakupy)));
    if (cbKsiegPIT->currentIndex() >= 0)
        faktura_->SetKsiegKsiazka(dkWybrany(cbKsiegPIT));
    if (cbKsiegVAT->currentIndex() >= 0)
        faktura_->SetKsiegVAT(dkWybrany(cbKsiegVAT));
    faktura_->SetInnaDataDoPIT(dataPIT);
    faktura_->SetInnaDataDoVAT(dataVAT);
    faktura_->SetOpisZdarzenia(eOpisZdarzenia->text());
    faktura_->SetKsiegujBezposrednio(bezposrednio);
    faktura_->SetGUID_srodkaTrwalego(guidSrodka_);
    // Comes last, as it makes exec() end and Pokaz return true.
    accept();
}

void TeFakturaKSEF::bZapiszPowiazClick()
{
    // The button is disabled in this mode; the check holds the rule even if the handler is reached
    // some other way.
    if (cbKsiegujBezposrednio->isChecked())
        MsgErrorAbort(QStringLiteral("Przy księgowaniu bezpośrednim nie ma dokumentu powiązanego."));
    faktura_->ZapiszJakoDokument();
    // A unit undone took the record back to its stored version: this window's copy is out of
    // date and closes (the store has said why).
    if (faktura_->GetNieaktualny()) {
        reject();
        return;
    }
    // If the invoice now has a linked document, this locks the booking fields and shows the link's
    // description.
    OdswiezDekretacje();
}

void TeFakturaKSEF::bPowiazIstniejacyClick()
{
    if (cbKsiegujBezposrednio->isChecked())
        MsgErrorAbort(QStringLiteral("Przy księgowaniu bezpośrednim nie ma dokumentu powiązanego."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFaktura* d = nullptr;
    try {
        // The wait cursor is restored on both ways out, and the same exception goes on to
        // RunHandler.
        d = faktura_->ZnajdzIstniejacyDokument();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!d)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem dokumentu powiązanego pasującego do tej faktury."), dkCrlf, faktura_->NumerKSEF()});
    // Reached only with a document found, since the message above raises when there is none.
    faktura_->PowiazZDokumentem(d, false);
    OdswiezDekretacje();
}

void TeFakturaKSEF::bPokazPowiazanieClick()
{
    if (cbKsiegujBezposrednio->isChecked())
        MsgErrorAbort(QStringLiteral("Przy księgowaniu bezpośrednim nie ma dokumentu powiązanego."));
    TFaktura* d = faktura_->GetDokumentPowiazany();
    if (!d)
        MsgErrorAbortJoin({QStringLiteral("Nie widzę dokumentu powiązanego z tą fakturą KSEF."), dkCrlf, faktura_->NumerKSEF()});
    d->PokazObiekt();
    // The document may have been changed while it was shown, so the description and the locks are
    // read again.
    OdswiezDekretacje();
}

// Has to run before the hook is first used: it is the only place here that ties the window to
// FakturaKSEFHooks, and callers get the result of Pokaz through it.
void ZarejestrujOknoFakturyKSEF()
{
    FakturaKSEFHooks.OknoFakturyKSEF = [](TFakturaKSEF& f) { return TeFakturaKSEF::Pokaz(f); };
}
