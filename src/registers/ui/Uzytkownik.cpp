#include "registers/ui/Uzytkownik.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "registers/algo.h"
#include "registers/algoTabele.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "store/woxOpisDanych.h"
#include "ui/woxEdit.h"
#include "ui/woxGroupBox.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

} // namespace

TeUzytkownik::TeUzytkownik(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dane użytkownika"));
    auto* outer = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    outer->addWidget(pc);

    auto* tsDane = new QWidget(pc);
    auto* g = new QGridLayout(tsDane);
    int row = 0;
    auto* znajdz = new QPushButton(QStringLiteral("Znajdź"), tsDane);
    auto* pmZnajdz = new QMenu(this);
    QAction* biala = pmZnajdz->addAction(QStringLiteral("Znajdź podatnika VAT"));
    QAction* regon = pmZnajdz->addAction(QStringLiteral("Uzupełnij z REGON"));
    pmZnajdz->addSeparator();
    QAction* klucz = pmZnajdz->addAction(QStringLiteral("Klucz usługi REGON (GUS)..."));
    znajdz->setMenu(pmZnajdz);
    g->addWidget(znajdz, row, 3);
    eNIP = TwoxEdit::Opisany(tsDane, QStringLiteral("Numer NIP:"), algoNIP);
    eNIP->SetRequired(true);
    g->addWidget(eNIP, row, 0);
    eFirma = TwoxEdit::Opisany(tsDane, QStringLiteral("Nazwa firmy:"));
    eFirma->SetRequired(true);
    g->addWidget(eFirma, row++, 1, 1, 2);
    eAdres = TwoxEdit::Opisany(tsDane, QStringLiteral("Adres:"));
    eAdres->SetRequired(true);
    eAdres->SetEmptyText(QStringLiteral("ulica, nr domu"));
    eKod = TwoxEdit::Opisany(tsDane, QStringLiteral("Kod:"));
    eMiasto = TwoxEdit::Opisany(tsDane, QStringLiteral("Miasto:"));
    eKraj = TwoxEdit::Opisany(tsDane, QStringLiteral("Kraj:"), algoKrajISO, 2);
    eKraj->SetRequired(true);
    eKraj->SetEmptyText(QStringLiteral("PL"));
    eKorAdres = TwoxEdit::Opisany(tsDane, QStringLiteral("Adres:"));
    eKorKod = TwoxEdit::Opisany(tsDane, QStringLiteral("Kod:"));
    eKorMiasto = TwoxEdit::Opisany(tsDane, QStringLiteral("Miasto:"));
    eKorKraj = TwoxEdit::Opisany(tsDane, QStringLiteral("Kraj:"));
    eTelefon = TwoxEdit::Opisany(tsDane, QStringLiteral("Telefon:"), algoTelefon, 30);
    eTelefon2 = TwoxEdit::Opisany(tsDane, QStringLiteral("Telefon 2:"), algoTelefon, 30);
    eTelefon3 = TwoxEdit::Opisany(tsDane, QStringLiteral("Telefon 3:"), algoTelefon, 30);
    eEmail = TwoxEdit::Opisany(tsDane, QStringLiteral("Email:"), algoEmail);
    eEmail2 = TwoxEdit::Opisany(tsDane, QStringLiteral("Email 2:"));
    eEmail3 = TwoxEdit::Opisany(tsDane, QStringLiteral("Email 3:"));
    eNumerKonta = TwoxEdit::Opisany(tsDane, QStringLiteral("Numer konta:"), algoIBAN);
    eNumerKonta->SetRequired(true);
    eDrugieKonto = TwoxEdit::Opisany(tsDane, QStringLiteral("Drugi numer konta:"), algoIBAN);
    eTrzecieKonto = TwoxEdit::Opisany(tsDane, QStringLiteral("Trzeci numer konta:"), algoIBAN);
    eSWIFT = TwoxEdit::Opisany(tsDane, QStringLiteral("SWIFT"));
    eOpisKonta = TwoxEdit::Opisany(tsDane, QStringLiteral("Opis konta:"));
    eOpisDrugiegoKonta = TwoxEdit::Opisany(tsDane, QStringLiteral("Opis konta 2:"));
    eOpisTrzeciegoKonta = TwoxEdit::Opisany(tsDane, QStringLiteral("Opis konta 3:"));
    eBDO = TwoxEdit::Opisany(tsDane, QStringLiteral("BDO:"), algoBDO);
    eKRS = TwoxEdit::Opisany(tsDane, QStringLiteral("KRS"), algoKRS);
    eREGON = TwoxEdit::Opisany(tsDane, QStringLiteral("REGON"), algoREGON);
    // each group of fields in its own captioned frame: the two addresses are told apart
    struct Grupa {
        QString podpis;
        QList<QList<T_woxEdit*>> wiersze;
    };
    const Grupa grupy[] = {
        {QStringLiteral("Adres:"), {{eAdres, eKod, eMiasto, eKraj}}},
        {QStringLiteral("Adres korespondencyjny:"), {{eKorAdres, eKorKod, eKorMiasto, eKorKraj}}},
        {QStringLiteral("Dane kontaktowe:"), {{eTelefon, eTelefon2, eTelefon3}, {eEmail, eEmail2, eEmail3}}},
        {QStringLiteral("Numer rachunku bankowego:"),
         {{eNumerKonta, eOpisKonta, eSWIFT}, {eDrugieKonto, eOpisDrugiegoKonta}, {eTrzecieKonto, eOpisTrzeciegoKonta}}},
        {QStringLiteral("Rejestry:"), {{eBDO, eKRS, eREGON}}},
    };
    for (const Grupa& grupa : grupy) {
        auto* ramka = new TwoxGroupBox(tsDane);
        ramka->SetCaption(grupa.podpis);
        auto* siatka = new QGridLayout(ramka);
        siatka->setContentsMargins(8, 26, 8, 8);
        int w = 0;
        for (const auto& r : grupa.wiersze) {
            int col = 0;
            for (T_woxEdit* e : r)
                siatka->addWidget(e, w, col++);
            ++w;
        }
        g->addWidget(ramka, row++, 0, 1, 4);
    }
    for (T_woxEdit* konto : {eNumerKonta, eDrugieKonto, eTrzecieKonto}) {
        konto->SetEmptyText(QStringLiteral("Numer konta w formacie IBAN"));
        konto->SetButton(true);
        konto->OnButtonClick = [](T_woxEdit* e) {
            RunHandler([e] {
                if (OpisBankuKonta && !e->text().isEmpty())
                    MsgInfo(OpisBankuKonta(e->text()));
            });
        };
    }
    pc->addTab(tsDane, QStringLiteral("Dane do KSEF"));

    auto* tsInnedane = new QWidget(pc);
    auto* h = new QGridLayout(tsInnedane);
    bUrzadPIT = new QPushButton(QStringLiteral("Urząd skarbowy dla PIT"), tsInnedane);
    bUrzadVAT = new QPushButton(QStringLiteral("Urząd skarbowy dla VAT"), tsInnedane);
    bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), tsInnedane);
    cbKsiegowanieDomyslne = new QPushButton(QStringLiteral("Domyślne formuły księgowania"), tsInnedane);
    h->addWidget(bUrzadPIT, 0, 0);
    h->addWidget(bUrzadVAT, 0, 1);
    h->addWidget(bZalaczniki, 4, 0);
    h->addWidget(cbKsiegowanieDomyslne, 4, 1);
    osoba = new TwoxPropGrid(tsInnedane);
    urzad = new TwoxPropGrid(tsInnedane);
    podatki = new TwoxPropGrid(tsInnedane);
    h->addWidget(osoba, 1, 0);
    h->addWidget(urzad, 1, 1);
    h->addWidget(podatki, 1, 2);
    eUwagi = TwoxEdit::Opisany(tsInnedane, QStringLiteral("Uwagi:"));
    eKontoPodatkowe = TwoxEdit::Opisany(tsInnedane, QStringLiteral("Konto podatkowe:"), algoIBAN);
    eKontoPodatkowe->SetReadOnly(true);
    eKontoZUS = TwoxEdit::Opisany(tsInnedane, QStringLiteral("Konto ZUS:"), algoIBAN);
    eKontoZUS->SetReadOnly(true);
    h->addWidget(eUwagi, 2, 0, 1, 3);
    h->addWidget(eKontoPodatkowe, 3, 0);
    h->addWidget(eKontoZUS, 3, 1);
    pc->addTab(tsInnedane, QStringLiteral("Inne dane"));

    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    outer->addWidget(bGotowe);

    pola_ = {{eFirma, TDane::dt_Firma}, {eKraj, TDane::dt_Kraj}, {eAdres, TDane::dt_Adres}, {eKod, TDane::dt_Kod},
             {eMiasto, TDane::dt_Miasto}, {eKorKraj, TDane::dt_KrajWysylki}, {eKorAdres, TDane::dt_AdresWysylki},
             {eKorKod, TDane::dt_KodWysylki}, {eKorMiasto, TDane::dt_MiastoWysylki}, {eEmail, TDane::dt_email},
             {eTelefon, TDane::dt_telefon}, {eTelefon2, TDane::dt_komorka}, {eTelefon3, TDane::dt_faks},
             {eNumerKonta, TDane::dt_Konto}, {eDrugieKonto, TDane::dt_DrugieKonto},
             {eTrzecieKonto, TDane::dt_TrzecieKonto}, {eOpisKonta, TDane::dt_OpisKonta},
             {eOpisDrugiegoKonta, TDane::dt_OpisDrugiegoKonta}, {eOpisTrzeciegoKonta, TDane::dt_OpisTrzeciegoKonta},
             {eSWIFT, TDane::dt_SWIFT}, {eREGON, TDane::dt_Regon}, {eBDO, TDane::dt_BDO}, {eKRS, TDane::dt_KRS}};

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { bZalacznikiClick(); }); });
    connect(cbKsiegowanieDomyslne, &QPushButton::clicked, this,
            [this] { RunHandler([this] { cbKsiegowanieDomyslneClick(); }); });
    connect(biala, &QAction::triggered, this, [this] { RunHandler([this] { SprawdBiaList1Click(); }); });
    connect(regon, &QAction::triggered, this, [this] { RunHandler([this] { bSzukajGUSClick(); }); });
    connect(klucz, &QAction::triggered, this, [this] { RunHandler([this] { EdytujKluczRegon(this); }); });
    connect(eNIP, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eNIPExit(); }); });
    connect(bUrzadPIT, &QPushButton::clicked, this, [this] { RunHandler([this] { WybierzUrzad(true); }); });
    connect(bUrzadVAT, &QPushButton::clicked, this, [this] { RunHandler([this] { WybierzUrzad(false); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this](int index) {
        if (poprzedniaZakladka_ == 0 && index != 0 && gotowy_) {
            // Leaving the party data needs its required fields, checked while they show.
            QSignalBlocker block(pc);
            pc->setCurrentIndex(0);
            QString missing;
            if (!SprawdzWymagane(&missing)) {
                MsgBox(QStringLiteral("Uzupełnij wymagane pola!\n") + missing, mkError);
                return;
            }
            pc->setCurrentIndex(index);
        }
        poprzedniaZakladka_ = index;
        if (index == 1)
            tsInnedaneShow();
    });
}

void TeUzytkownik::Ustaw(TUzytkownik* User) { user_ = User; }

void TeUzytkownik::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!gotowy_)
        RunHandler([this] { FormShow(); });
}

void TeUzytkownik::PokazDane()
{
    const TDane& d = *user_->Dane();
    for (const Pole& p : pola_)
        p.edit->setText(d.Tekst(TDane::TPoleTekstu(p.pole)));
}

void TeUzytkownik::ZapiszDane() { zapiszDo(*user_->Dane()); }

void TeUzytkownik::zapiszDo(TDane& d)
{
    d.Lock();
    try {
        d.SetNIP(eNIP->text());
        for (const Pole& p : pola_)
            d.SetTekst(TDane::TPoleTekstu(p.pole), p.edit->text());
    } catch (...) {
        d.Unlock();
        throw;
    }
    d.Unlock();
}

void TeUzytkownik::ZbudujSiatki()
{
    TDane* d = user_->Dane();
    osoba->ClearItems();
    osoba->AddProp(QStringLiteral("Imię"), d, QStringLiteral("Imie"), pkString, false);
    osoba->AddProp(QStringLiteral("Nazwisko"), d, QStringLiteral("Nazwisko"), pkString, false);
    osoba->AddPropKind(QStringLiteral("PESEL"), d, QStringLiteral("PESEL"), pkString, algoPESEL, false);
    osoba->AddProp(QStringLiteral("Data urodzenia"), d, QStringLiteral("DataUrodzenia"), pkData, false);
    osoba->AddProp(QStringLiteral("Osoba fizyczna"), d, QStringLiteral("OsobaFizyczna"), pkBoolean, false);
    osoba->AddNaglowek(QStringLiteral("DOWÓD OSOBISTY"));
    osoba->AddProp(QStringLiteral("Dowód osobisty"), d, QStringLiteral("Dowod"), pkString, false);
    osoba->AddProp(QStringLiteral("Wydany przez"), d, QStringLiteral("DowodWystawca"), pkString, false);
    osoba->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DowodDataW"), pkString, false);
    osoba->AddNaglowek(QStringLiteral("PRAWO JAZDY"));
    osoba->AddProp(QStringLiteral("Numer dokumentu"), d, QStringLiteral("Prawko"), pkString, false);
    osoba->AddProp(QStringLiteral("Kategoria prawa jazdy"), d, QStringLiteral("PrawkoKategoria"), pkString, false);
    osoba->AddProp(QStringLiteral("- data ważności"), d, QStringLiteral("PrawkoDataWaznosci"), pkString, false);
    osoba->AddProp(QStringLiteral("Paszport"), d, QStringLiteral("Paszport"), pkString, false);
    osoba->Rebuild();

    urzad->ClearItems();
    urzad->AddNaglowek(QStringLiteral("URZĄD SKARBOWY"));
    urzad->AddProp(QStringLiteral("Urząd skarbowy dla PIT"), d, QStringLiteral("UrzadSkarbowy_PIT"), pkString, false);
    urzad->AddProp(QStringLiteral("- kod urzędu"), d, QStringLiteral("KodUrzedu_PIT"), pkString, false);
    urzad->AddProp(QStringLiteral("Urząd skarbowy dla VAT"), d, QStringLiteral("UrzadSkarbowy_VAT"), pkString, false);
    urzad->AddProp(QStringLiteral("- kod urzędu"), d, QStringLiteral("KodUrzedu_VAT"), pkString, false);
    urzad->AddNaglowek(QStringLiteral("KSIĘGOWOŚĆ"));
    urzad->AddProp(QStringLiteral("- dane pełnomocnika"), d, QStringLiteral("Pelnomocnik"), pkString, false);
    urzad->AddPropKind(QStringLiteral("Kontakt dla US (telefon)"), d, QStringLiteral("KontaktDlaUrzedu"), pkString,
                       algoTelefon, false);
    urzad->AddPropKind(QStringLiteral("Kontakt dla US (e-mail)"), d, QStringLiteral("EmailDlaUrzedu"), pkString,
                       algoEmail, false);
    urzad->Rebuild();

    podatki->ClearItems();
    podatki->AddNaglowek(QStringLiteral("Działalność gospodarcza"));
    podatki->AddProp(QStringLiteral("Miejsce działalności"), d, QStringLiteral("MiejsceDzialalnosci"), pkString, false);
    podatki->AddProp(QStringLiteral("Rodzaj działalności"), d, QStringLiteral("RodzajDzialalnosci"), pkString, false);
    podatki->AddKlasyfikacja(QStringLiteral("Kod PKD"), d, QStringLiteral("PKD"), KlasyfikacjaPKD(), false);
    podatki->AddProp(QStringLiteral("Podatek liniowy"), user_, QStringLiteral("PIT_Liniowy"), pkBoolean, false);
    podatki->Rebuild();
}

void TeUzytkownik::FormShow()
{
    pc->setCurrentIndex(0);
    PokazDane();
    eNIP->setText(user_->Dane()->NIP());
    eUwagi->setText(user_->Uwagi());
    ZbudujSiatki();
    gotowy_ = true;
}

void TeUzytkownik::bGotoweClick()
{
    SprawdzWymagane(nullptr);
    // checked on a copy holding the edits: after "no" the user's record is as it was
    TDane proba;
    proba.CopyFrom(user_->Dane());
    zapiszDo(proba);
    TSprawdzDane check;
    SprawdzDane(&proba, true, check);
    if (!check.OK &&
        !MsgAsk(QStringLiteral("Czy chcesz kontynuować? Niektóre dane mogą nie być prawidłowe.\n") + check.Uwagi))
        AbortMsg();
    ZapiszDane();
    user_->SetUwagi(eUwagi->text());
    accept();
}

void TeUzytkownik::eNIPExit()
{
    if (SprawdzNIP(eNIP->text()))
        user_->Dane()->SetNIP(eNIP->text());
    if (user_->HasNoStore() && SprawdzNIP(eNIP->text(), true) && eFirma->text().isEmpty())
        SprawdBiaList1Click();
}

void TeUzytkownik::SprawdBiaList1Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TRozpoznajBialaLista b;
    const bool found = PodatnikZBialejListy(eNIP->text(), b);
    QGuiApplication::restoreOverrideCursor();
    if (!found)
        return;
    eFirma->setText(b.Firma);
    eREGON->setText(b.Regon);
    eKRS->setText(b.KRS);
    eAdres->setText(b.Adres);
    eKraj->setText(QStringLiteral("PL"));
    eNumerKonta->setText(b.Konto);
    eDrugieKonto->setText(b.DrugieKonto);
    eTrzecieKonto->setText(b.TrzecieKonto);
}

void TeUzytkownik::bSzukajGUSClick()
{
    if (!SprawdzNIP(eNIP->text()))
        MsgErrorAbort(QStringLiteral("Musisz podać poprawny numer NIP!\n"
                                     "Weryfikacja jest dostępna tylko dla polskich numerów NIP."));
    user_->Dane()->SetNIP(eNIP->text());
    // the register is asked by the ten digits: "PL", dashes and blanks are how it was typed
    QString cyfry;
    for (const QChar c : eNIP->text())
        if (c.isDigit())
            cyfry += c;
    TRegonResult r;
    PobierzDaneRegonKontrahenta(cyfry, 40, r);
    if (!r.OK) {
        MsgErrorAbort(QStringLiteral("Nie znalazłem takich danych w serwisie REGON.\n%1\n%2\n%3")
                          .arg(eNIP->text(), r.Blad, r.OdpowiedzTekst));
    }
    const TRegonDane& g = r.Dane;
    if (MsgAsk(QStringLiteral("Czy wprowadzić dane użytkownika?\n%1 · %2\n%3 · %4 %5\n%6")
                   .arg(g.NIP, g.Nazwa, g.Ulica, g.Kod, g.Miasto, r.Blad))) {
        user_->WczytajZRegon(g);
        PokazDane();
    }
}

void TeUzytkownik::WybierzUrzad(bool pit)
{
    TDane* d = user_->Dane();
    TWybierzUrzad w;
    try {
        WybierzUrzadSkarbowy(pit ? QStringLiteral("Wybierz urząd skarbowy dla PIT")
                                 : QStringLiteral("Wybierz urząd skarbowy dla VAT"),
                             pit ? d->KodUrzedu_PIT() : d->KodUrzedu_VAT(),
                             pit ? d->UrzadSkarbowy_PIT() : d->UrzadSkarbowy_VAT(), w);
    } catch (...) {
        ZbudujSiatki();
        throw;
    }
    if (w.OK) {
        d->Lock();
        if (pit) {
            d->SetKodUrzedu_PIT(w.Kod);
            d->SetUrzadSkarbowy_PIT(w.Nazwa);
        } else {
            d->SetKodUrzedu_VAT(w.Kod);
            d->SetUrzadSkarbowy_VAT(w.Nazwa);
        }
        d->Unlock();
    }
    ZbudujSiatki();
}

void TeUzytkownik::tsInnedaneShow()
{
    eKontoZUS->setText(user_->KontoZUS());
    eKontoPodatkowe->setText(user_->KontoPodatkowe());
}

bool TeUzytkownik::Edytuj(TUzytkownik* User)
{
    if (!User)
        return false;
    TeUzytkownik w;
    w.Ustaw(User);
    return w.exec() == QDialog::Accepted;
}

void ZainstalujEdytorUzytkownika()
{
    EdytujUzytkownikaProc = [](TUzytkownik& user) { return TeUzytkownik::Edytuj(&user); };
}

void TeUzytkownik::bZalacznikiClick() { user_->PokazZalaczniki(); }

void TeUzytkownik::cbKsiegowanieDomyslneClick()
{
    if (!EdytujKsiegowanieProc)
        FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
    EdytujKsiegowanieProc(*user_);
    ZbudujSiatki();
}

bool EdytujKluczRegon(QWidget* owner)
{
    QDialog okno(owner);
    okno.setObjectName(QStringLiteral("TeKluczRegon"));
    okno.setWindowTitle(QStringLiteral("Klucz usługi REGON (GUS)"));
    auto* uklad = new QVBoxLayout(&okno);
    const QString zapisany = KluczRegonUkryty();
    // the stored key is never shown: only its last characters, to tell which one it is
    uklad->addWidget(new QLabel(zapisany.isEmpty() ? QStringLiteral("Nie ma zapisanego klucza.")
                                                   : QStringLiteral("Zapisany klucz: ") + zapisany,
                                &okno));
    uklad->addWidget(new QLabel(QStringLiteral("Nowy klucz użytkownika usługi BIR (pusty: usuń zapisany klucz):"), &okno));
    auto* eKlucz = new QLineEdit(&okno);
    eKlucz->setObjectName(QStringLiteral("eKlucz"));
    eKlucz->setEchoMode(QLineEdit::Password);
    uklad->addWidget(eKlucz);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &okno);
    przyciski->button(QDialogButtonBox::Save)->setText(QStringLiteral("Zapisz"));
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &okno, &QDialog::accept);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &okno, &QDialog::reject);
    uklad->addWidget(przyciski);
    if (okno.exec() != QDialog::Accepted)
        return false;
    // kept sealed with the user's own secret, as every service key
    UstawKluczRegon(eKlucz->text());
    return true;
}
