/*
 * Asks the user to confirm a date range in a modal dialog and hands back a record saying whether,
 * and for which range, the metadata query may run. Pokaz packs the side and the environment into a
 * record and passes it to Edytuj, which loads it into the dialog before running it. The first show
 * fills the fields from that record and from the last high-water mark. The button then checks the
 * range, writes it into the record and closes the dialog. No query is sent here: the caller reads
 * Idz and the dates from the result.
 */
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxTypes.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ui/woxColor.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QDateTimeEdit* dataCzas(QWidget* parent, const char* name)
{
    auto* e = new QDateTimeEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm"));
    e->setCalendarPopup(true);
    e->setMinimumWidth(170);
    return e;
}

TDateTime wartosc(const QDateTimeEdit* e) { return QDateTimeToDateTime(e->dateTime()); }

void ustaw(QDateTimeEdit* e, TDateTime d) { e->setDateTime(DateTimeToQDateTime(d)); }

// The day count with its fraction only when there is one ("90", "90,0007").
QString dni(double d)
{
    if (d == std::floor(d))
        return QString::number(qint64(d));
    // Four decimals are enough for one minute, 1/1440 of a day, to show as 0,0007. The zeros at
    // the end are then cut, so 90.5 goes from "90.5000" to "90,5".
    QString s = QString::number(d, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TePobierzMetadaneFakturKSEF::TePobierzMetadaneFakturKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("ePobierzMetadaneFakturKSEF"));
    setWindowTitle(QStringLiteral("Pobieranie metadanych faktur KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    eTypPodmiotu = new QLineEdit(this);
    eTypPodmiotu->setObjectName(QStringLiteral("eTypPodmiotu"));
    eTypPodmiotu->setReadOnly(true);
    eOstatniHWM = dataCzas(this, "eOstatniHWM");
    eOstatniHWM->setReadOnly(true);
    // no metadata of the side yet: the mark reads "brak", not the calendar's first day
    eOstatniHWM->setMinimumDateTime(DateTimeToQDateTime(0));
    eOstatniHWM->setSpecialValueText(QStringLiteral("brak"));
    eDataOd = dataCzas(this, "eDataOd");
    eDataDo = dataCzas(this, "eDataDo");
    form->addRow(QStringLiteral("Typ podmiotu:"), eTypPodmiotu);
    form->addRow(QStringLiteral("Ostatnia data wodowskazu HWM:"), eOstatniHWM);
    form->addRow(QStringLiteral("Zakres dat od:"), eDataOd);
    form->addRow(QStringLiteral("...do:"), eDataDo);
    lay->addLayout(form);
    bPobierz = new QPushButton(QStringLiteral("Pobierz dane z KSEF"), this);
    bPobierz->setObjectName(QStringLiteral("bPobierz"));
    lay->addWidget(bPobierz);
    connect(bPobierz, &QPushButton::clicked, this, [this] {
        // A refused range raises EAbort after its message. Caught here, it does not escape into
        // Qt's event loop, and the dialog stays open for another try.
        try {
            bPobierzClick();
        } catch (const EAbort&) {
        }
    });
}

TePobierzMetadaneFakturKSEF::~TePobierzMetadaneFakturKSEF() = default;

TPobierzMetadaneFakturKSEF TePobierzMetadaneFakturKSEF::Pokaz(int TypPodmiotu, int Srodowisko)
{
    TPobierzMetadaneFakturKSEF r;
    r.Podmiot = quint8(TypPodmiotu);
    r.Srodowisko = quint8(Srodowisko);
    return Edytuj(r);
}

TPobierzMetadaneFakturKSEF TePobierzMetadaneFakturKSEF::Edytuj(const TPobierzMetadaneFakturKSEF& Rec)
{
    TPobierzMetadaneFakturKSEF wynik;
    if (Rec.Srodowisko == 0 || Rec.Podmiot == 0)
        return wynik;
    TePobierzMetadaneFakturKSEF d(QApplication::activeWindow());
    // The record must be set before exec(), because the first show already reads its side and
    // environment.
    d.UstawRekord(Rec);
    // Idz is set only in bPobierzClick, so closing the dialog any other way returns the empty
    // record.
    if (d.exec() == QDialog::Accepted && d.rec_.Idz)
        wynik = d.rec_;
    return wynik;
}

// With a mark of 1 July and a much later Teraz, Do is 30 September, 91 days on. When Teraz comes
// earlier, it is the end. A mark later than Teraz gives Do before Od, which SprawdzZakres refuses.
void TePobierzMetadaneFakturKSEF::ProponowanyZakres(TDateTime Wodowskaz, TDateTime Teraz, TDateTime& Od, TDateTime& Do)
{
    Od = Wodowskaz != 0 ? Wodowskaz : EncodeDateTime(2026, 1, 31);
    // Three months less a day, the most KSeF answers; where that is 91 days the confirmation
    // refuses it until the user shortens the range.
    Do = std::min(Teraz, AddMonths(3, Od) - 1);
}

void TePobierzMetadaneFakturKSEF::SprawdzZakres(TDateTime Od, TDateTime Do)
{
    if (Od == 0 || Do == 0 || Do < Od)
        MsgErrorAbortJoin({QStringLiteral("Trzeba wybrać zakres dat.")});
    // Whole minutes: the edits hold no seconds, and the day count must not carry float noise.
    const double minuty = std::round((Do - Od) * 1440.0);
    // Exactly 90 days, 129600 minutes, still passes. One minute more is refused and reported as
    // "90,0007". Equal ends pass as well.
    if (minuty > MaksimumDni * 1440)
        MsgErrorAbortJoin({QStringLiteral("Trzeba wybrać zakres dat. Maksimum to 3 kolejne miesiące, a dla bezpieczeństwa - 89 dni."),
                           QStringLiteral("\r\n"), QStringLiteral("Tymczasem wybrany okres to"), dni(minuty / 1440.0),
                           QStringLiteral("dni")});
}

void TePobierzMetadaneFakturKSEF::UstawRekord(const TPobierzMetadaneFakturKSEF& Rec)
{
    rec_ = Rec;
    // A record confirmed earlier may be passed in again; it has to be confirmed anew.
    rec_.Idz = false;
}

void TePobierzMetadaneFakturKSEF::FormShow()
{
    // the environment the query goes to, as every KSeF button marks it
    const TWoxGlyph glif = TProfilKSEF::GlifApi(rec_.Srodowisko);
    bPobierz->setProperty("glif", int(glif));
    bPobierz->setIcon(glif == b_None ? QIcon() : QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(glif))));
    bPobierz->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 4px; padding: 4px 12px; }")
                                .arg(ToQColor(WoxColorToColor(TProfilKSEF::KolorSrodowiska(rec_.Srodowisko))).name()));
    static const char* const podmioty[] = {"", "Podmiot1 - sprzedaż", "Podmiot2 - zakupy", "Podmiot3 - inne"};
    // The side is the index into the table, so a value above 3 must not reach it and leaves the
    // field empty.
    eTypPodmiotu->setText(rec_.Podmiot <= 3 ? QString::fromUtf8(podmioty[rec_.Podmiot]) : QString());
    const TDateTime hwm = OstatniWodowskaz(rec_.Podmiot);
    // Without a mark the value is 0, equal to the field's minimum, and that is when Qt shows the
    // special text.
    ustaw(eOstatniHWM, hwm);
    TDateTime od = 0, doDaty = 0;
    ProponowanyZakres(hwm, Now(), od, doDaty);
    ustaw(eDataOd, od);
    ustaw(eDataDo, doDaty);
}

void TePobierzMetadaneFakturKSEF::bPobierzClick()
{
    const TDateTime od = wartosc(eDataOd);
    const TDateTime doDaty = wartosc(eDataDo);
    // Raises on a bad range, so the record below changes only after the check has passed.
    SprawdzZakres(od, doDaty);
    rec_.DataOd = od;
    rec_.DataDo = doDaty;
    rec_.Idz = true;
    accept();
}

void TePobierzMetadaneFakturKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // Qt can send a show event more than once; filling the fields again would overwrite dates the
    // user has already changed.
    if (!pokazany_) {
        pokazany_ = true;
        FormShow();
    }
}
