#include "modules/workshop/ui/TeZlecenie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {
QPlainTextEdit* tzMemo(QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setTabChangesFocus(true);
    m->setMaximumHeight(44);
    return m;
}

QSpinBox* tzLiczba(QWidget* parent, int max, const QString& jednostka = QString())
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    if (!jednostka.isEmpty())
        s->setSuffix(QStringLiteral(" ") + jednostka);
    return s;
}
} // namespace

TeZlecenie::TeZlecenie(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Zlecenie"));
    resize(1120, 680);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(new QLabel(QStringLiteral("Dane klienta:"), this));
    frame_kontrahent = new TWoxPanelDane(this);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    frame_kontrahent->setMinimumHeight(96);
    lewa->addWidget(frame_kontrahent);
    auto* form = new QFormLayout;
    eNumerZlecenia = new QLineEdit(this);
    eNumerZlecenia->setPlaceholderText(QStringLiteral("puste - automat"));
    form->addRow(QStringLiteral("Numer zlecenia:"), eNumerZlecenia);
    eDataZlecenia = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Data zlecenia:"), eDataZlecenia);
    eTerminWykonania = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Termin wykonania:"), eTerminWykonania);
    eDataWykonania = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Data wykonania:"), eDataWykonania);
    eMarka = new QLineEdit(this);
    form->addRow(QStringLiteral("Marka:"), eMarka);
    eModel = new QLineEdit(this);
    form->addRow(QStringLiteral("Model:"), eModel);
    eNumerRej = new QLineEdit(this);
    eNumerRej->setPlaceholderText(QStringLiteral("XX 012345"));
    form->addRow(QStringLiteral("Numer rejestracyjny:"), eNumerRej);
    eVIN = new QLineEdit(this);
    form->addRow(QStringLiteral("VIN:"), eVIN);
    eRokProdukcji = tzLiczba(this, 2100);
    form->addRow(QStringLiteral("Rok produkcji:"), eRokProdukcji);
    ePrzebieg = tzLiczba(this, 9999999, QStringLiteral("km"));
    ePrzebieg->setSpecialValueText(QStringLiteral("nie podano"));
    form->addRow(QStringLiteral("Przebieg km:"), ePrzebieg);
    eAwaria = tzMemo(this);
    form->addRow(QStringLiteral("Treść zlecenia:"), eAwaria);
    eCzynnosci = tzMemo(this);
    form->addRow(QStringLiteral("Czynności do wykonania:"), eCzynnosci);
    eUwagi = tzMemo(this);
    form->addRow(QStringLiteral("Uwagi:"), eUwagi);
    lewa->addLayout(form);
    auto* znaczniki = new QHBoxLayout;
    cbCenyBrutto = new QCheckBox(QStringLiteral("ceny brutto"), this);
    cbZakonczone = new QCheckBox(QStringLiteral("zakończone"), this);
    znaczniki->addWidget(cbCenyBrutto);
    znaczniki->addWidget(cbZakonczone);
    lewa->addLayout(znaczniki);
    gbFaktura = new QGroupBox(QStringLiteral("Faktura"), this);
    gbFaktura->setToolTip(QStringLiteral("Informacja o wystawieniu faktury"));
    auto* gf = new QVBoxLayout(gbFaktura);
    cbMaBycKSEF = new QCheckBox(QStringLiteral("wystaw fakturę KSEF"), gbFaktura);
    cbNaFakturzeNumerRej = new QCheckBox(QStringLiteral("z numerem rejestracyjnym"), gbFaktura);
    cbNaFakturzeResztaDanych = new QCheckBox(QStringLiteral("ze wszystkimi danymi pojazdu"), gbFaktura);
    gf->addWidget(cbMaBycKSEF);
    gf->addWidget(cbNaFakturzeNumerRej);
    gf->addWidget(cbNaFakturzeResztaDanych);
    lewa->addWidget(gbFaktura);
    lewa->addStretch(1);
    uklad->addLayout(lewa, 2);

    auto* prawa = new QVBoxLayout;
    uPrzyjecie = new TwoxPropGrid(this);
    uPrzyjecie->setObjectName(QStringLiteral("uPrzyjecie"));
    prawa->addWidget(uPrzyjecie, 2);
    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> f) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler(f); });
        przyciski->addWidget(b);
        return b;
    };
    przycisk(QStringLiteral("Pozycja z ręki"), "bTowar_zReki", [this] { bPozycjazRekiClick(); });
    przycisk(QStringLiteral("Edytuj"), "bEdytuj", [this] { bEdytujClick(); });
    przycisk(QStringLiteral("Usuń"), "bUsun", [this] { bUsunClick(); });
    przyciski->addStretch(1);
    prawa->addLayout(przyciski);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("magazyn"), QStringLiteral("kod"), QStringLiteral("nazwa"),
                               QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena jedn."),
                               QStringLiteral("netto"), QStringLiteral("brutto")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 80, 80, 240, 60, 40, 80, 80, 80};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    sg->setToolTip(QStringLiteral("Naciśnij INS aby dodać pozycję do tabeli.\nNaciśnij DEL aby usunąć.\nKliknij dwukrotnie, aby edytować."));
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    prawa->addWidget(sg, 2);
    mStawkiKSEF = new QPlainTextEdit(this);
    mStawkiKSEF->setObjectName(QStringLiteral("mStawkiKSEF"));
    mStawkiKSEF->setReadOnly(true);
    mStawkiKSEF->setMaximumHeight(80);
    prawa->addWidget(mStawkiKSEF);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(cbCenyBrutto, &QCheckBox::toggled, this, [this](bool b) {
        if (zlecenie_ && zlecenie_->CenyBrutto() != b)
            RunHandler([this, b] { zlecenie_->SetCenyBrutto(b); WypelnijPozycje(); });
    });
}

void TeZlecenie::Wczytaj(TWarsztat* z)
{
    zlecenie_ = z;
    nowe_ = z->ParentList() == nullptr;
    eNumerZlecenia->setText(z->Numer());
    if (nowe_ && z->Numer().isEmpty()) {
        try {
            eNumerZlecenia->setPlaceholderText(z->KolejnyNumer());
        } catch (const std::exception&) {
            // without a series the number stays to be typed
        }
    }
    eDataZlecenia->SetDate(z->DataZlecenia());
    eTerminWykonania->SetDate(z->TerminWykonania());
    eDataWykonania->SetDate(z->DataWykonania());
    eMarka->setText(z->Marka());
    eModel->setText(z->Model());
    eNumerRej->setText(z->NrRej());
    eVIN->setText(z->VIN());
    eRokProdukcji->setValue(z->RokProdukcji());
    ePrzebieg->setValue(z->StanLicznika());
    eAwaria->setPlainText(z->Awaria());
    eCzynnosci->setPlainText(z->DoWykonania());
    eUwagi->setPlainText(z->Uwagi());
    cbCenyBrutto->setChecked(z->CenyBrutto());
    cbZakonczone->setChecked(z->Zakonczone());
    cbMaBycKSEF->setChecked(z->MaBycKSEF());
    cbNaFakturzeNumerRej->setChecked(z->NaFakturzeNumerRej());
    cbNaFakturzeResztaDanych->setChecked(z->NaFakturzeResztaDanych());
    if (z->WystawionoFakture()) {
        gbFaktura->setEnabled(false);
        gbFaktura->setToolTip(QStringLiteral("Wystawiono fakturę ") + z->OpisFaktury());
    }
    frame_kontrahent->SetDane(z->Klient());

    uPrzyjecie->ClearItems();
    struct Wiersz { const char* tytul; const char* pole; TwoxPropKind rodzaj; bool ro; };
    const bool zFaktura = z->JestFaktura();
    const Wiersz wiersze[] = {
        {"Rodzaj", "Rodzaj", pkString, false}, {"- kod rodzaju", "KodRodzaju", pkString, false},
        {"Data zgłoszenia", "DataGodzinaZgloszenia", pkDataCzas, false},
        {"Data reakcji", "DataGodzinaReakcji", pkDataCzas, false}, {"Status", "Status", pkString, false},
        {"Czeka na części", "CzekaNaCzesci", pkBoolean, false}, {"Naprawa gwarancyjna", "Gwarancyjna", pkBoolean, false},
        {"Numer obcy", "NumerObcy", pkString, false}, {"Koszt szacunkowy", "SzacunkowaCena", pkCurrency, false},
        {"Koszt maksymalny", "MaksymalnaCena", pkCurrency, false},
        {"Bezgotówkowo z ubezpieczenia", "BezgotowkowoUbezpieczenie", pkBoolean, false},
        {"- Towarzystwo", "Ubezpieczyciel", pkString, false}, {"- numer szkody", "NumerSzkody", pkString, false},
        {"- polisa AC", "AC", pkBoolean, false}, {"- polisa OC", "OC", pkBoolean, false},
        {"Wykonać przegląd", "Przeglad", pkBoolean, false}, {"- rodzaj przeglądu", "RodzajPrzegladu", pkString, false},
        {"Zgoda na jazdę próbną", "ZgodaNaJazdeProbna", pkBoolean, false},
        {"Wykonać nie zgłoszone", "MoznaWykonacNieZgloszone", pkBoolean, false},
        {"Czas trwania", "CzasTrwania", pkTime, false}, {"Stanowisko", "Stanowisko", pkString, false},
        {"Mechanik", "Mechanik", pkString, false}, {"Informacje wewnętrzne", "InfoWewnetrzne", pkString, false},
        {"Fakturuj jako usługę", "Fakturuj1poz", pkBoolean, zFaktura},
        {"- nazwa usługi", "Faktura1poz", pkString, zFaktura},
    };
    for (const auto& w : wiersze)
        uPrzyjecie->AddProp(QString::fromUtf8(w.tytul), z, QString::fromLatin1(w.pole), w.rodzaj, w.ro);
    if (z->JestParagon())
        uPrzyjecie->AddProp(QStringLiteral("Paragon fiskalny"), z, QStringLiteral("OpisParagonu"), pkString, true);
    uPrzyjecie->AddNaglowek(QStringLiteral("POJAZD"));
    uPrzyjecie->AddProp(QStringLiteral("Z bazy danych"), z, QStringLiteral("JestPojazd"), pkBoolean, true);
    uPrzyjecie->AddProp(QStringLiteral("Poziom paliwa %"), z, QStringLiteral("PoziomPaliwaProc"), pkInteger, false);
    uPrzyjecie->AddProp(QStringLiteral("Na lawecie"), z, QStringLiteral("NaLawecie"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Brudny"), z, QStringLiteral("Brudny"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Uszkodzony"), z, QStringLiteral("Uszkodzony"), pkBoolean, false);
    uPrzyjecie->AddProp(QStringLiteral("Uszkodzenia"), z, QStringLiteral("OpisUszkodzen"), pkString, false);
    uPrzyjecie->AddProp(QStringLiteral("Lokalizacja"), z, QStringLiteral("Lokalizacja"), pkString, false);
    if (TPojazd* p = z->GetPojazd()) {
        for (const auto& [t, n] : {std::pair{"Opis pojazdu", "OpisPojazdu"}, {"Opis silnika", "OpisSilnika"},
                                   {"Rejestracja", "OpisRejestracji"}, {"Przegląd", "OpisPrzegladu"}, {"VIN", "OpisVIN"},
                                   {"Kolor", "OpisKoloru"}})
            if (!p->PropValue(QString::fromLatin1(n)).toString().isEmpty())
                uPrzyjecie->AddProp(QString::fromUtf8(t), p, QString::fromLatin1(n), pkString, true);
    }
    uPrzyjecie->Rebuild();
    WypelnijPozycje();
}

void TeZlecenie::WypelnijPozycje()
{
    TwoxTempList lista;
    for (int i = 0; i < zlecenie_->IlePozycji(); ++i)
        lista.DodajObiekt(zlecenie_->Pozycja(i), false);
    TWarsztat* z = zlecenie_;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &lista, 0, false,
                        [z](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, 1, t->NazwaMagazynu());
                            g->PutText(row, 2, t->EANstr());
                            g->PutText(row, 3, t->Mechanik().isEmpty() ? t->Nazwa()
                                                                       : t->Nazwa() + QStringLiteral(" (") + t->Mechanik() + QStringLiteral(")"));
                            g->PutText(row, 4, t->IloscStr());
                            g->PutText(row, 5, t->jm());
                            g->PutText(row, 6, MoneyText(false, t->CenaPoRabacie()));
                            g->PutText(row, 7, MoneyText(false, z->NettoPozycji(*t)));
                            g->PutText(row, 8, MoneyText(false, z->BruttoPozycji(*t)));
                        },
                        this);
    // the VAT summary comes from the preview invoice; its error stands in its place
    try {
        std::unique_ptr<TFaktura> f(zlecenie_->WystawFakture(true));
        mStawkiKSEF->setPlainText(f ? TekstSumStawekKSEF(*f) : QString());
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        mStawkiKSEF->setPlainText(ex ? ex->Message() : QString::fromUtf8(e.what()));
    }
}

void TeZlecenie::bPozycjazRekiClick()
{
    auto* t = new TTowar(0, zlecenie_);
    if (!t->Edytuj()) {
        delete t;
        return;
    }
    (t->Usluga() ? zlecenie_->GetUslugi() : zlecenie_->GetCzesci())->Add(t);
    WypelnijPozycje();
}

void TeZlecenie::bEdytujClick()
{
    if (!sg->CurrentObject())
        return;
    EdytujWybrany(sg);
    WypelnijPozycje();
}

void TeZlecenie::bUsunClick()
{
    UsunZaznaczone(sg, true);
    WypelnijPozycje();
}

void TeZlecenie::bGotoweClick()
{
    uPrzyjecie->ApplyEdits();
    TWarsztat* z = zlecenie_;
    z->Lock();
    z->SetNumer(eNumerZlecenia->text().trimmed());
    z->SetDataZlecenia(eDataZlecenia->GetDate());
    z->SetTerminWykonania(eTerminWykonania->GetDate());
    z->SetDataWykonania(eDataWykonania->GetDate());
    z->SetMarka(eMarka->text());
    z->SetModel(eModel->text());
    z->SetNrRej(eNumerRej->text());
    z->SetVIN(eVIN->text());
    z->SetRokProdukcji(eRokProdukcji->value());
    z->SetStanLicznika(ePrzebieg->value());
    z->SetAwaria(eAwaria->toPlainText());
    z->SetDoWykonania(eCzynnosci->toPlainText());
    z->SetUwagi(eUwagi->toPlainText());
    z->SetCenyBrutto(cbCenyBrutto->isChecked());
    z->SetZakonczone(cbZakonczone->isChecked());
    z->SetMaBycKSEF(cbMaBycKSEF->isChecked());
    z->SetNaFakturzeNumerRej(cbNaFakturzeNumerRej->isChecked());
    z->SetNaFakturzeResztaDanych(cbNaFakturzeResztaDanych->isChecked());
    if (frame_kontrahent->Dane())
        z->Klient()->CopyFrom(frame_kontrahent->Dane());
    if (nowe_ && z->Numer().isEmpty())
        z->SetNumer(z->KolejnyNumer());
    z->Unlock();
    z->PrzeniesLicznikDoPojazdu();
    accept();
}

bool TeZlecenie::Edytuj(TWarsztat& zlecenie)
{
    TeZlecenie w(TwoxForm::MainForm);
    w.Wczytaj(&zlecenie);
    return w.exec() == QDialog::Accepted;
}
