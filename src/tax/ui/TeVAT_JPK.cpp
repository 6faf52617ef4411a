#include "tax/ui/TeVAT_JPK.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxRun.h"
#include "core/woxXML.h"
#include "core/woxZnaki.h"
#include "registers/algo.h"
#include "registers/woxFormaPrawna.h"
#include "registers/woxUzytkownik.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString jpkLinia = QStringLiteral("\r\n");
const QString jpkFiskalnyNapis =
    QStringLiteral("Fiskalny: Deklaracja z pouczeniem o odpowiedzialności karno-skarbowej");

const QString jpkPouczenie = QStringLiteral(
    "Pouczenie\r\nW przypadku niewpłacenia w obowiązującym terminie podatku podlegającego wpłacie do urzędu skarbowego "
    "lub wpłacenia go w niepełnej wysokości deklaracja stanowi podstawę do wystawienia tytułu wykonawczego zgodnie z "
    "przepisami o postępowaniu egzekucyjnym w administracji. Za podanie nieprawdy lub zatajenie prawdy i przez to "
    "narażenie podatku na uszczuplenie grozi odpowiedzialność przewidziana w przepisach Kodeksu karnego skarbowego.");
const QString jpkJakWyslac = QStringLiteral(
    "Jak przesłać plik JPK?\r\n1. Wyświetl folder JPK.\r\n2. Odszukaj plik, który chcesz wysłać.\r\n3. Przeciągnij plik "
    "do pola po prawej stronie.\r\nNastępnie postępuj zgodnie z instrukcjami.\r\n");
const QString jpkPoWysylce = QStringLiteral(
    "Jeśli wysyłka powiedzie się, zobaczysz numer referencyjny. Będzie konieczny, aby pobrać UPO. Skopiuj numer "
    "referencyjny do Schowka, a następnie naciśnij przycisk powyżej. Wklej numer do w wyświetlonym polu.\r\nJeśli plik "
    "zostanie rozpoznany jest nieprawidłowy, z prawej strony pola \"Status semantyczny\" zobaczysz odnośnik do "
    "szczegółów. Wyświetl je i popraw dane, a następnie spróbuj ponownie.");

TwoxClickableLabel* jpkLink(QBoxLayout* pasek, QWidget* okno, const char* nazwa, const QString& napis, TWoxGlyph glif,
                            std::function<void()> akcja)
{
    return PrzyciskPaska(pasek, okno, napis, glif, std::move(akcja), nazwa);
}

QLabel* jpkTekst(QWidget* rodzic, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setWordWrap(true);
    return l;
}

// A month's file as the fiscal tab shows it.
QString jpkTekstPliku(const QString& plik) { return FixUtf8Polish(LoadTextReplace(plik), true); }

} // namespace

TeVAT_JPK::TeVAT_JPK(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeVAT_JPK"));
    setWindowTitle(QStringLiteral("JPK z deklaracją"));
    int szerokosc = 1200;
    if (TwoxForm::MainForm)
        szerokosc = qBound(900, TwoxForm::MainForm->width(), 1200);
    resize(szerokosc, 720);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    // ---- Deklaracja ----
    tsDeklaracja = new QWidget(pc);
    auto* ud = new QVBoxLayout(tsDeklaracja);
    sgDeklaracja = new TwoxGrid(tsDeklaracja);
    sgDeklaracja->setObjectName(QStringLiteral("sgDeklaracja"));
    sgDeklaracja->Loaded();
    ud->addWidget(sgDeklaracja, 1);
    auto* pd = new QHBoxLayout;
    jpkLink(pd, this, "bDrukujDeklaracje", QStringLiteral("Drukuj deklarację"), b_Drukuj, [this] { DrukujDeklaracjeClick(); });
    bAktualizujPola = jpkLink(pd, this, "bAktualizujPola", QStringLiteral("Aktualizuj pola JPK"), b_Calc,
                              [this] { bAktualizujPolaClick(); });
    bWeryfikujKsiegowanie = jpkLink(pd, this, "bWeryfikujKsiegowanie", QStringLiteral("Weryfikuj księgowanie"), b_OK,
                                    [this] { bWeryfikujClick(); });
    pd->addStretch(1);
    ud->addLayout(pd);
    pmDekl = new QMenu(this);
    auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        QAction* a = pmDekl->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    aAktualizuj = pozycja(QStringLiteral("Aktualizuj pola JPK"), [this] { bAktualizujPolaClick(); });
    aZamknij = pozycja(QStringLiteral("Zamknij miesiąc"), [this] { ZamknijMiesiacClick(); });
    pmDekl->addSeparator();
    aOtworz = pozycja(QStringLiteral("Otwórz miesiąc"), [this] { OtworzMiesiacClick(); });
    connect(pmDekl, &QMenu::aboutToShow, this, [this] {
        const bool otwarty = miesiac_ && !miesiac_->Zamkniety();
        aZamknij->setEnabled(otwarty);
        aAktualizuj->setEnabled(otwarty);
        aOtworz->setEnabled(miesiac_ && miesiac_->Zamkniety());
    });
    sgDeklaracja->PopupMenu = pmDekl;
    pc->addTab(tsDeklaracja, QStringLiteral("Deklaracja"));

    // ---- Pola dodatkowe ----
    tsPoladodatkowe1 = new QWidget(pc);
    auto* up = new QHBoxLayout(tsPoladodatkowe1);
    auto* lewa = new QVBoxLayout;
    podsumowanie = new TwoxPropGrid(tsPoladodatkowe1);
    podsumowanie->setObjectName(QStringLiteral("podsumowanie"));
    lewa->addWidget(podsumowanie, 1);
    auto* z1 = new QPushButton(QStringLiteral("Zastosuj"), tsPoladodatkowe1);
    z1->setObjectName(QStringLiteral("bZastosuj"));
    connect(z1, &QPushButton::clicked, this, [this] { RunHandler([this] { bZastosujClick(); }); });
    bZastosuj = z1;
    lewa->addWidget(z1);
    up->addLayout(lewa, 3);
    auto* prawa = new QFormLayout;
    auto edycja = [&](const char* nazwa, const QString& etykieta) {
        auto* e = new TwoxEdit(tsPoladodatkowe1);
        e->setObjectName(QString::fromLatin1(nazwa));
        prawa->addRow(etykieta, e);
        return e;
    };
    eNIP = edycja("eNIP", QStringLiteral("NIP:"));
    eNIP->SetAlgo(algoNIP);
    eNIP->SetReadOnly(true);
    eImie = edycja("eImie", QStringLiteral("Imię:"));
    eNazwisko = edycja("eNazwisko", QStringLiteral("Nazwisko:"));
    eDataUrodzenia = new TwoxDateEdit(tsPoladodatkowe1);
    eDataUrodzenia->setObjectName(QStringLiteral("eDataUrodzenia"));
    eDataUrodzenia->Loaded();
    prawa->addRow(QStringLiteral("Data urodzenia:"), eDataUrodzenia);
    // what the tax office gets must read as an e-mail and a phone number: a malformed one is marked
    eEmailDlaUrzedu = edycja("eEmailDlaUrzedu", QStringLiteral("E-mail:"));
    eEmailDlaUrzedu->SetEditType(editEmail);
    eTelefonDlaUrzedu = edycja("eTelefonDlaUrzedu", QStringLiteral("Telefon:"));
    eTelefonDlaUrzedu->SetAlgo(algoTelefon);
    cbOsobaNiefizyczna = new QCheckBox(QStringLiteral("osoba niefizyczna"), tsPoladodatkowe1);
    cbOsobaNiefizyczna->setObjectName(QStringLiteral("cbOsobaNiefizyczna"));
    connect(cbOsobaNiefizyczna, &QCheckBox::clicked, this, [this] { StosujOsobeNiefizyczna(); });
    prawa->addRow(QString(), cbOsobaNiefizyczna);
    eNazwaPelna = edycja("eNazwaPelna", QStringLiteral("Pełna nazwa:"));
    auto* z2 = new QPushButton(QStringLiteral("Zastosuj"), tsPoladodatkowe1);
    z2->setObjectName(QStringLiteral("bZastosujDane"));
    connect(z2, &QPushButton::clicked, this, [this] { RunHandler([this] { bZastosujDaneClick(); }); });
    bZastosujDane = z2;
    prawa->addRow(QString(), z2);
    up->addLayout(prawa, 2);
    pc->addTab(tsPoladodatkowe1, QStringLiteral("Pola dodatkowe"));

    // ---- Brudnopis ----
    tsBrudnopis = new QWidget(pc);
    auto* ub = new QVBoxLayout(tsBrudnopis);
    mJPK = new QPlainTextEdit(tsBrudnopis);
    mJPK->setObjectName(QStringLiteral("mJPK"));
    mJPK->setReadOnly(true);
    mJPK->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ub->addWidget(mJPK, 1);
    auto* pb = new QHBoxLayout;
    bBrudnopisJPK = jpkLink(pb, this, "bBrudnopisJPK", QStringLiteral("Pokaż brudnopis JPK"), b_Zoom,
                            [this] { bBrudnopisJPKClick(); });
    bBrudnopisJPK_V7 = jpkLink(pb, this, "bBrudnopisJPK_V7", QStringLiteral("Wygeneruj brudnopis JPK_V7M"), b_XML,
                               [this] { bBrudnopisJPK_V7Click(); });
    pb->addStretch(1);
    pb->addWidget(new QLabel(QStringLiteral("Dane użytkownika"), tsBrudnopis));
    ub->addLayout(pb);
    pc->addTab(tsBrudnopis, QStringLiteral("Brudnopis JPK"));

    // ---- JPK Fiskalny ----
    tsFiskalny = new QWidget(pc);
    auto* uf = new QVBoxLayout(tsFiskalny);
    tcPliki = new QTabBar(tsFiskalny);
    tcPliki->setObjectName(QStringLiteral("tcPliki"));
    connect(tcPliki, &QTabBar::currentChanged, this, [this] { RunHandler([this] { tcPlikiChange(); }); });
    uf->addWidget(tcPliki);
    lbZapisanyPlik = new TwoxClickableLabel(tsFiskalny);
    lbZapisanyPlik->setObjectName(QStringLiteral("lbZapisanyPlik"));
    lbZapisanyPlik->SetCaption(QStringLiteral("Plik JPK jeszcze nie był zapisywany"));
    lbZapisanyPlik->OnClick = [this](T_woxLabel*) { RunHandler([this] { bWalidacjaClick(); }); };
    uf->addWidget(lbZapisanyPlik);
    mFiskalnyJPK = new QPlainTextEdit(tsFiskalny);
    mFiskalnyJPK->setObjectName(QStringLiteral("mFiskalnyJPK"));
    mFiskalnyJPK->setReadOnly(true);
    uf->addWidget(mFiskalnyJPK, 1);
    uf->addWidget(jpkTekst(tsFiskalny, jpkPouczenie));
    auto* pf = new QHBoxLayout;
    jpkLink(pf, this, "bWyslij", QStringLiteral("Wyślij JPK do fiskusa"), b_WWW, [this] { pc->setCurrentWidget(tsWysylkaJPK); });
    bFiskalnyJPK_V7M = jpkLink(pf, this, "bFiskalnyJPK_V7M", QStringLiteral("Wygeneruj fiskalny JPK_V7M"), b_Zapisz,
                               [this] { bFiskalnyJPKClick(); });
    bWalidacja = jpkLink(pf, this, "bWalidacja", QStringLiteral("Walidacja, weryfikacja i wizualizacja"), b_OK,
                         [this] { bWalidacjaClick(); });
    pf->addStretch(1);
    pf->addWidget(new QLabel(QStringLiteral("Dane użytkownika"), tsFiskalny));
    uf->addLayout(pf);
    pc->addTab(tsFiskalny, QStringLiteral("JPK Fiskalny"));

    // ---- Wysyłka JPK ----
    tsWysylkaJPK = new QWidget(pc);
    auto* uw = new QHBoxLayout(tsWysylkaJPK);
    auto* opis = new QVBoxLayout;
    jpkLink(opis, this, "bPokazFolder", QStringLiteral("Pokaż folder JPK"), b_Folder, [this] { bPokazFolderClick(); });
    opis->addWidget(jpkTekst(tsWysylkaJPK, jpkJakWyslac));
    jpkLink(opis, this, "bNumerReferencyjny", QStringLiteral("Zapisz numer referencyjny..."), b_Zapisz,
            [this] { bNumerReferencyjnyClick(); });
    opis->addWidget(jpkTekst(tsWysylkaJPK, jpkPoWysylce));
    opis->addStretch(1);
    auto* kolumna = new QWidget(tsWysylkaJPK);
    kolumna->setLayout(opis);
    kolumna->setMaximumWidth(300);
    uw->addWidget(kolumna);
    edgeJPK = new TwoxEdge(tsWysylkaJPK);
    edgeJPK->setObjectName(QStringLiteral("edgeJPK"));
    uw->addWidget(edgeJPK, 1);
    pc->addTab(tsWysylkaJPK, QStringLiteral("Wysyłka JPK"));

    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
}

TeVAT_JPK::~TeVAT_JPK() = default;

QString TeVAT_JPK::AdresWysylkiJPK() { return QStringLiteral("https://e-mikrofirma.mf.gov.pl/jpk-client"); }

bool TeVAT_JPK::Pokaz(TMiesiacVAT& miesiac)
{
    TeVAT_JPK okno;
    okno.UstawMiesiac(&miesiac);
    okno.AdjustBounds();
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

void TeVAT_JPK::UstawMiesiac(TMiesiacVAT* miesiac)
{
    miesiac_ = miesiac;
    if (!miesiac_)
        return;
    pc->setTabText(pc->indexOf(tsBrudnopis), JoinValues(QStringLiteral(" "), {QStringLiteral("Brudnopis"), miesiac_->TypJPK()}));
    pc->setTabText(pc->indexOf(tsFiskalny), JoinValues(QStringLiteral(" "), {miesiac_->TypJPK(), QStringLiteral("fiskalny")}));
}

void TeVAT_JPK::FormShow()
{
    SetRefilled(false);
    Odswiez();
    SetRefilled(true);
    OdswiezTytul();
}

void TeVAT_JPK::OdswiezTytul()
{
    if (!Refilled() || !miesiac_)
        return;
    DomyslnyUzytkownik();
    setWindowTitle(JoinValues(QStringLiteral(" · "), {QStringLiteral("JPK_V7M z deklaracją VAT-7 za"),
                                                      miesiac_->NazwaMiesiaca(), miesiac_->Status()}));
}

void TeVAT_JPK::pcChange()
{
    if (!Refilled())
        return;
    QWidget* s = pc->currentWidget();
    if (s == tsPoladodatkowe1) {
        Odswiez();
        WczytajDaneUzytkownika();
        StosujOsobeNiefizyczna();
    } else if (s == tsBrudnopis) {
        tsBrudnopisShow();
    } else if (s == tsFiskalny) {
        tsFiskalnyShow();
    } else if (s == tsWysylkaJPK) {
        tsWysylkaShow();
    } else {
        Odswiez();
    }
}

void TeVAT_JPK::Odswiez()
{
    if (!miesiac_)
        return;
    Wiersze = WierszeDeklaracjiVAT(*miesiac_);
    const QStringList naglowki{QStringLiteral("Kolumna"), QStringLiteral("Suma netto"),
                               QStringLiteral("zgodne"),   QStringLiteral("Kolumna"), QStringLiteral("Suma VAT"),
                               QStringLiteral("zgodne"),   QStringLiteral("Opis"),    QStringLiteral("JPK netto"),
                               QStringLiteral("JPK VAT")};
    WypelnijTabeleTekstami(sgDeklaracja, int(Wiersze.size()), naglowki, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int wiersz, TwoxFakeRow* row) {
                               if (wiersz < 0 || wiersz >= Wiersze.size())
                                   return;
                               const TWierszDeklaracjiVAT& w = Wiersze[wiersz];
                               g->PutText(row, 1, w.PoleNetto ? QString::number(w.PoleNetto) : QString());
                               g->PutCurrency(row, 2, w.RejestrNetto, pfKwotaBezWaluty);
                               g->PutBool(row, 3, w.ZgodneNetto(), pfCheck);
                               g->PutText(row, 4, w.PoleVAT ? QString::number(w.PoleVAT) : QString());
                               g->PutCurrency(row, 5, w.RejestrVAT, pfKwotaBezWaluty);
                               g->PutBool(row, 6, w.ZgodneVAT(), pfCheck);
                               g->PutText(row, 7, w.Opis);
                               g->PutCurrency(row, 8, w.JPKNetto, pfKwotaBezWaluty);
                               g->PutCurrency(row, 9, w.JPKVAT, pfKwotaBezWaluty);
                           });
    budujPodsumowanie();
    const bool otwarty = !miesiac_->Zamkniety();
    bZastosuj->setEnabled(otwarty);
    bAktualizujPola->setVisible(otwarty);
}

void TeVAT_JPK::budujPodsumowanie()
{
    podsumowanie->ClearItems();
    TMiesiacVAT* m = miesiac_;
    // What the declaration is written from stays as it was once the month cannot be edited;
    // the payment and the UPO are recorded after closing.
    const bool ro = !m->EdycjaMozliwa();
    podsumowanie->AddProp(QStringLiteral("Miesiąc"), m, QStringLiteral("NazwaMiesiaca"), pkString, true);
    podsumowanie->AddProp(QStringLiteral("Korekta"), m, QStringLiteral("Korekta"), pkBoolean, true);
    podsumowanie->AddProp(QStringLiteral("Korygowany"), m, QStringLiteral("Korygowany"), pkBoolean, true);
    podsumowanie->AddProp(QStringLiteral("VAT kwartalny"), m, QStringLiteral("Kwartalny"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("Była marża"), m, QStringLiteral("BylaMarza"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("Była turystyka"), m, QStringLiteral("BylaTurystyka"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("49 Zakup kasy do odliczenia"), m, QStringLiteral("p49_ZakupKasyDoOdl"), pkZlGr, ro);
    podsumowanie->AddProp(QStringLiteral("50 Zaniechanie poboru"), m, QStringLiteral("p50_ZaniechaniePoboru"), pkZlGr, ro);
    podsumowanie->AddProp(QStringLiteral("52 Zakup kasy do zwrotu/przeniesienia"), m,
                          QStringLiteral("p52_ZakupKasyDoZwrotuPrzeniesienia"), pkZlGr, ro);
    podsumowanie->AddProp(QStringLiteral("54 Kwota do zwrotu"), m, QStringLiteral("p54_Zwrot"), pkZlGr, ro);
    podsumowanie->AddProp(QStringLiteral("540 - w ciągu 15 dni (v3)"), m, QStringLiteral("p540_Zwrot15"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("55 - na rachunek VAT"), m, QStringLiteral("p55_ZwrotNaRachunekVAT"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("56 - w ciągu 25 dni"), m, QStringLiteral("p56_Zwrot25dni"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("560 - w ciągu 40 dni (v3)"), m, QStringLiteral("p560_Zwrot40"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("57 - w ciągu 60 dni (v2)"), m, QStringLiteral("p57_Zwrot60dni"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("58 - w ciągu 180 dni"), m, QStringLiteral("p58_Zwrot180dni"), pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("59 Zaliczenie na przyszłe zobowiązania"), m, QStringLiteral("p59_DoZaliczenia"),
                          pkBoolean, ro);
    podsumowanie->AddProp(QStringLiteral("60 Kwota do zaliczenia"), m, QStringLiteral("p60_DoZaliczenia"), pkZlGr, ro);
    podsumowanie->AddProp(QStringLiteral("61 Rodzaj przyszłego zobowiązania"), m, QStringLiteral("p61_DoZaliczeniaNaCo"),
                          pkString, ro);
    podsumowanie->AddProp(QStringLiteral("Podatek zapłacono"), m, QStringLiteral("PodatekZaplacony"), pkBoolean, false);
    podsumowanie->AddProp(QStringLiteral("Data zapłaty podatku"), m, QStringLiteral("_DataZaplatyPodatku"), pkDataStosunek,
                          false);
    podsumowanie->AddProp(QStringLiteral("Nazwa JPK"), m, QStringLiteral("NazwaJPK"), pkString, true);
    podsumowanie->AddProp(QStringLiteral("Data pliku JPK"), m, QStringLiteral("DataPlikuJPK"), pkDataCzas, true);
    podsumowanie->AddProp(QStringLiteral("Data zasysania"), m, QStringLiteral("_DataZassania"), pkDataCzas, true);
    podsumowanie->AddProp(QStringLiteral("UPO"), m, QStringLiteral("jpk_Upo"), pkString, false);
    // closing and opening are the month's own operations, with their refresh and checks
    podsumowanie->AddProp(QStringLiteral("Miesiąc zamknięty"), m, QStringLiteral("Zamkniety"), pkBoolean, true);
    podsumowanie->Rebuild();
}

void TeVAT_JPK::WczytajDaneUzytkownika()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u)
        return;
    const TDane* d = u->Dane();
    eNIP->setText(d->NIP());
    eImie->setText(d->Imie());
    eNazwisko->setText(d->Nazwisko());
    eDataUrodzenia->SetDate(d->DataUrodzenia());
    eEmailDlaUrzedu->setText(d->EmailDlaUrzedu());
    eTelefonDlaUrzedu->setText(d->KontaktDlaUrzedu());
    // A company's legal form already says it is no natural person; its name is the full name.
    cbOsobaNiefizyczna->setChecked(JPKOsobaNiefizyczna(*u));
    eNazwaPelna->setText(JPKNazwaPelna(*u));
}

void TeVAT_JPK::StosujOsobeNiefizyczna()
{
    const bool niefizyczna = cbOsobaNiefizyczna->isChecked();
    eImie->SetRequired(!niefizyczna);
    eNazwisko->SetRequired(!niefizyczna);
    eDataUrodzenia->SetRequired(!niefizyczna);
    eNazwaPelna->SetRequired(niefizyczna);
}

void TeVAT_JPK::bZastosujDaneClick()
{
    if (!MsgAskJoin({QStringLiteral("Czy zapisać te zmiany w danych użytkownika?")}))
        return;
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u)
        return;
    u->Lock();
    try {
        TDane* d = u->Dane();
        const bool zmiana = d->Imie() != eImie->text() || d->Nazwisko() != eNazwisko->text() ||
                            d->DataUrodzenia() != eDataUrodzenia->GetDate() ||
                            d->EmailDlaUrzedu() != eEmailDlaUrzedu->text() ||
                            d->KontaktDlaUrzedu() != eTelefonDlaUrzedu->text();
        d->SetImie(eImie->text());
        d->SetNazwisko(eNazwisko->text());
        d->SetDataUrodzenia(eDataUrodzenia->GetDate());
        d->SetEmailDlaUrzedu(eEmailDlaUrzedu->text());
        d->SetKontaktDlaUrzedu(eTelefonDlaUrzedu->text());
        u->SetJPK_NazwaPelna(eNazwaPelna->text());
        u->SetJPK_OsobaNiefizyczna(cbOsobaNiefizyczna->isChecked());
        if (zmiana)
            u->SetModified(true);
    } catch (...) {
        u->Unlock();
        throw;
    }
    u->Unlock();
}

void TeVAT_JPK::bZastosujClick()
{
    podsumowanie->ApplyEdits();
    bAktualizujPola->setVisible(!miesiac_->Zamkniety());
    OdswiezTytul();
}

void TeVAT_JPK::bAktualizujPolaClick()
{
    miesiac_->SprawdzEdycje();
    if (!MsgAskJoin({QStringLiteral("Czy zaktualizować kwoty JPK?"), jpkLinia,
                     QStringLiteral("Aktualizacja następuje automatycznie przy zamykaniu miesiąca.")}))
        return;
    miesiac_->AktualizujPolaJPK();
    Odswiez();
}

void TeVAT_JPK::ZamknijMiesiacClick()
{
    miesiac_->Zamknij();
    Odswiez();
    OdswiezTytul();
}

void TeVAT_JPK::OtworzMiesiacClick()
{
    miesiac_->Otworz();
    Odswiez();
    OdswiezTytul();
}

void TeVAT_JPK::DrukujDeklaracjeClick() { DrukujTabele(sgDeklaracja, miesiac_->NazwaMiesiaca(), 1); }

void TeVAT_JPK::bWeryfikujClick()
{
    TPoprawnoscKsiegowania w;
    miesiac_->WeryfikujKsiegowanie(w);
    MsgInfo(TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *miesiac_));
}

void TeVAT_JPK::tsBrudnopisShow()
{
    bBrudnopisJPK->SetCaption(JoinValues(QStringLiteral(" "), {QStringLiteral("Brudnopis pliku"), miesiac_->TypJPK()}));
    mJPK->clear();
}

void TeVAT_JPK::bBrudnopisJPKClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TKursor {
        ~TKursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    if (miesiac_->Miesiac() < EncodeDateTime(2020, 10, 1)) {
        mJPK->clear();
        lbZapisanyPlik->SetCaption(QString());
        return;
    }
    TZlecenieJPK_V7 z;
    z.Wersja = miesiac_->WersjaJPK();
    z.Fiskalny = false;
    z.Cichy = true;
    TWynikJPK_V7 w;
    GenerujJPK_V7(*miesiac_, z, w);
    if (w.Wygenerowany) {
        mJPK->setPlainText(w.TrescXML);
        lbZapisanyPlik->SetCaption(JoinValues(QStringLiteral(" "),
                                              {QStringLiteral("To jest brudnopis "), miesiac_->TypJPK(), QStringLiteral(" za "),
                                               miesiac_->NazwaMiesiaca(), jpkLinia,
                                               QStringLiteral("Plik został wygenerowany na bieżąco. Zawartość JPK przesłanego "
                                                              "do fiskusa może być inna.")}));
    } else {
        mJPK->setPlainText(w.TrescBledu);
        lbZapisanyPlik->SetCaption(QString());
    }
}

void TeVAT_JPK::bBrudnopisJPK_V7Click()
{
    mJPK->clear();
    const TwoxInputCheckResult r = woxInputCheck(
        JoinValues(QStringLiteral(" "), {QStringLiteral("Zapisz"), miesiac_->TypJPK(), QStringLiteral(" za "), miesiac_->NazwaMiesiaca()}),
        jpkFiskalnyNapis, false, QStringLiteral("Korekta ewidencji"), false, QStringLiteral("Korekta deklaracji"), false);
    if (!r.ok)
        return;
    GenerujBrudnopis(r.check1, r.check2, r.check3);
}

void TeVAT_JPK::GenerujBrudnopis(bool fiskalny, bool korektaEwidencji, bool korektaDeklaracji)
{
    TZlecenieJPK_V7 z;
    z.Wersja = miesiac_->WersjaJPK();
    z.Fiskalny = fiskalny;
    z.Rodzaj = (korektaEwidencji ? 1 : 0) + (korektaDeklaracji ? 2 : 0);
    z.Cichy = false;
    TWynikJPK_V7 w;
    GenerujJPK_V7(*miesiac_, z, w);
    if (w.Wygenerowany) {
        mJPK->setPlainText(w.TrescXML);
        lbZapisanyPlik->SetCaption(QStringLiteral("Zapisany plik zobaczysz w module JPK."));
    } else {
        mJPK->setPlainText(w.TrescBledu);
    }
    OdswiezTytul();
}

void TeVAT_JPK::tsFiskalnyShow()
{
    lbZapisanyPlik->SetCaption(FirstNonEmpty(miesiac_->ZapisanyPlikJPK(), QStringLiteral("Plik JPK nie był jeszcze zapisywany.")));
    mJPK->clear();
    bFiskalnyJPK_V7M->SetCaption(JoinValues(QStringLiteral(" "), {QStringLiteral("Wygeneruj fiskalny"), miesiac_->TypJPK()}));
    const QSignalBlocker blokada(tcPliki);
    while (tcPliki->count() > 0)
        tcPliki->removeTab(0);
    tcPliki->addTab(QStringLiteral("Fiskalny"));
    for (int i = 0; i < miesiac_->IleKorekt(); ++i)
        tcPliki->addTab(QFileInfo(miesiac_->PlikKorekty(i)).fileName());
    tcPliki->setCurrentIndex(0);
    tcPlikiChange();
}

void TeVAT_JPK::tcPlikiChange()
{
    const int i = tcPliki->currentIndex();
    if (i < 0) {
        mFiskalnyJPK->clear();
    } else if (i == 0) {
        if (miesiac_->JestPlikFiskalny())
            mFiskalnyJPK->setPlainText(jpkTekstPliku(miesiac_->PlikFiskalny()));
        else
            mFiskalnyJPK->setPlainText(JoinValues(
                QStringLiteral(" "), {QStringLiteral("Za"), miesiac_->NazwaMiesiaca(),
                                      QStringLiteral("jeszcze nie wygenerowano fiskalnego pliku JPK. Wygeneruj taki plik, "
                                                     "zobaczysz go w tym miejscu.")}));
    } else {
        mFiskalnyJPK->setPlainText(jpkTekstPliku(miesiac_->PlikKorekty(i - 1)));
    }
}

void TeVAT_JPK::bFiskalnyJPKClick()
{
    if (!miesiac_->Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc"), miesiac_->NazwaMiesiaca(),
                           QStringLiteral("nie jest zamknięty, nie można wygenerować fiskalnego JPK."), jpkLinia,
                           QStringLiteral("Sprawdź kompletność danych, zaktualizuj pola JPK, zamknij miesiąc."), jpkLinia,
                           QStringLiteral("Następnie spróbuj ponownie.")});
    mJPK->clear();
    TwoxFlexInputBoxResult r;
    const bool korekta = miesiac_->Korekta();
    woxInputBox(JoinValues(QStringLiteral(" "), {QStringLiteral("Zapisz fiskalny "), miesiac_->TypJPK(), QStringLiteral(" za "),
                                                miesiac_->NazwaMiesiaca()}),
                QStringLiteral("Nazwa pliku (nie zmieniaj!)"), miesiac_->PlikFiskalny(), QString(), QString(), QString(),
                QString(), QString(), 0, QString(), Currency(), jpkFiskalnyNapis, true, QStringLiteral("Korekta ewidencji"),
                korekta, QStringLiteral("Korekta deklaracji"), korekta, r);
    if (r.ok)
        GenerujFiskalny(r.text1, r.check1, r.check2, r.check3);
    tsFiskalnyShow();
}

void TeVAT_JPK::GenerujFiskalny(const QString& plik, bool fiskalny, bool korektaEwidencji, bool korektaDeklaracji)
{
    // the fiscal file is written only from a closed month, whatever asked for it
    if (!miesiac_->Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc"), miesiac_->NazwaMiesiaca(),
                           QStringLiteral("nie jest zamknięty, nie można wygenerować fiskalnego JPK.")});
    TZlecenieJPK_V7 z;
    z.Wersja = miesiac_->WersjaJPK();
    z.Fiskalny = fiskalny;
    z.Rodzaj = (korektaEwidencji ? 1 : 0) + (korektaDeklaracji ? 2 : 0);
    z.NazwaPliku = plik;
    z.Cichy = false;
    TWynikJPK_V7 w;
    GenerujJPK_V7(*miesiac_, z, w);
    if (!w.Wygenerowany && !w.TrescBledu.isEmpty())
        mJPK->setPlainText(w.TrescBledu);
    tsFiskalnyShow();
}

void TeVAT_JPK::bWalidacjaClick()
{
    const QString plik = miesiac_->PlikFiskalny();
    if (!QFileInfo::exists(plik))
        MsgErrorAbortJoin({QStringLiteral("Nie ma zapisanego pliku JPK!")});
    ValidateXmlFile(plik);
}

void TeVAT_JPK::tsWysylkaShow()
{
    if (edgeJPK->Active())
        return;
    edgeJPK->OnGotActivated = [this](TwoxEdge*) { RunHandler([this] { edgeGotowy(); }); };
    // a flat control over a remote page: no host objects and no web messages
    edgeJPK->Otworz(AdresWysylkiJPK(), true, true);
}

void TeVAT_JPK::edgeGotowy()
{
    edgeJPK->Settings.HostObjectsAllowed = false;
    edgeJPK->Settings.WebMessages = false;
    edgeJPK->Settings.DefaultScriptDialogs = true;
    edgeJPK->ApplyEngineSettings();
    edgeJPK->OnPobranie = [this](TwoxEdge*, TwoxEdgePobranie& p) { return pobieranie(p); };
}

bool TeVAT_JPK::pobieranie(TwoxEdgePobranie& pobranie)
{
    // what this window's page fetches (the UPO) goes to the month's JPK folder
    if (!miesiac_)
        return false;
    const QString folder = miesiac_->FolderJPK();
    QDir().mkpath(folder);
    pobranie.Folder = folder;
    pobranie.FileName = SafeDownloadName(pobranie.FileName);
    return true;
}

void TeVAT_JPK::bPokazFolderClick()
{
    const QString folder = miesiac_->FolderJPK();
    QDir().mkpath(folder);
    ShellOpen(folder);
}

void TeVAT_JPK::bNumerReferencyjnyClick()
{
    TDateTime data = miesiac_->GetMegaDateTime(8);
    if (data == 0)
        data = Date();
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Zapisz numer referencyjny"), QStringLiteral("Numer referencyjny"), miesiac_->GetMegaString(13),
                QString(), QString(), QString(), QString(), QStringLiteral("Data wysłania JPK"), data, QString(), Currency(),
                QString(), false, QString(), false, QString(), false, r);
    if (r.ok)
        ZapiszNumerReferencyjny(r.text1, r.date1);
}

void TeVAT_JPK::ZapiszNumerReferencyjny(const QString& numer, TDateTime data)
{
    miesiac_->Lock();
    try {
        miesiac_->SetMegaString(13, numer.trimmed());
        miesiac_->SetMegaDateTime(8, data);
    } catch (...) {
        miesiac_->Unlock();
        throw;
    }
    miesiac_->Unlock();
}
