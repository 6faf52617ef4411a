#include "registers/ui/waluty.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxdef_Waluty.h"
#include "ui/WoxBelkaFiltrujaca.h"

#include <QFontDatabase>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString walutyDzienMiesiac(TDateTime d)
{
    const QDate q = DateTimeToQDate(d);
    // Polish month names whatever the system's language: the rest of the window is Polish.
    return QString::number(q.day()) + QLatin1Char(' ')
        + QLocale(QLocale::Polish).standaloneMonthName(q.month(), QLocale::ShortFormat);
}

} // namespace

TeWaluty::TeWaluty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Waluty"));
    auto* lay = new QVBoxLayout(this);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->Loaded();
    lay->addWidget(belka);
    mWykaz = new QPlainTextEdit(this);
    mWykaz->setObjectName(QStringLiteral("mWykaz"));
    mWykaz->setReadOnly(true);
    mWykaz->setLineWrapMode(QPlainTextEdit::NoWrap);
    mWykaz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mWykaz->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lay->addWidget(mWykaz, 1);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) {
        if (pokazane_)
            WypelnijWykaz();
    };
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeWaluty::FormShow()
{
    const auto change = belka->OnChange;
    belka->OnChange = nullptr;
    belka->SetTypOkresu(tzTydzien);
    belka->SetDataOd(StartOfWeek(Date()));
    belka->SetDataDo(std::floor(EndOfWeek(Date())));
    belka->OnChange = change;
    pokazane_ = true;
    WypelnijWykaz();
}

void TeWaluty::WypelnijWykaz()
{
    TKursorZajety kursor;
    TDateTime od = std::floor(belka->GetDataOd());
    TDateTime doDnia = std::floor(belka->GetDataDo());
    const TDateTime start = EncodeDateTime(2021, 1, 1);
    if (od < start)
        od = start;
    if (doDnia < EncodeDateTime(2021, 1, 31))
        doDnia = EncodeDateTime(2021, 1, 31);
    const QString tab = QStringLiteral("\t");
    QStringList linie;
    linie << JoinScalarValues({QStringLiteral("Kursy walut w okresie od"), FormatDatePL(QStringLiteral("d-mm-yyyy"), od),
                               QStringLiteral("do"), QString(FormatDatePL(QStringLiteral("d-mm-yyyy"), doDnia) + QLatin1Char(':'))});
    QList<TDateTime> dni;
    const TDateTime today = std::floor(Date());
    for (TDateTime d = od; d <= doDnia && d <= today; d += 1)
        if (IsWorkingDay(d))
            dni << d;
    QString naglowek = QStringLiteral(" ");
    for (TDateTime d : dni)
        naglowek += tab + walutyDzienMiesiac(d);
    linie << naglowek;

    pobrane_ = zapisane_ = nieudane_ = 0;
    constexpr int eur = 22;
    // A day whose table could not be had is not asked for again for every currency: one failed
    // request a day, not one per currency with its own error message.
    QList<bool> maTabele;
    for (TDateTime d : dni) {
        TKursWaluty k;
        PobierzKursWaluty(eur, k, d, 0.1);
        const bool jest = k.ZPliku || !k.TabelaNumer.isEmpty();
        maTabele << jest;
        if (k.ZPliku)
            ++zapisane_;
        else if (jest)
            ++pobrane_;
        else
            ++nieudane_;
    }
    for (size_t i = 1; i < Waluty().size(); ++i) {
        const TWaluta* w = Waluty()[i];
        QString l = QString::number(w->Jednostki) + QLatin1Char(' ') + w->Symbol;
        for (int j = 0; j < dni.size(); ++j) {
            TKursWaluty k;
            if (maTabele[j])
                PobierzKursWaluty(w->Numer, k, dni[j], 0.1);
            l += tab + (k.Kurs.isZero() ? QStringLiteral("-") : LiczbaKursu(k.Kurs));
        }
        linie << l;
    }
    linie << QString() << QString();
    linie << QStringLiteral("Kursy walut pobierane są teraz w miarę potrzeb z API Narodowego Banku Polskiego, a następnie zapisywane lokalnie.");
    linie << JoinScalarValues({QStringLiteral("pobrałem z API:"), pobrane_, QStringLiteral(" · "), QStringLiteral("zapisane lokalnie:"), zapisane_});
    if (nieudane_ > 0)
        linie << JoinScalarValues({QStringLiteral("nie udało się pobrać:"), nieudane_, QStringLiteral("·"),
                                   QStringLiteral("serwis NBP nie odpowiedział albo nie ma tabeli na ten dzień; spróbuję ponownie przy następnym otwarciu.")});
    QString api = QStringLiteral("API:");
    for (int j = 0; j < dni.size(); ++j) {
        TKursWaluty k;
        if (maTabele[j])
            PobierzKursWaluty(eur, k, dni[j], 0.5);
        const TDateTime kiedy = k.ZPliku ? k.Pobrano : k.CacheStamp;
        api += tab + (kiedy == 0 ? QStringLiteral("-") : walutyDzienMiesiac(kiedy));
    }
    linie << api;
    mWykaz->setPlainText(linie.join(QStringLiteral("\r\n")));
}
