#include "registers/ui/Dane.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxStrings.h"
#include "registers/algo.h"
#include "registers/algoKraje.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "store/woxCommonObject.h"
#include "store/woxOpisDanych.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

std::function<bool(QString& miasto, QString& adres, QString& numer)> TeDane::PytanieOAdres;

namespace {

bool danePytajOAdres(QString& miasto, QString& adres, QString& numer)
{
    if (TeDane::PytanieOAdres)
        return TeDane::PytanieOAdres(miasto, adres, numer);
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Znajdź kod pocztowy"), QStringLiteral("Miasto"), miasto, QStringLiteral("Adres"), adres,
                QStringLiteral("Numer domu"), numer, QString(), 0, QString(), Currency(), QString(), false, QString(),
                false, QString(), false, r);
    if (!r.ok)
        return false;
    miasto = r.text1;
    adres = r.text2;
    numer = r.text3;
    return true;
}

} // namespace

TeDane::TeDane(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dane"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto put = [&](QWidget* w, int col, int span = 1) { grid->addWidget(w, row, col, 1, span); };

    eFirma = TwoxEdit::Opisany(this, QStringLiteral("Nazwa:"));
    eFirma->SetRequired(true);
    eFirma->SetEmptyText(QStringLiteral("Nazwa firmy lub imię i nazwisko"));
    put(eFirma, 0, 4);
    ++row;
    eNIP = TwoxEdit::Opisany(this, QStringLiteral("NIP:"));
    put(eNIP, 0);
    cbUnijny = new QCheckBox(QStringLiteral("unijny:"), this);
    put(cbUnijny, 1);
    eKrajUE = TwoxEdit::Opisany(this, QStringLiteral("Kraj UE:"), algoKrajUE, 2);
    eKrajUE->SetButton(true);
    put(eKrajUE, 2);
    eNIP_UE = TwoxEdit::Opisany(this, QStringLiteral("NIP UE:"));
    put(eNIP_UE, 3);
    ++row;
    cbPozaUE = new QCheckBox(QStringLiteral("poza UE:"), this);
    put(cbPozaUE, 1);
    eKrajInny = TwoxEdit::Opisany(this, QStringLiteral("Inny kraj:"), algoKrajISO, 2);
    eKrajInny->SetButton(true);
    put(eKrajInny, 2);
    eInnyID = TwoxEdit::Opisany(this, QStringLiteral("Inny ID:"));
    put(eInnyID, 3);
    ++row;
    cbBrakID = new QCheckBox(QStringLiteral("brak ID"), this);
    put(cbBrakID, 1);
    eIdWew = TwoxEdit::Opisany(this, QStringLiteral("ID wew."), algoIdwewKSEF);
    eIdWew->SetEmptyText(QStringLiteral("ID wew. KSEF"));
    eIdWew->SetLabelGlyph(b_KSEF);
    put(eIdWew, 2);
    cbJST = new QCheckBox(QStringLiteral("JST"), this);
    put(cbJST, 3);
    cbGV = new QCheckBox(QStringLiteral("GV"), this);
    put(cbGV, 4);
    ++row;
    eAdres = TwoxEdit::Opisany(this, QStringLiteral("Adres:"));
    eAdres->SetRequired(true);
    eAdres->SetEmptyText(QStringLiteral("ulica, nr domu"));
    put(eAdres, 0, 2);
    eKod = TwoxEdit::Opisany(this, QStringLiteral("Kod:"));
    eKod->SetButton(true);
    put(eKod, 2);
    eMiasto = TwoxEdit::Opisany(this, QStringLiteral("Miasto:"));
    put(eMiasto, 3);
    eKraj = TwoxEdit::Opisany(this, QStringLiteral("Kraj:"), algoKrajISO, 2);
    eKraj->SetRequired(true);
    eKraj->SetEmptyText(QStringLiteral("PL"));
    eKraj->SetButton(true);
    put(eKraj, 4);
    ++row;
    eKorAdres = TwoxEdit::Opisany(this, QStringLiteral("Adres korespondencyjny:"));
    eKorAdres->SetEmptyText(QStringLiteral("ulica, nr domu"));
    put(eKorAdres, 0, 2);
    eKorKod = TwoxEdit::Opisany(this, QStringLiteral("Kod:"));
    eKorKod->SetButton(true);
    put(eKorKod, 2);
    eKorMiasto = TwoxEdit::Opisany(this, QStringLiteral("Miasto:"));
    put(eKorMiasto, 3);
    eKorKraj = TwoxEdit::Opisany(this, QStringLiteral("Kraj kor.:"), algoKrajISO, 2);
    eKorKraj->SetEmptyText(QStringLiteral("PL"));
    eKorKraj->SetButton(true);
    put(eKorKraj, 4);
    ++row;
    eTelefon = TwoxEdit::Opisany(this, QStringLiteral("Telefon:"), algoTelefon, 30);
    put(eTelefon, 0);
    eTelefon2 = TwoxEdit::Opisany(this, QStringLiteral("Telefon 2:"), algoTelefon, 30);
    put(eTelefon2, 1);
    eTelefon3 = TwoxEdit::Opisany(this, QStringLiteral("Telefon 3:"), algoTelefon, 30);
    put(eTelefon3, 2);
    eEmail = TwoxEdit::Opisany(this, QStringLiteral("Email:"), algoEmail);
    eEmail->SetEmptyText(QStringLiteral("biuro@firma.pl"));
    put(eEmail, 3, 2);
    ++row;
    const QString ibanHint = QStringLiteral("Numer konta w formacie IBAN");
    eNumerKonta = TwoxEdit::Opisany(this, QStringLiteral("Numer konta:"), algoIBAN);
    eDrugieKonto = TwoxEdit::Opisany(this, QStringLiteral("Drugi numer konta:"), algoIBAN);
    eTrzecieKonto = TwoxEdit::Opisany(this, QStringLiteral("Trzeci numer konta:"), algoIBAN);
    eOpisKonta = TwoxEdit::Opisany(this, QStringLiteral("Opis konta 1:"));
    eOpisDrugiegoKonta = TwoxEdit::Opisany(this, QStringLiteral("Opis konta 2:"));
    eOpisTrzeciegoKonta = TwoxEdit::Opisany(this, QStringLiteral("Opis konta 3:"));
    for (auto [konto, opis] : {std::pair{eNumerKonta, eOpisKonta}, std::pair{eDrugieKonto, eOpisDrugiegoKonta},
                               std::pair{eTrzecieKonto, eOpisTrzeciegoKonta}}) {
        konto->SetEmptyText(ibanHint);
        put(konto, 0, 3);
        put(opis, 3, 2);
        ++row;
    }
    eNumerKonta->SetButton(true);
    eSWIFT = TwoxEdit::Opisany(this, QStringLiteral("SWIFT"));
    put(eSWIFT, 0);
    eREGON = TwoxEdit::Opisany(this, QStringLiteral("REGON"), algoREGON);
    put(eREGON, 1);
    eKRS = TwoxEdit::Opisany(this, QStringLiteral("KRS"), algoKRS);
    put(eKRS, 2);
    eBDO = TwoxEdit::Opisany(this, QStringLiteral("BDO:"), algoBDO);
    put(eBDO, 3);
    ++row;
    eNumerKlienta = TwoxEdit::Opisany(this, QStringLiteral("Numer klienta:"));
    put(eNumerKlienta, 0);
    eIDnabywcy = TwoxEdit::Opisany(this, QStringLiteral("ID nabywcy:"));
    put(eIDnabywcy, 1);
    ++row;
    WoxLabel2 = new QPushButton(QStringLiteral("Znajdź"), this);
    pmZnajdz = new QMenu(this);
    QAction* biala = pmZnajdz->addAction(QStringLiteral("Znajdź podatnika VAT"));
    pmZnajdz->addSeparator();
    QAction* vies = pmZnajdz->addAction(QStringLiteral("Znajdź w VIES według VAT UE..."));
    WoxLabel2->setMenu(pmZnajdz);
    put(WoxLabel2, 0);
    bDanePozaKSEF = new QPushButton(QStringLiteral("Edytuj dane poza KSEF"), this);
    put(bDanePozaKSEF, 1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    put(bGotowe, 4);

    pola_ = {{eFirma, TDane::dt_Firma}, {eKraj, TDane::dt_Kraj}, {eAdres, TDane::dt_Adres}, {eKod, TDane::dt_Kod},
             {eMiasto, TDane::dt_Miasto}, {eKorKraj, TDane::dt_KrajWysylki}, {eKorAdres, TDane::dt_AdresWysylki},
             {eKorKod, TDane::dt_KodWysylki}, {eKorMiasto, TDane::dt_MiastoWysylki}, {eEmail, TDane::dt_email},
             {eTelefon, TDane::dt_telefon}, {eTelefon2, TDane::dt_komorka}, {eTelefon3, TDane::dt_faks},
             {eNumerKonta, TDane::dt_Konto}, {eDrugieKonto, TDane::dt_DrugieKonto},
             {eTrzecieKonto, TDane::dt_TrzecieKonto}, {eOpisKonta, TDane::dt_OpisKonta},
             {eOpisDrugiegoKonta, TDane::dt_OpisDrugiegoKonta}, {eOpisTrzeciegoKonta, TDane::dt_OpisTrzeciegoKonta},
             {eSWIFT, TDane::dt_SWIFT}, {eREGON, TDane::dt_Regon}, {eBDO, TDane::dt_BDO}, {eKRS, TDane::dt_KRS},
             {eIdWew, TDane::dt_Podmiot_idWew}};

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bDanePozaKSEF, &QPushButton::clicked, this, [this] { RunHandler([this] { bDanePozaKSEFClick(); }); });
    connect(biala, &QAction::triggered, this, [this] { RunHandler([this] { SprawdBiaList1Click(); }); });
    connect(vies, &QAction::triggered, this, [this] { RunHandler([this] { lbStatusVATClick(); }); });
    connect(eNIP, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eNIPExit(); }); });
    // A typed NIP and "brak ID" contradict each other: the NIP wins.
    connect(eNIP, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty() && cbBrakID->isChecked())
            cbBrakID->setChecked(false);
    });
    connect(eKod, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eKodExit(false); }); });
    connect(eKorKod, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eKodExit(true); }); });
    eKod->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eKodButtonClick(false); }); };
    eKorKod->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eKodButtonClick(true); }); };
    for (T_woxEdit* e : {eKraj, eKorKraj, eKrajInny})
        e->OnButtonClick = [this](T_woxEdit* ed) { RunHandler([this, ed] { WybierzKraj(ed, false); }); };
    eKrajUE->OnButtonClick = [this](T_woxEdit* ed) { RunHandler([this, ed] { WybierzKraj(ed, true); }); };
    eNumerKonta->OnButtonClick = [this](T_woxEdit* ed) { RunHandler([this, ed] { eNumerKontaButtonClick(ed); }); };
    for (QCheckBox* cb : {cbUnijny, cbPozaUE, cbBrakID, cbJST, cbGV})
        connect(cb, &QCheckBox::toggled, this, [this] { cbJSTetcClick(); });
}

void TeDane::Ustaw(TDane* Dane) { dane_ = Dane; }

void TeDane::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!gotowy_)
        RunHandler([this] { FormShow(); });
}

TKontrahent* TeDane::Kontrahent() const
{
    auto* k = dane_ ? dynamic_cast<TKontrahent*>(dane_->Owner()) : nullptr;
    if (!k)
        AbortMsg();
    return k;
}

void TeDane::PokazDane()
{
    const TDane& d = *dane_;
    for (const Pole& p : pola_)
        p.edit->setText(d.Tekst(TDane::TPoleTekstu(p.pole)));
    for (T_woxEdit* e : {eNIP, eKrajUE, eNIP_UE, eKrajInny, eInnyID})
        e->clear();
    const int typ = d.TypID();
    const TNIP_UE podzial = RozdzielNIPUE(d.NIP());
    switch (typ) {
    case 2:
        eKrajUE->setText(podzial.Kod);
        eNIP_UE->setText(podzial.Numer);
        break;
    case 3:
        eKrajInny->setText(podzial.Kod);
        eInnyID->setText(podzial.Numer);
        break;
    default:
        eNIP->setText(d.NIP());
        break;
    }
    cbUnijny->setChecked(typ == 2);
    cbPozaUE->setChecked(typ == 3);
    // A blank record has no identifier yet, not "none": ticking it would invite skipping the NIP.
    cbBrakID->setChecked(typ == 4 && !d.Puste());
    cbJST->setChecked(d.JST());
    cbGV->setChecked(d.GV());
}

void TeDane::ZapiszDane() { zapiszDo(*dane_); }

void TeDane::zapiszDo(TDane& d)
{
    d.Lock();
    try {
        if (cbUnijny->isChecked())
            d.SetNIP(eKrajUE->text() + eNIP_UE->text());
        else if (cbPozaUE->isChecked())
            d.SetNIP(eKrajInny->text() + eInnyID->text());
        else
            d.SetNIP(eNIP->text());
        for (const Pole& p : pola_)
            d.SetTekst(TDane::TPoleTekstu(p.pole), p.edit->text());
        d.SetJST(cbJST->isChecked());
        d.SetGV(cbGV->isChecked());
        if (kodZnaleziony_.Znaleziono) {
            d.SetTeryt(kodZnaleziony_.Teryt);
            d.SetPowiat(kodZnaleziony_.Powiat);
            d.SetWojewodztwo(kodZnaleziony_.Wojewodztwo);
            if (!kodZnaleziony_.Gmina.isEmpty())
                d.SetGmina(kodZnaleziony_.Gmina);
        }
    } catch (...) {
        d.Unlock();
        throw;
    }
    d.Unlock();
}

void TeDane::FormShow()
{
    bDanePozaKSEF->setEnabled(true);
    PokazDane();
    if (SprawdzNIP(eNIP->text(), true) && eKraj->text().isEmpty()) {
        eKraj->setText(QStringLiteral("PL"));
        MsgInfoNaChwile({QStringLiteral("Kontrahent ma polski NIP, więc uzupełniłem kod kraju.\n"
                                        "Sprawdź, czy to jest OK. Popraw to na stałe w bazie kontrahentów.")});
    }
    const TDane& d = *dane_;
    if (dynamic_cast<TKontrahent*>(d.Owner()) && d.NIP().isEmpty() && d.Firma().isEmpty() && d.OsobaFizyczna() &&
        !d.Imie().isEmpty() && !d.Nazwisko().isEmpty()) {
        eFirma->setText(d.Imie() + QLatin1Char(' ') + d.Nazwisko());
        MsgInfoNaChwile({QStringLiteral("Trzeba zaktualizować format danych.\nKSEF wymaga nazwy kontrahenta w jednym polu.\n"
                                        "Uzupełniłem dane osoby fizycznej w polu nazwy kontrahenta. Sprawdź, czy to jest OK. "
                                        "Popraw to na stałe w bazie kontrahentów.")});
    }
    gotowy_ = true;
    cbJSTetcClick();
}

void TeDane::cbJSTetcClick()
{
    if (!gotowy_)
        return;
    eNIP->SetRequired(!cbUnijny->isChecked() && !cbPozaUE->isChecked() && !cbBrakID->isChecked());
    eKrajUE->SetRequired(cbUnijny->isChecked());
    eNIP_UE->SetRequired(cbUnijny->isChecked());
    eInnyID->SetRequired(cbPozaUE->isChecked());
}

void TeDane::bGotoweClick()
{
    SprawdzWymagane(nullptr);
    // The check runs on a copy holding the edits: "no" leaves the window open, and closing it then
    // must leave the edited record (and its owner) as they were.
    TDane proba;
    proba.CopyFrom(dane_);
    zapiszDo(proba);
    TSprawdzDane check;
    SprawdzDane(&proba, true, check);
    if (!check.OK &&
        !MsgAsk(QStringLiteral("Czy chcesz kontynuować? Niektóre dane mogą nie być prawidłowe.\n") + check.Uwagi))
        AbortMsg();
    ZapiszDane();
    accept();
}

void TeDane::eNIPExit()
{
    auto* k = dane_ ? dynamic_cast<TKontrahent*>(dane_->Owner()) : nullptr;
    if (k && k->HasNoStore() && SprawdzNIP(eNIP->text(), true) && eFirma->text().isEmpty())
        SprawdBiaList1Click();
}

void TeDane::SprawdBiaList1Click()
{
    TRozpoznajBialaLista b;
    bool found = false;
    {
        const TKlepsydra klepsydra;
        found = PodatnikZBialejListy(eNIP->text(), b);
    }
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

void TeDane::lbStatusVATClick()
{
    const QString nip = eNIP->text().trimmed();
    if (!SprawdzNIPUE(nip).Poprawny)
        MsgErrorAbort(QStringLiteral("Weryfikacja VIES jest dostępna tylko dla podatników posiadających NIP UE."));
    TWynikVIES w;
    if (UslugiRejestrow.SprawdzVIES)
        w = UslugiRejestrow.SprawdzVIES(nip);
    if (!w.Sprawdzono)
        MsgErrorAbort(QStringLiteral("Nie udało się sprawdzić statusu VIES Twojego kontrahenta."));
    const QString lines = QStringLiteral("%1 %2\n%3").arg(w.Kraj, w.Numer, w.Odpowiedz);
    if (!w.Aktywny)
        MsgErrorAbort(QStringLiteral("Nie udało się potwierdzić statusu VIES Twojego kontrahenta.\n") + lines);
    MsgInfo(QStringLiteral("Status VIES nabywcy został pozytywnie potwierdzony.\n") + lines);
}

void TeDane::eKodButtonClick(bool korespondencyjny)
{
    if (SprawdzNIPUE(eNIP->text().trimmed()).Poprawny)
        MsgErrorAbort(QStringLiteral("Wyszukiwanie kodu pocztowego jest dostępne tylko dla kontrahentów z Polski."));
    QString miasto = eMiasto->text(), adres = eAdres->text(), numer;
    if (!danePytajOAdres(miasto, adres, numer))
        AbortMsg();
    if (!UslugiRejestrow.SzukajWgAdresu)
        MsgErrorAbort(QStringLiteral("Wyszukiwanie kodu pocztowego nie jest dostępne."));
    const TAdresPocztowy w = UslugiRejestrow.SzukajWgAdresu(miasto, adres, numer);
    if (!w.Znaleziono)
        return;
    // Only the edits change here: the record takes the place data when the window is confirmed.
    (korespondencyjny ? eKorKod : eKod)->setText(w.Kod);
    (korespondencyjny ? eKorKraj : eKraj)->setText(QStringLiteral("PL"));
    if (!korespondencyjny)
        kodZnaleziony_ = w;
}

void TeDane::eKodExit(bool korespondencyjny)
{
    T_woxEdit* kod = korespondencyjny ? eKorKod : eKod;
    T_woxEdit* kraj = korespondencyjny ? eKorKraj : eKraj;
    T_woxEdit* miasto = korespondencyjny ? eKorMiasto : eMiasto;
    if (!SprawdzKodPocztowy(kod->text()) || kraj->text() != QLatin1String("PL") || !miasto->text().isEmpty())
        return;
    if (!UslugiRejestrow.SzukajWgKodu)
        return;
    const TAdresPocztowy w = UslugiRejestrow.SzukajWgKodu(kod->text(), true);
    if (w.Znaleziono)
        miasto->setText(w.Miasto);
}

void TeDane::WybierzKraj(T_woxEdit* edit, bool unijny)
{
    const QStringList& lines = unijny ? KrajeUE() : KrajeISO();
    int selected = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].section(QLatin1Char('='), 0, 0).compare(edit->text(), Qt::CaseInsensitive) == 0)
            selected = i;
    if (!PickHook)
        AbortMsg();
    const TPickResult r = PickHook(lines, selected,
                                   unijny ? QStringLiteral("Kraje UE KSEF") : QStringLiteral("Kraje dostępne w KSEF"),
                                   QString());
    if (!r.Chosen || r.Index < 0 || r.Index >= lines.size())
        AbortMsg();
    edit->setText(lines[r.Index].section(QLatin1Char('='), 0, 0));
}

void TeDane::eNumerKontaButtonClick(T_woxEdit* edit)
{
    if (OpisBankuKonta && !edit->text().isEmpty())
        MsgInfo(OpisBankuKonta(edit->text()));
}

void TeDane::bDanePozaKSEFClick()
{
    if (EdytujDanePozaKSEFProc)
        EdytujDanePozaKSEFProc(*dane_);
}

bool TeDane::Edytuj(TDane* Dane)
{
    if (!Dane)
        return false;
    Dane->Lock();
    bool ok = false;
    try {
        TeDane w;
        w.Ustaw(Dane);
        ok = w.exec() == QDialog::Accepted;
    } catch (...) {
        Dane->Unlock();
        throw;
    }
    Dane->Unlock();
    return ok;
}

void ZainstalujEdytorDanych()
{
    EdytujDaneTDaneProc = [](TDane* dane, int, int) { return TeDane::Edytuj(dane); };
    ProceduraEdycji = [](TDane* dane) { return TeDane::Edytuj(dane); };
}
