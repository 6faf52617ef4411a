/*
 * Lets the user pick a currency and the NBP rate of one day, and hands both back to a document
 * editor. WybierzKursWaluty passes the starting values through Ustaw, runs the dialog and copies
 * the choice out only after OK. On show, and when the currency or day changes, Refill reads the
 * rate into odczyt_, explains the outcome and enables or disables the button. bWybierzClick moves
 * that reading into the fields behind the getters. Ustaw must come before exec, because FormShow
 * sets the list and the day bar from its values.
 */
#include "registers/ui/Waluta.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "registers/woxdef_Waluty.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxHandlers.h"
#include "ui/woxListBox.h"

#include <QIcon>
#include <QImage>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString walutaDzien(TDateTime d) { return FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// A code without an entry in the currency list gives b_None, so its row can still be drawn.
TWoxGlyph walutaFlaga(int kod)
{
    const int i = IndeksWgKodu(kod);
    return i >= 0 && size_t(i) < Waluty().size() && Waluty()[size_t(i)] ? Waluty()[size_t(i)]->GetGlyphFlagi() : b_None;
}

} // namespace

TeWaluta::TeWaluta(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz walutę i kurs"));
    auto* lay = new QVBoxLayout(this);
    cbWaluta = new TwoxListbox(this);
    cbWaluta->setObjectName(QStringLiteral("cbWaluta"));
    cbWaluta->setToolTip(QStringLiteral("Wybierz walutę dokumentu.\nKurs i numer tabeli zostanie pobrany z bieżącej tabeli kursów walut."));
    TWoxStrings lista;
    WypelnijListeWalut(lista);
    // Each row carries its currency code in UserRole; the flag, the start position and the choice
    // are found by that code, not by the row number.
    for (int i = 0; i < lista.Count(); ++i)
        cbWaluta->item(cbWaluta->AddItem(lista.Strings(i)))->setData(Qt::UserRole, lista.Info(i));
    // each currency with its flag
    cbWaluta->OnGetItemGlyph = [](T_woxListbox* l, int i, TWoxGlyph& glif) {
        if (QListWidgetItem* it = l->item(i))
            glif = walutaFlaga(it->data(Qt::UserRole).toInt());
    };
    // Selected before the signals are connected, so it can't start a Refill while the bar, the
    // text and the button don't exist yet.
    cbWaluta->SetItemIndex(0);
    lay->addWidget(cbWaluta, 1);
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel(QStringLiteral("Kursy walut z:"), this));
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    belka->Loaded();
    wiersz->addWidget(belka, 1);
    lay->addLayout(wiersz);
    mKurs = new QPlainTextEdit(this);
    mKurs->setObjectName(QStringLiteral("mKurs"));
    mKurs->setReadOnly(true);
    mKurs->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lay->addWidget(mKurs, 1);
    bWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    bWybierz->setObjectName(QStringLiteral("bWybierz"));
    bWybierz->setDefault(true);
    lay->addWidget(bWybierz);

    // the selected currency, by mouse or by the arrow keys, is the one shown and chosen
    connect(cbWaluta, &QListWidget::currentRowChanged, this, [this] { RunHandler([this] { Refill(); }); });
    // EAbort means that there is no rate to choose. It is swallowed here because an exception must
    // not leave a Qt slot, and the dialog stays open for another choice.
    connect(cbWaluta, &QListWidget::itemDoubleClicked, this, [this] {
        try {
            bWybierzClick();
        } catch (const EAbort&) {
        }
    });
    connect(bWybierz, &QPushButton::clicked, this, [this] {
        try {
            bWybierzClick();
        } catch (const EAbort&) {
        }
    });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Refill(); };
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeWaluta::Ustaw(int Waluta, const QString& TabelaNumer, Currency Kurs, TDateTime DataKursu)
{
    // Kept apart from waluta_, which bWybierzClick overwrites, so FormShow can still find the row
    // the caller asked for.
    walutaStartowa_ = Waluta;
    waluta_ = Waluta;
    tabela_ = TabelaNumer;
    kurs_ = Kurs;
    dzien_ = DataKursu;
}

int TeWaluta::biezacaWaluta() const
{
    const QListWidgetItem* it = cbWaluta->currentItem();
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void TeWaluta::FormShow()
{
    const TKlepsydra klepsydra;
    int i = 0;
    // A code that isn't in the list leaves row 0 selected.
    for (int j = 0; j < cbWaluta->count(); ++j)
        if (cbWaluta->item(j)->data(Qt::UserRole).toInt() == walutaStartowa_)
            i = j;
    cbWaluta->SetItemIndex(i);
    const TDateTime d = dzien_ != 0 ? std::floor(dzien_) : std::floor(Date());
    const auto change = belka->OnChange;
    // The callback is off while the period type and both ends are set, so no rate is read for a
    // half-set period; the single Refill below replaces those calls.
    belka->OnChange = nullptr;
    belka->SetTypOkresu(tzDzien);
    belka->SetDataOd(d);
    belka->SetDataDo(d);
    belka->OnChange = change;
    Refill();
}

void TeWaluta::Refill()
{
    const int waluta = biezacaWaluta();
    const TDateTime dzien = std::floor(belka->GetDataOd());
    const TDateTime now = Now();
    const TDateTime today = Date();
    const bool roboczy = IsWorkingDay(dzien);
    // TDateTime counts days and its fraction is the time, so 0.5 is noon: 11:59 gives about 0.499
    // and is too early, 12:00 gives 0.5 and passes.
    const bool poDwunastej = now - today >= 0.5;
    if (roboczy && (dzien < today || (dzien == today && poDwunastej)))
        PobierzKursWaluty(waluta, odczyt_, dzien, 0.5);
    else
        odczyt_ = TKursWaluty();
    bWybierz->setEnabled(waluta == 0 || !odczyt_.Kurs.isZero());

    const QString br = QStringLiteral("\r\n");
    const QString niedostepny = JoinScalarValues({QStringLiteral("Kurs na"), walutaDzien(dzien), QStringLiteral("nie jest dostępny.")});
    QString tekst;
    TWaluta* w = Waluty()[size_t(IndeksWgKodu(waluta))];
    bool zKursem = false;
    // The order matters. The złoty needs no rate, so it can be chosen on any day. The next three
    // cases repeat the conditions under which nothing was read, so the last branch is reached only
    // when a read was tried and brought no rate, and it shows the answer code and the error.
    if (waluta == 0) {
        tekst = QStringLiteral("Polski złoty.");
        bWybierz->setText(QStringLiteral("Wybierz polskie złote."));
        zKursem = true;
    } else if (!roboczy) {
        tekst = niedostepny + br + QStringLiteral("To nie jest dzień roboczy.");
    } else if (dzien > today) {
        tekst = niedostepny + br + QStringLiteral("To jest data z przyszłości.");
    } else if (dzien == today && !poDwunastej) {
        tekst = niedostepny + br + QStringLiteral("Kursy na dany dzień dostępne są po godzinie 12.");
    } else if (!odczyt_.Kurs.isZero()) {
        QStringList l;
        l << JoinScalarValues({w->Jednostki, w->Symbol, QStringLiteral("="), LiczbaKursu(odczyt_.Kurs)});
        l << w->Nazwa;
        l << QStringLiteral("tabela NBP: ") + odczyt_.TabelaNumer;
        l << QStringLiteral("- z dnia: ") + LocaleDateText(true, odczyt_.Data);
        l << QString();
        if (!odczyt_.ZPliku)
            l << QStringLiteral("NBP: ") + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), odczyt_.CacheStamp);
        // Currency holds ten-thousandths, so milliseconds times 10 are seconds: 1234 ms becomes
        // 12340 units, or 1.234, before rounding.
        const Currency sek = RoundMoney(Currency::fromUnits(odczyt_.TotalMs * 10));
        l << JoinScalarValues({QStringLiteral("API:"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), odczyt_.Pobrano),
                               QStringLiteral(" · "), LiczbaKursu(sek), QStringLiteral("sek.")});
        if (odczyt_.ZPliku)
            l << QStringLiteral("Dane są zapisane na dysku.");
        tekst = l.join(br);
        bWybierz->setText(QStringLiteral("Wybierz ") + w->Symbol);
        zKursem = true;
    } else {
        tekst = JoinScalarValues({QStringLiteral("Kurs z"), walutaDzien(dzien), QStringLiteral("nie jest dostępny.")}) + br
            + JoinScalarValues({walutaDzien(odczyt_.Pobrano), QStringLiteral(" · "), odczyt_.ApiCode, QStringLiteral(" · "), odczyt_.Err});
    }
    // Replaces the caption left by the currency or day shown before.
    if (!zKursem)
        bWybierz->setText(QStringLiteral("Kurs nie jest dostępny."));
    // the button shows the flag of the currency it chooses
    const QImage flaga = zKursem ? TwoxGly::Instance().Normal(walutaFlaga(waluta)) : QImage();
    // A null image clears the icon, so the flag of an earlier choice doesn't stay on the button.
    bWybierz->setIcon(flaga.isNull() ? QIcon() : QIcon(QPixmap::fromImage(flaga)));
    mKurs->setPlainText(tekst);
}

void TeWaluta::bWybierzClick()
{
    waluta_ = biezacaWaluta();
    // a rate read for another currency or day is never handed out with this one
    if (waluta_ != 0 && (odczyt_.Waluta != waluta_ || std::floor(odczyt_.Data) != std::floor(belka->GetDataOd())))
        Refill();
    if (waluta_ != 0) {
        // Leaves before accept, so the dialog stays open. waluta_ has already changed by now, so
        // the getters belong together only after OK.
        if (odczyt_.Kurs.isZero())
            throw EAbort(QString());
        kurs_ = odczyt_.Kurs;
        dzien_ = odczyt_.Data;
        tabela_ = odczyt_.TabelaNumer;
    } else {
        // The złoty is returned with rate 1, day 0 and no table number.
        kurs_ = Currency::fromInt(1);
        dzien_ = 0;
        tabela_.clear();
    }
    accept();
}

void TeWaluta::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TwoxForm::keyPressEvent(event);
}

void WybierzKursWaluty(int Waluta, const QString& TabelaNumer, TWybierzKursWaluty& Wynik, Currency Kurs, TDateTime DataKursu)
{
    // Set first, so a cancelled dialog reports no choice and leaves Wynik.Kurs as it was.
    Wynik.Wybrano = false;
    TeWaluta dlg;
    // A record in złoty comes back with day 0, so the next time it is opened here the dialog
    // starts from the last working day before today.
    dlg.Ustaw(Waluta, TabelaNumer, Kurs, DataKursu == 0 ? PrevWorkingDay(Date()) : DataKursu);
    if (dlg.exec() != QDialog::Accepted)
        return;
    Wynik.Kurs = TKursWaluty();
    Wynik.Kurs.Waluta = dlg.WybranaWaluta();
    Wynik.Kurs.Data = dlg.WybranyDzien();
    Wynik.Kurs.Kurs = dlg.WybranyKurs();
    Wynik.Kurs.TabelaNumer = dlg.WybranaTabela();
    Wynik.Wybrano = true;
}
