#include "modules/housing/ui/TeWspolnota_Liczniki_Instalacja.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxSeparator.h"
#include "ui/woxWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TeWspolnota_Liczniki_Instalacja::TeWspolnota_Liczniki_Instalacja(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Instalacja i wymiana liczników"));
    resize(640, 520);
    auto* uklad = new QVBoxLayout(this);
    QWidget* s1 = WspZacznijKreator(uklad, this, lbPostep, wiz, lbWspolnotaRodzaj, QStringLiteral("lbWspolnotaRodzaj"));
    auto* l1 = static_cast<QVBoxLayout*>(s1->layout());
    auto* pola = new QGridLayout;
    auto wiersz = [&](int r, const QString& napis, QWidget* pole) {
        pola->addWidget(new QLabel(napis, s1), r, 0);
        pola->addWidget(pole, r, 1);
    };
    eData = new TwoxDateEdit(s1);
    eData->setObjectName(QStringLiteral("eData"));
    wiersz(0, QStringLiteral("Data instalacji:"), eData);
    eProducent = new TwoxEdit(s1);
    eProducent->setObjectName(QStringLiteral("eProducent"));
    wiersz(1, QStringLiteral("Producent:"), eProducent);
    eTyp = new TwoxEdit(s1);
    eTyp->setObjectName(QStringLiteral("eTyp"));
    wiersz(2, QStringLiteral("Typ:"), eTyp);
    eLegalizacjaDo = new TwoxDateEdit(s1);
    eLegalizacjaDo->setObjectName(QStringLiteral("eLegalizacjaDo"));
    wiersz(3, QStringLiteral("Legalizacja do:"), eLegalizacjaDo);
    eJednostka = new TwoxEdit(s1);
    eJednostka->setObjectName(QStringLiteral("eJednostka"));
    wiersz(4, QStringLiteral("Jednostka miary:"), eJednostka);
    pola->setColumnStretch(1, 1);
    l1->addLayout(pola);
    l1->addStretch(1);
    wiz->addTab(s1, QStringLiteral("Liczniki"));

    auto* s2 = new QWidget(wiz);
    auto* l2 = new QVBoxLayout(s2);
    l2->addWidget(new QLabel(QStringLiteral("Wybierz lokale, dla których wykonujesz wymianę liczników:"), s2));
    lbLokale = new TWoxCheckListBox(s2);
    lbLokale->setObjectName(QStringLiteral("lbLokale"));
    l2->addWidget(lbLokale, 1);
    lbPodsumowanie = new QLabel(s2);
    lbPodsumowanie->setObjectName(QStringLiteral("lbPodsumowanie"));
    l2->addWidget(lbPodsumowanie);
    wiz->addTab(s2, QStringLiteral("Lokale"));

    const WspKoniecKreatora koniec = WspZakonczKreator(uklad, this, wiz, lbPostep, [this](int strona) { SprawdzStrone(strona); });
    mGotowe = koniec.mGotowe;
    bWstecz = koniec.bWstecz;
    bDalej = koniec.bDalej;
    connect(wiz, &QTabWidget::currentChanged, this, [this](int strona) {
        RunHandler([this, strona] {
            if (strona == 1)
                Podsumuj();
            else if (strona == 2) {
                const QString nl = QStringLiteral("\n");
                mGotowe->setPlainText(
                    WspWierszeTekstu({QStringLiteral("Wszystko gotowe do instalacji."), nl, nl, lbWspolnotaRodzaj->text(), nl,
                                      QStringLiteral("Nowe liczniki:"), nl, QString(QStringLiteral("- producent:\t") + eProducent->text()), nl,
                                      QString(QStringLiteral("- typ:\t") + eTyp->text()), nl, QStringLiteral("- legalizacja do:"),
                                      DateTextNZ(eLegalizacjaDo->GetDate()), nl,
                                      QString(QStringLiteral("Data montażu:\t") + DateTextNZ(eData->GetDate())), nl, nl,
                                      lbPodsumowanie->text()}));
            }
        });
    });
    lbLokale->OnClickCheck = [this](TWoxCheckListBox*) { RunHandler([this] { Podsumuj(); }); };
}

void TeWspolnota_Liczniki_Instalacja::Ustaw(TWspolnota* wspolnota, int rodzaj)
{
    w_ = wspolnota;
    rodzaj_ = rodzaj;
    const TDateTime dzis = Date();
    eData->SetDate(dzis);
    eLegalizacjaDo->SetDate(EndOfMonth(AddMonths(59, dzis)));
    eJednostka->setText(QStringLiteral("m3"));
    lbWspolnotaRodzaj->setText(WspWierszeTekstu({QStringLiteral("wspólnota:"), w_->Nazwa(), QStringLiteral("\n"),
                                                 QStringLiteral("rodzaj licznika:"), NazwaRodzajuLicznika(rodzaj)}));
    lbLokale->clear();
    TwoxTempList* lokale = w_->Lokale();
    for (int i = 0; i < lokale->Count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i));
        if (!l || l->GetUsuniety())
            continue;
        const QString stan = l->MaCzynneLiczniki(rodzaj) ? QStringLiteral("wymiana") : QStringLiteral("NOWY");
        lbLokale->AddItem(JoinScalarValues({stan, QStringLiteral(" · "), l->BudynekKlatkaNumer(), l->NazwaLokatora(),
                                            l->ListaLicznikow()}),
                          l, true);
    }
    wiz->setCurrentIndex(0);
    Podsumuj();
}

void TeWspolnota_Liczniki_Instalacja::Podsumuj()
{
    int zaznaczonych = 0, starych = 0;
    for (int i = 0; i < lbLokale->count(); ++i) {
        if (!lbLokale->IsChecked(i))
            continue;
        ++zaznaczonych;
        if (auto* l = dynamic_cast<TLokal*>(lbLokale->ItemObject(i)); l && l->MaCzynneLiczniki(rodzaj_))
            ++starych;
    }
    lbPodsumowanie->setText(JoinScalarValues({QStringLiteral("wybrano"), zaznaczonych, QStringLiteral("z"), lbLokale->count(),
                                              QStringLiteral("lokali"), QStringLiteral(" · "),
                                              QStringLiteral("starych liczników:"), starych, QStringLiteral(" · "),
                                              QStringLiteral("nowych:"), zaznaczonych}));
}

void TeWspolnota_Liczniki_Instalacja::SprawdzStrone(int strona)
{
    const double dzis = std::floor(Date());
    if (strona == 0) {
        const TDateTime data = eData->GetDate();
        if (data == 0 || std::floor(data) > dzis)
            MsgErrorAbort(QStringLiteral("Podaj prawidłową datę instalacji liczników."));
        if (eProducent->text().trimmed().isEmpty() || eTyp->text().trimmed().isEmpty() ||
            std::floor(eLegalizacjaDo->GetDate()) < dzis || eJednostka->text().trimmed().isEmpty())
            MsgErrorAbort(QStringLiteral("Wypełnij prawidłowo wszystkie pola!"));
    } else if (strona == 1) {
        if (lbLokale->CheckedCount() == 0)
            MsgErrorAbort(QStringLiteral("Musisz wybrać przynajmniej jeden lokal!"));
    } else if (strona == 2)
        Wykonaj();
}

void TeWspolnota_Liczniki_Instalacja::Wykonaj()
{
    if (!MsgAskJoin({QStringLiteral("Czy wykonać tę instalację? To chwilę potrwa."), QStringLiteral("\r\n"), mGotowe->toPlainText()}))
        AbortMsg();
    const TDateTime data = eData->GetDate();
    Wymienionych = Nowych = 0;
    for (int i = 0; i < lbLokale->count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(lbLokale->ItemObject(i));
        if (!l || !lbLokale->IsChecked(i))
            continue;
        if (TLicznik* stary = TLicznik::CzynnyLicznikLokalu(l, rodzaj_)) {
            stary->Lock();
            stary->SetCzynny(false);
            stary->SetWymieniony(true);
            stary->SetDataWymiany(data);
            stary->Unlock();
            ++Wymienionych;
        }
        TLicznik* nowy = TLicznik::CreateDlaLokalu(l, rodzaj_);
        nowy->SetRodzaj(TRodzajLicznika(rodzaj_));
        nowy->SetCzynny(true);
        nowy->SetProducent(eProducent->text().trimmed());
        nowy->SetTyp(eTyp->text().trimmed());
        nowy->SetLegalizacjaDo(eLegalizacjaDo->GetDate());
        nowy->SetDataMontazu(data);
        nowy->SetJednostkaMiary(eJednostka->text().trimmed());
        BazaLicznikow()->AddItem(nowy);
        ++Nowych;
    }
    const QString nl = QStringLiteral("\r\n");
    MsgInfoJoin({QStringLiteral("Wykonałem operację instalacji liczników."), nl, lbWspolnotaRodzaj->text(), nl,
                 eProducent->text().trimmed(), eTyp->text().trimmed(), QStringLiteral(" · "), QStringLiteral("legalizacja do"),
                 DateTextNZ(eLegalizacjaDo->GetDate()), nl, QString(QStringLiteral("Data montażu:\t") + DateTextNZ(data)), nl, nl,
                 QStringLiteral("zamontowałem"), Nowych, QStringLiteral("nowych liczników"), nl, QStringLiteral("- wymieniłem"),
                 Wymienionych, QStringLiteral("starych liczników")});
}

bool TeWspolnota_Liczniki_Instalacja::Pokaz(TWspolnota& wspolnota, int rodzaj)
{
    if (wspolnota.IleLokali() == 0)
        MsgErrorAbortJoin({QStringLiteral("Ta wspólnota nie ma żadnych lokali. Nie można spisać liczników."), QStringLiteral("\r\n"),
                           wspolnota.Nazwa()});
    if (rodzaj < 1 || rodzaj > 3)
        MsgErrorAbortJoin({QStringLiteral("Można zainstalować wyłącznie liczniki standardowe ZW, CW lub CO."), QStringLiteral("\r\n"),
                           QStringLiteral("Zbiorcze zainstalowanie liczników typu"), NazwaRodzajuLicznika(rodzaj),
                           QStringLiteral("nie jest możliwe.")});
    TeWspolnota_Liczniki_Instalacja okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota, rodzaj);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
